// Painting: update regions, WM_PAINT with BeginPaint/EndPaint, and window DCs that draw straight into
// the window's backing surface.
#pragma once

#include "platform/base/types.h"
#include "platform/user/constants.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // TRUE: WM_ERASEBKGND did not erase, the painter must
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Validates the update region; sends WM_NCPAINT and WM_ERASEBKGND when they are due. The DC draws
// only inside the region that was invalid.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// The client area (GetDC) or the whole window (GetWindowDC); nullptr gives a screen DC that draws
// nowhere. CS_OWNDC and CS_CLASSDC windows keep one DC whose state lasts.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// rect nullptr: the whole client area. Hidden windows keep no update region.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
// FALSE when nothing is invalid.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
// Sends WM_PAINT at once when the window has anything to paint.
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
// Our own: the narrowest window width at which the caption shows its whole text beside its close box;
// 0 for a window without a caption.
int QyCaptionFitWidth(HWND hwnd);

namespace qy::user {
struct Window;
// Empties the update region of a window whose procedure ignored WM_PAINT.
void ValidatePending(Window* w);
}  // namespace qy::user
