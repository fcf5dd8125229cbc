/*
 * Checks the bitmaps, icons and cursors offered for the ids and names in the program's resource
 * tables. Bitmaps arrive as packed DIB bytes, so Decode first makes them readable as images, and
 * ExpectedSize supplies the measures to compare with. Icons and cursors arrive as images and are
 * checked directly for size, transparency and hot spot. Toolbar strips are also cut into button
 * cells to find empty or repeated pictures.
 */
#include "resources/art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "resources/resource_tables.h"

namespace {

const QyResourceTables& R() {
    return QuilloryResources();
}

// Separators have no picture in the strip and aren't counted: two commands with a separator
// between them give 2.
int ButtonCount(const QyToolBarResource& bar) {
    int n = 0;
    for (UINT id : bar.commands) n += id != ID_SEPARATOR;
    return n;
}

// A packed DIB read back through Qt's own BMP reader, behind the file header it lacks.
struct Decoded {
    int bitCount = 0;
    QImage image;
    // COLORREF and QRgb keep red and blue in opposite places, so the channels are moved one by
    // one.
    COLORREF Pixel(int x, int y) const {
        const QRgb c = image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
};

Decoded Decode(const std::vector<BYTE>& dib) {
    Decoded out;
    // Too few bytes or another header size leave the image null, so its width is 0 and the size
    // checks fail instead of anything reading past the end.
    if (dib.size() < 40) return out;
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), 40);
    if (header.biSize != 40) return out;
    // Up to 8 bits, a colour count of 0 means the full table, so 4 bits give 16 entries. Deeper
    // bitmaps are taken to have no table.
    const DWORD colors = header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount) : 0;
    std::vector<BYTE> file(14 + dib.size());
    // The pixels start after the 14-byte file header, the 40-byte info header and the colour
    // table: with 16 colours at 14 + 40 + 64 = 118.
    const DWORD fileSize = static_cast<DWORD>(file.size()), bitsAt = 14 + 40 + colors * 4;
    file[0] = 'B';
    file[1] = 'M';
    // Bytes 2 and 10 aren't aligned for a DWORD, hence the copying. The reserved bytes between the
    // two fields stay zero from the vector.
    std::memcpy(&file[2], &fileSize, 4);
    std::memcpy(&file[10], &bitsAt, 4);
    std::memcpy(&file[14], dib.data(), dib.size());
    out.bitCount = header.biBitCount;
    out.image = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
    return out;
}

// Sizes the windows that show these bitmaps expect; 0 bits means any depth.
struct BitmapSize {
    int width, height, bitCount;
};

BitmapSize ExpectedSize(const QyPictureEntry& picture) {
    if (picture.name) {
        // Drops the last character, which stands for the button's state, so all states of a
        // caption share one size. The name must not be empty, or the length would wrap around.
        const std::string name(picture.name, std::strlen(picture.name) - 1);
        if (name == "LINK" || name == "PLAY" || name == "STOPP" || name == "IF") return {43, 44, 0};
        if (name == "OPENN") return {21, 12, 0};
        if (name == "RUN") return {29, 12, 0};
        return {41, 12, 0};
    }
    // A strip holds its button pictures side by side, so its width follows from the toolbar's
    // table: ten buttons of 16 pixels would need 160.
    if (const QyToolBarResource* bar = R().FindToolBar(picture.id))
        return {bar->imageWidth * ButtonCount(*bar), bar->imageHeight, 4};
    switch (picture.id) {
    case IDB_BLANK_CELL: return {70, 70, 8};
    case IDB_EMPTY_SHEET: return {160, 300, 4};
    case IDB_ACTION_CONTROL_BACKGROUND: return {500, 160, 0};
    case IDB_ABOUT: return {432, 200, 0};  // the About box's picture area at the fixed base units
    // No image has a negative size, so a listed picture without a case here fails until its size
    // is added.
    default: return {-1, -1, -1};
    }
}

TEST(Art, EveryListedPictureIsDrawnAtItsSize) {
    for (const QyPictureEntry& picture : R().pictures) {
        const std::string what = picture.name ? picture.name : std::to_string(picture.id);
        switch (picture.kind) {
        case QyPictureKind::Bitmap: {
            const Decoded dib = Decode(picture.name ? QyBitmapArt(picture.name) : QyBitmapArt(picture.id));
            const BitmapSize expected = ExpectedSize(picture);
            EXPECT_EQ(dib.image.width(), expected.width) << "bitmap " << what;
            EXPECT_EQ(dib.image.height(), expected.height) << "bitmap " << what;
            if (expected.bitCount) {
                EXPECT_EQ(dib.bitCount, expected.bitCount) << "bitmap " << what;
            }
            break;
        }
        case QyPictureKind::Icon:
            for (int size : {32, 16}) {
                const QImage icon = QyIconArt(picture.id, size);
                // An assertion, as the loops below would read outside an image of the wrong size.
                ASSERT_EQ(icon.size(), QSize(size, size)) << "icon " << what;
                int opaque = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const int alpha = qAlpha(icon.pixel(x, y));
                        // Pixels are either fully clear or fully solid, with no soft edges.
                        EXPECT_TRUE(alpha == 0 || alpha == 255) << "icon " << what << " at " << x << "," << y;
                        opaque += alpha == 255;
                    }
                // More than a quarter must be solid: over 256 pixels at size 32 and over 64 at
                // size 16.
                EXPECT_GT(opaque, size * size / 4) << "icon " << what;
            }
            break;
        case QyPictureKind::Cursor: {
            const QyCursorArt cursor = QyCursorArtFor(picture.id);
            ASSERT_EQ(cursor.image.size(), QSize(32, 32)) << "cursor " << what;
            // The hot spot is on the cursor's own ink, where the user aims.
            EXPECT_EQ(cursor.image.pixel(cursor.hotSpot.x, cursor.hotSpot.y), 0xFF000000u) << "cursor " << what;
            break;
        }
        }
    }
}

TEST(Art, EachToolbarButtonHasAPictureOfItsOwn) {
    for (UINT id : {IDR_COMMAND_TOOLBAR, IDR_MAIN_TOOLBAR, IDR_OBJECT_TOOLBAR}) {
        const QyToolBarResource& bar = *R().FindToolBar(id);
        const Decoded strip = Decode(QyBitmapArt(id));
        ASSERT_FALSE(strip.image.isNull());
        std::set<std::string> seen;
        for (int b = 0; b < ButtonCount(bar); ++b) {
            // Collects the raw colours of one cell as a string, so that the set can compare whole
            // pictures.
            std::string cell;
            bool drawn = false;
            for (int y = 0; y < bar.imageHeight; ++y)
                for (int x = 0; x < bar.imageWidth; ++x) {
                    const COLORREF c = strip.Pixel(b * bar.imageWidth + x, y);
                    // One pixel that differs from the grey background is enough to count as drawn.
                    drawn |= c != RGB(0xC0, 0xC0, 0xC0);
                    cell.append(reinterpret_cast<const char*>(&c), 4);
                }
            EXPECT_TRUE(drawn) << "toolbar " << id << " button " << b;
            // insert reports false if an earlier button had exactly the same pixels.
            EXPECT_TRUE(seen.insert(cell).second) << "toolbar " << id << " button " << b << " repeats another";
        }
    }
}

TEST(Art, EmptySheetShowsTheCellFramesTheMakerDraws) {
    const Decoded sheet = Decode(QyBitmapArt(IDB_EMPTY_SHEET));
    ASSERT_FALSE(sheet.image.isNull());
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(sheet.Pixel(0, 0), black);
    EXPECT_EQ(sheet.Pixel(20, 7), black);
    EXPECT_EQ(sheet.Pixel(7, 280), black);
    EXPECT_EQ(sheet.Pixel(10, 10), white);
    // The last column and row end at the sheet's edge, where the window draws the sheet's frame.
    EXPECT_EQ(sheet.Pixel(159, 10), white);
    EXPECT_EQ(sheet.Pixel(10, 299), white);
    const Decoded blank = Decode(QyBitmapArt(IDB_BLANK_CELL));
    ASSERT_FALSE(blank.image.isNull());
    EXPECT_EQ(blank.Pixel(35, 35), white);
}

TEST(Art, UnknownPicturesGiveNothing) {
    EXPECT_TRUE(QyBitmapArt(9999).empty());
    EXPECT_TRUE(QyBitmapArt("NOSUCHU").empty());
    EXPECT_TRUE(QyBitmapArt("LINK").empty());  // a caption without its state
    EXPECT_TRUE(QyIconArt(9999).isNull());
    // The icon exists, but not in this size: a size that isn't offered gives a null image, not a
    // scaled one.
    EXPECT_TRUE(QyIconArt(IDR_MAINFRAME, 24).isNull());
    EXPECT_TRUE(QyCursorArtFor(9999).image.isNull());
}

}  // namespace
