/*
 * Drives the GDI calls with extreme numbers and with stale or mismatched handles. The first test
 * runs one drawing call after another on a shared 16 by 16 canvas, so pen, viewport origin and
 * clip region carry over between steps and are put back before the next step needs them. The
 * second checks each call's documented failure value.
 */
#include <gtest/gtest.h>

#include "canvas.h"

// Coordinates and sizes from a damaged document or a careless caller: nothing outside the surface or the
// caller's bits is touched, and nothing takes longer than the visible part needs.
TEST(Robustness, HugeCoordinatesAndSizesDrawOnlyWhatShows) {
    Canvas c(16, 16);
    HPEN wide = CreatePen(PS_SOLID, 1000000000, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(c.dc, GetStockObject(BLACK_PEN));
    // The width here is 4,000,000,000, more than a 32-bit int holds, so right minus left has to be
    // computed in a wider type.
    Rectangle(c.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    Ellipse(c.dc, -2000000000, -5, 2000000000, 5);
    RoundRect(c.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
    MoveToEx(c.dc, INT32_MIN, 3, nullptr);
    LineTo(c.dc, INT32_MAX, 3);
    const POINT far[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}};
    Polygon(c.dc, far, 3);
    SelectObject(c.dc, wide);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 5, 5);
    Rectangle(c.dc, 2, 2, 10, 10);
    // Origin plus coordinate comes to 4,294,967,294, so the mapping to device pixels must not wrap
    // back onto the surface.
    SetViewportOrgEx(c.dc, INT32_MAX, INT32_MAX, nullptr);
    Rectangle(c.dc, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    Canvas src(4, 4, 0x123456);
    SetStretchBltMode(c.dc, HALFTONE);
    StretchBlt(c.dc, -1000000000, -1000000000, 2000000000, 2000000000, src.dc, 0, 0, 4, 4, SRCCOPY);
    StretchBlt(c.dc, 0, 0, 16, 16, src.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, SRCCOPY);
    BitBlt(c.dc, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, src.dc, INT32_MIN, INT32_MIN, SRCCOPY);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const uint32_t bits[4] = {1, 2, 3, 4};
    // The buffer holds just 2 by 2 pixels, so the huge extent must be cut to the bitmap before any
    // bits are read.
    SetDIBitsToDevice(c.dc, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, 2, bits, &bi, DIB_RGB_COLORS);
    StretchDIBits(c.dc, 0, 0, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, bits, &bi,
                  DIB_RGB_COLORS, SRCCOPY);
    HRGN r = CreateEllipticRgn(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_NE(r, nullptr);
    HRGN big = CreateRectRgn(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    OffsetRgn(big, INT32_MAX, INT32_MAX);
    OffsetRgn(big, INT32_MIN, INT32_MIN);
    SelectClipRgn(c.dc, big);
    OffsetClipRgn(c.dc, INT32_MAX, 0);
    SelectClipRgn(c.dc, nullptr);
    DeleteObject(big);
    FillRgn(c.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(r);
    SelectObject(c.dc, oldPen);
    DeleteObject(wide);
    // Each colour used has a zero top byte, so a nonzero one means stray data was written.
    for (int i = 0; i < 16 * 16; ++i) EXPECT_EQ(c.bits[i] >> 24, 0u);
}

TEST(Robustness, HandlesOfTheWrongKindOrGoneAreRefused) {
    Canvas c(4, 4);
    HBRUSH b = CreateSolidBrush(0);
    HPEN p = CreatePen(PS_SOLID, 1, 0);
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(FillRect(c.dc, &r, p), 0);  // a pen is no brush
    EXPECT_EQ(SelectClipRgn(c.dc, b), ERROR);
    EXPECT_FALSE(BitBlt(c.dc, 0, 0, 4, 4, reinterpret_cast<HDC>(b), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(c.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));  // SRCCOPY needs a source
    EXPECT_TRUE(BitBlt(c.dc, 0, 0, 4, 4, nullptr, 0, 0, PATCOPY));
    DeleteObject(b);
    // The deleted handle's value is used again on purpose: it has to be looked up and found
    // missing.
    EXPECT_EQ(SelectObject(c.dc, b), nullptr);
    EXPECT_EQ(FillRect(c.dc, &r, b), 0);
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(Rectangle(gone, 0, 0, 1, 1));
    EXPECT_EQ(GetPixel(gone, 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(gone));
    DeleteObject(p);
}
