/*
 * Two stateless lookups turn a tool id or an interaction mode into a program cursor id or a
 * ViewCursor value; neither sets a cursor, so the caller has to act on the result.
 */
#include "app/view_cursors.h"

#include "resources/resource_ids.h"

int ToolCursor(int tool, int mode, bool shiftDown) {
    switch (tool) {
    case ID_TOOL_RECTANGLE:
    case ID_TOOL_CIRCLE:
    case ID_TOOL_POLYGON:
    case ID_TOOL_ROUNDED_RECTANGLE:
    case ID_TOOL_TEXT:
    case ID_TOOL_LINE: return IDC_DRAW_CURSOR;
    case ID_TOOL_SELECT:
        if (mode == 22) return VIEW_CURSOR_DOCUMENT;
        if (mode == 23) return IDC_DRAW_PATH_CURSOR;
        return VIEW_CURSOR_ARROW;
    case ID_TOOL_FREEHAND_POLYGON: return IDC_FREEHAND_CURSOR;
    case ID_TOOL_POLYGON_RESHAPE: return shiftDown ? VIEW_CURSOR_DOCUMENT : IDC_VERTEX_CURSOR;
    case ID_TOOL_CROP: return IDC_CROP_CURSOR;
    default: return VIEW_CURSOR_NONE;
    }
}

// Mode 22 gives a fixed cursor here, though the select tool leaves it to the document. Modes 8 to
// 12, 20, 21, negative ones and those above 27 match no test.
int DragCursor(int mode) {
    if ((mode >= 0 && mode <= 6) || mode == 26 || mode == 27) return VIEW_CURSOR_ARROW;
    if (mode == 7 || mode == 22 || mode == 24) return IDC_VERTEX_CURSOR;
    if (mode >= 13 && mode <= 18) return IDC_DRAW_CURSOR;
    if (mode == 19) return IDC_FREEHAND_CURSOR;
    if (mode == 23) return IDC_DRAW_PATH_CURSOR;
    if (mode == 25) return IDC_MOVE_PATH_CURSOR;
    return VIEW_CURSOR_UNCHANGED;
}
