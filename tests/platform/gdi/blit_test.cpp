/*
 * Checks pixel copying between device contexts by drawing on small surfaces in memory and reading
 * the pixels back as 0x00RRGGBB. Expected values are worked out by hand, computed from the raster
 * code, or taken from a second surface drawn by an equivalent series of calls. Canvas supplies the
 * colour surfaces and Mask the 1-bit ones. Clip region, stretch mode, colours and brush stay in a
 * device context from call to call, so a test sets them before the blit they affect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "canvas.h"

namespace {

// A 1-bit DIB section (entry 0 white, entry 1 black, a set bit is black) selected into its own DC.
struct Mask {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    // Points into the memory of the DIB section, so it is valid just as long as the bitmap is.
    uint8_t* bits;
    int w, h, stride;
    // Rows of a DIB are padded to whole 32-bit words: a width of 40 gives (40 + 31) / 32 * 4 = 8
    // bytes, a width of 8 gives 4.
    Mask(int width, int height) : w(width), h(height), stride((width + 31) / 32 * 4) {
        // BITMAPINFO declares room for a single colour entry, so the header is laid out here with
        // both entries behind it. The positive height makes the rows bottom-up, which Set has to
        // undo.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD c[2];
        } bi{{sizeof(BITMAPINFOHEADER), width, height, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
             {{255, 255, 255, 0}, {0, 0, 0, 0}}};
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a DC.
    ~Mask() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Turns y upside down and counts bits from the high end of the byte. In an 8x4 mask, Set(2, 1)
    // sets 0x20 in byte (4 - 1 - 1) * 4 + 0 = 8. Bits can be set but not cleared, and x and y must
    // lie inside the bitmap.
    void Set(int x, int y) { bits[(h - 1 - y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); }
};

}  // namespace

TEST(Blit, TernaryCodesFollowTheirTruthTable) {
    // Pattern 0xF0, source 0xCC and destination 0xAA in every byte make the result byte the code itself.
    const DWORD rops[] = {SRCCOPY,  SRCPAINT, SRCAND,    SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGECOPY,
                          MERGEPAINT, PATCOPY, PATPAINT, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00B8074Au,
                          0x00E20746u, 0x00960000u, 0x00010000u};
    // For SRCAND the code byte is 0x88, which is 0xCC & 0xAA; for 0x00960000 it is 0x96, which is
    // 0xF0 ^ 0xCC ^ 0xAA. The last two codes have a zero low word, so the result has to come from
    // the code byte.
    for (DWORD rop : rops) {
        Canvas src(6, 6, 0xCCCCCC), dst(6, 6, 0xAAAAAA);
        Selected sb(dst.dc, CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
        ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 4, 4, src.dc, 0, 0, rop));
        const uint32_t code = (rop >> 16) & 0xFF;
        // The multiplication repeats the code in the three colour channels, 0x88 becoming
        // 0x888888. The blit covers 1 to 4 in both directions, so the corners checked next lie
        // just outside it and must keep the starting colour.
        EXPECT_EQ(dst.At(2, 2), code * 0x010101u) << std::hex << rop;
        EXPECT_EQ(dst.At(0, 0), 0xAAAAAAu) << std::hex << rop;
        EXPECT_EQ(dst.At(5, 5), 0xAAAAAAu) << std::hex << rop;
        // The same through a stretch, which takes the general path.
        Canvas big(12, 12, 0xAAAAAA);
        Selected sb2(big.dc, CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
        StretchBlt(big.dc, 0, 0, 12, 12, src.dc, 0, 0, 6, 6, rop);
        EXPECT_EQ(big.At(7, 7), code * 0x010101u) << std::hex << rop;
    }
}

TEST(Blit, TopByteOfThirtyTwoBitPixelsStaysZero) {
    Canvas src(4, 4, 0xFF123456), dst(4, 4, 0);
    // The top byte could be filled in two ways: copied from the 0xFF given in the source colour,
    // or made by a code that inverts or whitens a zero byte. The list has codes of both kinds, and
    // dst is deliberately not refilled between them.
    for (DWORD rop : {SRCCOPY, NOTSRCCOPY, SRCPAINT, SRCINVERT, WHITENESS, DSTINVERT, PATINVERT}) {
        BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, rop);
        for (int i = 0; i < 16; ++i) ASSERT_EQ(dst.bits[i] >> 24, 0u) << std::hex << rop;
    }
    StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), 0x123456u);
}

TEST(Blit, MaskedSpriteShowsTheImageUnderBlackBitsOnly) {
    Canvas image(8, 4, 0x00FF00), dst(8, 4, 0x0000FF);
    image.At(3, 1) = 0x123456;
    Mask mask(8, 4);
    for (int x = 2; x < 6; ++x) mask.Set(x, 1);  // black bits: opaque
    // The mask of a sprite is black where opaque; transparent pixels of the image are black too.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            if (!(y == 1 && x >= 2 && x < 6)) image.At(x, y) = 0;
    // Traced at (3, 1): 0x0000FF ^ 0x123456 is 0x1234A9, the black mask pixel turns it into 0, and
    // the second inversion leaves 0x123456. Where the mask is white and the image 0, no step
    // changes the destination. The order matters, since the AND has to fall between the two
    // inversions.
    BitBlt(dst.dc, 0, 0, 8, 4, image.dc, 0, 0, SRCINVERT);
    BitBlt(dst.dc, 0, 0, 8, 4, mask.dc, 0, 0, SRCAND);
    BitBlt(dst.dc, 0, 0, 8, 4, image.dc, 0, 0, SRCINVERT);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool opaque = y == 1 && x >= 2 && x < 6;
            EXPECT_EQ(dst.At(x, y), opaque ? image.At(x, y) : 0x0000FFu) << x << "," << y;
        }
    EXPECT_EQ(dst.At(3, 1), 0x123456u);
}

TEST(Blit, MonochromeBitmapTakesTheDestinationColours) {
    // CreateBitmap pads rows to 16 bits, so the single row of four pixels takes two bytes.
    const uint8_t rows[] = {0xA0, 0x00};  // 1 0 1 0 ...: set bits are white
    HBITMAP bm = CreateBitmap(4, 1, 1, 1, rows);
    HDC mono = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mono, bm);
    Canvas dst(4, 1, 0);
    // A COLORREF holds red in its low byte while canvas pixels hold it in the third, so RGB(255,
    // 0, 0) reads back as 0xFF0000. The colours are set on the destination because a monochrome
    // source bitmap has no colour table of its own, unlike the DIB section in Mask.
    SetTextColor(dst.dc, RGB(255, 0, 0));
    SetBkColor(dst.dc, RGB(0, 0, 255));
    BitBlt(dst.dc, 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), 0x0000FFu);  // 1 -> background colour
    EXPECT_EQ(dst.At(1, 0), 0xFF0000u);  // 0 -> text colour
    // And back: pixels of the source background colour become 1, the rest 0.
    Canvas colour(4, 1, 0x00FF00);
    colour.At(2, 0) = 0x808080;
    // In this direction the background colour of the source DC decides, so it is set on colour.dc
    // and not on mono.
    SetBkColor(colour.dc, RGB(0x80, 0x80, 0x80));
    BitBlt(mono, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
    SelectObject(mono, old);
    DeleteDC(mono);
    DeleteObject(bm);
}

TEST(Blit, ClipsToBothSurfacesAndTheClipRegion) {
    Canvas src(4, 4, 0x111111), dst(8, 8, 0xFFFFFF);
    // Part of the source lies outside it, part of the destination off the surface: nothing else is touched.
    EXPECT_TRUE(BitBlt(dst.dc, -2, 5, 8, 8, src.dc, -1, 0, SRCCOPY));
    // Destination x is source x - 1 here, so source columns 0 to 3 land on -1 to 2 and 0 to 2
    // remain. Source rows 0 to 3 land on 5 to 8, and row 8 is off the surface.
    EXPECT_EQ(dst.Changed(0xFFFFFF), (RECT{0, 5, 3, 8}));
    dst.Fill(0xFFFFFF);
    HRGN clip = CreateRectRgn(2, 2, 4, 6);
    SelectClipRgn(dst.dc, clip);
    BitBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, SRCCOPY);
    // The 4x4 source reaches columns and rows 0 to 3, so it fills just the upper half of the clip
    // rectangle. PatBlt needs no source and then fills it down to row 5.
    EXPECT_EQ(dst.Changed(0xFFFFFF), (RECT{2, 2, 4, 4}));
    PatBlt(dst.dc, 0, 0, 8, 8, BLACKNESS);
    EXPECT_EQ(dst.Changed(0xFFFFFF), (RECT{2, 2, 4, 6}));
    SelectClipRgn(dst.dc, nullptr);
    PatBlt(dst.dc, 0, 0, 8, 8, WHITENESS);
    EXPECT_EQ(dst.Count(0xFFFFFF), 64);
    DeleteObject(clip);
}

TEST(Blit, OverlappingCopyWithinOneSurface) {
    Canvas c(6, 1, 0);
    for (int x = 0; x < 6; ++x) c.At(x, 0) = static_cast<uint32_t>(x + 1);
    // Moving right over itself has to behave as if the source were read first. A plain
    // left-to-right loop would carry the first pixel along and give 1 1 1 1 1 1. The copy back to
    // the left has the same trap in the other direction.
    BitBlt(c.dc, 1, 0, 5, 1, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.Snapshot(), (std::vector<uint32_t>{1, 1, 2, 3, 4, 5}));
    BitBlt(c.dc, 0, 0, 5, 1, c.dc, 1, 0, SRCCOPY);
    EXPECT_EQ(c.Snapshot(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 5}));
}

TEST(Stretch, IntegerScalesAreExact) {
    Canvas src(3, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.At(x, y) = static_cast<uint32_t>(0x10 * (y * 3 + x + 1));
    // When growing by a whole factor, each source pixel becomes a k by k block in every one of
    // these modes, HALFTONE included, which must not blend neighbours. With k = 2, destination x 4
    // and 5 both show source x 2.
    for (int mode : {BLACKONWHITE, COLORONCOLOR, HALFTONE}) {
        for (int k : {2, 3}) {
            Canvas dst(3 * k, 2 * k, 0);
            SetStretchBltMode(dst.dc, mode);
            StretchBlt(dst.dc, 0, 0, 3 * k, 2 * k, src.dc, 0, 0, 3, 2, SRCCOPY);
            for (int y = 0; y < 2 * k; ++y)
                for (int x = 0; x < 3 * k; ++x) ASSERT_EQ(dst.At(x, y), src.At(x / k, y / k)) << mode << " " << k;
        }
    }
    // Negative sizes mirror.
    Canvas m(3, 2, 0);
    // The rectangle runs left from x 3, so the leftmost source column ends up at x 2 and the
    // rightmost at x 0.
    StretchBlt(m.dc, 3, 0, -3, 2, src.dc, 0, 0, 3, 2, SRCCOPY);  // covers x 0..2
    EXPECT_EQ(m.At(0, 0), src.At(2, 0));
    EXPECT_EQ(m.At(2, 1), src.At(0, 1));
}

TEST(Stretch, ShrinkingByModes) {
    Canvas src(2, 1, 0);
    src.At(0, 0) = 0x0F0F0F;
    src.At(1, 0) = 0xF0F0F0;
    const struct {
        int mode;
        uint32_t expect;
    } cases[] = {{BLACKONWHITE, 0x000000}, {WHITEONBLACK, 0xFFFFFF}, {HALFTONE, 0x808080}};
    for (const auto& t : cases) {
        Canvas dst(1, 1, 0x555555);
        SetStretchBltMode(dst.dc, t.mode);
        StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
        EXPECT_EQ(dst.At(0, 0), t.expect) << t.mode;
    }
    Canvas dst(1, 1, 0x555555);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    // COLORONCOLOR drops pixels instead of mixing them. Which of the two survives is left open,
    // but it must be one of them unchanged.
    EXPECT_TRUE(dst.At(0, 0) == 0x0F0F0F || dst.At(0, 0) == 0xF0F0F0);
}

TEST(Stretch, MaskedSpriteThroughStretchKeepsTheIdentity) {
    Canvas image(4, 4, 0), dst(10, 10, 0x445566);
    Mask mask(4, 4);
    image.At(1, 1) = 0xABCDEF;
    mask.Set(1, 1);
    // Growing 4 to 10 is a factor of 2.5, so blocks differ in size, and image and mask must still
    // pick the same source pixel for each destination pixel. Where a black mask pixel met a 0 of
    // the image, the result would be black, a third colour that breaks the sum of 100.
    for (int mode : {BLACKONWHITE, COLORONCOLOR}) {
        SetStretchBltMode(dst.dc, mode);
        dst.Fill(0x445566);
        StretchBlt(dst.dc, 0, 0, 10, 10, image.dc, 0, 0, 4, 4, SRCINVERT);
        StretchBlt(dst.dc, 0, 0, 10, 10, mask.dc, 0, 0, 4, 4, SRCAND);
        StretchBlt(dst.dc, 0, 0, 10, 10, image.dc, 0, 0, 4, 4, SRCINVERT);
        EXPECT_EQ(dst.Count(0x445566) + dst.Count(0xABCDEF), 100);
        EXPECT_GT(dst.Count(0xABCDEF), 0);
    }
}

TEST(DIBits, StretchDIBitsReadsTablesAndRows) {
    // 8-bit, 3x2, bottom-up: the first row in memory is the bottom one.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD c[3];
    } bi{{sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 3, 0},
         {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}}};
    // Each row is three pixels and one padding byte. RGBQUAD stores blue first, so the table reads
    // red, green, blue: the bottom row is red, green, blue and the top row blue, blue, green.
    const uint8_t bits[8] = {0, 1, 2, 0, 2, 2, 1, 0};
    Canvas dst(3, 2, 0);
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 3, 2, 0, 0, 3, 2, bits, reinterpret_cast<BITMAPINFO*>(&bi),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(dst.At(0, 1), 0xFF0000u);
    EXPECT_EQ(dst.At(2, 1), 0x0000FFu);
    EXPECT_EQ(dst.At(1, 0), 0x0000FFu);
    EXPECT_EQ(dst.At(2, 0), 0x00FF00u);

    // Palette indexes go through the DC's palette.
    struct {
        WORD v, n;
        PALETTEENTRY e[3];
    } lp{0x300, 3, {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}}};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    HPALETTE oldPal = SelectPalette(dst.dc, pal, FALSE);
    RealizePalette(dst.dc);
    // With DIB_PAL_COLORS the table holds 16-bit palette indexes instead of colours. Pixel value 0
    // leads to index 2, the entry 70, 80, 90, which is 0x46505A; value 1 leads to index 1, 40, 50,
    // 60, which is 0x28323C.
    struct {
        BITMAPINFOHEADER h;
        WORD idx[4];
    } pi{{sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 3, 0}, {2, 1, 0, 0}};
    SetDIBitsToDevice(dst.dc, 0, 0, 3, 2, 0, 0, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&pi), DIB_PAL_COLORS);
    EXPECT_EQ(dst.At(0, 1), 0x46505Au);  // index 0 -> palette entry 2
    EXPECT_EQ(dst.At(2, 0), 0x28323Cu);
    // The palette is taken out of the DC before it is deleted.
    SelectPalette(dst.dc, oldPal, FALSE);
    DeleteObject(pal);
}

TEST(DIBits, AHeaderThatLiesIsRefusedAndNothingIsDrawn) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 8, 0, 0, 0, 0};  // 8 bytes for 64 needed
    // Two pixels stand behind a header that announces sixteen, so a refusal has to come before any
    // row is read.
    const uint32_t bits[2] = {0x123456, 0x123456};
    Canvas dst(4, 4, 0);
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 4, 4, 0, 0, 4, 4, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(dst.dc, 0, 0, 4, 4, 0, 0, 0, 4, bits, &bi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(dst.Count(0), 16);
    // BI_RGB allows an image size of 0, so this removes the first reason to refuse. Each later
    // step likewise leaves one bad field: first the header size, then, once that is restored, the
    // bit count.
    bi.bmiHeader.biSizeImage = 0;
    bi.bmiHeader.biSize = 20;  // shorter than any header
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 4, 4, 0, 0, 4, 4, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 0);
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biBitCount = 7;
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 4, 4, 0, 0, 4, 4, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(dst.Count(0), 16);
}

TEST(DIBits, SetDIBitsToDeviceDrawsOnlyTheRowsHandedOver) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // Scan lines 1 and 2 (counted from the bottom) only.
    const uint32_t band[4] = {0x111111, 0x111111, 0x222222, 0x222222};
    Canvas dst(2, 4, 0);
    EXPECT_EQ(SetDIBitsToDevice(dst.dc, 0, 0, 2, 4, 0, 0, 1, 2, band, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(dst.At(0, 0), 0u);
    EXPECT_EQ(dst.At(0, 1), 0x222222u);
    EXPECT_EQ(dst.At(1, 2), 0x111111u);
    EXPECT_EQ(dst.At(0, 3), 0u);
}

TEST(Blit, OneBitSourceAtAnyBitOffset) {
    Mask mask(40, 3);
    for (int x = 0; x < 40; ++x)
        if ((x * 7) % 3 == 0) mask.Set(x, 1);
    // Offsets 0 and 8 start on a byte of the mask, 3 and 13 inside one, and the widths end both
    // within and across bytes. The set bits repeat every three pixels, so a shift by one shows.
    // The largest pair, 13 + 27, ends exactly at the mask's last column.
    for (int sx : {0, 3, 8, 13})
        for (int width : {1, 5, 8, 19, 27})
            for (DWORD rop : {SRCCOPY, SRCAND, SRCINVERT, SRCPAINT}) {
                Canvas dst(40, 3, 0x5A5A5A);
                BitBlt(dst.dc, 2, 0, width, 3, mask.dc, sx, 0, rop);
                for (int x = 0; x < 40; ++x) {
                    uint32_t expect = 0x5A5A5A;
                    // The blit starts at destination x 2, so x shows mask column sx + x - 2. With
                    // sx 3, x 2 reads column 3, a set bit, and SRCCOPY gives black; x 3 reads a
                    // clear one, and SRCINVERT gives 0x5A5A5A ^ 0xFFFFFF = 0xA5A5A5. Pixels
                    // outside the width must stay as they were.
                    if (x >= 2 && x < 2 + width && sx + x - 2 < 40) {
                        const uint32_t s = GetPixel(mask.dc, sx + x - 2, 1) == 0 ? 0u : 0xFFFFFFu;
                        expect = rop == SRCCOPY ? s : rop == SRCAND ? (s & expect) : rop == SRCINVERT ? (s ^ expect) : (s | expect);
                    }
                    ASSERT_EQ(dst.At(x, 1), expect) << sx << " " << width << " " << std::hex << rop << " x " << x;
                }
            }
}

TEST(Blit, ClippingHoldsForEveryBlit) {
    Canvas src(8, 8, 0);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const uint32_t bits[4] = {0, 0, 0, 0};
    // Each entry paints black on a white canvas, so a pixel that is not white was drawn.
    // NOTSRCERASE fits too: the inverse of black OR white is black.
    const std::vector<std::pair<const char*, std::function<void(HDC)>>> blits = {
        {"PatBlt", [](HDC dc) { PatBlt(dc, 0, 0, 30, 30, BLACKNESS); }},
        {"BitBlt", [&](HDC dc) { BitBlt(dc, 8, 8, 30, 30, src.dc, 0, 0, SRCCOPY); }},
        {"StretchBlt", [&](HDC dc) { StretchBlt(dc, 0, 0, 30, 30, src.dc, 0, 0, 8, 8, SRCCOPY); }},
        {"StretchBlt shrinking", [&](HDC dc) { StretchBlt(dc, 0, 0, 30, 30, src.dc, 0, 0, 8, 8, NOTSRCERASE); }},
        {"StretchDIBits", [&](HDC dc) {
             StretchDIBits(dc, 0, 0, 30, 30, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
         }},
        {"SetDIBitsToDevice", [&](HDC dc) { SetDIBitsToDevice(dc, 10, 10, 2, 2, 0, 0, 0, 2, bits, &bi, DIB_RGB_COLORS); }},
        {"FillRgn", [](HDC dc) {
             HRGN all = CreateRectRgn(0, 0, 30, 30);
             FillRgn(dc, all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
             DeleteObject(all);
         }},
    };
    for (const auto& [name, blit] : blits) {
        Canvas c(30, 30, 0xFFFFFF);
        // An ellipse has rows of different widths, so clipping to the bounding box alone fails:
        // its corner at (5, 5) is outside the region.
        HRGN clip = CreateEllipticRgn(5, 5, 25, 25);
        SelectClipRgn(c.dc, clip);
        blit(c.dc);
        int inside = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if (c.At(x, y) != 0xFFFFFF) {
                    EXPECT_TRUE(PtInRegion(clip, x, y)) << name << " at " << x << "," << y;
                    ++inside;
                }
        // Without this, a blit that draws nothing would pass.
        EXPECT_GT(inside, 0) << name;
        DeleteObject(clip);
    }
}

// The row kernels behind stretches: each source-only operation against the same operation written with
// a white pattern, which only the pixel-by-pixel path runs, over 32- and 1-bit sources, growing,
// shrinking, mirrored, clipped, and with the source rectangle reaching past its surface.
TEST(Stretch, GatheredRowsGiveThePixelsOfThePixelByPixelPath) {
    Canvas src(13, 7, 0);
    Mask mask(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            // Gives each source pixel a colour of its own, so a wrongly picked pixel shows. The
            // sum can pass 24 bits, and the mask keeps the top byte zero.
            src.At(x, y) = static_cast<uint32_t>(x * 0x130501 + y * 0x0B0307) & 0xFFFFFF;
            if ((x + 2 * y) % 3 == 0) mask.Set(x, y);
        }
    const struct {
        // The high half of a code byte applies where the pattern bit is 1, the low half where it
        // is 0. Keeping the high half and clearing the low one turns 0xCC into 0xC0 and 0x66 into
        // 0x60: the same result under a white brush, but a code that now depends on the pattern.
        DWORD rop, withPattern;  // the same result once the pattern is all ones
    } ops[] = {{SRCCOPY, 0x00C00000}, {SRCINVERT, 0x00600000}, {SRCAND, 0x00800000}, {SRCPAINT, 0x00E00000},
               {NOTSRCCOPY, 0x00300000}};
    const struct {
        // In order: growing, shrinking, mirrored both ways, a source rectangle ending at 17 by 8
        // on a 13 by 7 surface, and a destination that starts at negative coordinates and runs
        // past the far edges.
        int x, y, w, h, sx, sy, sw, sh;
    } shapes[] = {{1, 2, 29, 17, 0, 0, 13, 7}, {6, 5, 9, 6, 1, 1, 12, 6}, {30, 20, -25, -15, 0, 0, 13, 7},
                  {2, 1, 26, 14, 9, 3, 8, 5}, {-6, -3, 40, 30, 2, 1, 9, 5}};
    HRGN clip = CreateEllipticRgn(3, 2, 28, 22);
    for (const auto& op : ops)
        for (const auto& s : shapes)
            for (HDC source : {src.dc, mask.dc})
                for (bool clipped : {false, true}) {
                    SCOPED_TRACE(testing::Message() << std::hex << op.rop << std::dec << " " << s.x << "," << s.y
                                                    << " " << s.w << "x" << s.h << (source == mask.dc ? " 1-bit" : "")
                                                    << (clipped ? " clipped" : ""));
                    Canvas fast(32, 24, 0x5A3C96), slow(32, 24, 0x5A3C96);
                    Selected white(slow.dc, CreateSolidBrush(RGB(255, 255, 255)));
                    // Both canvases get the same state, so a difference in pixels can come just
                    // from the operation. SelectClipRgn copies the region, which lets one clip
                    // serve every canvas until it is deleted at the end.
                    for (HDC dc : {fast.dc, slow.dc}) {
                        SetStretchBltMode(dc, COLORONCOLOR);
                        SetTextColor(dc, RGB(0x10, 0x20, 0x30));
                        SetBkColor(dc, RGB(0xE0, 0xD0, 0xC0));
                        SelectClipRgn(dc, clipped ? clip : nullptr);
                    }
                    StretchBlt(fast.dc, s.x, s.y, s.w, s.h, source, s.sx, s.sy, s.sw, s.sh, op.rop);
                    StretchBlt(slow.dc, s.x, s.y, s.w, s.h, source, s.sx, s.sy, s.sw, s.sh, op.withPattern);
                    EXPECT_EQ(fast.Snapshot(), slow.Snapshot());
                    // Two untouched canvases would be equal as well, so at least one pixel must
                    // have changed.
                    EXPECT_NE(fast.Count(0x5A3C96), 32 * 24);
                }
    DeleteObject(clip);
}

// MaskBlt against BitBlt: each pixel is what a BitBlt of the foreground code gives where the mask bit
// is set, and of the background code where it is clear; beyond the mask nothing changes. The masked
// copy of sprites (source under set bits, destination elsewhere) is the three blits of inverting the
// image in, masking and inverting it out. Mask offsets cross its bytes; the destination is clipped.
TEST(Blit, MaskBltPicksTheCodeByTheMaskBit) {
    Canvas image(40, 9, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 40; ++x) image.At(x, y) = static_cast<uint32_t>(x * 0x070B0D + y * 0x110305) & 0xFFFFFF;
    Mask mask(45, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 45; ++x)
            if ((x * 5 + y * 3) % 7 < 3) mask.Set(x, y);
    // The blits start at (3, 1), so this region cuts off their first two columns and first row.
    // Image and mask offsets have to advance by the same amounts, or the picture slides under the
    // mask.
    HRGN clip = CreateRectRgn(5, 2, 44, 9);
    // Code 0xAA is the destination's own column of the truth table, so this operation leaves a
    // pixel as it is.
    const DWORD kDest = 0x00AA0029;
    const struct {
        DWORD fore, back;
    } rops[] = {{SRCCOPY, kDest}, {SRCINVERT, PATCOPY}, {NOTSRCCOPY, SRCAND}, {kDest, BLACKNESS}};
    for (const auto& rop : rops)
        for (int mx : {0, 3, 8, 11})
            for (int width : {1, 7, 8, 17, 33})
                for (bool clipped : {false, true}) {
                    SCOPED_TRACE(testing::Message() << std::hex << rop.fore << "/" << rop.back << std::dec << " mx "
                                                    << mx << " width " << width << (clipped ? " clipped" : ""));
                    Canvas masked(48, 12, 0x3C5A96), fore(48, 12, 0x3C5A96), back(48, 12, 0x3C5A96);
                    for (HDC dc : {masked.dc, fore.dc, back.dc}) {
                        SelectObject(dc, GetStockObject(GRAY_BRUSH));
                        SelectClipRgn(dc, clipped ? clip : nullptr);
                    }
                    ASSERT_TRUE(MaskBlt(masked.dc, 3, 1, width, 8, image.dc, 2, 1, mask.bitmap, mx, 2,
                                        MAKEROP4(rop.fore, rop.back)));
                    BitBlt(fore.dc, 3, 1, width, 8, image.dc, 2, 1, rop.fore);
                    BitBlt(back.dc, 3, 1, width, 8, image.dc, 2, 1, rop.back);
                    int wrong = 0;
                    for (int y = 0; y < 12; ++y)
                        for (int x = 0; x < 48; ++x) {
                            // Maps a canvas pixel back to the mask, whose offset (mx, 2) belongs
                            // to the corner (3, 1). With mx 8, pixel (5, 1) uses mask bit (10, 2),
                            // which is bit 5 of byte (11 - 2) * 8 + 1 = 73.
                            const int bx = mx + x - 3, by = 2 + y - 1;
                            const bool set = bx >= 0 && bx < 45 && by >= 0 && by < 12 &&
                                             (mask.bits[(11 - by) * mask.stride + bx / 8] >> (7 - bx % 8) & 1);
                            // Outside the blitted rectangle fore and back are both unchanged, so
                            // either choice of set demands an untouched pixel there.
                            wrong += masked.At(x, y) != (set ? fore.At(x, y) : back.At(x, y));
                        }
                    EXPECT_EQ(wrong, 0);
                    // SRCCOPY is paired with kDest in the table, which makes this case the masked
                    // copy that the three blits can reproduce.
                    if (rop.fore != SRCCOPY) continue;
                    Canvas threeBlits(48, 12, 0x3C5A96);
                    SelectClipRgn(threeBlits.dc, clipped ? clip : nullptr);
                    // The mask at its offset, as the sprite's own mask surface would hold it.
                    Mask shifted(width, 8);
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < width; ++x) {
                            const int bx = mx + x, by = 2 + y;
                            if (bx < 45 && (mask.bits[(11 - by) * mask.stride + bx / 8] >> (7 - bx % 8) & 1))
                                shifted.Set(x, y);
                        }
                    // The image is not black under clear mask bits here, and need not be: white
                    // keeps D ^ S, and the second inversion cancels S again. Under set bits the
                    // AND leaves 0 and the inversion puts S there.
                    BitBlt(threeBlits.dc, 3, 1, width, 8, image.dc, 2, 1, SRCINVERT);
                    BitBlt(threeBlits.dc, 3, 1, width, 8, shifted.dc, 0, 0, SRCAND);
                    BitBlt(threeBlits.dc, 3, 1, width, 8, image.dc, 2, 1, SRCINVERT);
                    EXPECT_EQ(masked.Snapshot(), threeBlits.Snapshot());
                }
    // Without a mask it is a BitBlt of the foreground code; a mask of colours is refused.
    Canvas plain(8, 8, 0x123456), bitblt(8, 8, 0x123456);
    // The background code changes nothing here, because no mask is there to choose it.
    EXPECT_TRUE(MaskBlt(plain.dc, 1, 1, 5, 5, image.dc, 0, 0, nullptr, 0, 0, MAKEROP4(NOTSRCCOPY, kDest)));
    BitBlt(bitblt.dc, 1, 1, 5, 5, image.dc, 0, 0, NOTSRCCOPY);
    EXPECT_EQ(plain.Snapshot(), bitblt.Snapshot());
    EXPECT_FALSE(MaskBlt(plain.dc, 0, 0, 4, 4, image.dc, 0, 0, image.bitmap, 0, 0, MAKEROP4(SRCCOPY, kDest)));
    DeleteObject(clip);
}
