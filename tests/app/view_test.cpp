// The view in a window of its own over a real document: where its messages, commands and dropped
// files go, seen in what the document does and asks of the application.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/key_color_dlg.h"
#include "app/library_maker.h"
#include "app/qly_app.h"
#include "app/view.h"
#include "document/animation_player.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "library/library_file.h"
#include "objects/animation_settings.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "objects/text_field.h"
#include "objects/text_graphic.h"
#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/framework/responder.h"
#include "platform/user/drop.h"
#include "platform/user/menu.h"
#include "platform/user/window_widget.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/record_types.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"
#include "tests/document/full_disk.h"
#include "tests/images/bmp_fixtures.h"
#include "tests/interactivity/add_action.h"
#include "tests/support/recording_cmd_ui.h"
#include "mouse_input.h"
#include "view_window.h"

namespace {

// Everything a test observes lands here in the order it happened: the host's requests, the menu
// and the dialog. The tests compare whole traces, so a missing, extra or reordered request fails
// them. It outlives a single window, which is why the fixture empties it around opening one.
std::vector<std::string> g_trace;

void Note(const std::string& s) { g_trace.push_back(s); }
std::string At(CPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// What the drop's progress window shows at this moment: " [range, position: text]", or nothing without one.
std::string ImportProgressShown() {
    // The window is looked up by its title, so an import that shows none gives an empty string and
    // its note reads plain "select tool".
    HWND window = ::FindWindow(nullptr, "Import Progress");
    if (!window) return "";
    HWND bar = ::GetDlgItem(window, IDC_PROGRESS_BAR);
    char text[300] = {};
    ::GetDlgItemText(window, IDC_PROGRESS_TEXT, text, sizeof text);
    // PBM_GETRANGE answers the low limit for TRUE and the high limit for FALSE. The path is cut to
    // its file name because the scratch directory in front of it would not be the same text
    // everywhere. A full result is " [1 to 4, at 2: c.bmp]".
    return " [" + std::to_string(::SendMessage(bar, PBM_GETRANGE, TRUE, 0)) + " to " +
           std::to_string(::SendMessage(bar, PBM_GETRANGE, FALSE, 0)) + ", at " +
           std::to_string(::SendMessage(bar, PBM_GETPOS, 0, 0)) + ": " + PathFileName(text).GetString() + "]";
}

// Notes what the document asks of the application; an import asks for the Select tool first, so the
// progress window is noted with it.
class RecordingHost : public ScratchDirHost {
public:
    void LoadAppletDefaults(APPLETDEFAULTS* record) override { DefaultAppletDefaults(record); }
    // The progress window is read during the call itself, since by the time the drop returns it is
    // gone.
    void ResetToSelectTool() override { Note("select tool" + ImportProgressShown()); }
    void ChooseTextTool() override { Note("text tool"); }
    void UpdateActionControl(CQlyDoc*) override { Note("action control"); }
    int GetCurrentTool() override { return m_tool; }
    // The base class stores the text first, then the whole note is read back, so an append shows
    // what has accumulated: "click" appended to "-" is noted as "-click".
    void SetStatusText(const CString* text, BOOL append) override {
        ScratchDirHost::SetStatusText(text, append);
        CString now;
        GetStatusText(now);
        Note("note \"" + std::string(now.GetString()) + "\"");
    }
    // A test picks the current tool by writing this field; the document and view read it back
    // through GetCurrentTool.
    int m_tool = ID_TOOL_SELECT;
};

// A rectangle that counts the copies of it alive, the clipboard's among them.
class CountedRect : public CRectGraphic {
public:
    // Each construction from a rectangle counts one up and the destructor counts one down, so
    // s_live is right only while objects are made through this constructor.
    explicit CountedRect(const RECT& rect) : CRectGraphic(rect) { ++s_live; }
    ~CountedRect() override { --s_live; }
    // Builds the copy through the counting constructor. The implicit copy constructor would skip
    // the increment while the destructor still decremented, and s_live would drift below the real
    // number.
    std::unique_ptr<CGraphic> Clone() const override { return std::make_unique<CountedRect>(GetRect()); }
    static inline int s_live = 0;
};

// Fixture that opens a view over a real document for each test, with RecordingHost in the
// application's place. The helpers come in three kinds: those that add objects, those that send
// input, and State and Take, which turn the outcome into text to compare.
class ViewTest : public ViewWindowTest<RecordingHost> {
protected:
    // Cleared after the base has opened the window, so that what opening it makes the document ask
    // for is not taken for the test's own trace.
    void SetUp() override {
        ViewWindowTest::SetUp();
        g_trace.clear();
    }
    void BeforeWindowOpens() override {
        g_trace.clear();
        // A context menu would otherwise wait for a choice. The responder notes that one was asked
        // for and answers 0, so no command follows from it.
        QySetMenuResponder([](HMENU, POINT, HWND) {
            Note("menu");
            return 0u;
        });
    }
    // The responders stay in force until the window has closed, since closing may still call on
    // them. Some capture a test's local variables by reference and must not remain for the next
    // test.
    void AfterWindowCloses() override {
        QySetMenuResponder(nullptr);
        QyResetResponders();
    }

    // A new document and window in place of the test's, so that each case starts from the same state.
    void Reopen() {
        // m_frame, m_view and m_doc are refilled here, so pointers to nodes, editors or players
        // taken before this call are no longer valid after it. The closing Take drops whatever
        // opening the window noted.
        CloseViewWindow();
        OpenViewWindow(&m_frame, &m_view, &m_doc);
        Take();
    }
    // A new object goes to the front of the list, right after the head, so of two objects the one
    // added last is the one hit where they overlap.
    CObjectNode* AddRect(const RECT& rect) {
        return m_doc->AddObject(std::make_unique<CRectGraphic>(rect));
    }
    CObjectNode* AddText(const RECT& rect, const char* text) {
        auto graphic = std::make_unique<CTextGraphic>(rect);
        graphic->SetText(text, m_view);
        return m_doc->AddObject(std::move(graphic));
    }
    // An image object of the document's own, w x h of one colour.
    CObjectNode* AddImage(int x, int w, COLORREF color) {
        // The pixels are written to the document's own container first, so the id already names a
        // record when the graphic is built on it. The image is w wide and 8 high, and its
        // rectangle has the same size, so nothing is scaled.
        CDibSurface pixels;
        // Create answers 0 for success, unlike the BOOL calls around it.
        EXPECT_EQ(pixels.Create(w, 8, 32, TRUE), 0);
        pixels.Fill(color);
        CResFile* container = m_doc->GetContainerFile();
        const LONG id = container->GetUnusedId(RT_IMAGEBITS);
        EXPECT_GT(QyWriteImageRecord(container, id, pixels), 0);
        auto image = std::make_unique<CImageGraphic>(id, container);
        image->SetFromLibrary(FALSE);
        image->SetRect(CRect(x, 0, x + w, 8));
        return m_doc->AddObject(std::move(image));
    }
    // The mode, whether the view holds the mouse, and each object's corner from the front, * when selected.
    std::string State() const {
        // Gives the outcome of a message as one line, for example "mode 0: (-10,0)* (100,0)" for a
        // selected front object moved 10 to the left and another that stayed.
        std::string s = "mode " + std::to_string(m_doc->GetMode());
        if (CWnd::GetCapture() == m_view) s += " captured";
        s += ":";
        // The walk starts behind the head and ends at the first node that is no object, so the
        // list's other nodes are not listed.
        for (CObjectNode* n = m_doc->GetHead()->GetNext(); n && n->IsObject(); n = n->GetNext())
            s += " " + At(n->GetRect().TopLeft()) + (n->IsSelected() ? "*" : "");
        return s;
    }
    int Objects() const { return m_doc->GetHead()->CountObjects(); }

    // Delivers synchronously: the handler has finished when this returns, but anything it posted
    // still waits for QyPumpMessages.
    LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) { return m_view->SendMessage(message, w, l); }
    void Drop(const std::vector<CString>& paths) {
        // The drop is handled while messages are pumped, so its results are there when this
        // returns. A failed ASSERT leaves only this helper; the calling test goes on and fails at
        // its own checks.
        ASSERT_TRUE(QyDropFiles(m_view->m_hWnd, paths, CPoint(5, 5)));
        QyPumpMessages();
    }
    // Creates the folders in the name as needed, so "in/a.bmp" works in an empty scratch
    // directory. It uses EXPECT and not ASSERT, because ASSERT returns without a value and cannot
    // stand in a function that returns one.
    CString WriteFile(const std::string& name, const fixtures::Bytes& bytes) {
        const std::string path = m_dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return CString(path.c_str());
    }
    // The tests give each picture its own width, which later tells which file an imported object
    // came from.
    CString WriteBmp(const std::string& name, int width) {
        return WriteFile(name, fixtures::PictureBmp(fixtures::Picture{width, 4, {0xFF0000}}, 24).Build());
    }
    // LoadCursor gives the same shared handle for the same resource each time, so cursors can be
    // compared by handle.
    HCURSOR Cursor(int id) const { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
    struct Item {
        int enabled;
        std::string text;
    };
    // Calls one update handler directly and returns what it set, without a menu having to open.
    Item Update(void (CQlyView::*handler)(CCmdUI*)) {
        RecordingCmdUI ui;
        CQlyView* view = m_view;  // GCC's vptr check misreads a member-pointer call made on the member itself
        (view->*handler)(&ui);
        return Item{ui.enabled, ui.text.GetString()};
    }
    // Returns the notes so far and leaves the trace empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(g_trace, {}); }
    // Types into a new in-place editor as the Text tool opens it.
    CEdit* OpenEditor(const char* text) {
        // Leaves the document in the text edit mode with the given text in the editor and an empty
        // trace. The text is set from outside and not typed, so the editor starts with nothing to
        // undo.
        const POINT from{10, 10}, to{150, 40};
        m_doc->BeginTextEdit(m_view, &from, &to);
        CEdit* editor = m_doc->GetInPlaceEdit();
        EXPECT_NE(editor, nullptr);
        if (editor) editor->SetWindowText(text);
        Take();
        return editor;
    }

    // Time starts at 1000 ticks and follows this clock, not the machine's, so whether a Run frame
    // is due depends on what the test does and not on how fast it runs.
    TestClock m_clock{1000};
};

using Trace = std::vector<std::string>;

// Each message over a text at the front of a rectangle: what the editing controller makes of it, and
// in Run mode what the Run engine does (the text's click list and the applet's enter list leave their
// words on a note that starts as "-", and each frame scrolls one character off).
TEST_F(ViewTest, MessagesGoToTheEditingControllerOrInRunModeToTheRunEngine) {
    // The point lies inside the text, which spans 0 to 60 by 0 to 20, and outside the rectangle
    // that begins at x 100, so mouse messages hit the text.
    const LPARAM at = MAKELPARAM(7, 9);
    struct Case {
        const char* what;
        UINT message;
        WPARAM w;
        LPARAM l;
        // Zero means none. The release needs it: without a press before it there would be no drag
        // or click to end.
        UINT before;  // a message sent first at the same point
        // Expected notes followed by the State line, once for editing and once for Run mode.
        Trace idle, run;
    };
    // What leaving Run mode writes on the status note. It appears only in the rows where a key
    // stops the run.
    const std::string ready = "note \"Ready\"";
    // The starting state: no interaction, the text selected in front, the rectangle behind it
    // unselected.
    const std::string untouched = "mode 0: (0,0)* (100,0)";
    // Each key in the table ends Run mode and does nothing more. Backspace does not delete the
    // text and the arrows do not move it, as they do while editing.
    const Trace stopped{"select tool", ready, "mode 0: (0,0)* (100,0)"};
    // The Run notes follow from the scrolling. A press appends "click" to "-", giving "-click",
    // and the frame then due takes one character off, leaving "click". In the release row the
    // press came earlier and its notes were dropped, so the next frame turns "click" into "lick".
    // The right press runs no list, so its frame only empties "-". The right double click brings
    // no frame, and the note stays as it was.
    const Case cases[] = {
        // In Run mode the press first takes the keyboard to the view, which shows in the Action Control.
        {"left down", WM_LBUTTONDOWN, MK_LBUTTON, at, 0,
         {"action control", "mode 2 captured: (0,0)* (100,0)"},
         {"action control", "note \"-click\"", "note \"click\"", "mode 27: (0,0)* (100,0)"}},
        {"left up", WM_LBUTTONUP, 0, at, WM_LBUTTONDOWN, {"action control", untouched},
         {"note \"lick\"", "mode 27: (0,0)* (100,0)"}},
        {"move without capture", WM_MOUSEMOVE, 0, at, 0, {untouched},
         {"note \"-enter\"", "note \"enter\"", "mode 27: (0,0)* (100,0)"}},
        {"double click", WM_LBUTTONDBLCLK, MK_LBUTTON, at, 0, {"text tool", "mode 20: (0,0) (100,0)"},
         {"note \"-enter\"", "note \"enter\"", "mode 27: (0,0)* (100,0)"}},
        {"right down", WM_RBUTTONDOWN, MK_RBUTTON, at, 0, {"menu", "action control", untouched},
         {"note \"\"", "mode 27: (0,0)* (100,0)"}},
        {"right double click", WM_RBUTTONDBLCLK, MK_RBUTTON, at, 0, {untouched}, {"mode 27: (0,0)* (100,0)"}},
        {"backspace", WM_CHAR, 8, 1, 0, {"select tool", "action control", "action control", "mode 0: (100,0)*"},
         stopped},
        {"tab", WM_CHAR, 9, 1, 0, {"select tool", "action control", "mode 0: (0,0) (100,0)*"}, stopped},
        {"letter", WM_CHAR, 'a', 1, 0, {"action control", untouched}, stopped},
        {"left arrow", WM_KEYDOWN, VK_LEFT, 1, 0, {"select tool", "mode 0: (-10,0)* (100,0)"}, stopped},
        {"down arrow", WM_KEYDOWN, VK_DOWN, 1, 0, {"select tool", "mode 0: (0,10)* (100,0)"}, stopped},
        {"page down", WM_KEYDOWN, VK_NEXT, 1, 0, {untouched}, stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool run : {false, true}) {
            Reopen();
            // Added first so that the text, added next, ends up in front of it.
            AddRect(CRect(100, 0, 120, 20));
            CObjectNode* text = AddText(CRect(0, 0, 60, 20), "Text");
            text->SetSelected(TRUE);
            AddNote(text->GetClickList(), "click");
            AddNote(m_doc->GetEnterList(), "enter");
            if (run) {
                m_doc->StartRun();
                ASSERT_EQ(m_doc->GetMode(), MODE_RUN);
                // Set only after the run has started, so that nothing the start writes can replace
                // it. The "-" makes both an append and a scrolled frame visible.
                const CString start("-");
                m_host.SetStatusText(&start, FALSE);
            }
            if (c.before) Send(c.before, MK_LBUTTON, c.l);
            // Drops the notes of the setup and of the message sent before; only the message under
            // test is compared.
            Take();
            // A full second makes the next frame due, so that it runs within the message. Without
            // it the notes would show no scrolling.
            m_clock.Advance(1000);
            Send(c.message, c.w, c.l);
            Trace seen = Take();
            seen.push_back(State());
            EXPECT_EQ(seen, run ? c.run : c.idle) << (run ? "in Run mode" : "editing");
            // The mode is asked again because a key may have ended the run already. An edit or
            // drag left open is ended before the window is replaced.
            if (m_doc->GetMode() == MODE_RUN) m_doc->StopRun();
            else m_doc->EndInteraction(m_view);
        }
    }
}

// The cross is a marker: any handler that chose a cursor would replace it. Mode 13 serves the same
// way, as a mode other than 0 that a reset would change.
TEST_F(ViewTest, AMoveWithoutTheCaptureChangesNothingOutsideRunMode) {
    m_doc->SetMode(13);
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(m_doc->GetMode(), 13);
    m_doc->SetMode(0);

    // The same move while a drag holds the capture: the mode's cursor, then the controller, whose
    // rectangle ends where the move went.
    m_host.m_tool = ID_TOOL_RECTANGLE;
    // The press starts the rectangle at (1,1) and takes the capture, which is what makes the next
    // move count.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 40));
    EXPECT_EQ(::GetCursor(), Cursor(IDC_DRAW_CURSOR));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    ASSERT_EQ(Objects(), 1);
    // The corner is that of the last move, (30,40). The release at (50,50) ends the drag but does
    // not stretch the rectangle.
    EXPECT_EQ(m_doc->GetHead()->GetNext()->GetRect(), CRect(1, 1, 30, 40));
}

// While the view holds the capture in Run mode, a move goes to the tracked sprite alone; without
// the capture the same message is an ordinary move that can run the applet's enter list.
TEST_F(ViewTest, InRunModeTheCaptureMakesAMoveASpriteDrag) {
    m_host.m_tool = ID_TOOL_SELECT;
    CObjectNode* sprite = AddRect(CRect(0, 0, 20, 20));
    auto settings = std::make_unique<CAnimationSettings>();
    settings->SetCellCount(3);
    settings->SetInterval(100);
    sprite->SetAnimation(std::move(settings));
    // The click action is what starts the tracking, so the press below takes the capture only
    // because of this line.
    Add(sprite->GetClickList(), ACT_SPRITE_TRACK, ACTION_THIS_OBJECT);
    AddNote(m_doc->GetEnterList(), "enter");
    m_doc->StartRun();
    ASSERT_EQ(m_doc->GetMode(), MODE_RUN);
    // Empties the note, so the enter list's word later stands alone as "enter". The clock is not
    // advanced in this test, so no frame scrolls it.
    m_host.SetStatusText(nullptr, FALSE);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ASSERT_EQ(CWnd::GetCapture(), m_view);
    CAnimationPlayer* player = m_doc->GetPlayers();
    ASSERT_NE(player, nullptr);
    Take();

    // An odd step to the right is the next cell; the applet's enter list waits for a move without it.
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(11, 10));
    // One pixel, from x 10 to 11, takes the three-cell sprite from cell 0 to cell 1.
    EXPECT_EQ(player->GetCellIndex(), 1);
    EXPECT_EQ(Take(), Trace{});
    Send(WM_LBUTTONUP, 0, MAKELPARAM(11, 10));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // With the capture gone the step from 11 to 12 leaves the cell alone, and the enter list that
    // was held back runs now.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(12, 10));
    EXPECT_EQ(player->GetCellIndex(), 1);
    EXPECT_EQ(Take(), Trace{"note \"enter\""});
    m_doc->StopRun();
}

TEST_F(ViewTest, RestingCursorFollowsTheTool) {
    // WM_SETCURSOR carries the hit-test code in the low word and the causing mouse message in the
    // high word.
    const LPARAM request = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    const WPARAM self = reinterpret_cast<WPARAM>(m_view->m_hWnd);
    m_host.m_tool = ID_TOOL_RECTANGLE;
    EXPECT_TRUE(Send(WM_SETCURSOR, self, request));
    EXPECT_EQ(::GetCursor(), Cursor(IDC_DRAW_CURSOR));
    m_host.m_tool = ID_TOOL_CROP;
    Send(WM_SETCURSOR, self, request);
    EXPECT_EQ(::GetCursor(), Cursor(IDC_CROP_CURSOR));
    // Polygon Reshape with Shift: the document had no cursor to offer, so the vertex cursor stands.
    m_host.m_tool = ID_TOOL_POLYGON_RESHAPE;
    // Shift is faked for just this one request and let go again before the checks, so a failure
    // there cannot leave it down for the rest.
    QySetKeyState(VK_SHIFT, true);
    ::SetCursor(nullptr);
    Send(WM_SETCURSOR, self, request);
    QySetKeyState(VK_SHIFT, false);
    EXPECT_EQ(::GetCursor(), Cursor(IDC_VERTEX_CURSOR));
    // A request that no mouse message caused gets the default processing.
    m_host.m_tool = ID_TOOL_RECTANGLE;
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    // The high word is 0, meaning no mouse message. The view must then not put up the tool's
    // cursor, although the rectangle tool is chosen.
    Send(WM_SETCURSOR, self, MAKELPARAM(HTCLIENT, 0));
    EXPECT_NE(::GetCursor(), Cursor(IDC_DRAW_CURSOR));
}

// A size message matters only when it brings a new usable size. Then the tool is reset and the
// frame buffer replaced; otherwise a running interaction and the buffer must survive it.
TEST_F(ViewTest, ResizingToTheFrameBuffersSizeKeepsToolAndBuffer) {
    SIZE client;
    m_view->GetClientSize(&client);
    // Gives the buffer exactly the client area's size, so that the message below asks for nothing
    // new.
    m_doc->ResizeFrameBuffer(client.cx, client.cy);
    CDibSurface* buffer = m_doc->GetFrameBuffer();
    m_doc->SetMode(13);
    Take();
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    EXPECT_EQ(Take(), Trace{});
    // The same pointer, not just the same size: the buffer was not rebuilt.
    EXPECT_EQ(m_doc->GetFrameBuffer(), buffer);
    EXPECT_EQ(m_doc->GetMode(), 13);

    // Minimising reports 0 by 0, and a width of 1 is too small to work with. Neither may reach the
    // buffer or reset the tool.
    Send(WM_SIZE, SIZE_MINIMIZED, 0);
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 50));
    EXPECT_EQ(Take(), Trace{});

    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_EQ(Take(), Trace{"select tool"});
    SIZE now;
    m_doc->GetFrameBufferSize(&now);
    EXPECT_EQ(now.cx, 120);
    EXPECT_EQ(now.cy, 80);
}

// GetClientSize is the applet's size whatever the window's state, while GetClientRect measures the
// real window. The two are compared while the window is open and again once it is restored.
TEST_F(ViewTest, SetClientSizeGivesTheAppletTheAskedSizeAlsoWhileMinimised) {
    // The view has a sunken edge inside the frame: the applet is the client area within it.
    m_view->SetClientSize(210, 130);
    SIZE size;
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 210);
    EXPECT_EQ(size.cy, 130);
    CRect client;
    m_view->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(210, 130));

    m_frame->ShowWindow(SW_MINIMIZE);
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 210);
    EXPECT_EQ(size.cy, 130);

    // Asked for while there is no client area to resize: the size is kept, reported at once, and
    // applied when the frame is restored.
    m_view->SetClientSize(300, 90);
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 90);
    m_frame->ShowWindow(SW_RESTORE);
    m_view->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(300, 90));
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 90);
}

TEST_F(ViewTest, DroppedImagesImportInDropOrderUnderAProgressWindow) {
    // The names are deliberately out of alphabetical order, which tells drop order from sorted
    // order, and the upper-case extension must be recognised too. The widths 6, 4 and 5 identify
    // the objects afterwards.
    const CString c = WriteBmp("in/c.bmp", 6), a = WriteBmp("in/a.BMP", 4), b = WriteBmp("in/b.bmp", 5);
    const HWND focus = ::GetFocus();
    const DWORD before = m_clock.Ticks();
    Drop({c, a, b});
    // For three files the bar runs from 1 to 4 and is stepped before each import, so the first
    // file shows 2 and the last shows the full 4.
    EXPECT_EQ(Take(), (Trace{"select tool [1 to 4, at 2: c.bmp]", "action control",
                             "select tool [1 to 4, at 3: a.BMP]", "action control",
                             "select tool [1 to 4, at 4: b.bmp]", "action control"}));
    // The front object is the last one dropped.
    std::vector<int> widths;
    for (CObjectNode* n = m_doc->GetHead()->GetNext(); n && n->IsObject(); n = n->GetNext())
        widths.push_back(n->GetRect().Width());
    // Front to back is the reverse of the drop: b is 5 wide, a is 4, c is 6.
    EXPECT_EQ(widths, (std::vector<int>{5, 4, 6}));
    // The full bar stayed half a second, then the window went; the focus never left.
    EXPECT_GE(m_clock.Ticks() - before, 500u);
    EXPECT_EQ(::FindWindow(nullptr, "Import Progress"), nullptr);
    EXPECT_EQ(::GetFocus(), focus);

    // One file needs no progress window; what the view does not know is passed over.
    const CString notes = WriteFile("in/notes.txt", {'h', 'i'});
    Drop({notes});
    Drop({WriteFile("in/picture.png", {1, 2, 3})});
    // One import for two drops: the text file comes in without a progress window, and the .png
    // adds neither a note nor an object.
    EXPECT_EQ(Take(), (Trace{"select tool", "action control"}));
    ASSERT_EQ(Objects(), 4);
    auto* text = dynamic_cast<CTextGraphic*>(m_doc->GetHead()->GetNext()->GetGraphic());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "hi");

    const int sounds = m_doc->GetSoundCount();
    // The test writes no such file. The document lists the sound by its path, which comes back
    // unchanged with its upper-case extension.
    Drop({"/in/Ding.WAV"});
    EXPECT_EQ(m_doc->GetSoundCount(), sounds + 1);
    CString path;
    // Sounds are numbered from 1, so the count before the drop plus one is the new sound.
    m_doc->GetSoundPath(sounds + 1, path);
    EXPECT_STREQ(path.GetString(), "/in/Ding.WAV");
}

// Every file of a drop onto a full disk is tried and refused for the same reason; that is told once for
// the drop, and each drop is told on its own.
TEST_F(ViewTest, ManyFilesDroppedOntoAFullDiskGiveOneMessage) {
    const CString a = WriteBmp("in/a.bmp", 4), b = WriteBmp("in/b.bmp", 5);
    const CString sound = WriteFile("in/ding.wav", {'R', 'I', 'F', 'F'});
    // Answers OK for the user, so the message box is logged and does not hold up the test.
    QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
    for (FullDisk::Kind disk : FullDisk::kKinds) {
        // Counted anew for each kind of full disk, because the drop at the end of every round
        // leaves its objects and sound in the document.
        const int objects = Objects(), sounds = m_doc->GetSoundCount();
        // The second drop shows that telling once holds for a single drop and is not remembered:
        // it must give its own message.
        for (int drop = 0; drop < 2; ++drop) {
            QyShownLog().clear();
            {
                // The disk is full only while this object lives. The block ends before the checks,
                // so the drop further down finds room again.
                FullDisk full(disk, m_doc->GetContainerFile());
                Drop({a, sound, b});
            }
            ASSERT_EQ(QyShownLog().size(), 1u) << FullDisk::Name(disk);
            EXPECT_EQ(QyShownLog()[0].text, "There is not enough disk space available to complete this task.");
            // A refused file leaves nothing behind, neither an object without its image nor a
            // sound in the list.
            EXPECT_EQ(Objects(), objects);
            EXPECT_EQ(m_doc->GetSoundCount(), sounds);
        }
        // With room again the same drop comes in, unannounced.
        QyShownLog().clear();
        Drop({a, sound, b});
        EXPECT_TRUE(QyShownLog().empty()) << FullDisk::Name(disk);
        // Two pictures become objects and the sound goes to the sound list, so three files add 2
        // and 1.
        EXPECT_EQ(Objects(), objects + 2);
        EXPECT_EQ(m_doc->GetSoundCount(), sounds + 1);
    }
}

TEST_F(ViewTest, AFolderDroppedOnAViewBecomesANumberedLibraryOfItsImages) {
    // Both folders lie side by side in the scratch directory; the library is made next to its
    // folder, not in it.
    const std::string icons = m_dir + "/Icons", other = m_dir + "/Other";
    std::filesystem::create_directories(other);
    const DWORD colors[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < 3; ++i)
        WriteFile("Icons/" + std::to_string(i) + ".bmp",
                  fixtures::PictureBmp(fixtures::Picture{4 + i, 4, {colors[i]}}, 24).Build());
    {
        // Occupies the name the library would get, so the maker has to go on to Icons2.qyl. The
        // file is closed at the end of the block.
        CResFile taken;
        ASSERT_TRUE(taken.CreateResFile(PathJoin(m_dir.c_str(), "Icons.qyl"), FALSE));
    }

    // Only the first folder of a drop makes a library.
    Drop({CString(icons.c_str()), CString(other.c_str())});
    CLibraryMaker* maker = m_app->m_pLibraryMaker;
    ASSERT_NE(maker, nullptr);
    CResFile* library = maker->GetLibraryFile();
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->GetFilePath(), PathJoin(m_dir.c_str(), "Icons2.qyl"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/Other.qyl"));
    for (int i = 0; i < 3; ++i) {
        // The images have consecutive ids from 257 in file name order: 0.bmp, 4 wide, is 257 and
        // 2.bmp, 6 wide, is 259.
        std::unique_ptr<CDibSurface> cell(QyReadImageRecord(library, 257 + i));
        ASSERT_NE(cell, nullptr) << i;
        SIZE size;
        cell->GetSize(&size);
        EXPECT_EQ(size.cx, 4 + i);
    }
    EXPECT_EQ(maker->GetSelectedCell(), 4);

    // A later drop's folder makes the next one, its extension dropped from the library's name.
    const CString more = PathJoin(m_dir.c_str(), "More.pics");
    // This folder is left empty, and a library is still made for it.
    ASSERT_TRUE(CreateDirectory(more, nullptr));
    Drop({more});
    // Read again from the application, as the second drop may have put another maker in place of
    // the first.
    maker = m_app->m_pLibraryMaker;
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(maker->GetLibraryFile(), nullptr);
    EXPECT_STREQ(maker->GetLibraryFile()->GetFilePath(), PathJoin(m_dir.c_str(), "More.qyl"));
    maker->DestroyWindow();
    // Destroying the maker's window must clear the application's pointer, or the next use would
    // reach a window that is gone.
    EXPECT_EQ(m_app->m_pLibraryMaker, nullptr);
}

TEST_F(ViewTest, ADroppedLibraryIsLoadedOnce) {
    const CString buttons = PathJoin(m_dir.c_str(), "Buttons.qyl"), shapes = PathJoin(m_dir.c_str(), "Shapes.qyl");
    for (const CString& path : {buttons, shapes}) {
        // Closed at the end of each pass, so the drop opens a library file that nothing else
        // holds.
        CResFile maker;
        ASSERT_TRUE(maker.CreateResFile(path, FALSE));
    }
    Drop({buttons});
    // Repeats a library loaded by an earlier drop and names it twice in the same one. Only Shapes
    // is new, so the count ends at 2.
    Drop({buttons, shapes, buttons});
    ASSERT_NE(m_app->GetLibraries(), nullptr);
    EXPECT_EQ(m_app->GetLibraries()->GetCount(), 2);
    EXPECT_NE(m_app->FindLibrary(shapes, FALSE), nullptr);
}

TEST_F(ViewTest, EditItemsFollowTheInPlaceEditorWhileItIsOpen) {
    CObjectNode* rect = AddRect(CRect(200, 100, 220, 120));
    rect->SetSelected(TRUE);  // the objects' selection does not count while the editor is open
    CEdit* editor = OpenEditor("hello");
    ASSERT_NE(editor, nullptr);
    // An insertion point without a selected range: there is nothing to copy, cut or delete.
    editor->SetSel(2, 2);
    for (auto handler : {&CQlyView::OnUpdateEditCopy, &CQlyView::OnUpdateEditCut, &CQlyView::OnUpdateEditDelete})
        EXPECT_EQ(Update(handler).enabled, FALSE);
    // Selects "ell", the characters from 1 up to 4.
    editor->SetSel(1, 4);
    for (auto handler : {&CQlyView::OnUpdateEditCopy, &CQlyView::OnUpdateEditCut, &CQlyView::OnUpdateEditDelete})
        EXPECT_EQ(Update(handler).enabled, TRUE);

    ViewTest::Item undo = Update(&CQlyView::OnUpdateEditUndo);
    EXPECT_EQ(undo.enabled, FALSE);
    EXPECT_EQ(undo.text, "Can't Undo Text Edit");
    // Replaces "ell", leaving "hio", and gives the editor a change it can take back.
    editor->ReplaceSel("i");
    undo = Update(&CQlyView::OnUpdateEditUndo);
    EXPECT_EQ(undo.enabled, TRUE);
    EXPECT_EQ(undo.text, "Undo Text Edit");

    // Outside the text edit the objects' selection decides, and Undo is the document's.
    m_doc->SetMode(0);
    rect->SetSelected(FALSE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditCopy).enabled, FALSE);
    rect->SetSelected(TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditCopy).enabled, TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditUndo).text, "Cant Undo");
    // Only the mode was changed above; the editor is still open. Mode 20 is put back so that
    // closing the window finds the two in agreement.
    m_doc->SetMode(20);
}

TEST_F(ViewTest, EditCommandsEndTheInteractionAndActOnTheObjects) {
    AddRect(CRect(10, 10, 30, 30))->SetSelected(TRUE);
    // Nothing has been copied yet. After the first command below Paste is enabled and stays so.
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditPaste).enabled, FALSE);
    // One after the other, each on the selection the one before left.
    struct Case {
        UINT id;
        int objects;
    };
    // The counts follow one object: copied it stays 1, pasted it makes 2, cutting takes one away,
    // pasting brings it back, deleting leaves 1. That works because a paste leaves the new object
    // selected for the next command.
    const Case cases[] = {
        {ID_EDIT_COPY, 1}, {ID_EDIT_PASTE, 2}, {ID_EDIT_CUT, 1}, {ID_EDIT_PASTE, 2}, {ID_EDIT_DELETE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Stands in for an interaction left open, with a mode and the capture, which each command
        // has to end before it touches the objects.
        m_doc->SetMode(13);
        m_view->SetCapture();
        Take();
        Send(WM_COMMAND, c.id);
        const Trace trace = Take();
        ASSERT_FALSE(trace.empty());
        // Only the first note is compared: the tool is reset before the command does its work.
        EXPECT_EQ(trace.front(), "select tool");
        EXPECT_EQ(m_doc->GetMode(), 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(Objects(), c.objects);
        EXPECT_EQ(Update(&CQlyView::OnUpdateEditPaste).enabled, TRUE);
    }
}

TEST_F(ViewTest, EditCommandsActOnTheInPlaceEditorsText) {
    // A selected object is the bait: a command that went to the objects would remove it or add to
    // it, and the count at the end would not be 1.
    AddRect(CRect(200, 100, 220, 120))->SetSelected(TRUE);
    CEdit* editor = OpenEditor("hello world");
    ASSERT_NE(editor, nullptr);
    auto text = [&] {
        CString s;
        editor->GetWindowText(s);
        return std::string(s.GetString());
    };
    // Takes "hello " with its space, so the paste at the end gives "worldhello " and deleting the
    // first five characters leaves "hello ".
    editor->SetSel(0, 6);
    Send(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ(text(), "world");
    editor->SetSel(5, 5);
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditPaste).enabled, TRUE);
    Send(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(text(), "worldhello ");
    editor->SetSel(0, 5);
    Send(WM_COMMAND, ID_EDIT_DELETE);
    EXPECT_EQ(text(), "hello ");
    // No reset to the Select tool and no other request: the commands stayed within the editor and
    // the edit goes on.
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(m_doc->GetMode(), 20);
    EXPECT_EQ(Objects(), 1);
    EXPECT_EQ(m_doc->GetInPlaceEdit(), editor);
}

TEST_F(ViewTest, FocusMovingIntoTheInPlaceEditorIsNoFocusChange) {
    CEdit* editor = OpenEditor("typed");
    ASSERT_NE(editor, nullptr);
    m_view->SetCapture();
    // The parameter of WM_KILLFOCUS is the window that gets the focus. Moving to the editor
    // releases the capture but must not end the edit, or opening the editor would close it.
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(editor->m_hWnd));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_view->m_hWnd));
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(m_doc->GetMode(), 20);

    // Elsewhere the edit ends with its text kept; coming back the Action Control hears of it.
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_frame->m_hWnd));
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_EQ(m_doc->GetInPlaceEdit(), nullptr);
    // The edit began on an empty document, so the one object is the typed text.
    EXPECT_EQ(Objects(), 1);
    Take();
    // For WM_SETFOCUS the parameter is the window that loses the focus. Of these two arrivals, one
    // from no window and one from the view itself, just one is told to the Action Control.
    Send(WM_SETFOCUS, 0);
    Send(WM_SETFOCUS, reinterpret_cast<WPARAM>(m_view->m_hWnd));
    EXPECT_EQ(Take(), (Trace{"action control"}));
}

TEST_F(ViewTest, FocusMovingIntoAnInputBoxKeepsRunMode) {
    m_doc->AddObject(std::make_unique<CTextField>(CRect(10, 10, 80, 35)));
    m_doc->StartRun();
    ASSERT_EQ(m_doc->GetMode(), MODE_RUN);
    // The boxes are there once the run has started, so their handle can only be taken now.
    ASSERT_NE(m_doc->GetInputBoxes(), nullptr);
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_doc->GetInputBoxes()->GetEdit()->GetSafeHwnd()));
    EXPECT_EQ(m_doc->GetMode(), MODE_RUN);
    // Focus going anywhere but the view or its boxes ends the run; the frame stands for such a
    // window.
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_frame->m_hWnd));
    EXPECT_EQ(m_doc->GetMode(), 0);
}

TEST_F(ViewTest, AClickIntoAnInputBoxOfAnInactiveWindowLeavesTheKeyboardInTheBox) {
    m_doc->AddObject(std::make_unique<CTextField>(CRect(10, 10, 80, 35)));
    // Makes the view the one the frame gives the keyboard to when it is activated. That is the
    // danger here: the activation arrives after the click and could pull the focus out of the box.
    m_frame->SetActiveView(m_view, FALSE);
    // The palette whose button started Run mode is the active window.
    CWnd palette;
    ASSERT_TRUE(palette.CreateEx(0, "#32770", "Palette", WS_POPUP | WS_VISIBLE, 700, 0, 100, 100, nullptr, nullptr));
    palette.SetActiveWindow();
    m_doc->StartRun();
    ASSERT_NE(m_doc->GetInputBoxes(), nullptr);
    const HWND box = m_doc->GetInputBoxes()->GetEdit()->GetSafeHwnd();
    QyPumpMessages();  // Qt has told of the palette's activation before the user clicks
    // Five pixels into the box, in screen coordinates as a real mouse event carries them.
    const POINT at = ScreenOf(box, {5, 5});
    QtMouseAt(box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // Qt tells of the frame's activation once the click is in.
    qy::user::ActivatedFromQt(qy::user::FromHandle(m_frame->m_hWnd), true);
    QtMouseAt(box, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    EXPECT_EQ(::GetActiveWindow(), m_frame->m_hWnd);
    EXPECT_EQ(::GetFocus(), box);

    // The next key goes where the keyboard is: into the box, and Run mode goes on.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X");
    // Sent to whichever widget has the focus, not to the box by name. Had the view taken the
    // keyboard, the key would reach it and stop the run.
    QApplication::sendEvent(QyWidgetOf(::GetFocus()), &key);
    QyPumpMessages();
    EXPECT_EQ(m_doc->GetMode(), MODE_RUN);
    ASSERT_NE(m_doc->GetInputBoxes(), nullptr);
    CString typed;
    m_doc->GetInputBoxes()->GetEdit()->GetWindowText(typed);
    EXPECT_NE(typed.Find('X'), -1);
    palette.DestroyWindow();
}

TEST_F(ViewTest, KeyColorStartsFromTheFirstSelectedObjectAndSetsEverySelectedOne) {
    CObjectNode* nodes[3];
    for (int i = 0; i < 3; ++i) nodes[i] = AddImage(i * 10, 8, RGB(0, 0, 200));
    CObjectNode* shape = AddRect(CRect(40, 0, 48, 8));
    // The list runs shape, nodes[2], nodes[1], nodes[0] from the head.
    nodes[1]->SetSelected(TRUE);
    nodes[0]->SetSelected(TRUE);
    // Only nodes[1] has a key colour. It comes before nodes[0] in the list, so the dialog must
    // open with 0x00FF00, noted as 65280, although nodes[0] was added earlier.
    nodes[1]->SetKeyColor(0x00FF00);
    // Captured by reference, so the same responder cancels the first dialog and accepts the
    // second.
    UINT answer = IDCANCEL;
    QySetDialogResponder([&](CDialog& dialog) -> UINT {
        auto* keyColor = dynamic_cast<CKeyColorDlg*>(&dialog);
        EXPECT_NE(keyColor, nullptr);
        if (!keyColor) return 0;
        Note("dialog " + std::to_string(keyColor->m_crKey) + (keyColor->m_bHadKey ? " used" : " unused") +
             (keyColor->m_pView == m_view ? " over the view" : ""));
        // Changed whatever the answer will be, so the cancelled round also shows that the dialog's
        // values are thrown away.
        keyColor->m_crKey = 0x0000FF;
        keyColor->CheckDlgButton(IDC_USE_KEY_COLOR, BST_CHECKED);
        return answer;
    });
    // Disabled while no selected object takes a key colour.
    for (CObjectNode* n : {nodes[0], nodes[1]}) n->SetSelected(FALSE);
    // A rectangle alone is selected, so the command stays disabled and the trace must show no
    // dialog.
    shape->SetSelected(TRUE);
    m_doc->SetMode(13);
    Take();
    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    EXPECT_EQ(Take(), Trace{});
    shape->SetSelected(FALSE);
    for (CObjectNode* n : {nodes[0], nodes[1]}) n->SetSelected(TRUE);

    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    EXPECT_EQ(Take(), Trace{"dialog 65280 used over the view"});
    // The open interaction is ended even though the dialog was cancelled.
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_EQ(nodes[0]->HasKeyColor(), FALSE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditUndo).text, "Cant Undo");

    answer = IDOK;
    // Cleared first, so that a dirty frame afterwards can only come from the accepted change.
    m_doc->SetFrameDirty(FALSE);
    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    EXPECT_EQ(Take(), (Trace{"dialog 65280 used over the view"}));
    EXPECT_EQ(nodes[0]->GetKeyColor(), 0x0000FFu);
    EXPECT_EQ(nodes[1]->GetKeyColor(), 0x0000FFu);
    // The image that was not selected stays without a key colour.
    EXPECT_EQ(nodes[2]->HasKeyColor(), FALSE);
    EXPECT_TRUE(m_doc->IsFrameDirty());
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditUndo).text, "Undo Change Key Color");

    nodes[0]->SetSelected(FALSE);
    nodes[1]->SetSelected(FALSE);
    // With nothing selected there is no object to start from, and no dialog opens.
    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    EXPECT_EQ(Take(), Trace{});
}

// No mouse message arrives once the pointer is outside the window, so the Run timer compares the
// pointer's place with the applet's area and runs the leave list itself.
TEST_F(ViewTest, RunTimerNoticesTheMouseLeavingTheApplet) {
    m_doc->SetAppletSize(50, 50);
    AddNote(m_doc->GetEnterList(), "in");
    AddNote(m_doc->GetLeaveList(), "out");
    // Puts the pointer at a client position, lets one timer tick happen there and returns its
    // notes. Messages caused by moving the pointer are pumped before the note is set to "-", so
    // they cannot mix with the tick's own.
    auto tickAt = [&](int x, int y) {
        CPoint screen(x, y);
        m_view->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        QyPumpMessages();
        const CString start("-");
        m_host.SetStatusText(&start, FALSE);
        Take();
        m_clock.Advance(1000);
        m_view->PostMessage(WM_TIMER, CQlyView::RUN_TIMER);
        QyPumpMessages();
        return Take();
    };
    m_doc->StartRun();
    ASSERT_EQ(m_doc->GetMode(), MODE_RUN);
    // The tick alone does not count as entering: only the "-" scrolls off. The enter list waits
    // for the mouse move sent next.
    EXPECT_EQ(tickAt(10, 10), Trace{"note \"\""});
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(m_doc->IsMouseInApplet());
    EXPECT_EQ(tickAt(10, 10), Trace{"note \"\""});
    // x 70 is beyond the applet's width of 50. The leave list makes "-out" and the frame takes off
    // the "-".
    EXPECT_EQ(tickAt(70, 20), (Trace{"note \"-out\"", "note \"out\""}));
    EXPECT_FALSE(m_doc->IsMouseInApplet());
    // Still outside, so the list does not run a second time.
    EXPECT_EQ(tickAt(70, 20), Trace{"note \"\""});
    m_doc->StopRun();
}

TEST_F(ViewTest, CommandItemsFollowTheDocument) {
    EXPECT_EQ(Update(&CQlyView::OnUpdateWindowsRun).enabled, TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsObjectDetails).enabled, FALSE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsAnimation).enabled, FALSE);
    // Linked in by hand behind the head and left unselected: one object is enough for the details
    // item, while the animation item needs a selected one.
    auto* node = new CObjectNode;
    node->SetGraphic(std::make_unique<CRectGraphic>(CRect(0, 0, 5, 5)));
    node->SetId(m_doc->TakeNextId());
    node->InsertAfter(m_doc->GetHead());
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsObjectDetails).enabled, TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsAnimation).enabled, FALSE);
    node->SetSelected(TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsAnimation).enabled, TRUE);
    // Only the mode is set, without starting a run; that alone disables the Run item.
    m_doc->SetMode(MODE_RUN);
    EXPECT_EQ(Update(&CQlyView::OnUpdateWindowsRun).enabled, FALSE);
}

TEST_F(ViewTest, TheDocumentLetsGoOfItsClipboardBlocksWhenAnotherWindowEmptiesIt) {
    m_doc->AddObject(std::make_unique<CountedRect>(CRect(0, 0, 10, 10)))->SetSelected(TRUE);
    Send(WM_COMMAND, ID_EDIT_COPY);
    // One is the document's object, the other the copy that belongs to the clipboard.
    ASSERT_EQ(CountedRect::s_live, 2);
    ASSERT_TRUE(OpenClipboard(m_frame->m_hWnd));
    // Opened for the frame, so emptying it takes the clipboard from the document, which has to
    // free its copy when told of the loss.
    EmptyClipboard();
    CloseClipboard();
    QyPumpMessages();
    EXPECT_EQ(CountedRect::s_live, 1);
}

TEST_F(ViewTest, CreatedViewsClipTheirChildrenAndTakeDrops) {
    CQlyView* view = new CQlyView;
    // Neither clipping nor accepting files is asked for here, so both styles checked below were
    // added by the view itself.
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), m_frame, 5));
    EXPECT_TRUE(view->GetStyle() & WS_CLIPCHILDREN);
    EXPECT_TRUE(view->GetExStyle() & WS_EX_ACCEPTFILES);
    view->DestroyWindow();
}

TEST_F(ViewTest, PaintsTheDocumentsFrameWithoutErasing) {
    m_doc->SetBackground(RGB(200, 10, 10));
    // Makes the paint build a new frame with the new background and not show the one from before.
    m_doc->SetFrameDirty(TRUE);
    m_view->InvalidateRect(nullptr, TRUE);
    m_view->UpdateWindow();
    CDC* dc = m_view->GetDC();
    EXPECT_EQ(dc->GetPixel(5, 5), RGB(200, 10, 10));
    m_view->ReleaseDC(dc);
    // A nonzero answer tells the system that the background is taken care of, so it does not fill
    // the window before each paint.
    EXPECT_TRUE(Send(WM_ERASEBKGND));
}

}  // namespace
