// Files dropped on a window: WM_DROPFILES carries an HDROP with the paths in the order they were dropped.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. buffer nullptr: the length of path index. Otherwise copies at
// most size - 1 bytes and a terminator and gives the bytes copied.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Our own: path index whole, however long (empty past the last). A path cut to a fixed buffer could
// name another file.
CString DragQueryPath(HDROP drop, UINT index);
// The drop point in the client coordinates of the window; FALSE when it lies outside the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT pt);
void DragFinish(HDROP drop);

// Our own: posts WM_DROPFILES to the window as if the files had been dropped at the client point.
BOOL QyDropFiles(HWND hwnd, const std::vector<CString>& paths, POINT client);
