// The editing controller driven as the view drives it: presses, moves and releases with their
// MK_ flags, and keys, checking the mode, the capture, the list and the undo item after each.
#include <functional>
#include <vector>

#include "doc_fixture.h"
#include "tests/support/recording_cmd_ui.h"
#include "document/editing_modes.h"
#include "document/undo_manager.h"
#include "images/dib_surface.h"
#include "objects/point_list_graphic.h"
#include "objects/text_graphic.h"
#include "platform/framework/controls.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace {

// Drives the document's mouse and key handlers directly, with no window messages between. The fake
// host's m_tool decides what a press starts, and mode 0 means that nothing is in progress.
class EditingTest : public DocTest {
protected:
    // The view must have its final size before the frame buffer is made to match it, since
    // ExpectCleanView compares the two pixel by pixel. The last call paints what is pending, so a
    // test starts from a view that is up to date.
    void SetUp() override {
        DocTest::SetUp();
        // The applet takes the view's size; no defaults resize it.
        m_host.m_defaults.width = 0;
        doc = DocWithView();
        EXPECT_TRUE(doc->OnNewDocument());
        FitViewToFrame();
        CRect client;
        m_view->GetClientRect(&client);
        doc->ResizeFrameBuffer(client.Width(), client.Height());
        m_view->UpdateWindow();
    }
    // The key state is not part of the fixture, so a test that stops at a failed ASSERT with Shift
    // down would pass it on to the next one.
    void TearDown() override {
        QySetKeyState(VK_SHIFT, false);
        QySetKeyState(VK_CONTROL, false);
        DocTest::TearDown();
    }

    // A press and a move report the left button as held; the release does not, because the button
    // is already up by then. Modifiers such as MK_SHIFT come in through the flags.
    void Down(int x, int y, UINT flags = 0) { doc->HandleLButtonDown(CPoint(x, y), m_view, flags | MK_LBUTTON); }
    void Move(int x, int y, UINT flags = 0) { doc->HandleMouseMove(CPoint(x, y), m_view, flags | MK_LBUTTON); }
    void Up(int x, int y, UINT flags = 0) { doc->HandleLButtonUp(CPoint(x, y), m_view, flags); }
    // Passes through the midpoint, so the drag has an intermediate position whose drawing must be
    // taken away again. The release carries the same modifiers as the press.
    void Drag(POINT from, POINT to, UINT flags = 0) {
        Down(from.x, from.y, flags);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2, flags);
        Move(to.x, to.y, flags);
        Up(to.x, to.y, flags);
    }
    BOOL Captured() const { return CWnd::GetCapture() == m_view; }
    CString UndoText() {
        RecordingCmdUI item;
        doc->OnUpdateEditUndo(&item);
        return item.text;
    }
    int Count() { return doc->GetHead()->CountObjects(); }
    CObjectNode* Front() { return doc->GetHead()->GetNext(); }
    // Lists the objects from front to back. The head and the tail are markers, not objects, and
    // AddRect inserts behind the head, so the newest object comes first.
    std::vector<CObjectNode*> Order() {
        std::vector<CObjectNode*> out;
        for (CObjectNode* n = doc->GetHead()->GetNext(); n != doc->GetTail(); n = n->GetNext()) out.push_back(n);
        return out;
    }
    // After the view has painted what was invalidated, it shows exactly the frame with its
    // handles: nothing drawn in XOR is left behind.
    void ExpectCleanView() {
        // Paints pending areas first; otherwise regions merely waiting for a repaint would count
        // as differences.
        m_view->UpdateWindow();
        SIZE size;
        doc->GetFrameBufferSize(&size);
        CDibSurface expected;
        ASSERT_EQ(expected.Create(size.cx, size.cy, 32, 1), 0);
        CDC* dc = expected.GetDC(nullptr);
        const CRect all(0, 0, size.cx, size.cy);
        // The reference is drawn with the handles too, as TestView draws them, so they do not
        // count as leftovers.
        doc->DrawFrame(dc, &all, TRUE);
        CClientDC view(m_view);
        int wrong = 0;
        // Counts the mismatches and reports them once, rather than failing for each pixel.
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) wrong += view.GetPixel(x, y) != dc->GetPixel(x, y);
        expected.ReleaseDC();
        EXPECT_EQ(wrong, 0) << "pixels differ from the frame";
    }

    // The objects added so far painted on the view.
    void Shown() {
        doc->SetFrameDirty(TRUE);
        m_view->Invalidate(FALSE);
        m_view->UpdateWindow();
    }
    // Unlinks each node before deleting it, so the list never leads to freed memory. The undo
    // steps go as well, or a later case would read the text of a step from an earlier one.
    void ClearObjects() {
        while (doc->GetHead()->GetNext() != doc->GetTail()) {
            CObjectNode* n = doc->GetHead()->GetNext();
            n->Unlink();
            delete n;
        }
        doc->GetUndoManager()->Clear();
    }

    // Set in SetUp and deleted by the base fixture, so a test must not delete it.
    CQlyDoc* doc = nullptr;
};

TEST_F(EditingTest, ADraggedRectangleBecomesOneObject) {
    m_host.m_tool = ID_TOOL_RECTANGLE;
    Down(10, 10);
    EXPECT_EQ(doc->GetMode(), MODE_DRAG_RECT);
    EXPECT_TRUE(Captured());
    Move(30, 20);
    Move(40, 30);
    Up(40, 30);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    ASSERT_EQ(Count(), 1);
    // The press and release points become the rectangle's corners as they are, which makes it 30 x
    // 20.
    EXPECT_EQ(Front()->GetRect(), CRect(10, 10, 40, 30));
    EXPECT_TRUE(Front()->IsSelected());
    EXPECT_EQ(Front()->GetId(), 1);
    EXPECT_TRUE(doc->IsModified());
    // Adding records nothing.
    EXPECT_STREQ(UndoText(), "Cant Undo");
    ExpectCleanView();
}

TEST_F(EditingTest, ShapesOfEveryToolAndZeroSizeDragsMakeNone) {
    struct Case {
        int tool;
        POINT from, to;
        int graphic;  // 0: no object
    } cases[] = {
        {ID_TOOL_RECTANGLE, {10, 10}, {30, 10}, 0},       {ID_TOOL_CIRCLE, {10, 10}, {10, 40}, 0},
        {ID_TOOL_ROUNDED_RECTANGLE, {5, 5}, {5, 5}, 0},           {ID_TOOL_CIRCLE, {40, 40}, {10, 10}, GRAPHIC_CIRCLE},
        {ID_TOOL_ROUNDED_RECTANGLE, {5, 5}, {50, 30}, GRAPHIC_ROUNDRECT}, {ID_TOOL_LINE, {20, 20}, {20, 60}, GRAPHIC_POLYGON},
    };
    // The document is not cleared between cases, so each one compares the count with what it was
    // just before its own drag.
    for (const Case& c : cases) {
        const int before = Count();
        m_host.m_tool = c.tool;
        Drag(c.from, c.to);
        EXPECT_EQ(doc->GetMode(), 0);
        EXPECT_FALSE(Captured());
        ASSERT_EQ(Count(), before + (c.graphic ? 1 : 0)) << c.tool;
        if (c.graphic) {
            EXPECT_EQ(Front()->GetGraphic()->GetType(), c.graphic);
        }
    }
    // The line came last and is in front, so the rounded rectangle is second and the circle third.
    // The circle was dragged up and to the left, yet its rectangle comes out with left below right
    // and top below bottom.
    EXPECT_EQ(Front()->GetNext()->GetRect(), CRect(5, 5, 50, 30));
    EXPECT_EQ(Front()->GetNext()->GetNext()->GetRect(), CRect(10, 10, 40, 40));
    ExpectCleanView();
}

TEST_F(EditingTest, ShiftSnapsRectanglesAndLines) {
    m_host.m_tool = ID_TOOL_RECTANGLE;
    // Near the diagonal: a square.
    Drag({10, 10}, {50, 45}, MK_SHIFT);
    ASSERT_EQ(Count(), 1);
    // The drag covers 40 x 35 and the longer side wins, giving 40 x 40.
    EXPECT_EQ(Front()->GetRect(), CRect(10, 10, 50, 50));
    // Near horizontal: no height, no object.
    Drag({10, 100}, {80, 105}, MK_SHIFT);
    EXPECT_EQ(Count(), 1);
    m_host.m_tool = ID_TOOL_LINE;
    Drag({100, 100}, {160, 95}, MK_SHIFT);
    ASSERT_EQ(Count(), 2);
    auto* line = static_cast<CPolygonGraphic*>(Front()->GetGraphic());
    ASSERT_EQ(line->GetPointCount(), 2);
    POINT p;
    line->GetPoint(1, &p);
    // The end was dragged to y 95, but the line is nearly horizontal, so Shift holds it at the 100
    // it began with.
    EXPECT_EQ(p.y, 100);
    ExpectCleanView();
}

TEST_F(EditingTest, APolygonClosesNearItsFirstVertex) {
    m_host.m_tool = ID_TOOL_POLYGON;
    // The first press sets the first vertex. Unlike the dragged shapes, the release does not
    // finish the polygon: each later press adds a vertex until one closes it.
    Down(10, 10);
    Up(10, 10);
    EXPECT_EQ(doc->GetMode(), MODE_POLYGON);
    for (POINT p : {POINT{100, 10}, POINT{100, 100}}) {
        Move(p.x, p.y);
        Down(p.x, p.y);
        Up(p.x, p.y);
        // The polygon goes on, with the mouse still captured.
        EXPECT_EQ(doc->GetMode(), MODE_POLYGON);
        EXPECT_TRUE(Captured());
    }
    // 3 pixels from the first vertex adds a vertex; 1 and 2 pixels close.
    Move(13, 10);
    Down(13, 10);
    EXPECT_EQ(doc->GetNewPolygon()->GetPointCount(), 4);
    Move(11, 12);
    // Offsets of 1 and 2 pixels from (10, 10) close the polygon. The press ends it without adding
    // a vertex, so the count stays at 4.
    Down(11, 12);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(static_cast<CPolygonGraphic*>(Front()->GetGraphic())->GetPointCount(), 4);
    EXPECT_EQ(doc->GetNewPolygon(), nullptr);
    ExpectCleanView();
}

TEST_F(EditingTest, AFreehandPolygonFollowsTheDrag) {
    m_host.m_tool = ID_TOOL_FREEHAND_POLYGON;
    Down(10, 10);
    EXPECT_EQ(doc->GetMode(), MODE_FREEHAND);
    Move(20, 12);
    Move(30, 25);
    // The same point a second time, and again at the release, adds nothing: the polygon has (10,
    // 10), (20, 12) and (30, 25).
    Move(30, 25);
    Up(30, 25);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(static_cast<CPolygonGraphic*>(Front()->GetGraphic())->GetPointCount(), 3);
    // A press and release alone is not a polygon.
    Drag({50, 50}, {50, 50});
    EXPECT_EQ(Count(), 1);
    ExpectCleanView();
}

TEST_F(EditingTest, ADragMoveRecordsRepositionAndUndoes) {
    CObjectNode* node = AddRect(doc, {10, 10, 40, 30}, RGB(255, 0, 0));
    Shown();
    m_host.m_tool = ID_TOOL_SELECT;
    Down(20, 20);
    EXPECT_EQ(doc->GetMode(), MODE_MOVE);
    EXPECT_TRUE(node->IsSelected());
    Move(22, 21);
    // The object follows the distance from the press, here (5, 2), and not the pointer's own
    // position, so it does not jump to the mouse.
    Move(25, 22);
    Up(25, 22);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    EXPECT_EQ(node->GetRect(), CRect(15, 12, 45, 32));
    EXPECT_STREQ(UndoText(), "Undo Reposition");
    doc->OnEditUndo();
    EXPECT_EQ(node->GetRect(), CRect(10, 10, 40, 30));
    EXPECT_STREQ(UndoText(), "Redo Reposition");
    // Undo and redo share one command: after an undo, the same step is offered as a redo and the
    // next call applies it again.
    doc->OnEditUndo();
    EXPECT_EQ(node->GetRect(), CRect(15, 12, 45, 32));
    ExpectCleanView();
    // A click without a move records nothing new.
    doc->GetUndoManager()->Clear();
    // The object now covers (15, 12) to (45, 32), so this press still lands on it and starts a
    // move that goes nowhere.
    Down(20, 20);
    Up(20, 20);
    EXPECT_STREQ(UndoText(), "Cant Undo");
}

TEST_F(EditingTest, RubberBandSelectsWhatItMeets) {
    CObjectNode* left = AddRect(doc, {10, 10, 30, 30}, RGB(255, 0, 0));
    CObjectNode* right = AddRect(doc, {100, 10, 130, 30}, RGB(0, 255, 0));
    Shown();
    // The press falls on empty ground, which is what starts a band instead of a move.
    Down(5, 5);
    EXPECT_EQ(doc->GetMode(), MODE_RUBBER_BAND);
    Move(50, 50);
    EXPECT_TRUE(left->IsSelected());
    EXPECT_FALSE(right->IsSelected());
    // The band ends at x 120, inside the right rectangle, which runs from 100 to 130. Meeting an
    // object is enough; it need not be enclosed.
    Move(120, 50);
    EXPECT_TRUE(right->IsSelected());
    // Shrinking the band drops the object it no longer meets, so the selection follows the current
    // band and does not just grow.
    Move(50, 50);
    Up(50, 50);
    EXPECT_TRUE(left->IsSelected());
    EXPECT_FALSE(right->IsSelected());
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    ExpectCleanView();
}

TEST_F(EditingTest, ACornerDragResizesWithOneResizeStep) {
    CObjectNode* node = AddRect(doc, {20, 20, 60, 50}, RGB(0, 0, 255));
    node->SetSelected(TRUE);
    doc->SetFrameDirty(TRUE);
    // Ctrl + press on the object takes the bottom-right corner.
    Down(30, 30, MK_CONTROL);
    // While a handle is dragged, the mode is the number of that handle.
    EXPECT_EQ(doc->GetMode(), HANDLE_BOTTOM_RIGHT);
    // The step is recorded at the press, before anything changes, so that it holds the rectangle
    // as it was.
    EXPECT_STREQ(UndoText(), "Undo Resize");
    Move(40, 35, MK_CONTROL);
    Up(40, 35);
    // The pointer moved by (10, 5), and only the right and bottom edges follow.
    EXPECT_EQ(node->GetRect(), CRect(20, 20, 70, 55));
    doc->OnEditUndo();
    EXPECT_EQ(node->GetRect(), CRect(20, 20, 60, 50));
}

TEST_F(EditingTest, ArrowKeysNudgeByTheirSteps) {
    CObjectNode* node = AddRect(doc, {100, 100, 120, 120}, RGB(0, 0, 255));
    node->SetSelected(TRUE);
    struct Case {
        UINT key;
        bool shift, ctrl;
        POINT delta;
    } cases[] = {
        {VK_RIGHT, false, false, {10, 0}}, {VK_RIGHT, true, false, {1, 0}},  {VK_RIGHT, false, true, {25, 0}},
        {VK_RIGHT, true, true, {100, 0}},  {VK_LEFT, false, false, {-10, 0}}, {VK_UP, true, false, {0, -1}},
        {VK_DOWN, false, true, {0, 25}},
    };
    for (const Case& c : cases) {
        // HandleKey is given just the key, so the modifiers have to be set in the key state
        // beforehand. Alone an arrow moves by 10, with Shift by 1, with Ctrl by 25 and with both
        // by 100.
        QySetKeyState(VK_SHIFT, c.shift);
        QySetKeyState(VK_CONTROL, c.ctrl);
        const CRect before = node->GetRect();
        doc->HandleKey(c.key);
        CRect expected = before;
        expected.OffsetRect(c.delta.x, c.delta.y);
        EXPECT_EQ(node->GetRect(), expected) << c.key << c.shift << c.ctrl;
        EXPECT_STREQ(UndoText(), "Undo Offset");
        doc->OnEditUndo();
        EXPECT_EQ(node->GetRect(), before);
        // Applies the nudge again, so every case starts from where the one before it left the
        // object.
        doc->OnEditUndo();
        EXPECT_EQ(node->GetRect(), expected);
    }
}

TEST_F(EditingTest, BackspaceDeletesTheSelectionWithUndo) {
    CObjectNode* back = AddRect(doc, {0, 0, 10, 10}, 0);
    CObjectNode* front = AddRect(doc, {20, 0, 30, 10}, 0);
    front->SetSelected(TRUE);
    doc->HandleKey(VK_BACK);
    EXPECT_EQ(Order(), std::vector<CObjectNode*>{back});
    EXPECT_STREQ(UndoText(), "Undo Delete");
    doc->OnEditUndo();
    // The comparison is of pointers: undo has to bring back the same node, at its old place in
    // front.
    EXPECT_EQ(Order(), (std::vector<CObjectNode*>{front, back}));
}

TEST_F(EditingTest, TabStepsTheSelectionAndWraps) {
    // Nothing to select in an empty document.
    doc->HandleKey(VK_TAB);
    QySetKeyState(VK_SHIFT, true);
    doc->HandleKey(VK_TAB);
    QySetKeyState(VK_SHIFT, false);
    EXPECT_EQ(Count(), 0);

    CObjectNode* back = AddRect(doc, {0, 0, 10, 10}, 0);
    CObjectNode* middle = AddRect(doc, {20, 0, 30, 10}, 0);
    CObjectNode* front = AddRect(doc, {40, 0, 50, 10}, 0);
    // Reads the selection in front-to-back order, so a comparison fails for an extra selected
    // object as well as for a wrong one.
    auto selected = [&] {
        std::vector<CObjectNode*> out;
        for (CObjectNode* n : Order())
            if (n->IsSelected()) out.push_back(n);
        return out;
    };
    // With nothing selected, Tab starts at the back, and each further Tab goes one object towards
    // the front.
    doc->HandleKey(VK_TAB);
    EXPECT_EQ(selected(), std::vector<CObjectNode*>{back});
    doc->HandleKey(VK_TAB);
    EXPECT_EQ(selected(), std::vector<CObjectNode*>{middle});
    doc->HandleKey(VK_TAB);
    doc->HandleKey(VK_TAB);
    EXPECT_EQ(selected(), std::vector<CObjectNode*>{back});  // from the front round to the back
    QySetKeyState(VK_SHIFT, true);
    doc->HandleKey(VK_TAB);
    EXPECT_EQ(selected(), std::vector<CObjectNode*>{front});  // from the back round to the front
    doc->HandleKey(VK_TAB);
    EXPECT_EQ(selected(), std::vector<CObjectNode*>{middle});
    // With several selected, the step goes from the first of them.
    front->SetSelected(TRUE);
    QySetKeyState(VK_SHIFT, false);
    // Front and middle are both selected, and the front one comes first in the list. The step from
    // there wraps round to the back and leaves just that object selected.
    doc->HandleKey(VK_TAB);
    EXPECT_EQ(selected(), std::vector<CObjectNode*>{back});
}

TEST_F(EditingTest, ReorderCommandsKeepASelectedBlockInOrder) {
    using Command = void (*)(CQlyDoc*);
    // These lambdas capture nothing, so they convert to plain function pointers and fit in the
    // table.
    const Command back = [](CQlyDoc* d) { d->OnObjectsMoveBackward(); };
    const Command forward = [](CQlyDoc* d) { d->OnObjectsMoveForward(); };
    const Command toBack = [](CQlyDoc* d) { d->OnObjectsSendToBack(); };
    const Command toFront = [](CQlyDoc* d) { d->OnObjectsBringToFront(); };
    struct Case {
        Command command;
        const char* selected;  // letters of A (front) to D (back)
        const char* result;
    } cases[] = {
        {back, "BC", "ADBC"}, {back, "CD", "ABCD"},
        {back, "ABCD", "ABCD"}, {back, "AC", "BADC"},
        {forward, "AB", "ABCD"},  {forward, "BC", "BCAD"},
        {forward, "BD", "BADC"},  {toBack, "AC", "BDAC"},
        {toFront, "BD", "BDAC"}, {toBack, "", "ABCD"},
    };
    // In the table, a block moves as one: B and C moved back pass D together, giving ADBC. C and D
    // are at the back already and stay. A and C are apart, so each passes its own neighbour,
    // giving BADC.
    for (const Case& c : cases) {
        ClearObjects();
        // Added from D to A because each new node goes in at the front, which leaves the list
        // reading ABCD.
        for (char name : std::string("DCBA")) {
            CObjectNode* n = AddRect(doc, {0, 0, 10, 10}, 0);
            n->SetName(CString(name));
            n->SetSelected(std::string(c.selected).find(name) != std::string::npos);
        }
        c.command(doc);
        std::string order;
        for (CObjectNode* n : Order()) order += n->GetNamePtr()->GetString();
        EXPECT_EQ(order, c.result) << c.selected;
        // What counts is that something was selected, not that the order changed: C and D moved
        // back at the very back still leave a Reorder step.
        EXPECT_STREQ(UndoText(), *c.selected ? "Undo Reorder" : "Cant Undo");
    }
}

// Each setup leaves the document in a mode; ending the interaction from there leaves nothing
// behind: idle, no capture, and a view that shows only the frame.
TEST_F(EditingTest, EndInteractionLeavesEveryModeClean) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int mode;
    };
    // Puts a selected rectangle from (50, 50) to (100, 90) on the view, handles included. The
    // setups that press at (60, 60) hit it.
    auto select = [&] {
        CObjectNode* n = AddRect(doc, {50, 50, 100, 90}, RGB(0, 128, 0));
        n->SetSelected(TRUE);
        doc->SetFrameDirty(TRUE);
        m_view->Invalidate(FALSE);
        m_view->UpdateWindow();
    };
    const Case cases[] = {
        {"rubber band", [&] { Down(5, 5); Move(40, 40); }, MODE_RUBBER_BAND},
        {"move", [&] { select(); Down(60, 60); Move(70, 65); }, MODE_MOVE},
        {"resize", [&] { select(); Down(60, 60, MK_CONTROL); Move(70, 65, MK_CONTROL); },
         HANDLE_BOTTOM_RIGHT},
        {"crop move", [&] { select(); m_host.m_tool = ID_TOOL_CROP; Down(60, 60); Move(62, 61); },
         MODE_MOVE_CROP},
        {"circle", [&] { m_host.m_tool = ID_TOOL_CIRCLE; Down(5, 5); Move(40, 30); }, MODE_DRAG_CIRCLE},
        {"rectangle", [&] { m_host.m_tool = ID_TOOL_RECTANGLE; Down(5, 5); Move(40, 30); },
         MODE_DRAG_RECT},
        {"rounded", [&] { m_host.m_tool = ID_TOOL_ROUNDED_RECTANGLE; Down(5, 5); Move(40, 30); },
         MODE_DRAG_ROUNDRECT},
        {"line", [&] { m_host.m_tool = ID_TOOL_LINE; Down(5, 5); Move(40, 30, MK_SHIFT); },
         MODE_DRAG_LINE},
        {"polygon, one point", [&] { m_host.m_tool = ID_TOOL_POLYGON; Down(5, 5); Up(5, 5); Move(40, 30); },
         MODE_POLYGON},
        {"polygon", [&] {
             // Two vertices and a line still following the mouse, so both the fixed edges and the
             // moving one have to be cleared away.
             m_host.m_tool = ID_TOOL_POLYGON;
             Down(5, 5);
             Move(40, 5);
             Down(40, 5);
             Move(40, 30);
         }, MODE_POLYGON},
        {"freehand", [&] { m_host.m_tool = ID_TOOL_FREEHAND_POLYGON; Down(5, 5); Move(40, 30); Move(60, 10); },
         MODE_FREEHAND},
        {"path drawing", [&] {
             // The new rectangle is in front, so Front() is the object that the path is drawn for.
             select();
             doc->BeginPathEdit(Front());
             Down(75, 70);
             Move(90, 80);
         }, MODE_PATH_DRAW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The objects, the picture and the tool are all put back first, because the setups change
        // each of them and the cases share one document.
        ClearObjects();
        Shown();
        m_host.m_tool = ID_TOOL_SELECT;
        c.setup();
        // Proves that the setup reached its mode. Without this, a setup that did nothing would
        // pass the checks after it.
        EXPECT_EQ(doc->GetMode(), c.mode);
        // No release comes before this, so the end of the interaction alone has to give up the
        // capture and take away whatever was drawn on the view.
        doc->EndInteraction(nullptr);
        EXPECT_EQ(doc->GetMode(), 0);
        EXPECT_FALSE(Captured());
        EXPECT_EQ(doc->GetNewPolygon(), nullptr);
        EXPECT_EQ(doc->GetEditedPath(), nullptr);
        ExpectCleanView();
    }
}

TEST_F(EditingTest, AMoveCutShortIsStillUndoable) {
    CObjectNode* node = AddRect(doc, {10, 10, 40, 30}, RGB(255, 0, 0));
    Down(20, 20);
    Move(30, 20);
    // The view loses the focus in the middle of the drag, with the button never released. The move
    // made so far stays and is recorded as a finished one would be.
    doc->OnViewFocusChange(m_view, FALSE);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_STREQ(UndoText(), "Undo Reposition");
    doc->OnEditUndo();
    EXPECT_EQ(node->GetRect(), CRect(10, 10, 40, 30));
}

TEST_F(EditingTest, AMotionPathIsDrawnEditedAndGivenToItsObject) {
    CObjectNode* node = AddRect(doc, {50, 50, 100, 90}, RGB(0, 128, 0));
    Shown();
    doc->BeginPathEdit(node);
    // The mode is set before any press; the capture comes only with the first button down.
    EXPECT_EQ(doc->GetMode(), MODE_PATH_DRAW);
    Down(60, 60);
    EXPECT_TRUE(Captured());
    Move(80, 60);
    Move(100, 70);
    // The release falls on the last point and adds no other, so the path has three vertices.
    // Drawing gives way to editing, which holds no capture between drags.
    Up(100, 70);
    EXPECT_EQ(doc->GetMode(), MODE_PATH_EDIT);
    EXPECT_FALSE(Captured());
    // Dragging the middle vertex.
    Down(80, 60);
    EXPECT_EQ(doc->GetMode(), MODE_PATH_VERTEX);
    Move(80, 40);
    Up(80, 40);
    EXPECT_EQ(doc->GetMode(), MODE_PATH_EDIT);
    // Hands the edited points to the object and goes back to idle; the node is checked only after
    // this.
    doc->FinishPathEdit(m_view);
    EXPECT_EQ(doc->GetMode(), 0);
    ASSERT_EQ(node->GetPathCount(), 3);
    POINT* points = nullptr;
    ASSERT_EQ(node->GetPath(&points), 3);
    EXPECT_EQ(points[0], CPoint(60, 60));
    EXPECT_EQ(points[1], CPoint(80, 40));
    EXPECT_EQ(points[2], CPoint(100, 70));
    // GetPath hands over an array that the caller has to free. VirtualFree with MEM_RELEASE
    // requires a size of 0.
    VirtualFree(points, 0, MEM_RELEASE);
    ExpectCleanView();
}

TEST_F(EditingTest, EditingAMotionPathShowsExactlyThePathAndItsHandlesAndNothingOnceItEnds) {
    CObjectNode* node = AddRect(doc, {50, 50, 100, 90}, RGB(0, 128, 0));
    Shown();
    doc->BeginPathEdit(node);
    Down(60, 60);
    // With the press, three moves give a path of four points, which the steps below first reduce
    // to three.
    Move(80, 60);
    Move(100, 70);
    Move(130, 60);
    Up(130, 60);
    ExpectCleanView();
    // The steps build on one another and have to run in this order: the point that the second
    // inserts at (80, 65) is the vertex that the third drags.
    struct Step {
        const char* what;
        std::function<void()> edit;
        int points; // the path's afterwards
    };
    const Step steps[] = {
        {"remove a vertex", [&] { Down(80, 60, MK_SHIFT); }, 3},
        {"insert a point", [&] { Down(80, 65, MK_SHIFT); }, 4},
        {"drag a vertex",
         [&] {
             Drag({80, 65}, {85, 40});
         },
         4},
        {"move the path",
         [&] {
             // The press is within 3 pixels of the line from (100, 70) to (130, 60) and well away
             // from both its ends, so the whole path moves, by (-20, 36), and no vertex is added.
             Drag({110, 64}, {90, 100});
         },
         4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(doc->GetMode(), MODE_PATH_EDIT);
        EXPECT_EQ(doc->GetEditedPath()->GetPointCount(), step.points);
        // Checked after each step, so that leftovers are reported against the edit that caused
        // them.
        ExpectCleanView();
    }
    doc->FinishPathEdit(m_view);
    ExpectCleanView();
}

TEST_F(EditingTest, TheCropToolMovesAndClearsTheCropWindowWithUndo) {
    CObjectNode* node = AddRect(doc, {20, 20, 120, 80}, RGB(0, 0, 255));
    Shown();
    m_host.m_tool = ID_TOOL_CROP;
    Down(70, 50);
    EXPECT_EQ(doc->GetMode(), MODE_MOVE_CROP);
    EXPECT_TRUE(node->IsSelected());
    // As with a resize, the step is there from the press, before the crop window has moved.
    EXPECT_STREQ(UndoText(), "Undo Adjust Clip");
    // Read between the press and the first move, so this is the state that the undo has to lead
    // back to.
    const CRect cropBefore = node->GetCropRect();
    const BOOL croppedBefore = node->IsCropped();
    Move(75, 53);
    Up(75, 53);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    const CRect cropMoved = node->GetCropRect();
    EXPECT_NE(cropMoved, cropBefore);
    doc->OnEditUndo();
    EXPECT_EQ(node->GetCropRect(), cropBefore);
    // The flag is restored along with the rectangle; the rectangle alone would not tell whether
    // the object counts as cropped.
    EXPECT_EQ(node->IsCropped(), croppedBefore);
    doc->OnEditUndo();
    EXPECT_EQ(node->GetCropRect(), cropMoved);

    // A double click takes the crop away, as one more step.
    ASSERT_TRUE(node->IsCropped());
    doc->HandleLButtonDblClk(CPoint(70, 50), m_view, 0);
    EXPECT_FALSE(node->IsCropped());
    EXPECT_STREQ(UndoText(), "Undo Adjust Clip");
    doc->OnEditUndo();
    EXPECT_TRUE(node->IsCropped());
    EXPECT_EQ(node->GetCropRect(), cropMoved);
    ExpectCleanView();
}

TEST_F(EditingTest, CtrlDoubleClickTakesTheKeyColourFromTheFrame) {
    CObjectNode* node = AddRect(doc, {20, 20, 60, 60}, RGB(10, 20, 30));
    node->SetSelected(TRUE);
    // The colour is read from the drawn frame, so the object has to be painted there first.
    Shown();
    doc->HandleLButtonDblClk(CPoint(30, 30), m_view, MK_CONTROL);
    EXPECT_STREQ(UndoText(), "Undo Change Key Color");
    EXPECT_TRUE(doc->IsModified());
    // Nothing selected: nothing happens.
    node->SetSelected(FALSE);
    doc->GetUndoManager()->Clear();
    doc->HandleLButtonDblClk(CPoint(30, 30), m_view, MK_CONTROL);
    EXPECT_STREQ(UndoText(), "Cant Undo");
}

TEST_F(EditingTest, ChoosingTheCurrentToolAgainLeavesTheHandlesAlone) {
    m_host.m_tool = ID_TOOL_POLYGON;
    for (POINT p : {POINT{10, 10}, POINT{80, 10}, POINT{80, 60}}) {
        Move(p.x, p.y);
        Down(p.x, p.y);
        Up(p.x, p.y);
    }
    // A double click ends the polygon at the vertices already placed, without a press near the
    // first one.
    doc->HandleLButtonDblClk(CPoint(80, 60), m_view, 0);
    ASSERT_EQ(Count(), 1);
    m_host.m_tool = ID_TOOL_POLYGON_RESHAPE;
    // Paints the vertex handles of the reshape tool, which the two calls below must leave as they
    // are.
    Shown();
    // The tool chosen again, and the choice without a tool, keep the vertex handles shown.
    doc->OnToolChange(ID_TOOL_POLYGON_RESHAPE);
    doc->OnToolChange(0);
    ExpectCleanView();
    // A real change swaps them for the new tool's.
    doc->OnToolChange(ID_TOOL_SELECT);
    // The document is told of the change while the host still reports the old tool. The host's
    // tool is updated before the check, so that the reference frame is drawn for the new one.
    m_host.m_tool = ID_TOOL_SELECT;
    ExpectCleanView();
}

TEST_F(EditingTest, CtrlRightButtonSelectsAShapeAndBeepsOverAnythingElse) {
    CObjectNode* shape = AddRect(doc, {10, 10, 40, 30}, RGB(255, 0, 0));
    auto* plain = new CObjectNode;
    // A bare CGraphic, the base class, stands for an object that is not a shape.
    plain->SetGraphic(std::make_unique<CGraphic>(RECT{100, 10, 140, 30}));
    plain->SetId(doc->TakeNextId());
    plain->InsertAfter(doc->GetHead());
    // Only the increase is compared, because the counter may already have run in earlier tests.
    const int beeps = QyMessageBeepCount();
    doc->HandleRButtonDown(CPoint(120, 20), m_view, MK_CONTROL);
    EXPECT_EQ(QyMessageBeepCount(), beeps + 1);
    EXPECT_FALSE(plain->IsSelected());
    doc->HandleRButtonDown(CPoint(20, 20), m_view, MK_CONTROL);
    EXPECT_EQ(QyMessageBeepCount(), beeps + 1);
    EXPECT_TRUE(shape->IsSelected());
    EXPECT_EQ(doc->GetMode(), 0);
}

// ---- in-place text

namespace {

// Gives null for a missing node and for an object that is not text, so one check on the result
// covers both.
CTextGraphic* TextOf(CObjectNode* node) { return node ? dynamic_cast<CTextGraphic*>(node->GetGraphic()) : nullptr; }

// Links the text in directly, so it is neither selected nor recorded as a step. The rectangles
// passed in are one pixel high, and the text decides the real height.
CObjectNode* AddText(CQlyDoc* doc, const RECT& rect, const char* text) {
    auto g = std::make_unique<CTextGraphic>(rect);
    g->SetText(CString(text), nullptr);
    auto* node = new CObjectNode;
    node->SetGraphic(std::move(g));
    node->SetId(doc->TakeNextId());
    node->InsertAfter(doc->GetHead());
    return node;
}

CString EditorText(CEdit* edit) {
    CString text;
    edit->GetWindowText(text);
    return text;
}

}  // namespace

TEST_F(EditingTest, ATextBoxDragOpensAnEditorInsideTheFrameAndItsTextBecomesAnObject) {
    SIZE frame;
    doc->GetFrameBufferSize(&frame);
    m_host.m_tool = ID_TOOL_TEXT;
    // 20 x 10 near the bottom-right corner.
    Down(frame.cx - 25, frame.cy - 15);
    EXPECT_EQ(doc->GetMode(), MODE_DRAG_TEXT_BOX);
    EXPECT_TRUE(Captured());
    Move(frame.cx - 15, frame.cy - 10);
    Move(frame.cx - 5, frame.cy - 5);
    Up(frame.cx - 5, frame.cy - 5);
    EXPECT_FALSE(Captured());
    EXPECT_EQ(doc->GetMode(), MODE_TEXT_EDIT);
    CEdit* edit = doc->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    CRect box;
    edit->GetWindowRect(&box);
    // GetWindowRect answers in screen coordinates, while the expected box is in the view's.
    m_view->ScreenToClient(&box);
    EXPECT_EQ(box, CRect(frame.cx - 150, frame.cy - 50, frame.cx, frame.cy));
    EXPECT_EQ(CWnd::GetFocus(), edit);
    // An edit control answers 0 while it uses the system font, so any other value shows that a
    // font was set.
    EXPECT_NE(edit->SendMessage(WM_GETFONT), 0);

    edit->SetWindowText("Hello & welcome");
    // Losing the focus elsewhere ends the edit, as a tool change does.
    doc->EndInteraction(m_view);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_EQ(doc->GetInPlaceEdit(), nullptr);
    ASSERT_EQ(Count(), 1);
    CTextGraphic* text = TextOf(Front());
    ASSERT_NE(text, nullptr);
    // The ampersand has to be kept as typed and not be taken for a mnemonic prefix.
    EXPECT_STREQ(text->GetText(), "Hello & welcome");
    const CRect rect = text->GetRect();
    EXPECT_EQ(rect.left, frame.cx - 150);
    EXPECT_EQ(rect.top, frame.cy - 50);
    EXPECT_EQ(rect.right, frame.cx);
    // The height is the text's, not the box's.
    EXPECT_LT(rect.Height(), 50);
    EXPECT_GT(rect.Height(), 0);
    EXPECT_TRUE(Front()->IsSelected());
    EXPECT_TRUE(doc->IsModified());
    ExpectCleanView();

    // A box left empty makes nothing.
    Drag({20, 20}, {200, 80});
    ASSERT_NE(doc->GetInPlaceEdit(), nullptr);
    doc->CommitTextEdit();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(doc->GetInPlaceEdit(), nullptr);
}

TEST_F(EditingTest, TheTextToolEditsAnExistingTextWhichNeverEndsUpEmpty) {
    CObjectNode* node = AddText(doc, {20, 30, 220, 31}, "first");
    CTextGraphic* text = TextOf(node);
    const CRect before = text->GetRect();
    m_host.m_tool = ID_TOOL_TEXT;
    // Two pixels below the top of the text: a press on existing text opens it straight away, with
    // no box to drag and so no capture to hold.
    Down(25, before.top + 2);
    Up(25, before.top + 2);
    EXPECT_EQ(doc->GetMode(), MODE_TEXT_EDIT);
    EXPECT_FALSE(Captured());
    CEdit* edit = doc->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(EditorText(edit), "first");
    CRect box;
    edit->GetWindowRect(&box);
    m_view->ScreenToClient(&box);
    CRect client;
    m_view->GetClientRect(&client);
    // The editor keeps the text's left, top and right edges but reaches down to the bottom of the
    // view, which leaves room for more lines.
    EXPECT_EQ(box, CRect(20, before.top, 220, client.bottom));

    edit->SetWindowText("first\r\nsecond\r\nthird");
    // A press with the Text tool elsewhere commits first.
    Down(400, 300);
    // The one press does two things: it commits the open text and then starts a new box.
    EXPECT_STREQ(text->GetText(), "first\r\nsecond\r\nthird");
    EXPECT_EQ(text->GetRect().top, before.top);
    EXPECT_EQ(text->GetRect().Width(), 200);
    // Three lines now stand where there was one, while the top and the width of 200 have not
    // changed.
    EXPECT_GT(text->GetRect().Height(), 2 * before.Height());
    EXPECT_EQ(doc->GetMode(), MODE_DRAG_TEXT_BOX);
    Up(400, 300);
    doc->CommitTextEdit();
    EXPECT_EQ(Count(), 1);

    // Emptied, it keeps one space.
    Down(25, before.top + 2);
    ASSERT_NE(doc->GetInPlaceEdit(), nullptr);
    doc->GetInPlaceEdit()->SetWindowText("");
    // An emptied new box makes no object, but here one exists already and has to stay, still
    // selected.
    doc->CommitTextEdit();
    EXPECT_STREQ(text->GetText(), " ");
    EXPECT_TRUE(node->IsSelected());
    EXPECT_EQ(Count(), 1);
}

TEST_F(EditingTest, DoubleClickWithSelectEditsTheTextUnderThePoint) {
    AddText(doc, {20, 30, 220, 31}, "double");
    AddRect(doc, {300, 30, 340, 60}, RGB(0, 0, 255));
    // A double click on a shape that holds no text changes neither the mode nor the tool.
    doc->HandleLButtonDblClk(CPoint(320, 40), m_view, 0);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_EQ(m_host.m_tool, ID_TOOL_SELECT);
    doc->HandleLButtonDblClk(CPoint(25, 33), m_view, 0);
    // The document asks the host to switch to the Text tool, so the tool shown agrees with the
    // editor that has opened.
    EXPECT_EQ(m_host.m_tool, ID_TOOL_TEXT);
    EXPECT_EQ(doc->GetMode(), MODE_TEXT_EDIT);
    ASSERT_NE(doc->GetInPlaceEdit(), nullptr);
    EXPECT_STREQ(EditorText(doc->GetInPlaceEdit()), "double");
    doc->EndInteraction(nullptr);
    EXPECT_EQ(doc->GetInPlaceEdit(), nullptr);
}

}  // namespace
