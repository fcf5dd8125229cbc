// Palettes from colour tables, bitmaps and resources; black runs; taking over another's colours.
#include "dibkit/dib_palette.h"

#include "dibkit/dib_bitmap.h"
#include "platform/framework/responder.h"
#include "tests/dibkit/dibkit_fixture.h"

namespace dibkit_test {
namespace {

// The vector takes its size from the palette's own count, so a check of its size is a check of how
// many entries were created.
std::vector<PALETTEENTRY> Entries(const CPalette& p) {
    std::vector<PALETTEENTRY> out(static_cast<size_t>(p.GetEntryCount()));
    p.GetPaletteEntries(0, static_cast<UINT>(out.size()), out.data());
    return out;
}

// Flags are compared exactly: the ways of creating a palette differ in whether they give 0,
// PC_RESERVED or PC_NOCOLLAPSE.
bool Is(const PALETTEENTRY& e, BYTE r, BYTE g, BYTE b, BYTE flags) {
    return e.peRed == r && e.peGreen == g && e.peBlue == b && e.peFlags == flags;
}

// Collects the text of each message box in m_boxes and answers IDOK, so tests can check both that
// a failure is reported and that a success stays silent.
class DibkitPaletteTest : public DibkitTest {
protected:
    void SetUp() override {
        DibkitTest::SetUp();
        QyResetResponders();
        QySetMessageBoxResponder([this](const QyShownUI& box) {
            m_boxes.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The responder captures this, so it must be removed before the fixture is destroyed.
        QyResetResponders();
        DibkitTest::TearDown();
    }
    std::vector<CString> m_boxes;
};

TEST_F(DibkitPaletteTest, ColourTableGivesAllEntriesOfItsDepthTheUnusedOnesBlack) {
    // Three colours are given and declared used, yet a 4-bit header yields 1 << 4 = 16 entries.
    const Bytes dib = fixtures::PackedDib(2, 1, 4, BI_RGB, {0xFF0000, 0x00FF00, 0x0000FF}, Bytes(4, 0), 3);
    CDIBPalette palette;
    ASSERT_TRUE(palette.Create(reinterpret_cast<BITMAPINFO*>(const_cast<BYTE*>(dib.data()))));
    const auto e = Entries(palette);
    ASSERT_EQ(e.size(), 16u);
    EXPECT_TRUE(Is(e[0], 255, 0, 0, 0));
    EXPECT_TRUE(Is(e[2], 0, 0, 255, 0));
    EXPECT_TRUE(Is(e[3], 0, 0, 0, 0));
    EXPECT_TRUE(Is(e[15], 0, 0, 0, 0));

    const Bytes deep = fixtures::PackedDib(1, 1, 24, BI_RGB, {}, Bytes(4, 0));
    CDIBPalette none;
    // Success does not mean that a palette exists: 24-bit pictures have no table, so the call
    // returns TRUE and leaves the handle null.
    EXPECT_TRUE(none.Create(reinterpret_cast<BITMAPINFO*>(const_cast<BYTE*>(deep.data()))));
    EXPECT_EQ(none.GetSafeHandle(), nullptr);
}

TEST_F(DibkitPaletteTest, BitmapPaletteTakesTheFilesColoursWithTheAskedFlags) {
    const auto file = EightBitFile(2, {{0, 1}}, {0x102030, 0x405060});
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(CString(Write("a.bmp", file.Build()).c_str())));
    CDIBPalette reserved, plain;
    ASSERT_TRUE(reserved.Create(&bitmap, TRUE));
    ASSERT_TRUE(plain.Create(&bitmap, FALSE));
    auto e = Entries(reserved);
    // From a CDIBitmap the count is that of the colours used, 2 here, and not the 256 of the
    // depth.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(Is(e[0], 0x10, 0x20, 0x30, PC_RESERVED));
    EXPECT_TRUE(Is(e[1], 0x40, 0x50, 0x60, PC_RESERVED));
    e = Entries(plain);
    EXPECT_TRUE(Is(e[1], 0x40, 0x50, 0x60, PC_NOCOLLAPSE));

    // A resource's colours sit in the header's own table.
    AddBitmap(600, fixtures::PackedDib(8, 1, 8, BI_RGB, {0x112233, 0x445566}, Bytes(8, 0), 2));
    CDIBitmap fromResource;
    ASSERT_TRUE(fromResource.LoadDIB(m_module, 600, 0));
    CDIBPalette second;
    ASSERT_TRUE(second.Create(&fromResource, FALSE));
    e = Entries(second);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(Is(e[1], 0x44, 0x55, 0x66, PC_NOCOLLAPSE));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DibkitPaletteTest, BitmapWithoutColourTableSaysSo) {
    fixtures::BmpFile file;
    file.width = 1, file.height = 1, file.bits = 24, file.pixels = Bytes(4, 0);
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadDIB(CString(Write("deep.bmp", file.Build()).c_str())));
    CDIBPalette palette;
    // Unlike the overload that takes a BITMAPINFO, this one treats a missing colour table as a
    // failure and reports it.
    EXPECT_FALSE(palette.Create(&bitmap, FALSE));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "No color table in this DIB");
}

TEST_F(DibkitPaletteTest, ResourcePaletteAndItsFailures) {
    AddBitmap(601, fixtures::PackedDib(8, 1, 1, BI_RGB, {0xFFFFFF, 0x0000FF}, Bytes(4, 0)));
    CDIBPalette palette;
    ASSERT_TRUE(palette.Create(m_module, 601));
    const auto e = Entries(palette);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(Is(e[0], 255, 255, 255, 0));
    EXPECT_TRUE(Is(e[1], 0, 0, 255, 0));
    // No resource 602 was added.
    EXPECT_FALSE(palette.Create(m_module, 602));
    Bytes cut = fixtures::PackedDib(8, 4, 8, BI_RGB, std::vector<DWORD>(256, 0), Bytes(32, 0));
    // 100 bytes hold the 40-byte header and 15 of the 256 colours, so the table itself is cut
    // short.
    cut.resize(100);
    AddBitmap(603, cut);
    EXPECT_FALSE(palette.Create(m_module, 603));
}

TEST_F(DibkitPaletteTest, BlackRunsAreReserved) {
    CDIBPalette palette;
    ASSERT_TRUE(palette.CreateBlack(5));
    const auto e = Entries(palette);
    ASSERT_EQ(e.size(), 5u);
    for (const PALETTEENTRY& entry : e) EXPECT_TRUE(Is(entry, 0, 0, 0, PC_RESERVED));
    // palNumEntries is a 16-bit field, and 0x10000 would wrap to 0 in it. The single box counted
    // below also shows that the first call reported nothing.
    EXPECT_FALSE(palette.CreateBlack(0x10000));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Insufficient memory for the logical palette");
}

TEST_F(DibkitPaletteTest, AddingTakesOnlyTheOthersNonBlackEntries) {
    CDIBPalette ours;
    ASSERT_TRUE(ours.CreateBlack(3));
    // LOGPALETTE declares room for one entry; the other three follow it directly in memory, so the
    // head can be passed as a palette of four.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[3];
    } four{{0x300, 4, {{0, 0, 0, 0}}}, {{255, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 255, PC_NOCOLLAPSE}}};
    CPalette theirs;
    ASSERT_TRUE(theirs.CreatePalette(&four.head));
    CDIBPalette& result = (ours += theirs);
    EXPECT_EQ(&result, &ours);
    const auto e = Entries(ours);
    // Our three entries stay although they are black; of the other four, the two black ones are
    // skipped: 3 + 2 = 5. The added ones keep their order.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_TRUE(Is(e[2], 0, 0, 0, PC_RESERVED));
    EXPECT_TRUE(Is(e[3], 255, 0, 0, 0));
    // The colour is taken over but its flag is not: PC_NOCOLLAPSE becomes 0.
    EXPECT_TRUE(Is(e[4], 0, 0, 255, 0));
}

}  // namespace
}  // namespace dibkit_test
