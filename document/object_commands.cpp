// The commands of the Objects menu that act on the selection: aligning, sizing, grouping, flipping
// and rotating, and the Polygon Reshape tool's press.
#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "objects/graphic.h"
#include "objects/group_node.h"
#include "objects/object_node.h"
#include "platform/user/input.h"
#include "resources/resource_ids.h"

namespace {

// The high bit says the key is down at this moment; the mask drops the other bits, which do not
// tell that.
BOOL ShiftHeld() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

// An empty group counts as no group, and a node of any other class fails the cast, so
// OnObjectsUngroup passes over both.
BOOL IsGroupWithChildren(const CObjectNode* node) {
    const auto* group = dynamic_cast<const CGroupNode*>(node);
    return group && group->GetFirstChild();
}

}  // namespace

// ---- align and size

void CQlyDoc::OnAlignLeftEdges() { AlignSelection(ID_ALIGN_LEFT_EDGES); }
void CQlyDoc::OnAlignRightEdges() { AlignSelection(ID_ALIGN_RIGHT_EDGES); }
void CQlyDoc::OnAlignTopEdges() { AlignSelection(ID_ALIGN_TOP_EDGES); }
void CQlyDoc::OnAlignBottomEdges() { AlignSelection(ID_ALIGN_BOTTOM_EDGES); }
void CQlyDoc::OnAlignHorizontalCenters() { AlignSelection(ID_ALIGN_HORIZONTAL_CENTERS); }
void CQlyDoc::OnAlignVerticalCenters() { AlignSelection(ID_ALIGN_VERTICAL_CENTERS); }
void CQlyDoc::OnObjectsZoomIn() { ZoomSelection(+1); }
void CQlyDoc::OnObjectsZoomOut() { ZoomSelection(-1); }
void CQlyDoc::OnFlipHorizontally() { FlipSelection(ID_FLIP_HORIZONTALLY); }
void CQlyDoc::OnFlipVertically() { FlipSelection(ID_FLIP_VERTICALLY); }
void CQlyDoc::OnRotateCw() { RotateSelection(90); }
void CQlyDoc::OnRotateCcw() { RotateSelection(-90); }

void CQlyDoc::AlignSelection(int command) {
    // With fewer than two objects selected the result is empty and no undo step has been recorded.
    if (BeginSelectionCommand(2, [this] { m_pUndoManager->RecordAlign(this); }).empty()) return;
    CView* view = GetFirstView();
    CRect united(0, 0, 0, 0);
    // Taken before anything moves: this rectangle covers the old positions to repaint and is also
    // what AlignSelected gets to align against.
    m_pHead->UnionSelectedRects(&united);
    if (view) view->InvalidateRect(&united, FALSE);
    m_pHead->AlignSelected(&united, command);
    // The handles reach a little beyond the objects.
    united.InflateRect(4, 4);
    if (view) view->InvalidateRect(&united, FALSE);
}

void CQlyDoc::OnObjectsOriginalSize() {
    if (BeginSelectionCommand(1, [this] { m_pUndoManager->RecordAlign(this); }).empty()) return;
    CView* view = GetFirstView();
    // Invalidated on both sides of the change: first the area the objects leave, then the area
    // they cover at their original size.
    m_pHead->InvalidateSelected(view);
    m_pHead->RestoreOriginalSizeSelected();
    m_pHead->InvalidateSelected(view);
    m_bFrameDirty = TRUE;
    QyDocHost()->UpdateActionControl(this);
}

void CQlyDoc::ZoomSelection(int direction) {
    // The sign of direction carries into the factor: zooming in gives 0.15, and zooming out with
    // Shift held gives -0.07. The undo step is recorded here, before any size changes.
    if (BeginSelectionCommand(1, [this] { m_pUndoManager->RecordResize(this); }).empty()) return;
    // Shift gives the finer step.
    const double factor = (ShiftHeld() ? 0.07 : 0.15) * direction;
    CView* view = GetFirstView();
    m_pHead->InvalidateSelected(view);
    m_pHead->ZoomSelected(factor);
    m_pHead->InvalidateSelected(view);
    m_bFrameDirty = TRUE;
}

// ---- groups

void CQlyDoc::OnObjectsGroup() {
    // No record function is passed, because grouping leaves nothing to undo; the undo manager is
    // cleared further down instead.
    if (BeginSelectionCommand(2).empty()) return;
    CView* view = GetFirstView();
    auto* group = new CGroupNode;
    // From the back, each one put in front of those taken before: the children keep their order.
    while (CObjectNode* node = m_pTail->FirstSelectedBackward()) {
        node->Invalidate(view);
        // Unlinking is what ends the loop: a node left in the document's list would be found again
        // by the next search from the tail. It also has to leave this list before the group takes
        // it as a child.
        node->Unlink();
        group->AddChild(node);
    }
    // Done once the loop has handed over every child, since the group's rectangle comes from
    // theirs.
    group->FitToChildren();
    EndInteraction(view);
    // Grouping records no step, and the held one may relink or move the nodes now inside the group.
    m_pUndoManager->Clear();
    group->SetId(m_nNextId++);
    group->SetDefaultName();
    // Right behind the head node is the frontmost place, so the group comes to the front even when
    // its members lay behind other objects. From here the document's list holds the group.
    group->InsertAfter(m_pHead);
    group->SetSelected(TRUE);
    group->Invalidate(view);
    m_bFrameDirty = TRUE;
    SetModifiedFlag(TRUE);
    QyDocHost()->UpdateActionControl(this);
}

void CQlyDoc::OnObjectsUngroup() {
    // The nodes are only looked at to decide whether there is work to do. Once UngroupSelected has
    // run, pointers to groups in this vector must not be used.
    const std::vector<CObjectNode*> nodes = BeginSelectionCommand(1);
    bool anyGroup = false;
    for (const CObjectNode* node : nodes) anyGroup = anyGroup || IsGroupWithChildren(node);
    // Only dissolving a group changes anything; a selection of plain objects keeps its undo.
    if (!anyGroup) return;
    CView* view = GetFirstView();
    m_pHead->InvalidateSelected(view);
    m_bFrameDirty = TRUE;
    // The group nodes are deleted: a held step that points at one would apply to freed memory.
    m_pUndoManager->Clear();
    m_pHead->UngroupSelected();
    m_pHead->InvalidateSelected(view);
    SetModifiedFlag(TRUE);
    QyDocHost()->UpdateActionControl(this);
}

// ---- flip and rotate

BOOL CQlyDoc::BeginTurn(const char* verb, const char* stepName) {
    if (BeginSelectionCommand(1).empty()) return FALSE;
    const CString text(verb);
    // The question comes before the undo step is recorded, so declining leaves the held step as it
    // was. A negative result ends the command for FlipSelection and RotateSelection alike.
    if (m_pHead->ConfirmDetachSelected(&text) < 0) return FALSE;
    m_pHead->InvalidateSelected(GetFirstView());
    m_bFrameDirty = TRUE;
    // Recorded while the objects are still unturned, as the callers change them only after TRUE
    // comes back.
    m_pUndoManager->RecordObjectChange(this, stepName);
    return TRUE;
}

void CQlyDoc::FlipSelection(int command) {
    if (!BeginTurn("Flipping", "Flip")) return;
    m_pHead->FlipSelected(command);
    QyDocHost()->UpdateActionControl(this);
}

void CQlyDoc::RotateSelection(int degrees) {
    if (!BeginTurn("Rotating", "Rotate")) return;
    m_pHead->RotateSelected(degrees, nullptr);
    // BeginTurn has invalidated only the old area. A quarter turn swaps width and height, so a 100
    // by 40 object now needs a 40 by 100 area repainted.
    m_pHead->InvalidateSelected(GetFirstView());
    m_bFrameDirty = TRUE;
}

// ---- the Polygon Reshape tool

void CQlyDoc::ReshapeToolDown(CDC* dc, CWnd* view, CPoint point, UINT flags) {
    // The press is settled by the first case that fits: empty space, an unselected object, a
    // handle of a selected one, an edge with Shift, and last the body of a selected object. Each
    // case that starts a drag captures the mouse, so that moves outside the view still arrive.
    const int tool = CurrentTool();
    const BOOL shift = (flags & MK_SHIFT) != 0;
    int code = 0;
    CObjectNode* node = m_pHead->HitTestHandleOrObject(&point, &code, tool);
    if (!node) {
        // Shift keeps the present selection, here and for a press on an unselected object.
        if (!shift) m_pHead->DeselectAll(dc, tool);
        view->SetCapture();
        m_nMode = MODE_RUBBER_BAND;
        return;
    }
    // The handle code is not looked at here: the first press on an object selects it and may move
    // it, and its points can be edited from the next press on.
    if (!node->IsSelected()) {
        if (!shift) m_pHead->DeselectAll(dc, tool);
        node->SetSelected(TRUE);
        node->DrawHandles(dc, tool);
        view->SetCapture();
        m_nMode = MODE_MOVE;
        return;
    }
    if (code) {
        if (!node->HasEditablePoints()) {
            view->SetCapture();
            // Handle codes double as interaction modes, so the code of the handle hit becomes the
            // resize mode directly.
            m_nMode = code;
            m_pUndoManager->RecordResize(this);
        } else if (shift) {
            m_pUndoManager->RecordObjectChange(this, "Remove Point");
            // Removing a point can shrink the outline, so the area is invalidated before and
            // after. The work is complete at the press, so no mouse capture or mode is needed.
            node->Invalidate(view);
            node->DeletePoint(code);
            node->Invalidate(view);
            m_bFrameDirty = TRUE;
        } else {
            view->SetCapture();
            // The vertex being dragged; the controller's moves read it from the anchor.
            m_ptAnchor.x = code;
            m_nMode = MODE_DRAG_VERTEX;
            // Dragging a vertex concerns one object, so the rest of the selection is dropped and
            // this node selected again.
            m_pHead->DeselectAll(dc, tool);
            node->SetSelected(TRUE);
            node->DrawHandles(dc, tool);
            m_pUndoManager->RecordObjectChange(this, "Modify Polygon");
        }
        return;
    }
    if (shift) {
        // An edge of 0 means that none lies under the point; the press then does nothing, and an
        // object with Shift held is not moved.
        if (const int edge = node->FindEdge(&point)) {
            m_pUndoManager->RecordObjectChange(this, "Add Point");
            node->Invalidate(view);
            node->InsertPoint(&point, edge);
            node->Invalidate(view);
            m_bFrameDirty = TRUE;
        }
        return;
    }
    view->SetCapture();
    // With Ctrl, a press anywhere on the body resizes as if the bottom right handle had been
    // taken.
    if (flags & MK_CONTROL) {
        m_pUndoManager->RecordResize(this);
        m_nMode = HANDLE_BOTTOM_RIGHT;
    } else {
        m_nMode = MODE_MOVE;
    }
}
