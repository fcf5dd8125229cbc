/*
 * Pins down the behaviour of DIB sections and device contexts through the plain GDI calls. The
 * first tests fix the memory layout of 32-bit and 1-bit bitmaps by comparing raw bytes with
 * GetPixel. The rest follow the state of a DC: which objects are selected, when a deleted object
 * really goes, what SaveDC and RestoreDC cover, and how origins shift coordinates. Most tests draw
 * into a Canvas and read the result from its memory. A selected object is normally put back before
 * it is deleted.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"

TEST(DibSection, ThirtyTwoBitRowsAreBottomUpAndReportThemselves) {
    Canvas c(5, 3, 0);
    SetPixel(c.dc, 1, 0, RGB(0x11, 0x22, 0x33));
    // The top row is the last one in memory; the pixel is 0x00RRGGBB.
    EXPECT_EQ(c.bits[2 * 5 + 1], 0x00112233u);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(0x11, 0x22, 0x33));
    // Column 5 is one past the last of a 5-pixel row, so the read fails instead of wrapping into
    // the next row.
    EXPECT_EQ(GetPixel(c.dc, 5, 0), CLR_INVALID);

    DIBSECTION ds{};
    // The buffer size picks the answer: a full DIBSECTION here, only the leading BITMAP part
    // further down.
    ASSERT_EQ(GetObject(c.bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 5);
    EXPECT_EQ(ds.dsBm.bmHeight, 3);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    // Five pixels of 4 bytes make 20, already a multiple of 4, so there is no padding.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 20);
    EXPECT_EQ(ds.dsBm.bmBits, c.bits);
    // A positive height marks a bottom-up bitmap.
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    BITMAP bm{};
    EXPECT_EQ(GetObject(c.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
    EXPECT_GT(GetDeviceCaps(c.dc, HORZRES), 0);
}

// The colour table is reversed from the usual order: index 0 is white and index 1 is black, so a
// set bit must read back as black. This shows that the table is used and not a fixed meaning of
// the bits.
TEST(DibSection, OneBitUsesItsColourTable) {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD c[2];
    } bi{{sizeof(BITMAPINFOHEADER), 40, 2, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{255, 255, 255, 0}, {0, 0, 0, 0}}};
    void* p = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p, nullptr, 0);
    ASSERT_NE(bm, nullptr);
    auto* bytes = static_cast<uint8_t*>(p);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    // Rows are 64 bits (two words); the top row is the second in memory; bit 7 is the leftmost pixel.
    bytes[8] = 0x80;
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    // A fill maps its colour to the nearest table entry.
    RECT all{0, 0, 40, 2};
    // RGB(40, 40, 40) is much closer to black than to white, so the fill writes index 1, which is
    // a set bit. Forty pixels fill bytes 0 to 4 of a row.
    HBRUSH dark = CreateSolidBrush(RGB(40, 40, 40));
    FillRect(dc, &all, dark);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[5], 0x00);  // the padding past pixel 40 is not drawn
    SelectObject(dc, old);
    DeleteObject(dark);
    DeleteDC(dc);
    DeleteObject(bm);
}

TEST(DibSection, RefusesWhatItCannotHold) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Starts as a non-null value so that the check below proves a failed call clears the output
    // pointer.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0), nullptr);
    EXPECT_EQ(p, nullptr);
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0), nullptr);
    // Each side is 2^30, so both the row size in bytes and the pixel count would wrap to 0 in
    // 32-bit arithmetic. A size check done that way would let the bitmap through.
    bi.bmiHeader.biWidth = 1 << 30;
    bi.bmiHeader.biHeight = 1 << 30;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &p, nullptr, 0), nullptr);
}

TEST(DeviceContext, SelectObjectHandsBackThePreviousObject) {
    Canvas c(4, 4);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ first = SelectObject(c.dc, red);
    EXPECT_EQ(first, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), red);
    // Putting the first pen back also frees red from the DC, so the DeleteObject below takes
    // effect at once and the handle goes stale.
    EXPECT_EQ(SelectObject(c.dc, first), red);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetObjectType(c.dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetObjectType(red), static_cast<DWORD>(OBJ_PEN));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(red, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red));  // a stale handle is refused, not followed
    EXPECT_EQ(GetObjectType(red), 0u);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(DeviceContext, DeletingASelectedObjectWaitsUntilItIsLetGo) {
    Canvas c(4, 4, 0);
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(c.dc, b);
    // Deletion succeeds but is deferred: the DC still refers to the brush, and PATCOPY paints with
    // it.
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(PatBlt(c.dc, 0, 0, 4, 4, PATCOPY));  // still drawable while selected
    EXPECT_EQ(c.At(3, 3), 0x010203u);
    SelectObject(c.dc, old);  // now it goes (the sanitizer sees any leak or double free)
}

TEST(DeviceContext, ABitmapLivesInOneDcAtATime) {
    Canvas c(4, 4);
    HDC other = CreateCompatibleDC(c.dc);
    // The bitmap is still selected in the canvas DC, so a second DC is refused and gets null.
    EXPECT_EQ(SelectObject(other, c.bitmap), nullptr);
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
    EXPECT_NE(SelectObject(other, mono), nullptr);
    // Deleting the DC lets go of the bitmap selected in it, so the bitmap can then be deleted.
    DeleteDC(other);
    DeleteObject(mono);
}

TEST(DeviceContext, SaveAndRestoreBringBackObjectsAttributesAndClip) {
    Canvas c(10, 10);
    // SaveDC returns the depth of the saved state, 1 for the first. RestoreDC takes such a depth,
    // or a negative number counted back from the newest.
    const int saved = SaveDC(c.dc);
    EXPECT_EQ(saved, 1);
    HGDIOBJ pen = SelectObject(c.dc, GetStockObject(NULL_PEN));
    SetROP2(c.dc, R2_XORPEN);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(1, 2, 3));
    SetViewportOrgEx(c.dc, 3, 3, nullptr);
    IntersectClipRect(c.dc, 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(c.dc), 2);
    // Pops only the second level, which was saved after the changes, so the moved origin and the
    // small clip are still in force. The box is device 3..5, reported as logical 0..2.
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 2, 2}));
    // Returns to the state before the changes and drops that level, which leaves the stack empty
    // for the last check.
    EXPECT_TRUE(RestoreDC(c.dc, saved));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    EXPECT_FALSE(RestoreDC(c.dc, 1));  // nothing left to restore
}

TEST(DeviceContext, OriginsMoveDrawingAndClipBox) {
    Canvas c(10, 10, 0);
    // Device is logical minus window origin plus viewport origin, here logical + (3, 1).
    SetViewportOrgEx(c.dc, 4, 2, nullptr);
    SetWindowOrgEx(c.dc, 1, 1, nullptr);
    SetPixel(c.dc, 1, 1, RGB(255, 255, 255));  // logical (1,1) -> device (4,2)
    EXPECT_EQ(c.At(4, 2), 0xFFFFFFu);
    POINT p{1, 1};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 2);
    RECT box;
    GetClipBox(c.dc, &box);
    // The 10 by 10 surface moved back by (3, 1): 0 - 3 = -3 and 10 - 3 = 7 across, 0 - 1 = -1 and
    // 10 - 1 = 9 down.
    EXPECT_EQ(box, (RECT{-3, -1, 7, 9}));
    OffsetViewportOrgEx(c.dc, 1, 0, nullptr);
    GetViewportOrgEx(c.dc, &p);
    EXPECT_EQ(p.x, 5);
}

TEST(DeviceContext, MonochromeBitmapRowsAreWordAlignedTopDown) {
    const uint8_t rows[] = {0xF0, 0x00, 0x0F, 0x00};  // 8x2, each row padded to 16 bits
    HBITMAP bm = CreateBitmap(8, 2, 1, 1, rows);
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidthBytes, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));  // set bits of a monochrome bitmap are white
    // Row 0 is 0xF0: the four left pixels are set and pixel 7 is clear. Row 1 is 0x0F, the other
    // way round.
    EXPECT_EQ(GetPixel(dc, 7, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 7, 1), RGB(255, 255, 255));
    // While it holds a monochrome bitmap, a memory DC makes monochrome compatible bitmaps.
    HBITMAP compat = CreateCompatibleBitmap(dc, 4, 4);
    GetObject(compat, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    SelectObject(dc, old);
    DeleteObject(compat);
    HDC screenLike = CreateCompatibleDC(nullptr);
    Canvas colour(2, 2);
    // The canvas DC holds a 32-bit bitmap, so the same call now gives 32 bits per pixel.
    compat = CreateCompatibleBitmap(colour.dc, 4, 4);
    GetObject(compat, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(compat);
    DeleteDC(screenLike);
    DeleteDC(dc);
    DeleteObject(bm);
}
