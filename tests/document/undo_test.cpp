// Undo: every step class records, undoes and redoes, and each undo brings back exactly what was.
#include <functional>
#include <sstream>

#include "doc_fixture.h"
#include "tests/support/recording_cmd_ui.h"
#include "document/undo_manager.h"
#include "interactivity/action_list.h"
#include "objects/animation_settings.h"

namespace {

// Fixture for the undo tests. Each test edits a small document through its undo manager, then
// judges the result by the menu text, by the object list or by a text snapshot of the whole
// document.
class UndoTest : public DocTest {
protected:
    // Three rectangles, A in front, then B, then C at the back.
    CQlyDoc* Applet() {
        CQlyDoc* doc = Doc();
        EXPECT_TRUE(doc->OnNewDocument());
        // Added from the back, since each new object goes in front of the earlier ones. The
        // rectangles lie side by side and meet at x = 30 and x = 60.
        c = AddRect(doc, {60, 10, 90, 40}, RGB(0, 0, 255));
        b = AddRect(doc, {30, 10, 60, 40}, RGB(0, 255, 0));
        a = AddRect(doc, {0, 10, 30, 40}, RGB(255, 0, 0));
        return doc;
    }
    static CString MenuText(CQlyDoc* doc, BOOL* enabled = nullptr) {
        // Takes the place of the menu item and keeps the text and the enabled state that the undo
        // manager gives it. A caller that needs the text alone can leave enabled null.
        RecordingCmdUI item;
        doc->GetUndoManager()->UpdateUndoMenu(&item);
        if (enabled) *enabled = item.enabled;
        return item.text;
    }
    // Two documents count as equal when these strings are equal, so an edit that DocState does not
    // write out would go unnoticed by the comparisons.
    static std::string State(CQlyDoc* doc) { return DocState(doc); }

    CObjectNode *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(UndoTest, AFreshDocumentHasNothingToUndo) {
    CQlyDoc* doc = Applet();
    BOOL enabled = TRUE;
    EXPECT_STREQ(MenuText(doc, &enabled), "Cant Undo");
    EXPECT_FALSE(enabled);
    // Applying nothing changes nothing.
    doc->SetModifiedFlag(FALSE);
    // With no step recorded, Undo must return without marking the document as modified.
    doc->GetUndoManager()->Undo(doc);
    EXPECT_FALSE(doc->IsModified());
}

// One row of the table below. The name serves twice: it is the text expected after "Undo " and
// "Redo " in the menu, and, cut down to letters and digits, the name of the test.
struct StepCase {
    const char* name;
    // Of the objects a, b and c.
    const char* selected;
    // Records and changes the document as its command does.
    std::function<void(CQlyDoc*, CObjectNode* a, CObjectNode* b, CObjectNode* c)> edit;
};

class EveryStep : public UndoTest, public testing::WithParamInterface<StepCase> {};

TEST_P(EveryStep, UndoRestoresExactlyAndRedoAgain) {
    CQlyDoc* doc = Applet();
    // Gives the start list something to lose. Without it the "Modify Action List" case would clear
    // an empty list, and before and after would be equal.
    std::unique_ptr<CAction> action = CreateAction(ACT_SHOW);
    doc->GetStartList()->Append(action);
    // Each letter selects one object, so "ac" selects a and c, and an empty string selects
    // nothing. Any letter other than a and b stands for c.
    for (const char* p = GetParam().selected; *p; ++p) (*p == 'a' ? a : *p == 'b' ? b : c)->SetSelected(TRUE);
    CUndoManager* undo = doc->GetUndoManager();
    // Taken after the action is added and the selection made, so the edit is the only thing that
    // happens between the two snapshots.
    const std::string before = State(doc);
    doc->SetModifiedFlag(FALSE);
    GetParam().edit(doc, a, b, c);
    const std::string after = State(doc);
    // If the edit had no effect, the comparisons in the loop would hold without proving anything.
    ASSERT_NE(before, after) << "the edit changed nothing";
    EXPECT_TRUE(doc->IsModified());
    const CString name = CString(GetParam().name);
    BOOL enabled = FALSE;
    EXPECT_EQ(MenuText(doc, &enabled), "Undo " + name);
    EXPECT_TRUE(enabled);

    // There is a single step, and the same Undo call switches it between undone and done. The four
    // calls must give before, after, before, after; the second round shows that a redo leaves the
    // step fit to be undone again.
    for (int round = 0; round < 2; ++round) {
        doc->SetModifiedFlag(FALSE);
        undo->Undo(doc);
        EXPECT_EQ(State(doc), before);
        EXPECT_EQ(MenuText(doc), "Redo " + name);
        // What is shown is no longer what was saved.
        EXPECT_TRUE(doc->IsModified());
        // Cleared before each call, so that undo and redo each have to set the flag themselves.
        doc->SetModifiedFlag(FALSE);
        undo->Undo(doc);
        EXPECT_EQ(State(doc), after);
        EXPECT_EQ(MenuText(doc), "Undo " + name);
        EXPECT_TRUE(doc->IsModified());
    }
}

void SelectOnly(std::initializer_list<CObjectNode*> nodes) {
    // Two passes are needed: clearing inside the second loop would drop the nodes selected just
    // before, so {b, c} would end with c alone.
    for (CObjectNode* n : nodes) n->GetHead()->SetSelectedAll(FALSE);
    for (CObjectNode* n : nodes) n->SetSelected(TRUE);
}

// The width of a LOGPEN is a POINT of which only x counts, so this pen is 3 wide and the 0 is
// ignored.
LOGPEN Pen(COLORREF color) { return LOGPEN{PS_SOLID, {3, 0}, color}; }

// The order of recording and changing differs by step. RecordOffset and RecordDelete make the
// change themselves, RecordMove is called after it, and the other Record calls here come before
// it, while the old state can still be read.
INSTANTIATE_TEST_SUITE_P(
    Steps, EveryStep,
    testing::Values(
        StepCase{"Offset", "ac",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     // No separate move follows, because RecordOffset shifts the selection as well
                     // as recording it. The tops of a and c go from 10 to 7.
                     d->GetUndoManager()->RecordOffset(d, {5, -3});
                 }},
        StepCase{"Reposition", "b",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     const POINT delta{7, 2};
                     // The move is done first and then reported with its delta. Moving b by (7, 2)
                     // takes it from {30, 10, 60, 40} to {37, 12, 67, 42}.
                     d->GetHead()->OffsetSelected(&delta);
                     d->GetUndoManager()->RecordMove(d, delta);
                 }},
        StepCase{"Reorder", "ab",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     // The command records its own step, so calling RecordReorder here as well
                     // would be one too many.
                     d->OnObjectsSendToBack();
                 }},
        StepCase{"Resize", "a",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     d->GetUndoManager()->RecordResize(d);
                     const RECT grow{1, 2, 3, 4};
                     d->GetHead()->InflateSelected(&grow);
                 }},
        StepCase{"Adjust Clip", "b",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     d->GetUndoManager()->RecordClipChange(d);
                     const RECT shrink{-2, -2, -5, -5};
                     d->GetHead()->InflateCropSelected(&shrink);
                 }},
        StepCase{"Delete", "ab",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     d->GetUndoManager()->RecordDelete(d);
                 }},
        StepCase{"Flip", "c",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     // The caller supplies the menu name. The edit is a fill change and not a
                     // flip, so the step has to bring back more than the object's orientation.
                     d->GetUndoManager()->RecordObjectChange(d, "Flip");
                     d->GetHead()->SetFillColorSelected(RGB(1, 2, 3));
                 }},
        StepCase{"Change Fill", "ab",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     d->GetUndoManager()->RecordFillChange(d);
                     d->GetHead()->SetFillColorSelected(RGB(9, 9, 9));
                 }},
        StepCase{"Change Line", "a",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     d->GetUndoManager()->RecordLineChange(d);
                     const LOGPEN pen = Pen(RGB(4, 5, 6));
                     d->GetHead()->SetPenSelected(&pen);
                 }},
        StepCase{"Change Font", "",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     // The default font is kept by the host and not by the document, so undo has
                     // to reach the host to restore it.
                     d->GetUndoManager()->RecordFontChange(d);
                     LOGFONT font{};
                     font.lfHeight = -20;
                     strcpy(font.lfFaceName, "Arial");
                     QyDocHost()->SetDefaultFont(&font, RGB(0, 0, 128));
                 }},
        StepCase{"Modify Action List", "",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     d->GetUndoManager()->RecordActionListChange(d, d->GetStartList());
                     d->GetStartList()->Clear();
                 }},
        StepCase{"Change Animation Details", "",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode* b, CObjectNode*) {
                     // The object is passed in directly, so this step needs no selection.
                     d->GetUndoManager()->RecordAnimationChange(d, b);
                     b->SetCellsAndInterval(3, 120);
                 }},
        StepCase{"Change Applet Details", "a",
                 [](CQlyDoc* d, CObjectNode*, CObjectNode*, CObjectNode*) {
                     // Fit to the selection: the applet shrinks and every object moves with it.
                     const POINT corner{0, 10};
                     d->GetUndoManager()->RecordAppletDetails(d, &corner);
                     // Moving everything by (0, -10) brings a to {0, 0, 30, 30}, which fills the
                     // new 30 by 30 applet exactly. Undo has to move the objects back as well as
                     // restore the size, the background and the access setting.
                     d->GetHead()->OffsetAll(-corner.x, -corner.y);
                     d->SetAppletSize(30, 30);
                     d->SetBackground(RGB(10, 20, 30));
                     const CString url("http://example.org/");
                     d->SetAccess(url.GetLength(), &url);
                 }}),
    [](const testing::TestParamInfo<StepCase>& info) {
        std::string s;
        // Test names may not contain spaces, so "Adjust Clip" becomes AdjustClip. The cast matters
        // because isalnum is undefined for negative char values.
        for (const char* p = info.param.name; *p; ++p)
            if (isalnum(static_cast<unsigned char>(*p))) s += *p;
        return s;
    });

TEST_F(UndoTest, ASelectionStepWithoutASelectionKeepsTheOldStep) {
    CQlyDoc* doc = Applet();
    CUndoManager* undo = doc->GetUndoManager();
    a->SetSelected(TRUE);
    undo->RecordOffset(doc, {10, 0});
    a->SetSelected(FALSE);
    doc->SetModifiedFlag(FALSE);
    // With nothing selected these three calls must neither replace the offset step nor mark the
    // document as modified. The offset itself stays applied: a has gone from {0, 10, 30, 40} to
    // {10, 10, 40, 40}.
    undo->RecordResize(doc);
    undo->RecordDelete(doc);
    undo->RecordReorder(doc);
    EXPECT_STREQ(MenuText(doc), "Undo Offset");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(a->GetRect(), CRect(10, 10, 40, 40));
}

TEST_F(UndoTest, AZeroNudgeCannotBeUndone) {
    CQlyDoc* doc = Applet();
    a->SetSelected(TRUE);
    doc->GetUndoManager()->RecordOffset(doc, {0, 0});
    BOOL enabled = TRUE;
    MenuText(doc, &enabled);
    EXPECT_FALSE(enabled);
}

TEST_F(UndoTest, DeletedNeighboursComeBackInPlaceAndSelected) {
    CQlyDoc* doc = Applet();
    // b and c are neighbours, so each loses a neighbour that is deleted along with it. Undo has to
    // restore both links in the right order.
    SelectOnly({b, c});
    CUndoManager* undo = doc->GetUndoManager();
    undo->RecordDelete(doc);
    EXPECT_EQ(doc->GetHead()->CountObjects(), 1);
    undo->Undo(doc);
    // The pointers are compared, so undo must put back the very same nodes and not copies of them.
    EXPECT_EQ(doc->GetHead()->GetNext(), a);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetNext(), c);
    EXPECT_EQ(c->GetNext(), doc->GetTail());
    EXPECT_TRUE(b->IsSelected() && c->IsSelected());
    // Redo takes them out again, and a new step while the deletion stands frees them (the
    // sanitizer run checks that they are neither leaked nor used again).
    undo->Undo(doc);
    a->SetSelected(TRUE);
    undo->RecordOffset(doc, {1, 1});
    EXPECT_EQ(doc->GetHead()->CountObjects(), 1);
    undo->Clear();
    EXPECT_STREQ(MenuText(doc), "Cant Undo");
}

TEST_F(UndoTest, ADocumentClosedWhileADeletionStandsFreesTheNodes) {
    CQlyDoc* doc = Applet();
    // a and c are not neighbours here: b stays in the document between the two gaps.
    SelectOnly({a, c});
    doc->GetUndoManager()->RecordDelete(doc);
    // The fixture deletes the document; the leak checker sees a and c go with the step.
}

TEST_F(UndoTest, RecordingAfterAnUndoDropsTheRedo) {
    CQlyDoc* doc = Applet();
    CUndoManager* undo = doc->GetUndoManager();
    SelectOnly({a});
    undo->RecordOffset(doc, {0, 5});
    undo->Undo(doc);
    EXPECT_STREQ(MenuText(doc), "Redo Offset");
    // Replaces the undone offset, so the shift by 5 can no longer be redone and a stays at its
    // first place.
    undo->RecordReorder(doc);
    EXPECT_STREQ(MenuText(doc), "Undo Reorder");
    EXPECT_EQ(a->GetRect(), CRect(0, 10, 30, 40));
}

TEST_F(UndoTest, SendToBackUndoPutsTheObjectBehindItsFormerFrontNeighbour) {
    CQlyDoc* doc = Applet();
    SelectOnly({b});
    doc->OnObjectsSendToBack();
    // The order is now a, c, b. Undo has to put b back directly behind a, in front of c.
    EXPECT_EQ(c->GetNext(), b);
    doc->GetUndoManager()->Undo(doc);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetNext(), c);
}

// Every reorder command over every selection of four objects: undo brings the order back, redo
// the command's result.
TEST_F(UndoTest, ReorderUndoHoldsForEverySelection) {
    using Command = void (CQlyDoc::*)();
    const Command commands[] = {&CQlyDoc::OnObjectsSendToBack, &CQlyDoc::OnObjectsBringToFront,
                                &CQlyDoc::OnObjectsMoveBackward, &CQlyDoc::OnObjectsMoveForward};
    for (Command command : commands) {
        // Bit i of the mask selects nodes[i], so 5 selects d and b. Mask 0 is left out, as a
        // selection step without a selection records nothing. Four commands with 15 masks make 60
        // documents.
        for (int mask = 1; mask < 16; ++mask) {
            // A new document for each pass, so no step or order is left over from the last one.
            // Applet also points a, b and c at the new objects.
            CQlyDoc* doc = Applet();
            CObjectNode* d = AddRect(doc, {0, 50, 10, 60}, RGB(1, 1, 1));
            // d was added last and so lies in front; the array follows the list from front to
            // back.
            CObjectNode* nodes[] = {d, a, b, c};
            for (int i = 0; i < 4; ++i) nodes[i]->SetSelected((mask >> i) & 1);
            const std::string before = State(doc);
            (doc->*command)();
            // The snapshots may be equal here, as when d alone, already in front, is brought to
            // the front. Both checks must hold in that case too.
            const std::string after = State(doc);
            doc->GetUndoManager()->Undo(doc);
            EXPECT_EQ(State(doc), before) << mask;
            doc->GetUndoManager()->Undo(doc);
            EXPECT_EQ(State(doc), after) << mask;
        }
    }
}

}  // namespace
