// Shared by the object record fuzz targets: which records are small enough to draw, and a 16 x 16
// 32-bit surface to draw them on.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/framework.h"

// The drawing layer walks every pixel of the lines and regions it is given: drawing and region hit
// tests run only on records whose words stay within an applet's reach.
inline bool Drawable(const std::vector<BYTE>& record) {
    for (size_t i = 0; i + 4 <= record.size(); i += 4) {
        LONG v;
        std::memcpy(&v, &record[i], 4);
        if (v < -(1 << 12) || v > (1 << 12)) return false;
    }
    return true;
}

// Text drawing makes a GUI application, which aborts when there is no display: a target run from a
// plain shell draws off screen unless told otherwise.
inline const bool kFuzzOffscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

struct FuzzCanvas {
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    FuzzCanvas() {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc.Attach(CreateCompatibleDC(nullptr));
        old = SelectObject(dc.m_hDC, bitmap);
    }
    ~FuzzCanvas() {
        SelectObject(dc.m_hDC, old);
        DeleteObject(bitmap);
    }
    FuzzCanvas(const FuzzCanvas&) = delete;
    FuzzCanvas& operator=(const FuzzCanvas&) = delete;
};
