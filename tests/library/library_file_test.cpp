/*
 * Checks cell geometry, the fitting of images into cells, and the layout and sheet records of a
 * library file. The geometry tests work on plain values, while each LibraryFileTest case gets a
 * newly created file from the fixture. Layouts are written and read back, and what the read leaves
 * in the caller's struct is the evidence. The drawing tests paint on a sheet surface and probe
 * single pixels around the cell's edges.
 */
#include "library/library_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "storage/record_types.h"
#include "tests/platform/base/temp_dir.h"

namespace {

// Cells count from 1, left to right and then down: cell 120 has column 119 % 8 = 7 and row 119 / 8
// = 14, so its corner is (140, 280). Cell 0 is no cell and gives an empty rectangle.
TEST(LibraryLayout, CellsRowByRowOnTheDefaultSheet) {
    const QyLibraryLayout layout;
    EXPECT_EQ(layout.CellWidth(), 20);
    EXPECT_EQ(layout.CellHeight(), 20);
    const struct {
        int cell;
        RECT rect;
    } cases[] = {
        {1, {0, 0, 20, 20}}, {8, {140, 0, 160, 20}}, {9, {0, 20, 20, 40}}, {120, {140, 280, 160, 300}},
        {0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const RECT r = layout.CellRect(c.cell);
        EXPECT_EQ(r.left, c.rect.left) << c.cell;
        EXPECT_EQ(r.top, c.rect.top) << c.cell;
        EXPECT_EQ(r.right, c.rect.right) << c.cell;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.cell;
        if (c.cell > 0) {
            EXPECT_EQ(layout.CellAt(r.left, r.top), c.cell);
            // Right and bottom are exclusive: x 19 is the last column of cell 1, and x 20 belongs
            // to cell 2.
            EXPECT_EQ(layout.CellAt(r.right - 1, r.bottom - 1), c.cell);
        }
    }
}

// The fit rewrites the area in place; taking it by value lets each case start from an unchanged
// cell.
void ExpectFit(SIZE image, RECT area, RECT fitted) {
    QyFitIntoCell(&image, &area);
    EXPECT_EQ(area.left, fitted.left) << image.cx << "x" << image.cy;
    EXPECT_EQ(area.top, fitted.top) << image.cx << "x" << image.cy;
    EXPECT_EQ(area.right, fitted.right) << image.cx << "x" << image.cy;
    EXPECT_EQ(area.bottom, fitted.bottom) << image.cx << "x" << image.cy;
}

// The area is 18 x 18. For 100 x 10 the proportional height, 18 * 10 / 100, is under 2 pixels, so
// a strip of 5 is used and its top is 1 + (18 - 5) / 2 = 7.
TEST(LibraryLayout, FitIntoCellKeepsProportionsOrMakesAStrip) {
    const struct {
        SIZE image;
        RECT fitted;
    } cases[] = {
        {{40, 40}, {1, 1, 19, 19}},   // square: the whole inner area
        {{40, 20}, {1, 5, 19, 15}},   // 18 wide, 10 high, 4 below the top
        {{20, 40}, {5, 1, 15, 19}},
        {{100, 10}, {1, 7, 19, 12}},  // a strip 5 high
        {{10, 100}, {7, 1, 12, 19}},
    };
    for (const auto& c : cases) ExpectFit(c.image, RECT{1, 1, 19, 19}, c.fitted);
}

TEST(LibraryLayout, FitIntoAnOblongCellStaysInsideIt) {
    const struct {
        SIZE image;
        RECT fitted;
    } cases[] = {
        {{10, 10}, {15, 0, 25, 10}},   // a square image in a wide cell keeps its shape
        {{10, 20}, {17, 0, 22, 10}},   // its height fills; 5 wide makes it a strip
        {{40, 10}, {0, 0, 40, 10}},    // as oblong as the cell: it fills it
        {{80, 10}, {0, 2, 40, 7}},     // its width fills; 5 high makes it a strip
        {{0, 10}, {0, 0, 40, 10}},     // no image: nothing changes
    };
    for (const auto& c : cases) ExpectFit(c.image, RECT{0, 0, 40, 10}, c.fitted);
}

class LibraryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.CreateResFile(dir.Path("t.qyl").c_str(), TRUE)); }
    void TearDown() override { library.CloseResFile(); }
    // Declared before the library, so it is built first and destroyed last, after the file object
    // that lies in it.
    TempDir dir;
    CResFile library;
};

TEST_F(LibraryFileTest, LayoutRecordIsTwentyEightBytes) {
    QyLibraryLayout read;
    // With no layout record yet, the read fails and the struct keeps its defaults.
    EXPECT_FALSE(QyReadLibraryLayout(&library, &read));
    EXPECT_EQ(read.imageCount, 120);

    ASSERT_EQ(QyWriteLibraryLayout(&library, QyLibraryLayout{}), RESFILE_OK);
    ASSERT_EQ(library.GetRecordSize(RT_GRID, 128), 28);
    void* record = library.ReadRecord(RT_GRID, 128);
    ASSERT_NE(record, nullptr);
    LONG fields[7];
    std::memcpy(fields, record, sizeof fields);
    library.FreeRecord(record);
    // The last five words are sheet width, sheet height, image count, rows and columns. Their
    // order is the file format, so a moved field fails at its offset.
    const LONG expected[7] = {28, 0x00010000, 160, 300, 120, 15, 8};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[i], expected[i]) << "offset " << i * 4;

    QyLibraryLayout other;
    other.rows = 10;
    other.columns = 5;
    ASSERT_EQ(QyWriteLibraryLayout(&library, other), RESFILE_OK);
    // The second write replaces the first. An image count of 120 is accepted beside 10 x 5 = 50
    // cells, so reading does not demand that they agree.
    ASSERT_TRUE(QyReadLibraryLayout(&library, &read));
    EXPECT_EQ(read.rows, 10);
    EXPECT_EQ(read.columns, 5);
    EXPECT_EQ(read.sheetWidth, 160);
}

TEST_F(LibraryFileTest, ALayoutNoSheetCanHaveLeavesTheDefaults) {
    const struct {
        const char* what;
        LONG width, height, count, rows, columns;
    } cases[] = {
        {"no columns", 160, 300, 120, 15, 0},
        {"negative rows", 160, 300, 120, -1, 8},
        {"no cells", 160, 300, 0, 15, 8},
        {"cells under a pixel", 7, 300, 120, 15, 8},
        {"a sheet no memory holds", 100000, 100000, 120, 15, 8},
        {"negative width", -160, 300, 120, 15, 8},
    };
    for (const auto& c : cases) {
        QyLibraryLayout bad;
        bad.sheetWidth = c.width, bad.sheetHeight = c.height, bad.imageCount = c.count;
        bad.rows = c.rows, bad.columns = c.columns;
        // Writing takes these layouts without complaint; the check is made on reading. A width of
        // 7 over 8 columns, for instance, gives cells 7 / 8 = 0 pixels wide.
        ASSERT_EQ(QyWriteLibraryLayout(&library, bad), RESFILE_OK);
        QyLibraryLayout read;
        EXPECT_FALSE(QyReadLibraryLayout(&library, &read)) << c.what;
        EXPECT_EQ(read.columns, 8) << c.what;
        EXPECT_EQ(read.imageCount, 120) << c.what;
        // Geometry of an unchecked layout divides by nothing.
        EXPECT_GE(bad.CellAt(5, 5), 0) << c.what;
    }
}

TEST_F(LibraryFileTest, DrawIntoCellFramesTheCellAndFitsTheImage) {
    CDibSurface sheet, image;
    ASSERT_EQ(sheet.Create(160, 300, 32, TRUE), 0);
    sheet.Fill(RGB(0, 0, 255));
    // The 40 x 20 case of the fit test, one cell further right: {1, 5, 19, 15} becomes {21, 5, 39,
    // 15}.
    ASSERT_EQ(image.Create(40, 20, 32, TRUE), 0);
    image.Fill(RGB(255, 0, 0));
    QyDrawIntoCell(&library, &sheet, QyLibraryLayout{}, 2, &image);

    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // Cell 2 spans x 20-40 and y 0-20; its frame reaches the neighbours' first pixels.
    EXPECT_EQ(sheet.GetPixel(20, 10), black);
    EXPECT_EQ(sheet.GetPixel(40, 10), black);
    EXPECT_EQ(sheet.GetPixel(30, 20), black);
    EXPECT_EQ(sheet.GetPixel(41, 10), blue);
    EXPECT_EQ(sheet.GetPixel(30, 21), blue);
    // The image fills 18 x 10 from (21, 5); the rest of the inside is white.
    EXPECT_EQ(sheet.GetPixel(21, 4), white);
    EXPECT_EQ(sheet.GetPixel(21, 5), red);
    EXPECT_EQ(sheet.GetPixel(38, 14), red);
    EXPECT_EQ(sheet.GetPixel(38, 15), white);
    EXPECT_EQ(sheet.GetPixel(39, 10), white);

    // Drawing into a cell also stores the whole sheet as record 256, with no separate save call.
    EXPECT_EQ(library.GetRecordSize(RT_IMAGEBITS, 256), static_cast<LONG>(sheet.GetPackedSize()));
    CDibSurface stored;
    void* record = library.ReadRecord(RT_IMAGEBITS, 256);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(stored.ReadPacked(record, sheet.GetPackedSize()), sheet.GetPackedSize());
    library.FreeRecord(record);
    EXPECT_EQ(stored.GetPixel(21, 5), red);
}

TEST_F(LibraryFileTest, WithoutAnImageTheCellIsClearedToAFramedBlank) {
    CDibSurface sheet;
    ASSERT_EQ(sheet.Create(160, 300, 32, TRUE), 0);
    sheet.Fill(RGB(255, 0, 0));
    // Cell 9 starts the second row at (0, 20) and its frame closes at y 40, so y 41 still has the
    // sheet's red.
    QyDrawIntoCell(&library, &sheet, QyLibraryLayout{}, 9, nullptr);
    EXPECT_EQ(sheet.GetPixel(0, 20), RGB(0, 0, 0));
    EXPECT_EQ(sheet.GetPixel(10, 30), RGB(255, 255, 255));
    EXPECT_EQ(sheet.GetPixel(10, 41), RGB(255, 0, 0));
}

}  // namespace
