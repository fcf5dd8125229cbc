// The editing controller's interaction modes (CQlyDoc::GetMode). Modes 3 to 6 and 9 to 12 are the
// handle codes of the corner being dragged.
#pragma once

#include "document/doc_host.h"
#include "document/qly_doc.h"

enum : int {
    MODE_IDLE = 0,
    MODE_RUBBER_BAND = 1,
    MODE_MOVE = 2,
    MODE_RESIZE_FIRST = 3,
    MODE_RESIZE_LAST = 6,
    MODE_DRAG_VERTEX = 7,
    MODE_MOVE_CROP = 8,
    MODE_CROP_FIRST = 9,
    MODE_CROP_LAST = 12,
    MODE_DRAG_CIRCLE = 13,
    MODE_DRAG_RECT = 14,
    MODE_DRAG_ROUNDRECT = 15,
    MODE_DRAG_LINE = 16,
    MODE_POLYGON = 17,
    MODE_FREEHAND = 19,
    MODE_TEXT_EDIT = 20,
    MODE_DRAG_TEXT_BOX = 21,
    // MODE_PATH_EDIT = 22 is the document's own
    MODE_PATH_DRAW = 23,
    MODE_PATH_VERTEX = 24,
    MODE_PATH_MOVE = 25,
    MODE_COLOR_POPUP = 26,
    // MODE_RUN = 27 is the document's own
};

// Shared by the controller's files.
inline int CurrentTool() { return QyDocHost()->GetCurrentTool(); }
inline POINT Difference(POINT a, POINT b) { return POINT{a.x - b.x, a.y - b.y}; }
inline BOOL HoldsCapture(CWnd* view) {
    CWnd* capture = CWnd::GetCapture();
    return view && capture && capture->m_hWnd == view->m_hWnd;
}
