// Bitmaps from files and resources: what they hold, what they refuse, and how they draw.
#include "dibkit/dib_bitmap.h"

#include <cstring>

#include "dibkit/dib_palette.h"
#include "tests/dibkit/dibkit_fixture.h"

namespace dibkit_test {
namespace {

// These values are 0xRRGGBB, the layout of a colour table entry with blue in the low byte. RGB()
// puts red in the low byte, so canvas pixels are compared with RGB(...) and not with these.
constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Reads entry i of a DIB_PAL_COLORS table, which holds 16-bit palette indexes where an RGB table
// has four-byte colours, hence the step of 2 * i bytes. It means nothing for a bitmap whose colour
// use is DIB_RGB_COLORS.
WORD TableIndex(const CDIBitmap& b, int i) {
    WORD w;
    std::memcpy(&w, static_cast<const BYTE*>(b.GetBMColorTabPtr()) + 2 * i, 2);
    return w;
}

// A row of the mask, '1' where the mask is set (white).
std::string MaskRow(const CDIBitmap& b, int y) {
    // The mask must exist, so callers assert GetMask() first. The row's length comes from the mask
    // bitmap itself, so columns added by widening show up in the string too.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(b.GetMask());
    BITMAP info{};
    b.GetMask()->GetBitmap(&info);
    std::string row;
    for (int x = 0; x < info.bmWidth; ++x) row += dc.GetPixel(x, y) == RGB(255, 255, 255) ? '1' : '0';
    // The mask still belongs to the CDIBitmap; it has to leave the DC before the DC goes, or it
    // would stay selected.
    dc.SelectObject(old);
    dc.DeleteDC();
    return row;
}

using DibkitBitmapTest = DibkitTest;

TEST_F(DibkitBitmapTest, FileLoadKeepsColoursApartAndIndexesInTheHeader) {
    // Rows are listed top first, while the pixel bytes lie bottom row first. Each row of three
    // bytes is padded to four.
    const auto file = EightBitFile(3, {{0, 1, 2}, {2, 1, 0}}, {kRed, kGreen, kBlue});
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(CString(Write("a.bmp", file.Build()).c_str())));
    EXPECT_EQ(bitmap.GetBMWidth(), 3);
    EXPECT_EQ(bitmap.GetBMHeight(), 2);
    EXPECT_EQ(bitmap.GetColorUse(), static_cast<UINT>(DIB_PAL_COLORS));
    EXPECT_EQ(bitmap.GetNumClrEntries(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TableIndex(bitmap, i), i);
    const RGBQUAD* etalon = bitmap.GetEtalonColors();
    ASSERT_NE(etalon, nullptr);
    EXPECT_EQ(etalon[0].rgbRed, 255);
    EXPECT_EQ(etalon[2].rgbBlue, 255);
    // The channels are ORed, so one nonzero channel is enough to fail. The kept colours run to 256
    // entries, black after the three of the file.
    EXPECT_EQ(etalon[3].rgbRed | etalon[3].rgbGreen | etalon[3].rgbBlue | etalon[255].rgbBlue, 0);
    EXPECT_EQ(std::memcmp(bitmap.GetBMBitsPtr(), file.pixels.data(), file.pixels.size()), 0);
    EXPECT_EQ(bitmap.GetMask(), nullptr);
}

TEST_F(DibkitBitmapTest, DamagedFilesAreRefusedAndTheEarlierPictureStays) {
    const auto good = EightBitFile(3, {{0, 1, 2}, {2, 1, 0}}, {kRed, kGreen, kBlue});
    auto core = good;
    // 12 is the size of the old BITMAPCOREHEADER, which has no compression or colour count fields.
    core.headerSize = 12;
    auto noFileHeader = good;
    noFileHeader.fileHeader = false;
    auto tooManyColours = good;
    // Eight bits per pixel can address 256 colours at most.
    tooManyColours.clrUsed = 100000;
    auto zeroWidth = good;
    zeroWidth.width = 0;
    Bytes shortRows = good.Build();
    // The pixels take 2 rows of 4 bytes, so 2 of the 8 bytes are left.
    shortRows.resize(shortRows.size() - 6);
    Bytes justTheFileHeader = good.Build();
    // The file header takes 14 bytes, which leaves 2 bytes of the info header.
    justTheFileHeader.resize(16);
    Bytes hugeRows = good.Build();
    const int32_t bigHeight = 0x40000000;
    // Offset 22 is the 14-byte file header plus the 8 bytes before biHeight. With rows of 4 bytes,
    // 0x40000000 rows make 2^32 bytes, which wraps to 0 in 32 bits, so a size check done in 32
    // bits would let this file through.
    std::memcpy(hugeRows.data() + 22, &bigHeight, 4);

    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"core header", core.Build()},      {"no file header", noFileHeader.Build()},
        {"colours", tooManyColours.Build()}, {"zero width", zeroWidth.Build()},
        {"short rows", shortRows},           {"file header only", justTheFileHeader},
        {"huge height", hugeRows},           {"empty", {}},
    };
    // One object goes through all the cases: a load has to check the new file before it gives up
    // the old picture, and the width and pixels are compared after each refusal.
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(CString(Write("good.bmp", good.Build()).c_str())));
    for (const auto& c : cases) {
        EXPECT_FALSE(bitmap.LoadDIB(CString(Write("bad.bmp", c.bytes).c_str()))) << c.name;
        EXPECT_EQ(bitmap.GetBMWidth(), 3) << c.name;
        EXPECT_EQ(std::memcmp(bitmap.GetBMBitsPtr(), good.pixels.data(), good.pixels.size()), 0) << c.name;
    }
    EXPECT_FALSE(bitmap.LoadDIB(CString((m_dir + "/missing.bmp").c_str())));
    // A folder's path names something that exists but cannot be read as a file.
    EXPECT_FALSE(bitmap.LoadDIB(CString(m_dir.c_str())));
}

TEST_F(DibkitBitmapTest, FilePictureDrawsThroughItsPalette) {
    const auto file = EightBitFile(3, {{0, 1, 2}, {2, 1, 0}}, {kRed, kGreen, kBlue});
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(CString(Write("a.bmp", file.Build()).c_str())));
    CDIBPalette palette;
    ASSERT_TRUE(palette.Create(&bitmap, FALSE));
    Canvas canvas(6, 4, RGB(0, 0, 0));
    // The loaded table holds indexes into the palette selected in the DC, so the palette must be
    // selected and realized before drawing, or the indexes would pick other colours.
    canvas.dc.SelectPalette(&palette, TRUE);
    canvas.dc.RealizePalette();
    // Each source pixel covers 2 x 2 on the canvas: (5, 1) shows column 2 of the top row, index 2,
    // blue; (2, 2) shows column 1 of the bottom row, index 1, green.
    CRect twice(0, 0, 6, 4);
    ASSERT_TRUE(bitmap.DrawBitmap(&canvas.dc, twice, SRCCOPY));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 255, 0));
    CDIBitmap empty;
    EXPECT_FALSE(empty.DrawBitmap(&canvas.dc, twice, SRCCOPY));
}

TEST_F(DibkitBitmapTest, ResourceNarrowerThanEightIsWidenedWithItsFirstPixel) {
    // 13 x 2, rows 16 bytes apart in the resource; the first pixel (bottom-left) has index 7.
    std::vector<BYTE> top(13), bottom(13);
    // Top pixels run from 10 to 22 and bottom ones from 40 to 52, so each byte checked below tells
    // which source pixel it came from.
    for (int x = 0; x < 13; ++x) top[x] = static_cast<BYTE>(x + 10), bottom[x] = static_cast<BYTE>(x + 40);
    bottom[0] = 7;
    // A second 7 away from the edge shows that the mask goes by value and not by position.
    top[5] = 7;
    std::vector<DWORD> colors(256, 0);
    AddBitmap(500, fixtures::PackedDib(13, 2, 8, BI_RGB, colors, EightBitRows(13, {top, bottom})));

    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(m_module, 500, 0));
    EXPECT_EQ(bitmap.GetBMWidth(), 16);
    EXPECT_EQ(bitmap.GetColorUse(), static_cast<UINT>(DIB_RGB_COLORS));
    // A resource keeps its colours in its own table, so no separate copy is made as for a file.
    EXPECT_EQ(bitmap.GetEtalonColors(), nullptr);
    const BYTE* bits = bitmap.GetBMBitsPtr();
    // Stored bottom row first: one byte of the first pixel's value on the left, two on the right.
    EXPECT_EQ(bits[0], 7);
    EXPECT_EQ(bits[1], 7);
    EXPECT_EQ(bits[2], 41);
    EXPECT_EQ(bits[13], 52);
    EXPECT_EQ(bits[14], 7);
    EXPECT_EQ(bits[15], 7);
    EXPECT_EQ(bits[16], 7);
    EXPECT_EQ(bits[17], 10);
    EXPECT_EQ(bits[29], 22);
    EXPECT_EQ(bits[31], 7);

    // The mask marks the first pixel's value, top row first, rows of whole 16-bit words.
    ASSERT_NE(bitmap.GetMask(), nullptr);
    BITMAP info{};
    bitmap.GetMask()->GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(MaskRow(bitmap, 0), "1000001000000011");  // top row: the left pad, x = 5 moved to 6, the right pad
    EXPECT_EQ(MaskRow(bitmap, 1), "1100000000000011");  // bottom row: the pad and the first pixel
}

TEST_F(DibkitBitmapTest, FourBitResourceIsWidenedAndMaskedPixelByPixel) {
    // 5 x 1: indexes 3 1 3 2 1; widened to 8 as 3 | 3 1 3 2 1 | 3 3.
    AddBitmap(506, fixtures::PackedDib(5, 1, 4, BI_RGB, std::vector<DWORD>(16, 0), Bytes{0x31, 0x32, 0x10, 0x00}));
    CDIBitmap bitmap;
    // The high nibble is the left pixel, so one pixel of padding on the left moves each index
    // across a nibble: 31 32 1 becomes 33 13 21 33. The rest of the source row is alignment and
    // must not be taken for pixels.
    ASSERT_TRUE(bitmap.LoadDIB(m_module, 506, 0));
    EXPECT_EQ(bitmap.GetBMWidth(), 8);
    const BYTE* bits = bitmap.GetBMBitsPtr();
    EXPECT_EQ(bits[0], 0x33);
    EXPECT_EQ(bits[1], 0x13);
    EXPECT_EQ(bits[2], 0x21);
    EXPECT_EQ(bits[3], 0x33);
    ASSERT_NE(bitmap.GetMask(), nullptr);
    EXPECT_EQ(MaskRow(bitmap, 0), "11010011");
}

TEST_F(DibkitBitmapTest, OnlyFourAndEightBitResourcesGetAMask) {
    // Both pictures are 8 wide, so no widening takes part. The rows take 4 bytes at 1 bit and 24
    // bytes at 24 bits.
    AddBitmap(501, fixtures::PackedDib(8, 2, 1, BI_RGB, {0x000000, 0xFFFFFF}, Bytes(8, 0x55)));
    AddBitmap(502, fixtures::PackedDib(8, 2, 24, BI_RGB, {}, Bytes(48, 0x80)));
    for (UINT id : {501u, 502u}) {
        CDIBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadDIB(m_module, id, 0)) << id;
        EXPECT_EQ(bitmap.GetMask(), nullptr) << id;
        Canvas canvas(8, 2, RGB(0, 0, 0));
        CRect all(0, 0, 8, 2);
        EXPECT_FALSE(bitmap.DrawTransparentBitmap(&canvas.dc, all)) << id;
    }
}

TEST_F(DibkitBitmapTest, MissingOrShortResourcesAreRefused) {
    Bytes cut = fixtures::PackedDib(8, 8, 8, BI_RGB, std::vector<DWORD>(256, 0), Bytes(64, 1));
    // 54 of the 64 pixel bytes remain; the header and colour table are whole, so the refusal has
    // to come from the pixel size.
    cut.resize(cut.size() - 10);
    AddBitmap(503, cut);
    CDIBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadDIB(m_module, 503, 0));
    EXPECT_FALSE(bitmap.LoadDIB(m_module, 999, 0));
    EXPECT_EQ(bitmap.GetBMHdrPtr(), nullptr);
}

TEST_F(DibkitBitmapTest, TransparentDrawingKeepsTheBackgroundUnderTheFirstPixelsColour) {
    // 8 x 2, index 0 (white) is the first pixel and so transparent.
    const std::vector<DWORD> colors = {kWhite, kRed, kBlue, kGreen};
    AddBitmap(504, fixtures::PackedDib(8, 2, 8, BI_RGB, colors,
                                       EightBitRows(8, {{1, 0, 0, 2, 2, 0, 0, 1}, {0, 1, 1, 0, 0, 3, 3, 0}}), 4));
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(m_module, 504, 0));
    Canvas canvas(10, 4, RGB(0, 128, 0));
    // Canvas (x, y) shows picture pixel (x - 1, y - 1), so (4, 1) is index 2 of the top row. Right
    // and bottom are exclusive, so (9, 3) lies outside and keeps the background.
    CRect at(1, 1, 9, 3);
    ASSERT_TRUE(bitmap.DrawTransparentBitmap(&canvas.dc, at));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 1), RGB(0, 128, 0));
    EXPECT_EQ(canvas.At(4, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 2), RGB(0, 128, 0));
    EXPECT_EQ(canvas.At(6, 2), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(canvas.At(9, 3), RGB(0, 128, 0));

    // A mask resource of its own replaces the built one: here, nothing is transparent.
    AddBitmap(505, fixtures::PackedDib(8, 2, 1, BI_RGB, {0x000000, 0xFFFFFF}, Bytes(8, 0x00)));
    // Loading again into the same object must also drop the mask built by the first load. Pixel
    // (2, 1) has index 0, which kept the background before and is now drawn white.
    ASSERT_TRUE(bitmap.LoadDIB(m_module, 504, 505));
    Canvas opaque(10, 4, RGB(0, 128, 0));
    ASSERT_TRUE(bitmap.DrawTransparentBitmap(&opaque.dc, at));
    EXPECT_EQ(opaque.At(2, 1), RGB(255, 255, 255));
}

TEST_F(DibkitBitmapTest, TransparentDrawingStretchesTheMaskWithThePicture) {
    // 8 x 1, index 0 (white, the first pixel) transparent; drawn twice as wide and high.
    AddBitmap(507, fixtures::PackedDib(8, 1, 8, BI_RGB, {kWhite, kRed}, EightBitRows(8, {{0, 1, 0, 0, 0, 0, 1, 1}}), 2));
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(m_module, 507, 0));
    Canvas canvas(16, 2, RGB(0, 128, 0));
    CRect twice(0, 0, 16, 2);
    ASSERT_TRUE(bitmap.DrawTransparentBitmap(&canvas.dc, twice));
    // Each pixel of 0 1 0 0 0 0 1 1 appears twice. A mask left unstretched would shift the holes
    // against the picture; a colour that is neither red nor background shows as '?'.
    const std::string expected = "..RR........RRRR";
    for (int y = 0; y < 2; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) row += canvas.At(x, y) == RGB(255, 0, 0) ? 'R' : canvas.At(x, y) == RGB(0, 128, 0) ? '.' : '?';
        EXPECT_EQ(row, expected) << y;
    }
}

TEST_F(DibkitBitmapTest, IsASerialisableClassOfSchemaZero) {
    // Objects are created through the runtime class, which needs a default constructor. In MFC
    // archives the class name and schema identify stored objects, so changing either one affects
    // reading them back.
    CObject* made = RUNTIME_CLASS(CDIBitmap)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDIBitmap)));
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CDIBitmap");
    EXPECT_EQ(made->GetRuntimeClass()->m_wSchema, 0u);
    delete made;
}

}  // namespace
}  // namespace dibkit_test
