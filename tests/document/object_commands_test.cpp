// The object commands through the document's message map: what each needs selected, what it does,
// and that Undo brings back exactly what was.
#include <sstream>

#include "doc_fixture.h"
#include "document/editing_modes.h"
#include "document/undo_manager.h"
#include "images/dib_surface.h"
#include "objects/group_node.h"
#include "objects/image_graphic.h"
#include "objects/point_list_graphic.h"
#include "platform/user/input.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

// Sends object commands through OnCmdMsg to small documents with known rectangles, and compares
// the document's state, its held undo step, its modified flag and the host's tool resets before
// and after. Applet() builds a new document and points a, b and c at its nodes, so those pointers
// belong to the document made last. The undo manager holds one step which ID_EDIT_UNDO applies and
// turns round: the first Undo takes a command back and the second redoes it. Tests therefore
// select, take the state, run the command and then undo twice.
class ObjectCommandsTest : public DocTest {
protected:
    // Key state is shared beyond the test, so a Shift left down by a zoom case would reach the
    // next one.
    void TearDown() override {
        QyResetKeyState();
        DocTest::TearDown();
    }
    // Three rectangles of different sizes: a in front, then b, then c at the back.
    CQlyDoc* Applet(CQlyDoc* doc = nullptr) {
        // A caller that needs a view passes its own document; otherwise a plain one is made.
        if (!doc) doc = Doc();
        EXPECT_TRUE(doc->OnNewDocument());
        // Each new object goes in front of the earlier ones, so the rearmost is added first.
        c = AddRect(doc, {100, 50, 160, 130}, RGB(0, 0, 255));
        b = AddRect(doc, {40, 20, 60, 40}, RGB(0, 255, 0));
        a = AddRect(doc, {0, 0, 30, 10}, RGB(255, 0, 0));
        return doc;
    }
    // TRUE means only that the message map handled the command. A command that finds too little
    // selected still counts as handled.
    static void Run(CQlyDoc* doc, UINT id) { EXPECT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id; }
    // Has the undo manager fill in a recording menu item, so the text is what the menu would show,
    // "Undo ", "Redo " or "Cant Undo" included.
    static CString UndoText(CQlyDoc* doc) {
        RecordingCmdUI ui;
        doc->GetUndoManager()->UpdateUndoMenu(&ui);
        return ui.text;
    }
    // Front to back.
    static std::vector<CObjectNode*> Objects(CQlyDoc* doc) {
        std::vector<CObjectNode*> out;
        // The list ends in a tail node that is not an object, so the walk stops there as well as
        // on null.
        for (CObjectNode* n = doc->GetHead()->GetNext(); n && n->IsObject(); n = n->GetNext()) out.push_back(n);
        return out;
    }
    // The node must be a group, because the cast is not checked. A group's own list ends in null,
    // without a tail node.
    static std::vector<CObjectNode*> Children(CObjectNode* group) {
        std::vector<CObjectNode*> out;
        for (CObjectNode* n = static_cast<CGroupNode*>(group)->GetFirstChild(); n; n = n->GetNext()) out.push_back(n);
        return out;
    }

    // Set anew by each Applet() call. The nodes keep their addresses when they move into a group
    // and out again, so tests can go on using these pointers.
    CObjectNode *a = nullptr, *b = nullptr, *c = nullptr;
};

void Select(std::initializer_list<CObjectNode*> nodes) {
    // Deselecting is a pass of its own: in a single loop over {a, c}, the turn of c would deselect
    // a again. The nodes must already be in a list, and an empty argument leaves the selection as
    // it was.
    for (CObjectNode* n : nodes) n->GetHead()->SetSelectedAll(FALSE);
    for (CObjectNode* n : nodes) n->SetSelected(TRUE);
}

// Commands that do nothing with a single object selected.
const UINT kNeedTwo[] = {ID_ALIGN_LEFT_EDGES,         ID_ALIGN_RIGHT_EDGES,      ID_ALIGN_TOP_EDGES,
                         ID_ALIGN_BOTTOM_EDGES,       ID_ALIGN_HORIZONTAL_CENTERS, ID_ALIGN_VERTICAL_CENTERS,
                         ID_OBJECTS_GROUP};
// Commands that do nothing with an empty selection.
const UINT kNeedOne[] = {ID_OBJECTS_ORIGINAL_SIZE, ID_OBJECTS_ZOOM_IN, ID_OBJECTS_ZOOM_OUT, ID_OBJECTS_UNGROUP,
                         ID_FLIP_HORIZONTALLY,     ID_FLIP_VERTICALLY, ID_ROTATE_CW,       ID_ROTATE_CCW};

TEST_F(ObjectCommandsTest, TooFewSelectedChangesNothingAndKeepsTheHeldStep) {
    CQlyDoc* doc = Applet();
    struct Case {
        UINT id;
        std::vector<CObjectNode*> selected;
    };
    std::vector<Case> cases;
    // One object is too few for the first table and none is too few for the second, so each
    // command is tried just below its limit.
    for (UINT id : kNeedTwo) cases.push_back({id, {b}});
    for (UINT id : kNeedOne) cases.push_back({id, {}});
    for (const Case& k : cases) {
        // A step held from before: a nudge of c.
        Select({c});
        doc->GetUndoManager()->RecordOffset(doc, {1, 1});
        // Compared by address later: the same step must still be held, not an equal one recorded
        // again.
        CUndoStep* held = doc->GetUndoManager()->GetStep();
        doc->GetHead()->SetSelectedAll(FALSE);
        for (CObjectNode* n : k.selected) n->SetSelected(TRUE);
        // Taken after the nudge and the change of selection, so that any difference can come only
        // from the command.
        const std::string before = DocState(doc);
        doc->SetModifiedFlag(FALSE);
        const int resets = m_host.m_resets;
        Run(doc, k.id);
        EXPECT_EQ(DocState(doc), before) << k.id;
        EXPECT_EQ(doc->GetUndoManager()->GetStep(), held) << k.id;
        EXPECT_FALSE(doc->IsModified()) << k.id;
        EXPECT_EQ(m_host.m_resets, resets + 1) << "the Select tool comes back first: " << k.id;
    }
}

// The name is the word the menu shows after "Undo " or "Redo ".
struct UndoCase {
    UINT id;
    const char* name;
};

// Runs the test below once for each command in the table that follows it.
class EveryCommand : public ObjectCommandsTest, public testing::WithParamInterface<UndoCase> {};

TEST_P(EveryCommand, UndoRestoresExactlyWhatWas) {
    CQlyDoc* doc = Applet();
    // b has been resized since it was made, so its original size differs.
    const RECT grown{40, 20, 75, 50};
    b->SetRect(&grown);
    // A triangle, which a flip changes.
    auto triangle = std::make_unique<CPolygonGraphic>();
    for (POINT p : {POINT{200, 100}, POINT{300, 100}, POINT{200, 180}}) triangle->AppendPoint(&p);
    doc->AddObject(std::move(triangle));
    doc->GetHead()->SetSelectedAll(TRUE);
    const std::string before = DocState(doc);
    // Cleared once the document is built, so that a set flag afterwards speaks for the command
    // alone.
    doc->SetModifiedFlag(FALSE);
    Run(doc, GetParam().id);
    const std::string after = DocState(doc);
    // Without this, a command that did nothing would pass the undo checks below.
    ASSERT_NE(after, before) << "the command changed nothing";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsFrameDirty());
    EXPECT_EQ(UndoText(doc), CString("Undo ") + GetParam().name);
    // Undo swaps the step for its opposite, which is why the caption turns to "Redo" and the same
    // command then brings the change back.
    Run(doc, ID_EDIT_UNDO);
    EXPECT_EQ(DocState(doc), before);
    EXPECT_EQ(UndoText(doc), CString("Redo ") + GetParam().name);
    Run(doc, ID_EDIT_UNDO);
    EXPECT_EQ(DocState(doc), after);
}

// Aligning and the original size share the caption "Reposition", while zooming is a "Resize".
// Group and ungroup are absent because they leave no step to undo.
INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand,
                         testing::Values(UndoCase{ID_ALIGN_LEFT_EDGES, "Reposition"},
                                         UndoCase{ID_ALIGN_RIGHT_EDGES, "Reposition"},
                                         UndoCase{ID_ALIGN_TOP_EDGES, "Reposition"},
                                         UndoCase{ID_ALIGN_BOTTOM_EDGES, "Reposition"},
                                         UndoCase{ID_ALIGN_HORIZONTAL_CENTERS, "Reposition"},
                                         UndoCase{ID_ALIGN_VERTICAL_CENTERS, "Reposition"},
                                         UndoCase{ID_OBJECTS_ORIGINAL_SIZE, "Reposition"},
                                         UndoCase{ID_OBJECTS_ZOOM_IN, "Resize"},
                                         UndoCase{ID_OBJECTS_ZOOM_OUT, "Resize"},
                                         UndoCase{ID_FLIP_HORIZONTALLY, "Flip"},
                                         UndoCase{ID_FLIP_VERTICALLY, "Flip"},
                                         UndoCase{ID_ROTATE_CW, "Rotate"},
                                         UndoCase{ID_ROTATE_CCW, "Rotate"}));

// What a group holds, depth first: each child's rectangle and stored graphic.
std::string GroupState(CObjectNode* group) {
    // Works on a group's children and calls itself for a child that is a group with content, so a
    // change at any depth alters the text.
    std::ostringstream out;
    for (CObjectNode* n = static_cast<CGroupNode*>(group)->GetFirstChild(); n; n = n->GetNext()) {
        const CRect r = n->GetRect();
        out << r.left << "," << r.top << "," << r.right << "," << r.bottom << " g";
        // Store writes to a bare pointer, so the buffer is sized from GetStoredSize first. The
        // stored bytes reveal changes that leave the rectangle alone, such as a mirrored triangle.
        std::vector<BYTE> bytes(n->GetGraphic()->GetStoredSize());
        n->GetGraphic()->Store(bytes.data());
        // The cast prints each byte as a number; a BYTE would be written as a raw character.
        for (BYTE v : bytes) out << int(v) << ".";
        if (auto* inner = dynamic_cast<CGroupNode*>(n); inner && inner->GetFirstChild())
            out << " [" << GroupState(n) << "]";
        out << "\n";
    }
    return out.str();
}

TEST_F(ObjectCommandsTest, UndoOnAGroupBringsBackWhatItHolds) {
    const UINT commands[] = {ID_FLIP_HORIZONTALLY, ID_FLIP_VERTICALLY, ID_ROTATE_CW, ID_ROTATE_CCW};
    for (UINT id : commands) {
        // A fresh document for each command, so that no turn builds on an earlier one.
        CQlyDoc* doc = Applet();
        auto triangle = std::make_unique<CPolygonGraphic>();
        for (POINT p : {POINT{200, 100}, POINT{300, 100}, POINT{200, 180}}) triangle->AppendPoint(&p);
        doc->AddObject(std::move(triangle));
        doc->GetHead()->SetSelectedAll(TRUE);
        Run(doc, ID_OBJECTS_GROUP);
        // Grouping puts the group on top and leaves it selected, so it is the first object and the
        // next command acts on it.
        CObjectNode* group = Objects(doc).front();
        ASSERT_NE(static_cast<CGroupNode*>(group)->GetFirstChild(), nullptr);
        // The two states are joined, so that the group as a whole and its contents must both come
        // back.
        const std::string before = DocState(doc) + GroupState(group);
        Run(doc, id);
        const std::string after = DocState(doc) + GroupState(group);
        ASSERT_NE(after, before) << id;
        Run(doc, ID_EDIT_UNDO);
        EXPECT_EQ(DocState(doc) + GroupState(group), before) << id;
        Run(doc, ID_EDIT_UNDO);
        EXPECT_EQ(DocState(doc) + GroupState(group), after) << id;
    }
}

TEST_F(ObjectCommandsTest, FillAndLineOfASelectedGroupReachItsShapesAtAnyDepthAndUndo) {
    CQlyDoc* doc = Applet();
    Select({a, b});
    Run(doc, ID_OBJECTS_GROUP);
    // The first group is now the front object; grouping it with c puts a and b two levels down and
    // c one level down.
    Select({Objects(doc).front(), c});
    Run(doc, ID_OBJECTS_GROUP);
    ASSERT_EQ(Objects(doc).size(), 1u);
    // Reads the colours through a, b and c, which still point at the shapes inside the groups.
    auto fills = [&] {
        std::vector<COLORREF> out;
        for (CObjectNode* n : {a, b, c})
            out.push_back(static_cast<CShapeGraphic*>(n->GetGraphic())->GetLogBrush().lbColor);
        return out;
    };
    auto lines = [&] {
        std::vector<COLORREF> out;
        for (CObjectNode* n : {a, b, c})
            out.push_back(static_cast<CShapeGraphic*>(n->GetGraphic())->GetLogPen().lopnColor);
        return out;
    };
    const std::vector<COLORREF> fillsBefore = fills(), linesBefore = lines();

    // One call on the outer group has to reach all three shapes, and one undo has to give each its
    // own former colour back.
    doc->SetSelectionFill(LOGBRUSH{BS_SOLID, RGB(1, 2, 3), 0});
    EXPECT_STREQ(UndoText(doc), "Undo Change Fill");
    EXPECT_EQ(fills(), std::vector<COLORREF>(3, RGB(1, 2, 3)));
    Run(doc, ID_EDIT_UNDO);
    EXPECT_EQ(fills(), fillsBefore);
    Run(doc, ID_EDIT_UNDO);
    EXPECT_EQ(fills(), std::vector<COLORREF>(3, RGB(1, 2, 3)));

    // The pen carries a width as well, but only the colour is compared.
    doc->SetSelectionLine(LOGPEN{PS_SOLID, {3, 3}, RGB(4, 5, 6)});
    EXPECT_STREQ(UndoText(doc), "Undo Change Line");
    EXPECT_EQ(lines(), std::vector<COLORREF>(3, RGB(4, 5, 6)));
    Run(doc, ID_EDIT_UNDO);
    EXPECT_EQ(lines(), linesBefore);
}

TEST_F(ObjectCommandsTest, AlignMovesObjectsOfDifferentSizesToTheCommonEdge) {
    // The union of a, b and c is 0,0 - 160,130; its centre is 80,65.
    struct Case {
        UINT id;
        CRect a, b, c;
    };
    // Each object keeps its size and moves along one axis only. Right edges: b is 20 wide, so it
    // lands at 140 to 160. Horizontal centres meet on the line y = 65, so b, 20 high, spans 55 to
    // 75. Vertical centres meet at x = 80, so a, 30 wide, spans 65 to 95.
    const Case cases[] = {
        {ID_ALIGN_LEFT_EDGES, {0, 0, 30, 10}, {0, 20, 20, 40}, {0, 50, 60, 130}},
        {ID_ALIGN_RIGHT_EDGES, {130, 0, 160, 10}, {140, 20, 160, 40}, {100, 50, 160, 130}},
        {ID_ALIGN_TOP_EDGES, {0, 0, 30, 10}, {40, 0, 60, 20}, {100, 0, 160, 80}},
        {ID_ALIGN_BOTTOM_EDGES, {0, 120, 30, 130}, {40, 110, 60, 130}, {100, 50, 160, 130}},
        {ID_ALIGN_HORIZONTAL_CENTERS, {0, 60, 30, 70}, {40, 55, 60, 75}, {100, 25, 160, 105}},
        {ID_ALIGN_VERTICAL_CENTERS, {65, 0, 95, 10}, {70, 20, 90, 40}, {50, 50, 110, 130}},
    };
    for (const Case& k : cases) {
        CQlyDoc* doc = Applet();
        Select({a, b, c});
        Run(doc, k.id);
        EXPECT_EQ(a->GetRect(), k.a) << k.id;
        EXPECT_EQ(b->GetRect(), k.b) << k.id;
        EXPECT_EQ(c->GetRect(), k.c) << k.id;
    }
}

TEST_F(ObjectCommandsTest, AlignUsesTheCropWindowNotTheBounds) {
    CQlyDoc* doc = Applet();
    // c shows only 120,50 - 160,130 of itself.
    const RECT crop{120, 50, 160, 130};
    c->SetCropRect(&crop);
    // The crop rectangle and the flag that puts it to use are set separately.
    c->SetCropped(TRUE);
    Select({b, c});
    Run(doc, ID_ALIGN_LEFT_EDGES);
    // The visible left edge goes from 120 to b's 40, a move of 80. Aligning by the bounds would
    // have moved c by only 60, from 100 to 40, and left its visible edge at 60.
    EXPECT_EQ(c->GetVisibleRect(), CRect(40, 50, 80, 130));
    EXPECT_EQ(b->GetRect(), CRect(40, 20, 60, 40));
}

TEST_F(ObjectCommandsTest, ZoomStepsAreFinerWithShift) {
    struct Case {
        UINT id;
        bool shift;
        CRect expected;
    };
    // 100 x 100 at 100,100: 15 or 7 pixels on each side.
    const Case cases[] = {
        {ID_OBJECTS_ZOOM_IN, false, {85, 85, 215, 215}},
        {ID_OBJECTS_ZOOM_IN, true, {93, 93, 207, 207}},
        {ID_OBJECTS_ZOOM_OUT, false, {115, 115, 185, 185}},
        {ID_OBJECTS_ZOOM_OUT, true, {107, 107, 193, 193}},
    };
    for (const Case& k : cases) {
        CQlyDoc* doc = Doc();
        ASSERT_TRUE(doc->OnNewDocument());
        CObjectNode* n = AddRect(doc, {100, 100, 200, 200}, 0);
        n->SetSelected(TRUE);
        // Set in each case, also when Shift is up, so that no case inherits the key from the one
        // before.
        QySetKeyState(VK_SHIFT, k.shift);
        Run(doc, k.id);
        // The same amount is added or taken on all four sides, so the centre stays at 150,150: 100
        // - 15 = 85 and 200 + 15 = 215.
        EXPECT_EQ(n->GetRect(), k.expected) << k.id << " shift " << k.shift;
    }
}

TEST_F(ObjectCommandsTest, OriginalSizeGivesBackTheRectangleTheObjectWasMadeWith) {
    CQlyDoc* doc = Applet();
    // Both the place and the size differ from the original, 90 x 30 against 30 x 10, and the
    // command must bring back both.
    const RECT moved{200, 100, 290, 130};
    a->SetRect(&moved);
    Select({a});
    Run(doc, ID_OBJECTS_ORIGINAL_SIZE);
    EXPECT_EQ(a->GetRect(), CRect(0, 0, 30, 10));
}

TEST_F(ObjectCommandsTest, GroupMakesOneSelectedGroupOnTopWithTheNextId) {
    CQlyDoc* doc = Applet();
    Select({a, c});
    // Read beforehand, because grouping takes this id and moves the counter on by one.
    const int nextId = doc->GetNextId();
    doc->SetModifiedFlag(FALSE);
    Run(doc, ID_OBJECTS_GROUP);
    const std::vector<CObjectNode*> objects = Objects(doc);
    ASSERT_EQ(objects.size(), 2u);
    CObjectNode* group = objects[0];
    EXPECT_EQ(group->GetKind(), NODE_KIND_GROUP);
    EXPECT_EQ(group->GetId(), nextId);
    EXPECT_EQ(doc->GetNextId(), nextId + 1);
    EXPECT_TRUE(group->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    // b lay between a and c; it is now below the group that holds them both.
    EXPECT_EQ(objects[1], b);
    // The children keep their stacking order; the group covers them.
    EXPECT_EQ(Children(group), (std::vector<CObjectNode*>{a, c}));
    // The union of a, which starts at 0,0, and c, which ends at 160,130.
    EXPECT_EQ(group->GetRect(), CRect(0, 0, 160, 130));
    CString name;
    group->GetName(&name);
    CString id;
    id.Format("%d", nextId);
    // Only the presence of the number is checked; Find gives -1 when it is absent.
    EXPECT_NE(name.Find(id), -1) << name.GetString();
    // Closing now must ask whether to save the group.
    EXPECT_TRUE(doc->IsModified());
}

// An Undo after grouping or ungrouping would apply the step held from before to nodes that have
// moved into a group or been deleted with it; the commands drop it (ASan watches the rest).
TEST_F(ObjectCommandsTest, GroupAndUngroupDropTheHeldStep) {
    struct Case {
        const char* what;
        // The nodes come in as arguments because Applet() makes new ones for each case, after this
        // table is built.
        std::function<void(CQlyDoc*, CObjectNode*, CObjectNode*, CObjectNode*)> before;
        UINT command;
    };
    const Case cases[] = {
        {"delete then group", [](CQlyDoc* d, CObjectNode*, CObjectNode* b, CObjectNode*) {
             // The held step is the deletion of b. Selecting everything afterwards gives the
             // grouping the objects it needs.
             Select({b});
             d->GetUndoManager()->RecordDelete(d);
             d->GetHead()->SetSelectedAll(TRUE);
         }, ID_OBJECTS_GROUP},
        {"reorder then group", [](CQlyDoc* d, CObjectNode* a, CObjectNode*, CObjectNode* c) {
             Select({c});
             // The handler is called directly, as this is only preparation. The step it leaves
             // concerns the order of nodes that are about to move into a group.
             d->OnObjectsBringToFront();
             Select({a, c});
         }, ID_OBJECTS_GROUP},
        {"zoom a group then ungroup", [](CQlyDoc* d, CObjectNode* a, CObjectNode* b, CObjectNode*) {
             Select({a, b});
             // Grouping drops any step, so the zoom must come after it to leave one. That step
             // refers to the group node, which ungrouping takes away.
             d->OnObjectsGroup();
             d->OnObjectsZoomIn();
         }, ID_OBJECTS_UNGROUP},
        {"flip a group then ungroup", [](CQlyDoc* d, CObjectNode* a, CObjectNode*, CObjectNode* c) {
             Select({a, c});
             d->OnObjectsGroup();
             d->OnFlipHorizontally();
         }, ID_OBJECTS_UNGROUP},
    };
    for (const Case& k : cases) {
        CQlyDoc* doc = Applet();
        k.before(doc, a, b, c);
        // A step must be held at this point, or finding none after the command would prove
        // nothing.
        ASSERT_NE(doc->GetUndoManager()->GetStep(), nullptr) << k.what;
        Run(doc, k.command);
        EXPECT_EQ(doc->GetUndoManager()->GetStep(), nullptr) << k.what;
        EXPECT_STREQ(UndoText(doc), "Cant Undo") << k.what;
        const std::string state = DocState(doc);
        // With no step held, Undo is still handled but changes nothing.
        Run(doc, ID_EDIT_UNDO);
        EXPECT_EQ(DocState(doc), state) << k.what;
    }
}

TEST_F(ObjectCommandsTest, UngroupOfAGroupOfGroupsGivesBackOneLevelAtATime) {
    CQlyDoc* doc = Applet();
    Select({a, b});
    Run(doc, ID_OBJECTS_GROUP);
    CObjectNode* inner = Objects(doc)[0];
    Select({inner, c});
    Run(doc, ID_OBJECTS_GROUP);
    CObjectNode* outer = Objects(doc)[0];
    ASSERT_EQ(Objects(doc).size(), 1u);
    EXPECT_EQ(Children(outer), (std::vector<CObjectNode*>{inner, c}));

    Select({outer});
    doc->SetModifiedFlag(FALSE);
    Run(doc, ID_OBJECTS_UNGROUP);
    // The inner group comes back as the same node, still closed, and takes the outer group's place
    // in front of c.
    EXPECT_EQ(Objects(doc), (std::vector<CObjectNode*>{inner, c}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Children(inner), (std::vector<CObjectNode*>{a, b}));

    // A plain object in the selection does no harm: the group is opened and c stays where it is.
    Select({inner, c});
    Run(doc, ID_OBJECTS_UNGROUP);
    EXPECT_EQ(Objects(doc), (std::vector<CObjectNode*>{a, b, c}));
    // Nothing moved on the way in and out.
    EXPECT_EQ(a->GetRect(), CRect(0, 0, 30, 10));
    EXPECT_EQ(b->GetRect(), CRect(40, 20, 60, 40));
    EXPECT_EQ(c->GetRect(), CRect(100, 50, 160, 130));
}

TEST_F(ObjectCommandsTest, UngroupOfPlainObjectsKeepsTheHeldStep) {
    CQlyDoc* doc = Applet();
    Select({a});
    // With no group in the selection nothing is opened, so the held step still fits its nodes and
    // must survive.
    doc->GetUndoManager()->RecordOffset(doc, {2, 0});
    CUndoStep* held = doc->GetUndoManager()->GetStep();
    doc->SetModifiedFlag(FALSE);
    Run(doc, ID_OBJECTS_UNGROUP);
    EXPECT_EQ(doc->GetUndoManager()->GetStep(), held);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ObjectCommandsTest, TurningALibraryImageAsksFirstAndCancelChangesNothing) {
    for (const UINT id : {ID_FLIP_HORIZONTALLY, ID_FLIP_VERTICALLY, ID_ROTATE_CW, ID_ROTATE_CCW}) {
        CQlyDoc* doc = Applet();
        // The image has no picture behind it, so its rectangle is given by hand; the library flag
        // is what makes the commands ask.
        auto image = std::make_unique<CImageGraphic>();
        const RECT r{200, 10, 240, 30};
        image->SetRect(&r);
        image->SetFromLibrary(TRUE);
        auto* node = new CObjectNode;
        node->SetGraphic(std::move(image));
        node->SetId(doc->TakeNextId());
        // Placed between b and c, so the image is neither the front object nor the last.
        node->InsertAfter(b);
        Select({a});
        doc->GetUndoManager()->RecordOffset(doc, {0, 1});
        CUndoStep* held = doc->GetUndoManager()->GetStep();
        // One library image among the selected is enough for the question, and Cancel must spare
        // the ordinary rectangle too.
        Select({a, node});
        const std::string before = DocState(doc);
        doc->SetModifiedFlag(FALSE);
        QyShownLog().clear();
        QySetMessageBoxResponder([](const QyShownUI&) { return IDCANCEL; });
        Run(doc, id);
        ASSERT_EQ(QyShownLog().size(), 1u);
        const char* verb = id == ID_FLIP_HORIZONTALLY || id == ID_FLIP_VERTICALLY ? "Flipping" : "Rotating";
        // A result of 0 means that the text begins with the verb, not merely that it contains it.
        EXPECT_EQ(QyShownLog()[0].text.Find(verb), 0) << QyShownLog()[0].text.GetString();
        EXPECT_EQ(DocState(doc), before) << id;
        EXPECT_EQ(doc->GetUndoManager()->GetStep(), held) << id;
        EXPECT_FALSE(doc->IsModified()) << id;
    }
}

TEST_F(ObjectCommandsTest, UndoOfATurnGivesAnimatedObjectsTheirCellsBackInGroupsToo) {
    for (const UINT id : {ID_FLIP_HORIZONTALLY, ID_FLIP_VERTICALLY, ID_ROTATE_CW, ID_ROTATE_CCW}) {
        CQlyDoc* doc = Applet();
        // A three-cell picture of the document's own, animated over its cells.
        CDibSurface cell;
        // Create returns 0 on success.
        ASSERT_EQ(cell.Create(8, 4, 32, TRUE), 0);
        // The cells go under consecutive ids, 128 to 130, each with a different red: 0, 80 and
        // 160.
        for (int n = 0; n < 3; ++n) {
            cell.Fill(RGB(80 * n, 0, 0));
            ASSERT_GT(doc->WriteImageRecord(&cell, 128 + n), 0);
        }
        auto image = std::make_unique<CImageGraphic>(128, doc->GetContainerFile());
        // A picture of the document's own is turned without a question, so no responder is needed
        // here.
        image->SetFromLibrary(FALSE);
        // Kept because the unique_ptr is moved away below. It is used only until the turn; after
        // that the graphic is fetched from the node again.
        CImageGraphic* picture = image.get();
        auto* animated = new CObjectNode;
        animated->SetGraphic(std::move(image));
        animated->SetId(doc->TakeNextId());
        animated->InsertAfter(doc->GetHead());
        animated->SetCellsAndInterval(3, 100);
        // And a group whose animated child turns with it.
        a->SetCellsAndInterval(3, 100);
        Select({a, b});
        Run(doc, ID_OBJECTS_GROUP);
        Select({animated, Objects(doc).front()});
        // Setting the node's cells has also told its picture how many there are.
        ASSERT_EQ(picture->GetCellCount(), 3);

        Run(doc, id);
        // A turn leaves a single cell, so undo has to restore the count of 3 and redo has to bring
        // it back to 1.
        EXPECT_EQ(animated->GetAnimation()->GetCellCount(), 1) << id;
        EXPECT_EQ(a->GetAnimation()->GetCellCount(), 1) << id;
        Run(doc, ID_EDIT_UNDO);
        // The picture and the animation each keep a cell count, and both must be restored.
        EXPECT_EQ(static_cast<CImageGraphic*>(animated->GetGraphic())->GetCellCount(), 3) << id;
        EXPECT_EQ(animated->GetAnimation()->GetCellCount(), 3) << id;
        EXPECT_EQ(a->GetAnimation()->GetCellCount(), 3) << id;
        Run(doc, ID_EDIT_UNDO);
        EXPECT_EQ(animated->GetAnimation()->GetCellCount(), 1) << id;
        EXPECT_EQ(a->GetAnimation()->GetCellCount(), 1) << id;
    }
}

TEST_F(ObjectCommandsTest, UndoWhileTypingInPlaceUndoesTheTypingOnly) {
    CQlyDoc* doc = Applet(DocWithView());
    Select({a});
    // This also moves a, to 3,0 - 33,10. The rectangle checked below shows that the step was left
    // alone.
    doc->GetUndoManager()->RecordOffset(doc, {3, 0});
    const POINT from{10, 10}, to{200, 100};
    doc->BeginTextEdit(m_view, &from, &to);
    CEdit* edit = doc->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("one");
    // Puts the caret at the end, so that the next call inserts; its TRUE lets the edit control
    // undo the insertion.
    edit->SetSel(3, 3);
    edit->ReplaceSel(" two", TRUE);
    // An Undo during typing must not bring the Select tool back, as that would end the typing.
    const int resets = m_host.m_resets;
    Run(doc, ID_EDIT_UNDO);
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "one");
    EXPECT_EQ(a->GetRect(), CRect(3, 0, 33, 10));
    EXPECT_EQ(m_host.m_resets, resets);
    EXPECT_EQ(doc->GetMode(), MODE_TEXT_EDIT);
    // Ends the in-place edit before the fixture takes the document and its view apart.
    doc->CommitTextEdit();
}

TEST_F(ObjectCommandsTest, SelectNodeLeavesOnlyThatNodeSelected) {
    CQlyDoc* doc = Applet(DocWithView());
    Select({a, c});
    doc->SelectNode(b);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    // The Action Control asks for no node when the applet's own lists are shown.
    doc->SelectNode(nullptr);
    EXPECT_EQ(doc->GetHead()->CountSelected(0), 0);
}

// ---- the Polygon Reshape tool

class ReshapeTest : public ObjectCommandsTest {
protected:
    // The host names the current tool, so it is set before any press. The triangle is added last
    // and lies in front of the rectangles.
    void SetUp() override {
        ObjectCommandsTest::SetUp();
        m_host.m_tool = ID_TOOL_POLYGON_RESHAPE;
        doc = Applet(DocWithView());
        auto triangle = std::make_unique<CPolygonGraphic>();
        for (POINT p : {POINT{200, 100}, POINT{300, 100}, POINT{250, 180}}) triangle->AppendPoint(&p);
        polygon = doc->AddObject(std::move(triangle));
    }
    void TearDown() override {
        // A press may start a drag that takes the mouse capture; it is released before the base
        // class takes the window down.
        if (CWnd::GetCapture()) ReleaseCapture();
        ObjectCommandsTest::TearDown();
    }
    // Flags carry the held keys, MK_SHIFT or MK_CONTROL, as in a mouse message.
    void Press(CPoint p, UINT flags) { doc->HandleLButtonDown(p, m_view, flags); }
    int Points() const { return static_cast<CPolygonGraphic*>(polygon->GetGraphic())->GetPointCount(); }

    CQlyDoc* doc = nullptr;
    CObjectNode* polygon = nullptr;
};

TEST_F(ReshapeTest, ShiftClickOnAnEdgeAddsAPointAndOnAVertexRemovesIt) {
    doc->SetModifiedFlag(FALSE);
    // The middle of the top edge, which runs from 200,100 to 300,100, well away from any vertex.
    Press({250, 100}, MK_SHIFT);
    EXPECT_EQ(Points(), 4);
    EXPECT_STREQ(UndoText(doc), "Undo Add Point");
    // Adding a point is complete with the press; no drag follows it.
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    EXPECT_TRUE(doc->IsModified());
    Run(doc, ID_EDIT_UNDO);
    EXPECT_EQ(Points(), 3);

    // Exactly on the second vertex. A polygon may go down to two points.
    Press({300, 100}, MK_SHIFT);
    EXPECT_EQ(Points(), 2);
    EXPECT_STREQ(UndoText(doc), "Undo Remove Point");
    Run(doc, ID_EDIT_UNDO);
    EXPECT_EQ(Points(), 3);
}

TEST_F(ReshapeTest, PressesStartTheControllersDrags) {
    // A vertex without Shift: its drag, recorded as a polygon change.
    Press({250, 180}, 0);
    EXPECT_EQ(doc->GetMode(), MODE_DRAG_VERTEX);
    // The step is recorded at the press, before the vertex has moved, so that it holds the old
    // shape.
    EXPECT_STREQ(UndoText(doc), "Undo Modify Polygon");
    doc->HandleMouseMove({260, 200}, m_view, MK_LBUTTON);
    doc->HandleLButtonUp({260, 200}, m_view, 0);
    POINT moved;
    // Index 2 is the third vertex, the one pressed at 250,180; it ends where the button was
    // released.
    static_cast<CPolygonGraphic*>(polygon->GetGraphic())->GetPoint(2, &moved);
    EXPECT_EQ(CPoint(moved), CPoint(260, 200));

    // Another object: it alone becomes selected and moves.
    Press({45, 25}, 0);
    EXPECT_EQ(doc->GetMode(), MODE_MOVE);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(polygon->IsSelected());
    // Released where it was pressed, so b has not moved and the next press hits it again.
    doc->HandleLButtonUp({45, 25}, m_view, 0);

    // Inside the selected rectangle with Ctrl: a resize from the bottom-right corner.
    Press({45, 25}, MK_CONTROL);
    // During a resize the mode is the code of the handle being dragged. The press lies inside b,
    // so it is Ctrl that picks this corner.
    EXPECT_EQ(doc->GetMode(), HANDLE_BOTTOM_RIGHT);
    EXPECT_STREQ(UndoText(doc), "Undo Resize");
    doc->HandleLButtonUp({45, 25}, m_view, 0);

    // Empty space: everything deselected and a rubber band begins.
    Press({400, 220}, 0);
    EXPECT_EQ(doc->GetMode(), MODE_RUBBER_BAND);
    EXPECT_EQ(doc->GetHead()->CountSelected(0), 0);
    doc->HandleLButtonUp({400, 220}, m_view, 0);
}

}  // namespace
