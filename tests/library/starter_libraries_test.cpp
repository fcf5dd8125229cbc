// The starter libraries that the build places beside the program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "images/dib_surface.h"
#include "library/library_file.h"
#include "storage/record_types.h"

namespace {

struct Cell {
    int width = 0, height = 0;
    COLORREF corner = 0;
    bool inked = false;  // some pixel is not white
};

// A cell's image as an image object reads it: a whole packed 32-bit DIB.
bool ReadCell(CResFile& library, LONG id, Cell* out) {
    const LONG size = library.GetRecordSize(RT_IMAGEBITS, id);
    void* record = library.ReadRecord(RT_IMAGEBITS, id);
    if (!record) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, record, sizeof header);
    CDibSurface image;
    const bool whole = header.biBitCount == 32 && size == 40 + header.biWidth * header.biHeight * 4 &&
                       image.ReadPacked(record, static_cast<size_t>(size)) == static_cast<size_t>(size);
    library.FreeRecord(record);
    if (!whole) return false;
    *out = {header.biWidth, header.biHeight, image.GetPixel(0, 0), false};
    for (int y = 0; y < header.biHeight && !out->inked; ++y)
        for (int x = 0; x < header.biWidth && !out->inked; ++x) out->inked = image.GetPixel(x, y) != RGB(255, 255, 255);
    return true;
}

// Each case runs in a process of its own, perhaps at the same time as another reading the same file.
bool OpenShipped(CResFile& library, const char* name) {
    return library.OpenResFile((std::string(QY_PROGRAM_DIR) + "/" + name).c_str(),
                               CFile::modeRead | CFile::shareDenyWrite);
}

class StarterLibrary : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(StarterLibrary, IsALibraryAsTheMakerWritesIt) {
    const auto [name, pictures] = GetParam();
    CResFile library;
    ASSERT_TRUE(OpenShipped(library, name));

    QyLibraryLayout layout;
    ASSERT_TRUE(QyReadLibraryLayout(&library, &layout));
    EXPECT_EQ(library.GetRecordSize(RT_GRID, 128), 28);
    EXPECT_EQ(layout.sheetWidth, 160);
    EXPECT_EQ(layout.sheetHeight, 300);
    EXPECT_EQ(layout.imageCount, 120);
    EXPECT_EQ(layout.rows, 15);
    EXPECT_EQ(layout.columns, 8);

    Cell sheet;
    ASSERT_TRUE(ReadCell(library, 256, &sheet));
    EXPECT_EQ(sheet.width, 160);
    EXPECT_EQ(sheet.height, 300);

    // The sheet and cells 1 to count + 1; an image object made from cell 1 counts them all.
    EXPECT_EQ(library.CountRecords(RT_IMAGEBITS), 122);
    EXPECT_EQ(library.GetIdByIndex(RT_IMAGEBITS, 1), 256);
    for (LONG n = 1; n <= 121; ++n) {
        Cell cell;
        ASSERT_TRUE(ReadCell(library, 256 + n, &cell)) << "cell " << n;
        if (n <= pictures) {
            EXPECT_FALSE(cell.width == 70 && cell.height == 70) << "cell " << n << " is blank";
            // White is the key colour an image starts with: the background is white, the picture is not.
            EXPECT_EQ(cell.corner, RGB(255, 255, 255)) << "cell " << n;
            EXPECT_TRUE(cell.inked) << "cell " << n;
        } else {
            EXPECT_EQ(cell.width, 70) << "cell " << n;
            EXPECT_EQ(cell.height, 70) << "cell " << n;
            EXPECT_FALSE(cell.inked) << "cell " << n;
        }
    }
    library.CloseResFile();
}

INSTANTIATE_TEST_SUITE_P(Shipped, StarterLibrary,
                         ::testing::Values(std::pair{"Pictures.qyl", 12}, std::pair{"Button.qyl", 12},
                                           std::pair{"Animation.qyl", 8}),
                         [](const auto& info) {
                             const std::string name = info.param.first;
                             return name.substr(0, name.find('.'));
                         });

TEST(StarterLibraries, AnimationFramesShareOneSizeAndDiffer) {
    CResFile library;
    ASSERT_TRUE(OpenShipped(library, "Animation.qyl"));
    std::string first;
    for (LONG n = 1; n <= 8; ++n) {
        const LONG size = library.GetRecordSize(RT_IMAGEBITS, 256 + n);
        void* record = library.ReadRecord(RT_IMAGEBITS, 256 + n);
        ASSERT_NE(record, nullptr);
        const std::string bytes(static_cast<const char*>(record), static_cast<size_t>(size));
        library.FreeRecord(record);
        if (n == 1) {
            first = bytes;
            continue;
        }
        EXPECT_EQ(bytes.size(), first.size()) << "frame " << n;
        EXPECT_EQ(bytes.compare(0, 40, first, 0, 40), 0) << "frame " << n;
        EXPECT_NE(bytes, first) << "frame " << n;
    }
    library.CloseResFile();
}

}  // namespace
