/*
 * Holds one step at a time: a recording runs Begin, hands its new step to Replace and lets that
 * step capture the document. Begin frees the step before it, so a new recording ends the chance to
 * undo or redo the earlier edit. Undo keeps the step after applying it, and as the step flips its
 * own direction, the next call redoes. Delete and offset carry out their edit while capturing, a
 * move is recorded once it has happened, and the snapshot and geometry recordings must run before
 * the edit, since they store what is there at that moment.
 */
#include "document/undo_manager.h"

#include <cstring>

#include "document/qly_doc.h"
#include "document/undo_steps.h"
#include "objects/object_node.h"

CUndoStep::CUndoStep(const char* name) { SetName(name); }

void CUndoStep::SetName(const char* name) {
    if (!name) return;
    // strncpy writes no terminator when the name fills the space, so at most 1023 characters are
    // copied and the last byte is set to zero by hand.
    std::strncpy(m_szName, name, sizeof m_szName - 1);
    m_szName[sizeof m_szName - 1] = 0;
}

void CUndoStep::UpdateMenu(CCmdUI* ui) const {
    CString text(m_bUndo ? "Undo " : "Redo ");
    text += m_szName;
    ui->SetText(text);
    ui->Enable(CanUndo());
}

void CUndoManager::Clear() {
    // A delete step that still stands takes its unlinked nodes with it here.
    delete m_pStep;
    m_pStep = nullptr;
}

void CUndoManager::Undo(CQlyDoc* doc) {
    if (!m_pStep) return;
    doc->SetFrameDirty(TRUE);
    m_pStep->Apply(doc);
    // What the user now sees differs from what was saved, or from what was there before.
    doc->SetModifiedFlag(TRUE);
}

void CUndoManager::UpdateUndoMenu(CCmdUI* ui) const {
    if (m_pStep) {
        m_pStep->UpdateMenu(ui);
        return;
    }
    ui->SetText("Cant Undo");
    ui->Enable(FALSE);
}

BOOL CUndoManager::Begin(CQlyDoc* doc, BOOL needsSelection, BOOL dirtiesFrame) {
    // Leaves before Clear, so an edit refused for want of a selection does not cost the user the
    // earlier step.
    if (needsSelection && doc->GetHead()->CountSelected(0) == 0) return FALSE;
    doc->SetModifiedFlag(TRUE);
    if (dirtiesFrame) doc->SetFrameDirty(TRUE);
    Clear();
    return TRUE;
}

// Takes ownership but does not free the old step; Begin must have cleared it first.
void CUndoManager::Replace(CUndoStep* step) { m_pStep = step; }

void CUndoManager::RecordDelete(CQlyDoc* doc) {
    if (!Begin(doc, TRUE, TRUE)) return;
    auto* step = new CDeleteStep("Delete");
    Replace(step);
    step->Capture(doc);
}

void CUndoManager::RecordOffset(CQlyDoc* doc, POINT delta) {
    if (!Begin(doc, TRUE, TRUE)) return;
    auto* step = new COffsetStep("Offset");
    Replace(step);
    step->CaptureWith(doc, delta);
}

void CUndoManager::RecordMove(CQlyDoc* doc, POINT delta) {
    if (!Begin(doc, TRUE, TRUE)) return;
    auto* step = new CRepositionStep("Reposition");
    Replace(step);
    step->CaptureWith(doc, delta);
}

void CUndoManager::RecordResize(CQlyDoc* doc) {
    if (!Begin(doc, TRUE, TRUE)) return;
    Replace(new CGeometryStep("Resize"));
    m_pStep->Capture(doc);
}

void CUndoManager::RecordReorder(CQlyDoc* doc) {
    if (!Begin(doc, TRUE, TRUE)) return;
    Replace(new CReorderStep("Reorder"));
    m_pStep->Capture(doc);
}

void CUndoManager::RecordAlign(CQlyDoc* doc) {
    if (!Begin(doc, TRUE, TRUE)) return;
    // Holds a rectangle for each node, so nodes may move by different amounts, which one shared
    // delta could not take back.
    Replace(new CGeometryStep("Reposition"));
    m_pStep->Capture(doc);
}

void CUndoManager::RecordObjectChange(CQlyDoc* doc, const char* name) {
    if (!Begin(doc, TRUE, TRUE)) return;
    Replace(new CObjectSnapshotStep(name));
    m_pStep->Capture(doc);
}

void CUndoManager::RecordActionListChange(CQlyDoc* doc, CActionList* list) {
    // Recording leaves the frame flag alone; Undo sets it for whichever step it applies.
    if (!Begin(doc, FALSE, FALSE)) return;
    auto* step = new CActionListStep("Modify Action List");
    Replace(step);
    step->CaptureWith(doc, list);
}

void CUndoManager::RecordFillChange(CQlyDoc* doc) {
    if (!Begin(doc, FALSE, TRUE)) return;
    Replace(new CObjectSnapshotStep("Change Fill"));
    m_pStep->Capture(doc);
}

void CUndoManager::RecordLineChange(CQlyDoc* doc) {
    if (!Begin(doc, FALSE, TRUE)) return;
    Replace(new CObjectSnapshotStep("Change Line"));
    m_pStep->Capture(doc);
}

void CUndoManager::RecordAppletDetails(CQlyDoc* doc, const POINT* offset) {
    if (!Begin(doc, FALSE, TRUE)) return;
    auto* step = new CAppletDetailsStep("Change Applet Details");
    Replace(step);
    step->CaptureWith(doc, offset);
}

void CUndoManager::RecordAnimationChange(CQlyDoc* doc, CObjectNode* node) {
    if (!Begin(doc, FALSE, TRUE)) return;
    auto* step = new CAnimationStep("Change Animation Details");
    Replace(step);
    step->CaptureWith(doc, node);
}

void CUndoManager::RecordFontChange(CQlyDoc* doc) {
    // Needs no selection, because the step also holds the default font.
    if (!Begin(doc, FALSE, TRUE)) return;
    Replace(new CFontChangeStep("Change Font"));
    m_pStep->Capture(doc);
}

void CUndoManager::RecordClipChange(CQlyDoc* doc) {
    if (!Begin(doc, TRUE, TRUE)) return;
    Replace(new CGeometryStep("Adjust Clip"));
    m_pStep->Capture(doc);
}
