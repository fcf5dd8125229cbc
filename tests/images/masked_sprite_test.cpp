/*
 * Checks CMaskedSprite, which pairs a 32-bit image with a 1-bit mask of the same size, and
 * AddMaskOfPixelsUnlike, which fills such a mask. The tests write pixels and mask bits straight
 * into the surface memory, draw through a device context of a second surface, release it and
 * compare each pixel with a value computed from the same formulas. Both surfaces store rows
 * bottom-up with a padded width, so the helpers turn y round and take the row length from biWidth,
 * not from the visible size.
 */
#include <gtest/gtest.h>

#include "images/dib_surface.h"
#include "images/masked_sprite.h"
#include "tests/images/surface_checks.h"

using namespace fixtures;

namespace {

// Mask bit of (x, y), y from the top.
bool MaskBit(const CDibSurface& mask, int x, int y) {
    // The visible height turns y into a stored row, while the row length comes from the padded
    // biWidth. In a 33 x 7 mask with biWidth 64 a row is 8 bytes, so (9, 0) is byte 6 * 8 + 1 =
    // 49, second bit from the top.
    SIZE size;
    mask.GetSize(&size);
    const int stride = mask.GetInfo()->biWidth / 8;
    const auto* bits = static_cast<const BYTE*>(mask.GetBits());
    return (bits[(size.cy - 1 - y) * stride + x / 8] >> (7 - x % 8)) & 1;
}

void SetMaskBit(CDibSurface& mask, int x, int y) {
    SIZE size;
    mask.GetSize(&size);
    const int stride = mask.GetInfo()->biWidth / 8;
    // The bit is ORed in, so marks already in the byte stay; the helper cannot clear one.
    static_cast<BYTE*>(mask.GetBits())[(size.cy - 1 - y) * stride + x / 8] |= 0x80 >> (x % 8);
}

// Cells two pixels wide alternate between one fixed colour and a gradient, so a shifted or missing
// pixel gives a visible difference: (1, 0) is 0x010203 and (2, 0) is 0x00C0FFEE.
DWORD Background(int x, int y) { return (x / 2 + y) % 2 ? 0x00C0FFEEu : static_cast<DWORD>(x * 0x010203 + y * 0x050000); }

TEST(MaskedSprite, CreateMakesPaddedSurfacesAndAWhiteMask) {
    CMaskedSprite sprite;
    EXPECT_EQ(sprite.m_pImage, nullptr);
    const RECT rect{10, 20, 43, 27};  // 33 x 7
    ASSERT_EQ(sprite.Create(4, &rect), 0);
    EXPECT_EQ(sprite.m_nDrawArg, 4);
    EXPECT_EQ(sprite.m_nReserved, 0);
    SIZE size;
    sprite.m_pImage->GetSize(&size);
    EXPECT_EQ(size.cx, 33);
    EXPECT_EQ(size.cy, 7);
    // A width of 33 is padded to 64 in both surfaces, so image and mask columns agree.
    EXPECT_EQ(sprite.m_pImage->GetInfo()->biWidth, 64);
    EXPECT_EQ(sprite.m_pImage->GetInfo()->biBitCount, 32);
    EXPECT_EQ(sprite.m_pMask->GetInfo()->biWidth, 64);
    EXPECT_EQ(sprite.m_pMask->GetInfo()->biBitCount, 1);
    const auto* mask = static_cast<const BYTE*>(sprite.m_pMask->GetBits());
    // 64 bits make 8 bytes per row, times 7 rows. With each bit 0, DrawTransparent would show
    // nothing of a new sprite.
    for (int i = 0; i < 8 * 7; ++i) ASSERT_EQ(mask[i], 0) << i;

    CMaskedSprite empty;
    // Left equals right, so the width is 0: Create reports 1 and leaves both pointers null.
    const RECT nothing{5, 5, 5, 9};
    EXPECT_EQ(empty.Create(1, &nothing), 1);
    EXPECT_EQ(empty.m_pImage, nullptr);
    EXPECT_EQ(empty.m_pMask, nullptr);

    sprite.Destroy();
    EXPECT_EQ(sprite.m_pImage, nullptr);
    EXPECT_EQ(sprite.m_pMask, nullptr);
    // A second Destroy meets null pointers and must do nothing.
    sprite.Destroy();
}

TEST(MaskedSprite, DrawTransparentShowsTheImageOnlyUnderSetMaskBits) {
    CDibSurface dest;
    ASSERT_EQ(dest.Create(45, 12, 32, FALSE), 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 45; ++x) SetStored(dest, x, y, Background(x, y));

    CMaskedSprite sprite;
    const RECT rect{0, 0, 35, 6};
    ASSERT_EQ(sprite.Create(1, &rect), 0);
    // Image colours include black, white and the background's own colours; the mask is a pattern.
    auto imageAt = [](int x, int y) {
        // 0x00C0FFEE is also a background colour, and black and white are the extremes of bitwise
        // drawing; the result must depend on the mask alone, not on a colour value.
        static const DWORD kColors[] = {0x000000, 0xFFFFFF, 0x00C0FFEE, 0x123456, 0xFF00FF};
        return kColors[(x + 3 * y) % 5];
    };
    // Along a row every fourth pixel is clear: at y = 0 these are x = 0, 4, 8 and so on. The last
    // column is left unmarked.
    auto opaque = [](int x, int y) { return (x * 7 + y * 3) % 4 != 0 && x != 34; };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 35; ++x) {
            SetStored(*sprite.m_pImage, x, y, imageAt(x, y));
            if (opaque(x, y)) SetMaskBit(*sprite.m_pMask, x, y);
        }

    CDC* dc = dest.GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // Column 7 is not a multiple of 8, so source and destination columns fall on different bit
    // positions.
    const RECT at{7, 3, 7 + 30, 3 + 5};  // only part of the sprite
    sprite.DrawTransparent(dc, &at);
    dest.ReleaseDC();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 45; ++x) {
            // Back to sprite coordinates: destination (7, 3) is the sprite's (0, 0). Outside the
            // 30 x 5 area, or under a clear bit, the old background must remain.
            const int sx = x - 7, sy = y - 3;
            const bool inside = sx >= 0 && sx < 30 && sy >= 0 && sy < 5;
            const DWORD want = inside && opaque(sx, sy) ? imageAt(sx, sy) : Background(x, y);
            ASSERT_EQ(Stored(dest, x, y), want) << "at " << x << "," << y;
        }
}

TEST(MaskedSprite, DrawScaledStretchesTheImageAlone) {
    CMaskedSprite sprite;
    const RECT rect{0, 0, 3, 2};
    ASSERT_EQ(sprite.Create(1, &rect), 0);
    // No mask bit is set in this test, yet the picture must appear: the scaled draw does not
    // consult the mask.
    const DWORD colors[2][3] = {{0x111111, 0x222222, 0x333333}, {0x444444, 0x555555, 0x666666}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetStored(*sprite.m_pImage, x, y, colors[y][x]);

    CDibSurface dest;
    ASSERT_EQ(dest.Create(8, 5, 32, FALSE), 0);
    dest.Fill(RGB(1, 2, 3));
    CDC* dc = dest.GetDC(nullptr);
    const RECT to{1, 1, 7, 5}, from{0, 0, 3, 2};
    sprite.DrawScaled(dc, &to, &from);
    dest.ReleaseDC();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
            // 3 x 2 becomes 6 x 4, so each source pixel fills a 2 x 2 block: destination (4, 3)
            // shows colors[1][1], 0x555555.
            const DWORD want = inside ? colors[(y - 1) / 2][(x - 1) / 2] : 0x010203u;
            ASSERT_EQ(Stored(dest, x, y), want) << "at " << x << "," << y;
        }
}

TEST(MaskedSprite, MaskMarksPixelsUnlikeTheBackgroundAndOnlyGrows) {
    CMaskedSprite sprite;
    const RECT rect{0, 0, 20, 3};
    ASSERT_EQ(sprite.Create(1, &rect), 0);
    const DWORD bg = 0x00ABCDEF;
    sprite.m_pImage->Fill(RGB(0xAB, 0xCD, 0xEF));
    // Drawn in the background colour: nothing marked. The unused top byte does not count.
    SetStored(*sprite.m_pImage, 3, 0, bg | 0xFF000000u);
    AddMaskOfPixelsUnlike(*sprite.m_pImage, bg, sprite.m_pMask);
    // Runs to column 31 although the sprite is 20 wide, so the padding bits must stay clear too.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_FALSE(MaskBit(*sprite.m_pMask, x, y)) << x << "," << y;

    SetStored(*sprite.m_pImage, 0, 0, 0x000000);
    // Differs from the background by one step of blue, which is enough to count. Columns 15 and 16
    // lie on either side of a byte boundary in the mask.
    SetStored(*sprite.m_pImage, 15, 1, 0xABCDEE);
    SetStored(*sprite.m_pImage, 16, 1, 0xFFFFFF);
    SetStored(*sprite.m_pImage, 19, 2, 0x010101);
    AddMaskOfPixelsUnlike(*sprite.m_pImage, bg, sprite.m_pMask);
    // A second picture: its marks join the first's.
    sprite.m_pImage->Fill(RGB(0xAB, 0xCD, 0xEF));
    SetStored(*sprite.m_pImage, 7, 2, 0x00FF00);
    AddMaskOfPixelsUnlike(*sprite.m_pImage, bg, sprite.m_pMask);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 32; ++x) {
            // Four marks from the first picture and (7, 2) from the second. The first four pixels
            // are background again by then, so their marks survive only because the function adds
            // and does not clear.
            const bool want = (x == 0 && y == 0) || (x == 15 && y == 1) || (x == 16 && y == 1) ||
                              (x == 19 && y == 2) || (x == 7 && y == 2);
            ASSERT_EQ(MaskBit(*sprite.m_pMask, x, y), want) << x << "," << y;
        }
}

}  // namespace
