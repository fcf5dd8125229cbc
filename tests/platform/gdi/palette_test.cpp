/*
 * Checks logical palettes: nearest-colour search, reading and writing entries, resizing, and
 * colours resolved through the palette selected in a DC. Each test builds its palette with
 * MakePalette and deletes it at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"

namespace {

// LOGPALETTE declares a single entry, so the structure is laid over a byte block of 4 header bytes
// plus 4 per entry. The count is narrowed to a WORD, so e must stay below 65536 entries. The
// caller owns the returned palette.
HPALETTE MakePalette(const std::vector<PALETTEENTRY>& e) {
    std::vector<uint8_t> block(4 + 4 * e.size());
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(e.size());
    for (size_t i = 0; i < e.size(); ++i) lp->palPalEntry[i] = e[i];
    return CreatePalette(lp);
}

}  // namespace

TEST(Palette, NearestIndexIsTheFirstMinimumOfSquaredDistance) {
    HPALETTE pal = MakePalette({{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}, {100, 0, 0, 0}, {255, 255, 255, 0}});
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(90, 0, 0)), 1u);   // 1 and 3 tie: the first wins
    // Index 2 is at 2500 + 2401 = 4901; indexes 0 and 1 are both at 5101.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(50, 51, 0)), 2u);  // 2500+2601 vs 2601+2500... ties go first
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(200, 200, 200)), 4u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 10, 10)), 0u);
    DeleteObject(pal);
}

TEST(Palette, EntriesResizeAndTheDefaultPalette) {
    HPALETTE pal = MakePalette({{1, 2, 3, 0}, {4, 5, 6, PC_RESERVED}});
    // With no buffer the call only reports the number of entries.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 2u);
    EXPECT_TRUE(ResizePalette(pal, 4));
    PALETTEENTRY e[4];
    // Asking for 8 entries is cut to the 4 that exist; the ones added by the resize are zero.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 8, e), 4u);
    EXPECT_EQ(e[1].peGreen, 5);
    EXPECT_EQ(e[3].peRed, 0);
    const PALETTEENTRY in{9, 9, 9, 0};
    // Only slot 3 is left from the start index, so one entry is read from the source although 5
    // are asked for.
    EXPECT_EQ(SetPaletteEntries(pal, 3, 5, &in), 1u);
    GetPaletteEntries(pal, 3, 1, e);
    EXPECT_EQ(e[0].peBlue, 9);
    EXPECT_EQ(GetPaletteEntries(pal, 9, 1, e), 0u);
    WORD count = 0;
    GetObject(GetStockObject(DEFAULT_PALETTE), sizeof count, &count);
    EXPECT_EQ(count, 20);
    EXPECT_FALSE(ResizePalette(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 4));
    DeleteObject(pal);
}

TEST(Palette, IndexesAndExplicitEntriesResolveThroughTheSelectedPalette) {
    // PC_EXPLICIT entries name system palette slots: 9 is a static colour.
    HPALETTE pal = MakePalette({{10, 20, 30, 0}, {9, 0, 0, PC_EXPLICIT}});
    Canvas c(2, 1, 0);
    HPALETTE old = SelectPalette(c.dc, pal, FALSE);
    RealizePalette(c.dc);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PAL), pal);
    SetPixel(c.dc, 0, 0, PALETTEINDEX(0));
    SetPixel(c.dc, 1, 0, PALETTEINDEX(1));
    EXPECT_EQ(c.At(0, 0), 0x0A141Eu);
    EXPECT_EQ(c.At(1, 0), 0xA6CAF0u);
    // PALETTERGB on a 32-bit surface gives the colour itself, not the nearest palette entry.
    SetPixel(c.dc, 0, 0, PALETTERGB(1, 2, 3));
    EXPECT_EQ(c.At(0, 0), 0x010203u);
    EXPECT_EQ(SelectPalette(c.dc, old, FALSE), pal);
    DeleteObject(pal);
}
