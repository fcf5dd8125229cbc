// Small helpers shared across the program.
#pragma once

#include "platform/winapi.h"

// A new POINT at the rectangle's centre (integer division); the caller deletes it.
POINT* RectCenter(const RECT* rect);
// The same block when its committed pages already hold newSize; otherwise a new committed block with
// the old one's protection, the old contents copied when keepContents, and the old block released.
// NULL when no new block can be had, the old block then kept.
LPVOID GrowVirtualBlock(LPVOID block, SIZE_T newSize, BOOL keepContents);
// TRUE when the path names an existing folder (*kind 0); otherwise FALSE with *kind holding the path's
// last four characters, lower-cased (zeros after a shorter path), as PathKind makes them.
BOOL GetPathKind(LPCSTR path, DWORD* kind);
// The kind of a path that ends in these four lower-case characters (".gif", ".jpg", "jpeg"...), the
// first character in the lowest byte.
constexpr DWORD PathKind(const char (&tail)[5]) {
    return DWORD(BYTE(tail[0])) | DWORD(BYTE(tail[1])) << 8 | DWORD(BYTE(tail[2])) << 16 | DWORD(BYTE(tail[3])) << 24;
}
// Waits until more than ms milliseconds have passed on the tick count, sleeping; processes no
// messages, except that a window given is painted and shown as it changes meanwhile.
void DelayMilliseconds(DWORD ms, HWND shown = nullptr);
// Appends the local time as "Fri Dec 31, 2026  09:05:07 AM".
void AppendCurrentTime(CString& text);
// Moves the end so that the line from the start is horizontal, vertical or at 45 degrees.
void SnapLineEnd(POINT* end, int x0, int y0, int x1, int y1);
