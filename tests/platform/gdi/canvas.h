// A small 32-bit DIB section selected into a memory DC, with top-down pixel access.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/winapi.h"

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int w, h;

    Canvas(int width, int height, uint32_t fill = 0xFFFFFF) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // 0x00RRGGBB of (x, y), y from the top (rows are stored bottom-up).
    uint32_t& At(int x, int y) { return bits[(h - 1 - y) * w + x]; }
    void Fill(uint32_t v) {
        for (int i = 0; i < w * h; ++i) bits[i] = v;
    }
    std::vector<uint32_t> Snapshot() const { return std::vector<uint32_t>(bits, bits + w * h); }
    // Pixels that differ from v, as a bounding box (empty when none).
    RECT Changed(uint32_t v) {
        RECT r{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) != v) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        if (r.left >= r.right) r = RECT{0, 0, 0, 0};
        return r;
    }
    int Count(uint32_t v) {
        int n = 0;
        for (int i = 0; i < w * h; ++i) n += bits[i] == v;
        return n;
    }
};

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Selects an object for the scope of a test block and puts the old one back.
struct Selected {
    HDC dc;
    HGDIOBJ obj, old;
    Selected(HDC d, HGDIOBJ o) : dc(d), obj(o), old(SelectObject(d, o)) {}
    ~Selected() {
        SelectObject(dc, old);
        if (GetObjectType(obj) == OBJ_PEN || GetObjectType(obj) == OBJ_BRUSH) DeleteObject(obj);
    }
};
