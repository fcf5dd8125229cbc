/*
 * Checks the reading, writing, creating and drawing of DIB blocks: a 40-byte info header, then any
 * colour table, then the rows. Most inputs are built field by field with the BMP fixtures, so that
 * a header can be made to disagree with the bytes behind it. In the reading tests the bytes go to
 * a temporary folder, ReadDibFile turns them into a block, and CPackedDib finds the size and bits
 * in it. ConvertBlock then carries those into a 32-bit surface, whose stored pixels are compared
 * with the picture. Damaged input has to end in a null block or an empty view.
 */
#include "images/dib_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "images/packed_dib.h"
#include "surface_checks.h"
#include "tests/platform/base/temp_dir.h"

using fixtures::BmpFile;
using fixtures::Bytes;
using fixtures::Picture;
using fixtures::PictureBmp;

namespace {

// Lets a failed assertion leave a test early and still free the block. unique_ptr skips the
// deleter for null, so a refused file needs no special handling.
struct BlockDeleter {
    void operator()(void* p) const { FreeDibBlock(p); }
};
using Block = std::unique_ptr<void, BlockDeleter>;

// Valid only for a non-null block, so the tests assert that first where a read could have failed.
const BITMAPINFOHEADER& HeaderOf(const Block& b) { return *static_cast<const BITMAPINFOHEADER*>(b.get()); }
// Goes from the pointer back to its global memory handle, since the tests hold only the address; a
// pointer into the middle of a block would not do.
size_t BlockSize(const void* p) { return GlobalSize(GlobalHandle(p)); }

// Views the block as the clipboard code does and converts it into a new surface.
void ConvertBlock(const void* block, const Picture& pic, CDibSurface& s) {
    // The view points into the block and is used only while the caller's Block still owns it.
    CPackedDib view(block, BlockSize(block));
    SIZE size;
    view.GetSize(&size);
    // ASSERT_ leaves by a plain return, which is why this helper returns void. The size is checked
    // before the surface is made from it.
    ASSERT_EQ(size.cx, pic.width);
    ASSERT_EQ(size.cy, pic.height);
    ASSERT_EQ(s.Create(size.cx, size.cy, 32, TRUE), 0);
    // The view's own byte count goes along, so the conversion is told where the bits end instead
    // of having to work it out from the header.
    s.ConvertFromDib(view.GetHeader(), view.GetBits(FALSE), view.GetBitsSize());
}

// One way of writing a file. `make` gets the picture to encode; `colors` is both the size of that
// picture's palette and, at 8 bits or fewer, the count the block must report.
struct HeaderCase {
    const char* name;
    std::function<BmpFile(const Picture&)> make;
    int colors;
};

}  // namespace

TEST(DibFile, HeadersThatOtherProgramsWrite) {
    const std::vector<HeaderCase> cases = {
        {"12-byte core header, 3-byte entries, bits through the offset",
         [](const Picture& p) {
             BmpFile f = PictureBmp(p, 4, 12);
             // The table ends at 14 + 12 + 16 * 3 = 74 and the bits start at 80. A reader that
             // ignored the file header's offset would take six 0xEE bytes for pixels.
             f.gapBeforeBits = 6;
             return f;
         },
         16},
        {"40-byte header, short table, bits through the offset",
         [](const Picture& p) {
             BmpFile f = PictureBmp(p, 8);
             // Five entries take 20 bytes where a full 8-bit table takes 1024, so the count
             // decides where the table ends. The bits start at 14 + 40 + 20 + 10 = 84.
             f.clrUsed = 5;
             f.gapBeforeBits = 10;
             return f;
         },
         5},
        {"headerless 4-bit DIB", [](const Picture& p) {
             BmpFile f = PictureBmp(p, 4);
             // With no file header there is no offset either: the bits are found from the header
             // and table sizes alone.
             f.fileHeader = false;
             return f;
         }, 16},
        {"1 bit", [](const Picture& p) { return PictureBmp(p, 1); }, 2},
        {"108-byte header, 24 bits", [](const Picture& p) { return PictureBmp(p, 24, 108); }, 16},
        {"124-byte header with a colour table", [](const Picture& p) { return PictureBmp(p, 8, 124); }, 16},
        {"124-byte header, 32-bit bit fields with alpha",
         [](const Picture& p) {
             BmpFile f = PictureBmp(p, 32, 124);
             f.compression = BI_BITFIELDS;
             f.masks[0] = 0x00FF0000, f.masks[1] = 0x0000FF00, f.masks[2] = 0x000000FF;
             // Fills the top byte of each pixel, which none of the three masks covers.
             for (size_t i = 3; i < f.pixels.size(); i += 4) f.pixels[i] = 0xFF;
             return f;
         },
         16},
        {"40-byte header, 32-bit bit fields after it",
         [](const Picture& p) {
             BmpFile f = PictureBmp(p, 32);
             f.compression = BI_BITFIELDS;
             // A 40-byte header has no room for masks, so they follow it as 12 extra bytes and the
             // bits start at 14 + 40 + 12 = 66.
             f.hasMasks = true;
             f.masks[0] = 0x00FF0000, f.masks[1] = 0x0000FF00, f.masks[2] = 0x000000FF;
             return f;
         },
         16},
        {"top-down", [](const Picture& p) {
             BmpFile f = PictureBmp(p, 8);
             // Only the stored height is negative. ConvertBlock still expects 3, so the sign must
             // not reach the reported size.
             f.height = -p.height;
             f.pixels = fixtures::EncodeRows(p, 8, true);
             return f;
         }, 16},
        {"biSizeImage of 0 and a wrong one", [](const Picture& p) {
             BmpFile f = PictureBmp(p, 24);
             // The rows really take 3 * 16 = 48 bytes; for uncompressed bits the size has to come
             // from width, height and depth.
             f.sizeImage = 7;
             return f;
         }, 16},
    };
    TempDir dir;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Five pixels leave padding at the end of a row at 1, 4, 8 and 24 bits, so a wrong stride
        // shows.
        const Picture pic = fixtures::ColourPicture(5, 3, c.colors);
        const std::string path = dir.Write("case.bmp", c.make(pic).Text());
        Block block(ReadDibFile(path.c_str()));
        ASSERT_NE(block, nullptr);
        // Files with 12-, 108- and 124-byte headers must come out with the 40-byte one too.
        EXPECT_EQ(HeaderOf(block).biSize, 40u);
        // The count must be the real one even where the file stores 0, as it does for a full table
        // of 16 entries at 4 bits.
        if (HeaderOf(block).biBitCount <= 8) {
            EXPECT_EQ(HeaderOf(block).biClrUsed, static_cast<DWORD>(c.colors));
        }
        CDibSurface s;
        ConvertBlock(block.get(), pic, s);
        fixtures::ExpectPicture(s, pic);
    }
}

TEST(DibFile, RunLengthFilesKeepTheirStream) {
    // A 3 x 2 RLE8 image: bottom row colour 1, upper row colour 2.
    Bytes rle = {3, 1, 0, 0, 3, 2, 0, 1};
    Picture pic{3, 2, {0x0000FF, 0x00FF00, 0xFF0000}};
    BmpFile f;
    f.width = 3, f.height = 2, f.bits = 8, f.compression = BI_RLE8;
    f.colors = pic.palette;
    f.clrUsed = 3;
    f.sizeImage = 1000;  // more than the file holds: the stream ends where the file does
    f.pixels = rle;
    TempDir dir;
    Block block(ReadDibFile(dir.Write("r.bmp", f.Text()).c_str()));
    ASSERT_NE(block, nullptr);
    // The claimed 1000 is cut to the 8 bytes present, and the stream stays compressed in the
    // block.
    EXPECT_EQ(HeaderOf(block).biSizeImage, rle.size());
    CDibSurface s;
    // ConvertBlock uses only the picture's size, so its one-colour palette plays no part.
    ConvertBlock(block.get(), Picture{3, 2, {0x00FF00}}, s);
    // Rows are stored from the bottom, so the second run, index 2, is the top row.
    EXPECT_EQ(fixtures::Stored(s, 0, 0), 0xFF0000u);
    EXPECT_EQ(fixtures::Stored(s, 2, 1), 0x00FF00u);
}

TEST(DibFile, DamagedFilesAreRefused) {
    const Picture pic = fixtures::ColourPicture(5, 3, 4);
    auto base = [&] { return PictureBmp(pic, 8); };
    // Edits come after the rows are encoded, so a changed width or height no longer matches the
    // pixel bytes.
    auto raw = [&](std::function<void(BmpFile&)> edit) {
        BmpFile f = base();
        edit(f);
        return f.Text();
    };
    // A row is 5 pixels and 3 bytes of padding. Cutting 8 bytes loses the last row and cutting 4
    // loses a pixel; cutting 3 loses only padding, which ToleratedDamage accepts.
    auto cut = [](std::string s, size_t n) { return s.substr(0, s.size() - n); };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"file header only", raw([](BmpFile&) {}).substr(0, 14)},
        {"half an info header", raw([](BmpFile&) {}).substr(0, 30)},
        {"header size 0", raw([](BmpFile& f) { f.headerSize = 0; })},
        {"header size 16", raw([](BmpFile& f) { f.headerSize = 16; })},
        {"header size 4000", raw([](BmpFile& f) { f.headerSize = 4000; })},
        {"width 0", raw([](BmpFile& f) { f.width = 0; })},
        {"negative width", raw([](BmpFile& f) { f.width = -5; })},
        {"height 0", raw([](BmpFile& f) { f.height = 0; })},
        {"2^31 - 1 square", raw([](BmpFile& f) { f.width = 0x7fffffff, f.height = 0x7fffffff; })},
        {"height -2^31", raw([](BmpFile& f) { f.height = INT32_MIN; })},
        {"7 bits", raw([](BmpFile& f) { f.bits = 7; })},
        {"bit fields at 8 bits", raw([](BmpFile& f) { f.compression = BI_BITFIELDS; })},
        {"colour table cut short", raw([](BmpFile& f) { f.colors.resize(2), f.pixels.clear(); })},
        {"a row of bits missing", cut(raw([](BmpFile&) {}), 8)},
        {"more than the padding missing", cut(raw([](BmpFile&) {}), 4)},
        {"one wide row without its bits", raw([](BmpFile& f) { f.width = 1 << 20, f.height = 1, f.pixels.resize(100); })},
    };
    TempDir dir;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadDibFile(dir.Write("bad.bmp", bytes).c_str()), nullptr);
    }
    EXPECT_EQ(ReadDibFile(dir.Path("missing.bmp").c_str()), nullptr);
    EXPECT_EQ(ReadDibFile(nullptr), nullptr);
}

TEST(DibFile, ToleratedDamage) {
    const Picture pic = fixtures::ColourPicture(5, 3, 4);
    TempDir dir;
    // A colour count far beyond the depth is clamped to it.
    BmpFile f = PictureBmp(pic, 8);
    f.clrUsed = 1000000000;
    // The table must really hold the 256 entries the count is clamped to, or the file would be too
    // short.
    f.colors.resize(256, 0);
    Block clamped(ReadDibFile(dir.Write("c.bmp", f.Text()).c_str()));
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(HeaderOf(clamped).biClrUsed, 256u);

    // The last row's padding left out: the missing bytes read as zero.
    BmpFile p = PictureBmp(pic, 8);
    // The first padding byte of the last stored row. The three bytes cut off below include it, so
    // the zero expected at the end has to come from the reader.
    p.pixels[2 * 8 + 5] = 0xEE;
    std::string text = p.Text();
    Block padded(ReadDibFile(dir.Write("p.bmp", text.substr(0, text.size() - 3)).c_str()));
    ASSERT_NE(padded, nullptr);
    // Past the header and four table entries of 4 bytes.
    const BYTE* bits = static_cast<const BYTE*>(padded.get()) + 40 + 16;
    EXPECT_EQ(bits[2 * 8 + 4], pic.Index(4, 0));
    EXPECT_EQ(bits[2 * 8 + 5], 0);
}

TEST(DibFile, WrittenFilesAndTheirHeader) {
    Block block(CreateDibBlock(8, 5, 3));
    ASSERT_NE(block, nullptr);
    BYTE* bits = static_cast<BYTE*>(block.get()) + 40 + 1024;
    // Fills the padding as well as the pixels, so the comparisons below cover whole rows of 8
    // bytes.
    for (int i = 0; i < 24; ++i) bits[i] = static_cast<BYTE>(i * 7);
    TempDir dir;
    const std::string path = dir.Path("w.bmp");
    ASSERT_EQ(WriteDibFile(path.c_str(), block.get()), TRUE);
    const std::string bytes = TempDir::Contents(path);
    ASSERT_EQ(bytes.size(), 14u + 40 + 1024 + 24);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    DWORD size, offset;
    // Copied out because the file header's fields at 2 and 10 are not aligned in the string.
    std::memcpy(&size, bytes.data() + 2, 4);
    std::memcpy(&offset, bytes.data() + 10, 4);
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(offset, 14u + 40 + 1024);
    // Behind the 14-byte file header the block is written unchanged.
    EXPECT_EQ(std::memcmp(bytes.data() + 14, block.get(), 40 + 1024 + 24), 0);

    Block back(ReadDibFile(path.c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back.get(), block.get(), 40 + 1024 + 24), 0);

    EXPECT_EQ(WriteDibFile(path.c_str(), nullptr), FALSE);
    EXPECT_EQ(WriteDibFile(dir.Path("no/such/folder.bmp").c_str(), block.get()), FALSE);
    // A full disk fails the write; it is not reported as saved.
    EXPECT_EQ(WriteDibFile("/dev/full", block.get()), FALSE);
}

TEST(DibFile, CreateDibBlockLayouts) {
    Block b8(CreateDibBlock(8, 3, 2));
    ASSERT_NE(b8, nullptr);
    EXPECT_EQ(HeaderOf(b8).biClrUsed, 256u);
    // Three 8-bit pixels round up to a 4-byte row, times two rows.
    EXPECT_EQ(HeaderOf(b8).biSizeImage, 8u);
    const DWORD* table = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(b8.get()) + 40);
    const DWORD standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The 16 standard colours repeat through all 256 entries.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], standard[i % 16]) << i;

    Block b4(CreateDibBlock(4, 3, 2));
    EXPECT_EQ(HeaderOf(b4).biClrUsed, 16u);

    Block b24(CreateDibBlock(24, 5, 2));
    EXPECT_EQ(HeaderOf(b24).biClrUsed, 0u);
    EXPECT_EQ(HeaderOf(b24).biSizeImage, 2u * 16);
    CPackedDib view24(b24.get(), BlockSize(b24.get()));
    EXPECT_EQ(view24.GetBits(FALSE), static_cast<const BYTE*>(b24.get()) + 40);

    // 1 bit: rows of 8 bytes at width 33, and a two-entry table black then white.
    Block b1(CreateDibBlock(1, 33, 2));
    // 33 bits need two 32-bit words, so a row is 8 bytes.
    EXPECT_EQ(HeaderOf(b1).biSizeImage, 16u);
    EXPECT_EQ(HeaderOf(b1).biClrUsed, 2u);
    const DWORD* t1 = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(b1.get()) + 40);
    EXPECT_EQ(t1[0], 0x000000u);
    EXPECT_EQ(t1[1], 0xFFFFFFu);

    EXPECT_EQ(CreateDibBlock(7, 3, 2), nullptr);
    EXPECT_EQ(CreateDibBlock(8, 0, 2), nullptr);
    // The rows would take 40,000,000,000 bytes, more than the 32-bit size field can hold.
    EXPECT_EQ(CreateDibBlock(32, 100000, 100000), nullptr);
}

TEST(DibFile, PalettesAndColourTables) {
    Block block(CreateDibBlock(4, 2, 2));
    HPALETTE pal = CreateDibPalette(block.get(), 0);
    ASSERT_NE(pal, nullptr);
    PALETTEENTRY e[16];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 16, e), 16u);
    // Entry 9 is red and 12 is blue. Table entries store blue first and palette entries red first,
    // so a copy without the swap fails here.
    EXPECT_EQ(e[9].peRed, 0xFF);
    EXPECT_EQ(e[9].peGreen, 0);
    EXPECT_EQ(e[12].peBlue, 0xFF);

    BYTE* table = static_cast<BYTE*>(block.get()) + 40;
    // TRUE replaces the colours with 16-bit palette indexes, 32 bytes at the start of the 64-byte
    // table; FALSE below puts colours back.
    ASSERT_EQ(CopyPaletteToDib(block.get(), pal, TRUE), TRUE);
    WORD indexes[16];
    std::memcpy(indexes, table, sizeof indexes);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(indexes[i], i);
    ASSERT_EQ(CopyPaletteToDib(block.get(), pal, FALSE), TRUE);
    EXPECT_EQ(Bytes(table + 4 * 9, table + 4 * 10), (Bytes{0, 0, 0xFF, 0}));
    DeleteObject(pal);

    Block b24(CreateDibBlock(24, 2, 2));
    EXPECT_EQ(CreateDibPalette(b24.get(), 0), nullptr);
    // At 24 bits there is no table to fill, so the call succeeds even without a palette; without a
    // block it fails.
    EXPECT_EQ(CopyPaletteToDib(b24.get(), nullptr, FALSE), TRUE);
    EXPECT_EQ(CopyPaletteToDib(nullptr, nullptr, FALSE), FALSE);
}

TEST(DibFile, DrawableDibStretchesAndRestoresTheMode) {
    // A 2 x 1 24-bit DIB, left red and right blue, drawn as it is and twice as large.
    Bytes packed = fixtures::PackedDib(2, 1, 24, BI_RGB, {}, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0});
    CDrawableDib dib(packed.data(), packed.size());
    CDibSurface s;
    ASSERT_EQ(s.Create(6, 3, 32, TRUE), 0);
    // A background that is neither black nor one of the drawn colours, so untouched pixels can be
    // told from drawn ones.
    s.Fill(RGB(1, 1, 1));
    CDC* dc = s.GetDC(nullptr);
    // Set beforehand so that a mode left changed by Draw shows in the check after both calls.
    dc->SetStretchBltMode(HALFTONE);
    dib.Draw(dc, POINT{0, 0}, nullptr);
    const SIZE twice{4, 2};
    // Covers x 2 to 5 and y 1 to 2, each source pixel becoming a 2 x 2 square.
    dib.Draw(dc, POINT{2, 1}, &twice);
    EXPECT_EQ(dc->GetStretchBltMode(), HALFTONE);
    s.ReleaseDC();
    const DWORD red = 0xFF0000, blue = 0x0000FF, bg = 0x010101;
    const DWORD rows[3][6] = {{red, blue, bg, bg, bg, bg}, {bg, bg, red, red, blue, blue}, {bg, bg, red, red, blue, blue}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(fixtures::Stored(s, x, y), rows[y][x]) << x << "," << y;

    // Without a block, or with a block that ends at its header, nothing is drawn (and nothing read).
    CDrawableDib empty(nullptr, 0);
    std::vector<BYTE> headerOnly(packed.begin(), packed.begin() + 40);
    // The header now claims 9000 rows with no byte behind it, so the block's size must decide, not
    // the header.
    reinterpret_cast<BITMAPINFOHEADER*>(headerOnly.data())->biHeight = 9000;
    CDrawableDib noBits(headerOnly.data(), headerOnly.size());
    dc = s.GetDC(nullptr);
    empty.Draw(dc, POINT{0, 0}, nullptr);
    noBits.Draw(dc, POINT{0, 0}, nullptr);
    s.ReleaseDC();
    EXPECT_EQ(fixtures::Stored(s, 0, 0), red);
    EXPECT_EQ(fixtures::Stored(s, 1, 0), blue);
}

TEST(DibFile, PackedViewFindsTheBits) {
    struct Case {
        const char* name;
        Bytes block;
        // Offset of the bits from the start of the block.
        ptrdiff_t bitsAt;  // -1: the empty view
        int height;
    };
    BmpFile v5;
    // The 124-byte header is followed by three 4-byte entries, and the height of -2 must be
    // reported as 2.
    v5.fileHeader = false, v5.headerSize = 124, v5.width = 2, v5.height = -2, v5.bits = 8;
    v5.colors = {1, 2, 3}, v5.clrUsed = 3, v5.pixels = Bytes(8, 1);
    BmpFile fields;
    fields.fileHeader = false, fields.width = 1, fields.height = 1, fields.bits = 32;
    // The masks add 12 bytes, which moves the bits from 40 to 52.
    fields.compression = BI_BITFIELDS, fields.hasMasks = true, fields.pixels = Bytes(4, 0);
    const Bytes short8 = fixtures::PackedDib(3, 2, 8, BI_RGB, {1, 2, 3, 4}, Bytes(8, 0), 4);
    const std::vector<Case> cases = {
        {"8 bits with four entries", short8, 40 + 16, 2},
        {"24 bits", fixtures::PackedDib(1, 1, 24, BI_RGB, {}, Bytes(4, 0)), 40, 1},
        {"bit fields after a 40-byte header", fields.Build(), 52, 1},
        {"124-byte header, top-down", v5.Build(), 124 + 12, 2},
        {"cut inside the table", Bytes(short8.begin(), short8.begin() + 50), -1, 0},
        {"shorter than a header", Bytes(short8.begin(), short8.begin() + 39), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPackedDib view(c.block.data(), c.block.size());
        SIZE size;
        view.GetSize(&size);
        EXPECT_EQ(size.cy, c.height);
        if (c.bitsAt < 0) {
            // An empty view gives null for both pointers, along with the height of 0 checked
            // above.
            EXPECT_EQ(view.GetBits(FALSE), nullptr);
            EXPECT_EQ(view.GetHeader(), nullptr);
        } else {
            EXPECT_EQ(view.GetBits(FALSE) - c.block.data(), c.bitsAt);
            EXPECT_LE(view.GetBitsSize(), c.block.size() - c.bitsAt);
        }
    }
    // Fewer bits than the rows need: the view says how many there are.
    CPackedDib cut(short8.data(), short8.size() - 3);
    // 64 bytes less 3 is 61, and the bits start at 56. The view is kept, unlike the one cut inside
    // its table.
    EXPECT_EQ(cut.GetBitsSize(), 5u);
}
