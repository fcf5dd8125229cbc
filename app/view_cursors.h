// Which cursor the view shows: by the current tool when the mouse rests, by the interaction mode while a
// drag holds the capture.
#pragma once

// The arrow and "keep what is shown" stand beside the program's cursor ids.
enum ViewCursor : int {
    VIEW_CURSOR_NONE = 0,        // the default processing chooses
    VIEW_CURSOR_UNCHANGED = -1,  // the drag leaves the cursor as it is
    VIEW_CURSOR_ARROW = -2,
    VIEW_CURSOR_DOCUMENT = -3,   // the document chooses (path or point editing)
};

// The cursor for the tool in the mode. shiftDown matters only to Polygon Reshape, where the document
// chooses while Shift is held (and cursor 186 stands when it chose none).
int ToolCursor(int tool, int mode, bool shiftDown);
// The cursor of a drag in the interaction mode.
int DragCursor(int mode);
