// Mouse capture, keyboard focus, activation, key state and cursors.
#pragma once

#include "platform/base/types.h"
#include "platform/user/constants.h"

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Sends WM_KILLFOCUS (with the new window) to the old focus and WM_SETFOCUS (with the old) to the new.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Negative (high bit set) while the key is down; bit 0 is the toggle state.
SHORT GetKeyState(int vk);
// 0x8000 while the key is down.
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* state256);
// Our own: tests and the input layer set a key's state (down or up) without a key event.
void QySetKeyState(int vk, bool down);
void QyResetKeyState();

#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// instance nullptr gives the standard cursors; otherwise the module's cursor resource (by id or name).
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// The previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT pt);
BOOL SetCursorPos(int x, int y);
int ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

// Draws an icon with its top-left corner at (x, y) at the icon's own size: a 16 x 16 icon covers 16 x 16
// pixels, so icons laid side by side in 16-pixel steps do not cover one another. Transparent pixels
// keep what is there.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// width and height 0: the icon's own size; the size of its small picture draws that picture; otherwise
// the icon is stretched to the size.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background, UINT flags);
// The icon's or cursor's own size.
SIZE QyIconSize(HICON icon);

// The standard cursor id (32512...) a cursor handle stands for, or 0 for the program's own.
UINT QyStandardCursorId(HCURSOR cursor);

// The wait cursor over every window of the program while a long operation runs; calls nest.
void QyBeginWaitCursor();
void QyEndWaitCursor();
void QyRestoreWaitCursor();
int QyWaitCursorDepth();
