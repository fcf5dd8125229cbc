// The editing controller: the view's mouse and key messages turned into interaction modes, rubber
// shapes drawn in XOR over the view, and changes to the object list with their undo steps.
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "document/applet_view.h"
#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "images/dib_surface.h"
#include "images/utilities.h"
#include "objects/object_node.h"
#include "objects/point_list_graphic.h"
#include "objects/shape_graphic.h"
#include "objects/text_graphic.h"
#include "platform/framework/controls.h"
#include "objects/xor_outline_scope.h"
#include "platform/user/input.h"
#include "resources/resource_ids.h"

namespace {

void ReleaseFrom(CWnd* view) {
    // Capture that another window holds is left alone, so callers can release on every way out of
    // an interaction without first checking who has it.
    if (HoldsCapture(view)) ReleaseCapture();
}

// GetKeyState sets the high bit of a SHORT while the key is down, which makes the result negative.
BOOL ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
BOOL CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

// The snap depends on the flags of the mouse message, not on the keyboard now. A shape drawn with
// Shift held can therefore be erased with the same snapped end after Shift is let go, provided the
// flags were kept.
POINT Snapped(POINT anchor, POINT end, UINT flags) {
    if (flags & MK_SHIFT) SnapLineEnd(&end, anchor.x, anchor.y, end.x, end.y);
    return end;
}

// The application's pen and fill, as a new shape takes them.
void TakeCurrentStyle(CShapeGraphic* shape) {
    LOGPEN pen;
    LOGBRUSH fill;
    QyDocHost()->GetCurrentPen(&pen);
    QyDocHost()->GetCurrentFill(&fill);
    shape->SetLogPen(&pen);
    // A null pen or brush is also recorded in the shape's own pen flag or fill kind, set after the
    // LOGPEN or LOGBRUSH has been handed over.
    if (pen.lopnStyle == PS_NULL) shape->SetPenFlag(0);
    shape->SetLogBrush(&fill);
    if (fill.lbStyle == BS_NULL) shape->SetFillKind(FILL_NONE);
}

}  // namespace

// ---- drawing helpers

void CQlyDoc::DrawRubberShape(CWnd* view, int mode, POINT anchor, POINT end, UINT flags) {
    // Drawing in XOR means a second call with the same mode, anchor, end and flags takes the shape
    // off again. A change to any of these between the two calls would leave the old outline on the
    // view and add another.
    if (!view) return;
    end = Snapped(anchor, end, flags);
    // A shape of no extent is never drawn, so drawing and erasing always pair up.
    if (end.x == anchor.x && end.y == anchor.y) return;
    CClientDC dc(view);
    CXorOutlineScope scope(&dc, 1);
    switch (mode) {
    case MODE_DRAG_CIRCLE: dc.Ellipse(anchor.x, anchor.y, end.x, end.y); break;
    case MODE_DRAG_ROUNDRECT: dc.RoundRect(anchor.x, anchor.y, end.x, end.y, 8, 8); break;
    case MODE_DRAG_LINE:
    case MODE_POLYGON:
        dc.MoveTo(anchor.x, anchor.y);
        dc.LineTo(end.x, end.y);
        break;
    // The rubber band and the text box have no case of their own and are drawn as plain
    // rectangles, as MODE_DRAG_RECT is.
    default: dc.Rectangle(anchor.x, anchor.y, end.x, end.y); break;
    }
}

// The shape to erase is worked out from the members as they stand, so this must run before
// m_nMode, m_ptAnchor, m_ptLast or m_nMouseFlags takes a new value.
void CQlyDoc::EraseRubberShape(CWnd* view) { DrawRubberShape(view, m_nMode, m_ptAnchor, m_ptLast, m_nMouseFlags); }

// Without a view only the selection flags are cleared; with one, the device context and the tool
// go along so that the handles can be dealt with on the view.
void CQlyDoc::DeselectAllIn(CWnd* view) {
    if (!view) {
        m_pHead->SetSelectedAll(FALSE);
        return;
    }
    CClientDC dc(view);
    m_pHead->DeselectAll(&dc, CurrentTool());
}

void CQlyDoc::DrawPathOverlay(CDC* dc) {
    if (!m_pPath) return;
    m_pPath->Draw(dc);
    // Handles belong to MODE_PATH_EDIT alone, so the same path gives a different picture in
    // another mode. Whoever takes the picture off must do it in the mode it was drawn in.
    if (m_nMode == MODE_PATH_EDIT) m_pPath->DrawHandles(dc, CurrentTool());
}

void CQlyDoc::DrawPath(CWnd* view) {
    if (!view || !m_pPath) return;
    CClientDC dc(view);
    DrawPathOverlay(&dc);
}

// The first draw takes off the picture of the old mode, handles included if it had them, and the
// second puts on that of the new mode. Setting m_nMode directly would leave stray handles or miss
// them.
void CQlyDoc::SetPathMode(CWnd* view, int mode) {
    DrawPath(view);
    m_nMode = mode;
    DrawPath(view);
}

// ---- adding objects

CObjectNode* CQlyDoc::AddObject(std::unique_ptr<CGraphic> graphic) {
    // Takes ownership of the graphic and returns the new node, which belongs to the list. A null
    // graphic changes nothing.
    if (!graphic) return nullptr;
    graphic->EnsureMinSize();
    CView* view = GetFirstView();
    // Whatever is still going on ends before the list changes. FinishPolygon and CommitTextEdit
    // are themselves reached from EndInteraction, so they set MODE_IDLE before they come here;
    // otherwise this call would enter them again.
    EndInteraction(view);
    m_nMode = MODE_IDLE;
    auto* node = new CObjectNode;
    node->SetGraphic(std::move(graphic));
    node->SetId(m_nNextId++);
    node->SetDefaultName();
    // Right behind the head is the front of the stacking order, so a new object lies over all the
    // others.
    node->InsertAfter(m_pHead);
    SelectNode(node);
    node->Invalidate(view);
    m_bFrameDirty = TRUE;
    SetModifiedFlag(TRUE);
    QyDocHost()->UpdateActionControl(this);
    return node;
}

void CQlyDoc::CreateShapeFromDrag(int mode, POINT a, POINT b) {
    // A drag without width or height makes no area shape, but a line may be level or upright: from
    // (10,10) to (10,40) gives a line and no rectangle.
    if ((a.x == b.x || a.y == b.y) && mode != MODE_DRAG_LINE) return;
    CRect rect(a, b);
    // A drag up or to the left has its corners swapped: (50,40) to (20,10) becomes 20,10,50,40.
    // The line below uses the raw points instead, since the normalized box would lose which
    // diagonal was drawn.
    rect.NormalizeRect();
    std::unique_ptr<CShapeGraphic> shape;
    switch (mode) {
    case MODE_DRAG_CIRCLE: shape = std::make_unique<CCircleGraphic>(rect); break;
    case MODE_DRAG_ROUNDRECT: shape = std::make_unique<CRoundRectGraphic>(rect, 16, 16); break;
    case MODE_DRAG_LINE: {
        auto line = std::make_unique<CPolygonGraphic>();
        line->AppendPoint(&a);
        line->AppendPoint(&b);
        shape = std::move(line);
        break;
    }
    default: shape = std::make_unique<CRectGraphic>(rect); break;
    }
    TakeCurrentStyle(shape.get());
    AddObject(std::move(shape));
}

void CQlyDoc::FinishPolygon(CWnd* view) {
    ReleaseFrom(view);
    // Erasing comes before the mode is reset, because EraseRubberShape picks the outline by
    // m_nMode.
    if (m_nMode == MODE_POLYGON) EraseRubberShape(view);
    m_nMode = MODE_IDLE;
    // The polygon moves into a local owner and the member is cleared first, so the interaction
    // that AddObject ends finds no polygon left to finish or delete.
    std::unique_ptr<CPolygonGraphic> polygon(m_pNewPolygon);
    m_pNewPolygon = nullptr;
    if (!polygon) return;
    if (polygon->GetPointCount() < 2) {
        // What was drawn of it on the view goes with it.
        if (view) view->InvalidateRect(nullptr, FALSE);
        return;
    }
    TakeCurrentStyle(polygon.get());
    AddObject(std::move(polygon));
}

// ---- in-place text

namespace {

// WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, WS_DLGFRAME, ES_MULTILINE, ES_AUTOVSCROLL, ES_WANTRETURN.
constexpr DWORD TEXT_EDITOR_STYLE = 0x54401044;
constexpr UINT TEXT_EDITOR_ID = 1;
// The smallest box a new text is typed into.
constexpr int TEXT_BOX_MIN_WIDTH = 150;
constexpr int TEXT_BOX_MIN_HEIGHT = 50;

}  // namespace

// A press on an existing text opens that object for editing. A press anywhere else starts dragging
// out the box for a new one, with the mouse captured so that the drag can be followed outside the
// view.
void CQlyDoc::TextToolDown(CPoint point, CWnd* view) {
    CObjectNode* node = m_pHead->HitTestText(&point);
    auto* text = node ? dynamic_cast<CTextGraphic*>(node->GetGraphic()) : nullptr;
    DeselectAllIn(view);
    if (!text) {
        view->SetCapture();
        m_nMode = MODE_DRAG_TEXT_BOX;
        return;
    }
    CRect client;
    view->GetClientRect(&client);
    m_nMode = MODE_TEXT_EDIT;
    // CommitTextEdit goes by this id: nonzero means the typed text replaces that object's text,
    // zero means it becomes a new object.
    m_nEditTextId = node->GetId();
    m_pInPlaceEdit = text->CreateEditor(view, client.Height());
    if (!m_pInPlaceEdit) {
        m_nMode = MODE_IDLE;
        m_nEditTextId = 0;
        return;
    }
    m_pInPlaceEdit->SetFocus();
}

// The two points are opposite corners of the dragged box in any order. If the edit control cannot
// be created, mode and members stay as they were.
void CQlyDoc::BeginTextEdit(CWnd* view, const POINT* a, const POINT* b) {
    if (!view) return;
    SIZE frame;
    GetFrameBufferSize(&frame);
    CRect box(*a, *b);
    box.NormalizeRect();
    // The box reaches down to the frame's bottom however short the drag was. In a 400 by 300
    // frame, a drag from (380,280) to (390,290) widens to right 530, moves top up to 250, is cut
    // back to right 400 and then moves left to 250, giving 250,250,400,300. The left edge has to
    // be adjusted after the right one is cut, or the box would stay too narrow.
    box.bottom = frame.cy;
    if (box.Width() < TEXT_BOX_MIN_WIDTH) box.right = box.left + TEXT_BOX_MIN_WIDTH;
    if (frame.cy - box.top < TEXT_BOX_MIN_HEIGHT) box.top = frame.cy - TEXT_BOX_MIN_HEIGHT;
    if (box.right > frame.cx) box.right = frame.cx;
    if (frame.cx - box.left < TEXT_BOX_MIN_WIDTH) box.left = frame.cx - TEXT_BOX_MIN_WIDTH;
    CEdit* edit = QyDocHost()->CreateInPlaceEdit();
    if (!edit || !edit->Create(TEXT_EDITOR_STYLE, box, view, TEXT_EDITOR_ID)) {
        delete edit;
        return;
    }
    m_nMode = MODE_TEXT_EDIT;
    m_nEditTextId = 0;
    m_rcTextEdit = box;
    m_pInPlaceEdit = edit;
    LOGFONT font;
    COLORREF color;
    QyDocHost()->GetDefaultFont(&font, &color);
    delete m_pInPlaceFont;
    m_pInPlaceFont = new CFont;
    m_pInPlaceFont->CreateFontIndirect(&font);
    // The control uses the font but does not own it, so m_pInPlaceFont must live until the
    // control's window is gone; CommitTextEdit deletes it last.
    edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pInPlaceFont->GetSafeHandle()), FALSE);
    edit->SetFocus();
}

void CQlyDoc::CommitTextEdit() {
    CString text;
    // The editor is detached and the mode set to idle before the window is destroyed. Should that
    // change of focus lead back to EndInteraction, it finds nothing to commit a second time.
    CEdit* edit = m_pInPlaceEdit;
    m_pInPlaceEdit = nullptr;
    m_nMode = MODE_IDLE;
    if (edit) {
        if (edit->GetSafeHwnd()) {
            edit->GetWindowText(text);
            edit->DestroyWindow();
        }
        delete edit;
    }
    CView* view = GetFirstView();
    if (m_nEditTextId) {
        // The object is looked up by id rather than kept as a pointer, so a node that has left the
        // list meanwhile is simply not found and the text is dropped.
        CObjectNode* node = m_pHead->FindById(m_nEditTextId);
        m_nEditTextId = 0;
        auto* graphic = node ? dynamic_cast<CTextGraphic*>(node->GetGraphic()) : nullptr;
        if (graphic) {
            // An emptied text keeps a space, so the object stays there to be found and edited.
            if (text.IsEmpty()) text = " ";
            // Invalidated both before and after the change, since the new text may cover a
            // different area than the old one.
            node->Invalidate(view);
            graphic->SetText(text, view);
            node->Invalidate(view);
            m_bFrameDirty = TRUE;
            SetModifiedFlag(TRUE);
            node->SetSelected(TRUE);
            QyDocHost()->UpdateActionControl(this);
        }
    } else if (!text.IsEmpty()) {
        // A new text that was left empty never gets this far, so no object is made for it.
        auto graphic = std::make_unique<CTextGraphic>(m_rcTextEdit);
        graphic->SetText(text, view);
        AddObject(std::move(graphic));
    }
    delete m_pInPlaceFont;
    m_pInPlaceFont = nullptr;
}

// ---- ending an interaction

void CQlyDoc::EndInteraction(CWnd* view) {
    // Brings any mode to its end. Polygons, typed text, paths and moves are kept as far as they
    // got, while freehand strokes and rubber shapes are dropped.
    if (!view) view = GetFirstView();
    switch (m_nMode) {
    case MODE_RUN:
        // StopRun is left to deal with the run by itself; the capture and mode steps at the end
        // are skipped.
        StopRun();
        return;
    case MODE_POLYGON: FinishPolygon(view); break;
    case MODE_FREEHAND:
        ReleaseFrom(view);
        delete m_pNewPolygon;
        m_pNewPolygon = nullptr;
        if (view) view->InvalidateRect(nullptr, FALSE);
        break;
    case MODE_TEXT_EDIT: CommitTextEdit(); break;
    case MODE_PATH_EDIT:
    case MODE_PATH_DRAW:
    case MODE_PATH_VERTEX:
    case MODE_PATH_MOVE: FinishPathEdit(view); break;
    case MODE_RUBBER_BAND:
    case MODE_DRAG_CIRCLE:
    case MODE_DRAG_RECT:
    case MODE_DRAG_ROUNDRECT:
    case MODE_DRAG_LINE:
    case MODE_DRAG_TEXT_BOX:
        ReleaseFrom(view);
        // The mode must still be the drag's own here, as it decides which outline is erased.
        EraseRubberShape(view);
        break;
    case MODE_MOVE:
        // A move cut short is still a move the user can take back.
        ReleaseFrom(view);
        m_nMode = MODE_IDLE;
        // A press without any movement leaves no undo step.
        if (m_ptLast != m_ptAnchor) m_pUndoManager->RecordMove(this, Difference(m_ptLast, m_ptAnchor));
        break;
    default: break;
    }
    ReleaseFrom(view);
    m_nMode = MODE_IDLE;
}

void CQlyDoc::OnToolChange(int newTool) {
    CView* view = GetFirstView();
    if (m_nMode != MODE_IDLE) EndInteraction(view);
    // CurrentTool must still give the old tool here, so this has to be called before the switch.
    // The first draw below takes off the old tool's handles and the second puts on the new one's;
    // after the switch both would be equal and the function would return early.
    const int tool = CurrentTool();
    // Choosing the tool again leaves its handles as they are.
    if (!view || newTool == 0 || newTool == tool) return;
    CClientDC dc(view);
    m_pTail->DrawSelectedHandles(&dc, tool);
    m_pTail->DrawSelectedHandles(&dc, newTool);
}

void CQlyDoc::OnViewFocusChange(CWnd* view, BOOL gained) {
    // A loss of focus reported here ends whatever is in progress, committing text that is being
    // typed.
    if (gained) QyDocHost()->UpdateActionControl(this);
    else EndInteraction(view);
}

BOOL CQlyDoc::SelectionAcceptsKeyColor() { return m_pHead->AnySelectedIsImage(); }

void CQlyDoc::OnEditUndo() {
    // While text is typed in place, Undo belongs to the typing.
    if (m_nMode == MODE_TEXT_EDIT && m_pInPlaceEdit) {
        m_pInPlaceEdit->Undo();
        return;
    }
    QyDocHost()->ResetToSelectTool();
    m_pUndoManager->Undo(this);
    // An undo step can touch objects anywhere, so the whole view is repainted.
    if (CView* view = GetFirstView()) view->InvalidateRect(nullptr, FALSE);
    QyDocHost()->UpdateActionControl(this);
}

// Makes the node the sole selection; null just clears it. Handles are drawn only when there is a
// view.
void CQlyDoc::SelectNode(CObjectNode* node) {
    CView* view = GetFirstView();
    if (!view) {
        m_pHead->SetSelectedAll(FALSE);
        if (node) node->SetSelected(TRUE);
        return;
    }
    CClientDC dc(view);
    const int tool = CurrentTool();
    m_pHead->DeselectAll(&dc, tool);
    if (!node) return;
    node->SetSelected(TRUE);
    node->DrawHandles(&dc, tool);
}

void CQlyDoc::OnUpdateEditUndo(CCmdUI* ui) { m_pUndoManager->UpdateUndoMenu(ui); }

// ---- cursors

namespace {

void UseCursor(int id) { ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id))); }

}  // namespace

BOOL CQlyDoc::SetPointEditCursor(CPoint point) {
    // A nonzero code means that the point is on a handle; zero with a node means the object itself
    // was hit. FALSE tells the caller that no cursor was set.
    int code = 0;
    CObjectNode* node = m_pHead->HitTestHandleOrObject(&point, &code, CurrentTool());
    if (!node || !node->IsSelected() || !node->HasEditablePoints()) return FALSE;
    if (code) {
        UseCursor(IDC_REMOVE_POINT_CURSOR);
        return TRUE;
    }
    if (node->FindEdge(&point)) {
        UseCursor(IDC_DRAW_CURSOR);
        return TRUE;
    }
    return FALSE;
}

BOOL CQlyDoc::SetPathEditCursor(CPoint point) {
    if (!m_pPath) return FALSE;
    const BOOL shift = ShiftDown();
    int vertex = 0;
    // Handles are tested first, then edges, then the inside, because a handle also lies on an
    // edge. On an edge without Shift, the move cursor shows only where HitTest also reports a hit;
    // elsewhere FALSE leaves the cursor to the caller.
    if (m_pPath->HitTestHandle(&point, &vertex, CurrentTool())) {
        UseCursor(shift ? IDC_REMOVE_POINT_CURSOR : IDC_VERTEX_CURSOR);
        return TRUE;
    }
    const BOOL inside = m_pPath->HitTest(&point);
    if (!m_pPath->FindEdge(&point)) {
        UseCursor(inside ? IDC_MOVE_PATH_CURSOR : IDC_VERTEX_CURSOR);
        return TRUE;
    }
    if (shift) {
        UseCursor(IDC_DRAW_CURSOR);
        return TRUE;
    }
    if (!inside) return FALSE;
    UseCursor(IDC_MOVE_PATH_CURSOR);
    return TRUE;
}

// ---- keys

void CQlyDoc::HandleKey(UINT virtualKey) {
    QyDocHost()->ResetToSelectTool();
    CView* view = GetFirstView();
    // The selected objects are invalidated where they are now, before the key moves or deletes
    // them, so the places they leave are repainted.
    m_pHead->InvalidateSelected(view);
    m_bFrameDirty = TRUE;
    switch (virtualKey) {
    case VK_BACK: DeleteSelection(); break;
    case VK_TAB: StepSelection(ShiftDown()); break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: Nudge(virtualKey); break;
    default: break;
    }
}

void CQlyDoc::StepSelection(BOOL backward) {
    CObjectNode* first = m_pHead->FirstSelected();
    CObjectNode* target = nullptr;
    // Forward means toward the front, which is toward the head. With A, B, C from front to back,
    // Tab goes from B to A, then wraps to C. With nothing selected, Tab starts at the backmost
    // object and Shift+Tab at the frontmost.
    if (first) target = backward ? first->GetNext() : first->GetPrev();
    // Past either end the step wraps round; an empty list has nothing to select.
    if (!target || !target->IsObject()) target = backward ? m_pHead->GetNext() : m_pTail->GetPrev();
    // Clearing comes before setting: when there is a single object, target and first are the same
    // node, and the other order would leave it unselected.
    if (first) first->SetSelectedAll(FALSE);
    if (target && target->IsObject()) target->SetSelected(TRUE);
    m_pHead->InvalidateSelected(GetFirstView());
}

void CQlyDoc::Nudge(UINT virtualKey) {
    const BOOL ctrl = CtrlDown();
    // An arrow key alone gives 10, Shift 1, Ctrl 25, and both together 100.
    const int step = ShiftDown() ? (ctrl ? 100 : 1) : (ctrl ? 25 : 10);
    POINT delta{0, 0};
    switch (virtualKey) {
    case VK_LEFT: delta.x = -step; break;
    case VK_UP: delta.y = -step; break;
    case VK_RIGHT: delta.x = step; break;
    default: delta.y = step; break;
    }
    // Nothing here moves an object itself; the delta goes only to the undo manager.
    m_pUndoManager->RecordOffset(this, delta);
}

// ---- arranging

std::vector<CObjectNode*> CQlyDoc::BeginSelectionCommand(size_t needed, const std::function<void()>& record) {
    QyDocHost()->ResetToSelectTool();
    std::vector<CObjectNode*> nodes;
    // The nodes are gathered from front to back into a separate list, so the commands can unlink
    // and insert them while walking it.
    for (CObjectNode* node = m_pHead->FirstSelected(); node;
         node = node->GetNext() ? node->GetNext()->FirstSelected() : nullptr)
        nodes.push_back(node);
    if (nodes.empty() || nodes.size() < needed) return {};
    if (record) {
        // The record is taken before the caller changes anything, and only when enough objects are
        // selected, so a command that does nothing leaves no undo step.
        record();
        m_bFrameDirty = TRUE;
    }
    return nodes;
}

std::vector<CObjectNode*> CQlyDoc::BeginReorder() {
    return BeginSelectionCommand(1, [this] { m_pUndoManager->RecordReorder(this); });
}

void CQlyDoc::OnObjectsSendToBack() {
    if (ShiftDown()) return OnObjectsMoveBackward();
    const std::vector<CObjectNode*> nodes = BeginReorder();
    if (nodes.empty()) return;
    CView* view = GetFirstView();
    for (CObjectNode* node : nodes) {
        node->Unlink();
        // Each node goes just before the tail, behind those moved earlier, so the selection keeps
        // its order. With A and C selected in A B C D, the list becomes B C D A and then B D A C.
        node->InsertAfter(m_pTail->GetPrev());
        node->Invalidate(view);
    }
}

void CQlyDoc::OnObjectsBringToFront() {
    if (ShiftDown()) return OnObjectsMoveForward();
    const std::vector<CObjectNode*> nodes = BeginReorder();
    if (nodes.empty()) return;
    CView* view = GetFirstView();
    // Walked from back to front, since each node lands directly behind the head: with B and D
    // selected in A B C D, the list becomes D A B C and then B D A C.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        (*it)->Unlink();
        (*it)->InsertAfter(m_pHead);
        (*it)->Invalidate(view);
    }
}

// One place back for each selected object. A selected object stays behind a selected neighbour
// that could not move, so a selected block moves as a whole and keeps its order.
void CQlyDoc::OnObjectsMoveBackward() {
    const std::vector<CObjectNode*> nodes = BeginReorder();
    if (nodes.empty()) return;
    CView* view = GetFirstView();
    // The backmost goes first to make room for the one before it. With A and B selected in A B C,
    // B passes C to give A C B, then A passes C to give C A B. Starting with A would find B
    // selected behind it and split the pair.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CObjectNode* node = *it;
        CObjectNode* next = node->GetNext();
        if (next == m_pTail || next->IsSelected()) continue;
        node->Unlink();
        node->InsertAfter(next);
        node->Invalidate(view);
    }
}

void CQlyDoc::OnObjectsMoveForward() {
    const std::vector<CObjectNode*> nodes = BeginReorder();
    if (nodes.empty()) return;
    CView* view = GetFirstView();
    // Front to back here, the mirror of moving backward: the frontmost selected object clears the
    // way for the next.
    for (CObjectNode* node : nodes) {
        CObjectNode* prev = node->GetPrev();
        if (prev == m_pHead || prev->IsSelected()) continue;
        node->Unlink();
        // The previous node is a real object at this point, so it has a node before it, at the
        // least the head.
        node->InsertAfter(prev->GetPrev());
        node->Invalidate(view);
    }
}

// ---- motion paths

void CQlyDoc::BeginPathEdit(CObjectNode* node) {
    QyDocHost()->ResetToSelectTool();
    CView* view = GetFirstView();
    if (view) view->SetFocus();
    DeselectAllIn(view);
    if (node) {
        node->SetSelected(TRUE);
        if (view) {
            CClientDC dc(view);
            node->DrawHandles(&dc, CurrentTool());
        }
    }
    // The selection has already changed by now; a null node or an interaction still going on stops
    // only the path editing.
    if (m_nMode != MODE_IDLE || !node) return;
    m_nPathObjectId = node->GetId();
    delete m_pPath;
    m_pPath = new CPathPolyline;
    if (node->GetPathCount() < 1) {
        // An object without a path starts with an empty polyline to be drawn; one that has a path
        // goes on below with its points and handles.
        m_nMode = MODE_PATH_DRAW;
        return;
    }
    POINT* points = nullptr;
    const int count = node->GetPath(&points);
    m_pPath->SetPoints(count, points);
    // The mode is set before drawing, or DrawPathOverlay would leave the handles out.
    m_nMode = MODE_PATH_EDIT;
    DrawPath(view);
    m_bFrameDirty = TRUE;
}

void CQlyDoc::FinishPathEdit(CWnd* view) {
    ReleaseFrom(view);
    CObjectNode* node = m_nPathObjectId ? m_pHead->FindById(m_nPathObjectId) : nullptr;
    if (m_pPath) {
        // Its picture comes off the view at once; a new path's plain lines go with the repaint.
        DrawPath(view);
        // The bounds are taken while the polyline still has its points; DetachPoints below removes
        // them.
        m_pPath->InvalidateBounds(view);
        if (m_pPath->GetPointCount() > 0) {
            m_bFrameDirty = TRUE;
            POINT* points = nullptr;
            const int count = m_pPath->DetachPoints(&points);
            // The detached block passes to the node. If the object is no longer in the list, the
            // block is freed here, so it has to be memory from VirtualAlloc.
            if (node) node->SetPath(count, points);
            else if (points) VirtualFree(points, 0, MEM_RELEASE);
        } else if (node) {
            // A path whose points were all removed also clears the one stored in the object.
            node->ClearPath(TRUE);
        }
    }
    delete m_pPath;
    m_pPath = nullptr;
    m_nPathObjectId = 0;
    // Reset only now, because the draw that takes the path off the view needs the old mode to know
    // whether handles were shown.
    m_nMode = MODE_IDLE;
}
