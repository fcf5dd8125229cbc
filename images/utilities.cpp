/*
 * Independent helpers for geometry, memory blocks, path endings, waiting and time text, with no
 * state shared between them.
 */
#include "images/utilities.h"

#include <cstring>

POINT* RectCenter(const RECT* rect) {
    return new POINT{rect->left + (rect->right - rect->left) / 2, rect->top + (rect->bottom - rect->top) / 2};
}

LPVOID GrowVirtualBlock(LPVOID block, SIZE_T newSize, BOOL keepContents) {
    if (!block) return VirtualAlloc(nullptr, newSize, MEM_COMMIT, PAGE_READWRITE);
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(block, &info, sizeof info) == 0 || info.State != MEM_COMMIT) return nullptr;
    if (info.RegionSize >= newSize) return block;
    LPVOID grown = VirtualAlloc(nullptr, newSize, MEM_COMMIT, info.Protect);
    if (!grown) return nullptr;
    // RegionSize is below newSize here, so the copy fits; the old block is released only after it.
    if (keepContents) std::memcpy(grown, block, info.RegionSize);
    VirtualFree(block, 0, MEM_RELEASE);
    return grown;
}

BOOL GetPathKind(LPCSTR path, DWORD* kind) {
    *kind = 0;
    if (!path) return FALSE;
    if (IsDirectory(CString(path))) return TRUE;
    const size_t length = std::strlen(path);
    const size_t take = length < 4 ? length : 4;
    for (size_t i = 0; i < take; ++i) {
        // The first of the four characters lands in the lowest byte: "a.GIF" gives 0x6669672E,
        // equal to PathKind(".gif").
        const BYTE c = static_cast<BYTE>(path[length - take + i]);
        *kind |= DWORD(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) << (8 * i);
    }
    return FALSE;
}

void DelayMilliseconds(DWORD ms, HWND shown) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to zero.
    while (GetTickCount() - start <= ms) {
        if (shown) QyPaintWhileWaiting(shown);
        IdleWaitStep();
    }
}

void AppendCurrentTime(CString& text) {
    text += FormatTimeCLocale("%a %b %d, %Y  %I:%M:%S %p", LocalTimeOf(GetCurrentTimeT())).c_str();
}

void SnapLineEnd(POINT* end, int x0, int y0, int x1, int y1) {
    int dx = x1 - x0, dy = y1 - y0;
    // The 0.1 keeps a vertical line (dx 0) from dividing by zero. With dx 10, a dy of 3 gives
    // about 0.30 and snaps to horizontal, while a dy of 9 gives 0.89 and becomes 10.
    const double slope = dy / (dx + 0.1);
    if (slope >= -0.4 && slope <= 0.4) dy = 0;
    else if (slope > 0.4 && slope <= 2.4) dy = dx;
    else if (slope >= -2.4 && slope < -0.4) dy = -dx;
    else dx = 0;
    *end = POINT{x0 + dx, y0 + dy};
}
