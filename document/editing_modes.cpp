// The mouse side of the editing controller: presses start a mode by tool, moves carry it on while
// the view holds the capture, and the release finishes it.
#include <cstdlib>
#include <memory>

#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "images/dib_surface.h"
#include "images/utilities.h"
#include "objects/object_node.h"
#include "objects/point_list_graphic.h"
#include "platform/gdi/gdi_classes.h"
#include "platform/user/window.h"
#include "resources/resource_ids.h"

namespace {

// Handle codes from the hit test share their numbers with the modes, so a code that passes here
// can be stored in m_nMode as it is. Both ends count: 3 and 6 pass, 0 and 7 do not.
BOOL IsResizeMode(int mode) { return mode >= MODE_RESIZE_FIRST && mode <= MODE_RESIZE_LAST; }
BOOL IsCropResizeMode(int mode) { return mode >= MODE_CROP_FIRST && mode <= MODE_CROP_LAST; }

// How far each side moves outwards when the corner of the mode is dragged by (dx, dy).
RECT CornerGrowth(int corner, int dx, int dy) {
    // Positive means outwards for each side, so the left and top corners flip the sign. Dragging
    // the top left corner by (-5, -3) gives {5, 3, 0, 0}: the object grows 5 to the left and 3
    // upwards while the right and bottom sides stay put.
    switch (corner) {
    case HANDLE_TOP_LEFT: return RECT{-dx, -dy, 0, 0};
    case HANDLE_TOP_RIGHT: return RECT{0, -dy, dx, 0};
    case HANDLE_BOTTOM_LEFT: return RECT{-dx, 0, 0, dy};
    default: return RECT{0, 0, dx, dy};
    }
}

}  // namespace

// ---- presses

void CQlyDoc::HandleLButtonDown(CPoint point, CWnd* view, UINT flags) {
    // A press that arrives while the view already holds the capture belongs to the mode in
    // progress. For a polygon it is the next corner; any other mode is dropped to idle without the
    // work its release would do.
    if (HoldsCapture(view)) {
        if (m_nMode == MODE_POLYGON) {
            PolygonClick(point, view, flags);
        } else {
            ReleaseCapture();
            m_nMode = MODE_IDLE;
        }
        return;
    }
    // Both points start equal, so a release without a move shows no distance, and the MODE_MOVE
    // branch then records no undo step. The path and vertex modes reuse m_ptAnchor.x for a point
    // index.
    m_ptAnchor = m_ptLast = point;
    m_nMouseFlags = flags;
    const int tool = CurrentTool();
    switch (tool) {
    case ID_TOOL_RECTANGLE:
    case ID_TOOL_CIRCLE:
    case ID_TOOL_ROUNDED_RECTANGLE:
    case ID_TOOL_LINE:
        DeselectAllIn(view);
        view->SetCapture();
        m_nMode = tool == ID_TOOL_RECTANGLE ? MODE_DRAG_RECT
                  : tool == ID_TOOL_CIRCLE  ? MODE_DRAG_CIRCLE
                  : tool == ID_TOOL_LINE    ? MODE_DRAG_LINE
                                         : MODE_DRAG_ROUNDRECT;
        break;
    case ID_TOOL_POLYGON:
    case ID_TOOL_FREEHAND_POLYGON:
        DeselectAllIn(view);
        view->SetCapture();
        m_nMode = tool == ID_TOOL_POLYGON ? MODE_POLYGON : MODE_FREEHAND;
        // The polygon under construction belongs to the document, so one left over from an earlier
        // start is deleted before the new one replaces it. The press point becomes point 0, which
        // PolygonClick later compares with to close the shape.
        delete m_pNewPolygon;
        m_pNewPolygon = new CPolygonGraphic;
        m_pNewPolygon->AppendPoint(&point);
        break;
    case ID_TOOL_SELECT:
        // The select tool means different things by mode. In MODE_PATH_DRAW the capture is taken
        // only at this press; the moves then append points and the release passes on to
        // MODE_PATH_EDIT.
        if (m_nMode == MODE_IDLE) {
            SelectToolDown(point, view, flags);
        } else if (m_nMode == MODE_PATH_EDIT) {
            PathEditDown(point, view, flags);
        } else if (m_nMode == MODE_PATH_DRAW && m_pPath) {
            view->SetCapture();
            m_pPath->AppendPoint(&point);
        }
        break;
    case ID_TOOL_CROP:
        if (m_nMode == MODE_IDLE) CropToolDown(point, view, flags);
        break;
    case ID_TOOL_TEXT:
        // An open text edit is committed before the press is treated as the start of new text
        // work.
        if (m_nMode == MODE_TEXT_EDIT) CommitTextEdit();
        TextToolDown(point, view);
        break;
    case ID_TOOL_POLYGON_RESHAPE:
        if (m_nMode == MODE_IDLE) {
            CClientDC dc(view);
            ReshapeToolDown(&dc, view, point, flags);
        }
        break;
    default: break;
    }
}

void CQlyDoc::PolygonClick(CPoint point, CWnd* /*view*/, UINT flags) {
    if (!m_pNewPolygon) return;
    // Snapping comes before the closing test, so it is the snapped point that is compared with the
    // first corner and stored.
    if (flags & MK_SHIFT) SnapLineEnd(&point, m_ptAnchor.x, m_ptAnchor.y, point.x, point.y);
    POINT first;
    m_pNewPolygon->GetPoint(0, &first);
    // A click within 2 pixels of the first corner on both axes closes the polygon and adds no
    // point. With the first corner at (100, 100), a click at (102, 98) closes it, while (103, 100)
    // becomes a new corner.
    if (std::abs(point.x - first.x) > 2 || std::abs(point.y - first.y) > 2) {
        m_pNewPolygon->AppendPoint(&point);
        // The rubber line just drawn stays as the new edge.
        m_ptAnchor = m_ptLast = point;
        return;
    }
    FinishPolygon(CWnd::GetCapture());
}

void CQlyDoc::SelectToolDown(CPoint point, CWnd* view, UINT flags) {
    const int tool = CurrentTool();
    int code = 0;
    CObjectNode* node = m_pHead->HitTestHandleOrObject(&point, &code, tool);
    // A press on empty ground starts a rubber band. With Shift the present selection is kept.
    if (!node) {
        if (!(flags & MK_SHIFT)) DeselectAllIn(view);
        view->SetCapture();
        m_nMode = MODE_RUBBER_BAND;
        return;
    }
    node->ResetResizeCarry();
    view->SetCapture();
    CClientDC dc(view);
    // Pressing an object that is already selected leaves the others selected, so the whole group
    // can be dragged. A handle wins over the keys. Shift without a handle deselects and sets no
    // mode; the capture is still held then, and the default branch of the release gives it back.
    if (node->IsSelected()) {
        if (IsResizeMode(code)) m_nMode = code;
        else if (flags & MK_CONTROL) m_nMode = HANDLE_BOTTOM_RIGHT;
        else if (flags & MK_SHIFT) node->Deselect(&dc, tool);
        else m_nMode = MODE_MOVE;
    } else {
        if (!(flags & MK_SHIFT)) m_pHead->DeselectAll(&dc, tool);
        node->SetSelected(TRUE);
        node->DrawHandles(&dc, tool);
        if (IsResizeMode(code)) m_nMode = code;
        else if (flags & MK_CONTROL) m_nMode = HANDLE_BOTTOM_RIGHT;
        else m_nMode = MODE_MOVE;
    }
    // The resize is recorded at the press, before any move changes the objects. A plain move is
    // recorded at the release instead, as one total distance.
    if (IsResizeMode(m_nMode)) m_pUndoManager->RecordResize(this);
}

void CQlyDoc::PathEditDown(CPoint point, CWnd* view, UINT flags) {
    if (!m_pPath) return;
    int vertex = 0;
    if (m_pPath->HitTestHandle(&point, &vertex, CurrentTool())) {
        if (flags & MK_SHIFT) {
            // The path is drawn once with its old points and once with the new ones, so the first
            // call must come before the change. The other path edits keep the same order.
            DrawPath(view);
            m_pPath->DeletePoint(vertex);
            DrawPath(view);
            m_bFrameDirty = TRUE;
            SetModifiedFlag(TRUE);
            return;
        }
        view->SetCapture();
        SetPathMode(view, MODE_PATH_VERTEX);
        // From here until the release m_ptAnchor.x holds the index of the dragged point, not a
        // coordinate; HandleMouseMove hands it to MovePoint.
        m_ptAnchor.x = vertex;
        return;
    }
    if (flags & MK_SHIFT) {
        // An edge result of 0 means no edge was hit, and the press then changes nothing.
        if (const int edge = m_pPath->FindEdge(&point)) {
            DrawPath(view);
            m_pPath->InsertPoint(&point, edge);
            DrawPath(view);
            m_bFrameDirty = TRUE;
            SetModifiedFlag(TRUE);
        }
        return;
    }
    if (m_pPath->HitTest(&point)) {
        view->SetCapture();
        SetPathMode(view, MODE_PATH_MOVE);
    }
}

void CQlyDoc::CropToolDown(CPoint point, CWnd* view, UINT flags) {
    int code = 0;
    CObjectNode* node = m_pHead->HitTestHandleOrObject(&point, &code, ID_TOOL_CROP);
    if (!node) {
        // Unlike the select tool, a miss here starts no rubber band and takes no capture.
        DeselectAllIn(view);
        return;
    }
    view->SetCapture();
    node->ResetResizeCarry();
    {
        CClientDC dc(view);
        m_pHead->DeselectAll(&dc, ID_TOOL_CROP);
        node->SetSelected(TRUE);
        node->DrawHandles(&dc, ID_TOOL_CROP);
    }
    if (IsCropResizeMode(code)) m_nMode = code;
    else if (flags & MK_CONTROL) m_nMode = HANDLE_CROP_BOTTOM_RIGHT;
    else m_nMode = MODE_MOVE_CROP;
    // One record at the press serves moving and resizing the crop alike, so the release has
    // nothing to record for them.
    m_pUndoManager->RecordClipChange(this);
}

// ---- moves

void CQlyDoc::HandleMouseMove(CPoint point, CWnd* view, UINT flags) {
    if (!HoldsCapture(view)) return;
    switch (m_nMode) {
    case MODE_RUBBER_BAND:
    case MODE_DRAG_CIRCLE:
    case MODE_DRAG_RECT:
    case MODE_DRAG_ROUNDRECT:
    case MODE_DRAG_LINE:
    case MODE_POLYGON:
    case MODE_DRAG_TEXT_BOX: {
        if (point == m_ptLast) return;
        // The erase gets no points or flags as arguments, so it has to run while m_ptLast and
        // m_nMouseFlags still describe the shape on screen. Both are updated only afterwards.
        EraseRubberShape(view);
        m_nMouseFlags = flags;
        DrawRubberShape(view, m_nMode, m_ptAnchor, point, flags);
        m_ptLast = point;
        if (m_nMode == MODE_RUBBER_BAND) {
            // The drag may run in any direction, so the corners are sorted first: anchor (50, 40)
            // and last point (20, 90) give the band (20, 40, 50, 90). A band without width or
            // height selects nothing new.
            CRect band(m_ptAnchor, m_ptLast);
            band.NormalizeRect();
            if (!band.IsRectEmpty()) {
                CRgn region;
                region.CreateRectRgnIndirect(&band);
                CClientDC dc(view);
                m_pHead->SelectInRegion(&region, &dc, CurrentTool());
            }
        }
        break;
    }
    case MODE_MOVE:
    case MODE_MOVE_CROP: MoveDrag(view, point, m_nMode == MODE_MOVE_CROP); break;
    case MODE_DRAG_VERTEX: {
        if (point == m_ptLast) return;
        m_ptLast = point;
        CObjectNode* node = m_pHead->FirstSelected();
        if (!node) return;
        // Invalidated before and after the change, so that both the old and the new area are
        // repainted.
        node->Invalidate(view);
        node->MovePoint(m_ptAnchor.x, &point);
        m_bFrameDirty = TRUE;
        SetModifiedFlag(TRUE);
        node->Invalidate(view);
        break;
    }
    case MODE_FREEHAND:
    case MODE_PATH_DRAW: {
        if (point == m_ptLast) return;
        // Both freehand modes add a point for each new mouse position; only the target differs,
        // the new polygon or the document's path.
        CPolygonGraphic* target = m_nMode == MODE_FREEHAND ? static_cast<CPolygonGraphic*>(m_pNewPolygon) : m_pPath;
        if (!target) return;
        {
            CClientDC dc(view);
            dc.MoveTo(m_ptLast.x, m_ptLast.y);
            dc.LineTo(point.x, point.y);
        }
        m_ptLast = point;
        target->AppendPoint(&point);
        break;
    }
    case MODE_PATH_VERTEX:
        if (!m_pPath) return;
        DrawPath(view);
        m_pPath->MovePoint(m_ptAnchor.x, &point);
        DrawPath(view);
        m_bFrameDirty = TRUE;
        SetModifiedFlag(TRUE);
        m_ptLast = point;
        break;
    case MODE_PATH_MOVE: {
        if (!m_pPath) return;
        // The step is taken from the last position, not from the press, because OffsetPoints is
        // applied again on each move.
        const POINT delta = Difference(point, m_ptLast);
        m_ptLast = point;
        DrawPath(view);
        m_pPath->OffsetPoints(&delta);
        DrawPath(view);
        m_bFrameDirty = TRUE;
        SetModifiedFlag(TRUE);
        break;
    }
    default:
        if (IsResizeMode(m_nMode) || IsCropResizeMode(m_nMode)) ResizeDrag(view, point, flags, IsCropResizeMode(m_nMode));
        break;
    }
}

void CQlyDoc::MoveDrag(CWnd* view, CPoint point, BOOL crop) {
    const POINT delta = Difference(point, m_ptLast);
    // Only m_ptLast advances. m_ptAnchor stays at the press point, so the release can work out the
    // whole distance: from (10, 10) to (25, 5) it records (15, -5).
    m_ptLast = point;
    if (delta.x == 0 && delta.y == 0) return;
    m_pHead->InvalidateSelected(view);
    if (crop) m_pHead->MoveCropSelected(&delta);
    else m_pHead->OffsetSelected(&delta);
    m_bFrameDirty = TRUE;
    m_pHead->InvalidateSelected(view);
}

void CQlyDoc::ResizeDrag(CWnd* view, CPoint point, UINT flags, BOOL crop) {
    // A crop mode is brought back to its resize corner by subtracting 9 - 3 = 6, so mode 10 is
    // treated as corner 4.
    const POINT delta = Difference(point, m_ptLast);
    m_ptLast = point;
    // The crop handles pair with the corners in the same order.
    const int corner = crop ? m_nMode - (MODE_CROP_FIRST - MODE_RESIZE_FIRST) : m_nMode;
    BOOL changed = FALSE;
    m_pHead->InvalidateSelected(view);
    if (flags & MK_SHIFT) {
        // The resize takes the change of width: a left corner widens the object when it moves left.
        const BOOL leftCorner = corner == HANDLE_TOP_LEFT || corner == HANDLE_BOTTOM_LEFT;
        // With Shift only the horizontal movement counts. Dragging a left corner by -4 gives a
        // width change of +4; a purely vertical drag gives 0 and changes nothing.
        const int widthDelta = leftCorner ? -delta.x : delta.x;
        if (widthDelta != 0)
            changed = crop ? m_pHead->ResizeCropSelected(m_nMode, widthDelta)
                           : m_pHead->ResizeSelected(m_nMode, widthDelta);
    } else if (delta.x != 0 || delta.y != 0) {
        const RECT growth = CornerGrowth(corner, delta.x, delta.y);
        changed = crop ? m_pHead->InflateCropSelected(&growth) : m_pHead->InflateSelected(&growth);
    }
    // When the objects report no change, the document is not marked as modified and no second
    // repaint is asked for.
    if (!changed) return;
    m_bFrameDirty = TRUE;
    SetModifiedFlag(TRUE);
    m_pHead->InvalidateSelected(view);
}

// ---- releases

void CQlyDoc::HandleLButtonUp(CPoint /*point*/, CWnd* view, UINT /*flags*/) {
    if (!HoldsCapture(view)) return;
    switch (m_nMode) {
    case MODE_RUBBER_BAND:
        ReleaseCapture();
        // The shape is erased before m_nMode is reset, while the mode still says which shape was
        // drawn.
        EraseRubberShape(view);
        m_nMode = MODE_IDLE;
        break;
    case MODE_MOVE:
        if (m_ptLast != m_ptAnchor) m_pUndoManager->RecordMove(this, Difference(m_ptLast, m_ptAnchor));
        ReleaseCapture();
        m_nMode = MODE_IDLE;
        break;
    case MODE_DRAG_CIRCLE:
    case MODE_DRAG_RECT:
    case MODE_DRAG_ROUNDRECT:
    case MODE_DRAG_LINE: {
        ReleaseCapture();
        EraseRubberShape(view);
        // The mode is kept in a local because the document returns to idle before the shape is
        // created.
        const int mode = m_nMode;
        // The shape is the one the user saw: snapped as the last move drew it.
        POINT end = m_ptLast;
        // Shift is read from the flags of the last move, not from those of the release, so letting
        // go of the key just before the button does not alter the shape.
        if (m_nMouseFlags & MK_SHIFT) SnapLineEnd(&end, m_ptAnchor.x, m_ptAnchor.y, end.x, end.y);
        m_nMode = MODE_IDLE;
        CreateShapeFromDrag(mode, m_ptAnchor, end);
        break;
    }
    // The capture stays held between clicks, which is how the next press reaches PolygonClick. A
    // click near the first corner or a double click finishes the shape.
    case MODE_POLYGON: break;
    case MODE_DRAG_TEXT_BOX: {
        ReleaseCapture();
        EraseRubberShape(view);
        m_nMode = MODE_IDLE;
        const POINT a = m_ptAnchor, b = m_ptLast;
        BeginTextEdit(view, &a, &b);
        break;
    }
    case MODE_FREEHAND: {
        ReleaseCapture();
        FinishPolygon(view);
        break;
    }
    case MODE_PATH_DRAW:
    case MODE_PATH_VERTEX:
    case MODE_PATH_MOVE:
        ReleaseCapture();
        // A new path was drawn in plain lines: the view paints it again.
        if (m_nMode == MODE_PATH_DRAW) {
            m_nMode = MODE_PATH_EDIT;
            if (m_pPath) m_pPath->InvalidateBounds(view);
        } else {
            SetPathMode(view, MODE_PATH_EDIT);
        }
        m_bFrameDirty = TRUE;
        SetModifiedFlag(TRUE);
        break;
    // Resize and crop drags end here: their changes were applied during the moves and their undo
    // step was recorded at the press.
    default:
        ReleaseCapture();
        m_nMode = MODE_IDLE;
        break;
    }
}

// ---- double clicks and the right button

void CQlyDoc::HandleLButtonDblClk(CPoint point, CWnd* view, UINT flags) {
    if (HoldsCapture(view)) {
        if (m_nMode == MODE_POLYGON) FinishPolygon(view);
        return;
    }
    if (m_nMode != MODE_IDLE) return;
    const int tool = CurrentTool();
    if (tool == ID_TOOL_SELECT && (flags & MK_CONTROL)) {
        CDibSurface* buffer = GetFrameBuffer();
        if (!buffer || !m_pHead->FirstSelected()) return;
        // The key colour is taken from the frame buffer at the clicked pixel, before anything is
        // repainted.
        const COLORREF key = buffer->GetPixel(point.x, point.y);
        m_bFrameDirty = TRUE;
        SetModifiedFlag(TRUE);
        m_pUndoManager->RecordObjectChange(this, "Change Key Color");
        m_pHead->SetKeyColorSelected(key);
        m_pHead->InvalidateSelected(view);
        return;
    }
    if (tool == ID_TOOL_SELECT) {
        if (!m_pHead->HitTestText(&point)) return;
        QyDocHost()->ChooseTextTool();
        TextToolDown(point, view);
        return;
    }
    if (tool == ID_TOOL_CROP) {
        int code = 0;
        CObjectNode* node = m_pHead->HitTestHandleOrObject(&point, &code, ID_TOOL_CROP);
        if (!node) return;
        // Recorded before ClearCrop, while the old crop still exists.
        m_pUndoManager->RecordClipChange(this);
        {
            CClientDC dc(view);
            m_pHead->DeselectAll(&dc, ID_TOOL_CROP);
            node->SetSelected(TRUE);
            node->DrawHandles(&dc, ID_TOOL_CROP);
        }
        m_pHead->InvalidateSelected(view);
        node->ClearCrop();
        m_bFrameDirty = TRUE;
        m_pHead->InvalidateSelected(view);
    }
}

void CQlyDoc::HandleRButtonDown(CPoint point, CWnd* view, UINT flags) {
    // A right click counts only in idle mode, so it cannot interrupt a drag, a text edit or an
    // open colour grid.
    if (m_nMode != MODE_IDLE || !view) return;
    if (!(flags & MK_CONTROL)) {
        CMenu* popup = m_pPopupMenu ? m_pPopupMenu->GetSubMenu(0) : nullptr;
        if (!popup) return;
        CPoint screen = point;
        view->ClientToScreen(&screen);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, view);
        return;
    }
    // One colour grid at a time.
    if (m_pColorPopup) return;
    // The command decides what the picked colour applies to: the background, unless a shape lies
    // under the pointer. An object that is not a shape only causes a beep.
    UINT command = ID_BACKGROUND_COLOR_PICKED;
    if (CObjectNode* node = m_pHead->HitTest(&point)) {
        CGraphic* graphic = node->GetGraphic();
        if (!graphic || !graphic->IsShape()) {
            MessageBeep(MB_ICONASTERISK);
            return;
        }
        CClientDC dc(view);
        const int tool = CurrentTool();
        if (!(flags & MK_SHIFT)) m_pHead->DeselectAll(&dc, tool);
        if (!node->IsSelected()) {
            node->SetSelected(TRUE);
            node->DrawHandles(&dc, tool);
        }
        command = ID_OBJECT_COLOR_PICKED;
    }
    CPoint screen = point;
    view->ClientToScreen(&screen);
    m_pColorPopup = QyDocHost()->OpenColorGrid(view, command, screen);
    // The mode changes only if the grid really opened; otherwise the document stays idle and
    // usable.
    if (m_pColorPopup) m_nMode = MODE_COLOR_POPUP;
}
