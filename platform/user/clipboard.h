// The clipboard: formats in the order they were set, an owner told by WM_DESTROYCLIPBOARD when someone
// else empties it, private formats that stay in this process, and CF_DIB and CF_TEXT shared with other
// programs through the system clipboard.
#pragma once

#include <functional>

#include "platform/base/types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_UNICODETEXT 13
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Makes the window that opened the clipboard its owner; the previous owner gets WM_DESTROYCLIPBOARD and
// the blocks it placed are freed.
BOOL EmptyClipboard();
// A movable shared block of `bytes` that `fill` writes, ready for SetClipboardData; nullptr when
// there is no memory.
HGLOBAL QyNewClipboardBlock(SIZE_T bytes, const std::function<void(BYTE*)>& fill);
// The clipboard takes the global block; a second block of one format replaces the first.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard keeps the block. Pictures from other programs arrive as packed 32-bit DIBs.
HANDLE GetClipboardData(UINT format);
// 0 starts the walk; 0 ends it.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
UINT RegisterClipboardFormat(LPCSTR name);
