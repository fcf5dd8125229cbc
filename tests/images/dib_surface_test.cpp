/*
 * Checks CDibSurface by building pixel data in memory, running one operation and reading pixels
 * back. Two colour orders meet here: SetStored and Stored work on the raw 0x00RRGGBB value, while
 * Fill and GetPixel use RGB() values with red in the low byte. Row 0 is the top of the picture,
 * yet packed data holds the bottom row first. Conversion tests mostly go through Convert, which
 * paints the surface beforehand, so a pixel still reading 0x112233 is one the conversion did not
 * write.
 */
#include "images/dib_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "surface_checks.h"

using fixtures::Bytes;
using fixtures::ExpectPicture;
using fixtures::Picture;
using fixtures::SetStored;
using fixtures::Stored;

namespace {

// Converts a packed DIB (header, table, bits) into a new surface of the picture's size.
void Convert(CDibSurface& s, const Bytes& packed, int width, int height, size_t bitsOffset) {
    ASSERT_EQ(s.Create(width, height, 32, TRUE), 0);
    s.Fill(RGB(0x11, 0x22, 0x33));
    s.ConvertFromDib(reinterpret_cast<const BITMAPINFOHEADER*>(packed.data()), packed.data() + bitsOffset,
                     packed.size() - bitsOffset);
}

}  // namespace

TEST(DibSurface, PaddedSurfaceAndItsPackedForm) {
    CDibSurface s;
    ASSERT_EQ(s.Create(33, 10, 32, TRUE), 0);
    // Padding rounds the 33 columns up to 64, so a row takes 64 * 4 = 256 bytes, while GetSize
    // keeps reporting the size asked for.
    EXPECT_EQ(s.GetInfo()->biWidth, 64);
    EXPECT_EQ(s.GetInfo()->biSizeImage / s.GetInfo()->biHeight, 256u);
    SIZE size;
    s.GetSize(&size);
    EXPECT_EQ(size.cx, 33);
    EXPECT_EQ(size.cy, 10);
    // The low byte is 3 * x, which keeps the columns apart, and the largest value, 0xB04060,
    // leaves the unused top byte 0.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 33; ++x) SetStored(s, x, y, static_cast<DWORD>(x * 0x010203 + y * 0x100000));

    // 40 header bytes plus 10 rows of 33 * 4 bytes: the packed form leaves the padding columns
    // out.
    ASSERT_EQ(s.GetPackedSize(), 1360u);
    // Filled with 0xAA so that a header field left unwritten would not pass for a zero.
    Bytes packed(1360, 0xAA);
    EXPECT_EQ(s.WritePacked(packed.data()), 1360u);
    BITMAPINFOHEADER h;
    std::memcpy(&h, packed.data(), 40);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 33);
    EXPECT_EQ(h.biHeight, 10);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 32);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biClrUsed, 0u);
    // Rows of 132 bytes, bottom row first.
    DWORD firstOfSecondRow;
    std::memcpy(&firstOfSecondRow, packed.data() + 40 + 132, 4);
    EXPECT_EQ(firstOfSecondRow, Stored(s, 0, 8));

    CDibSurface back;
    // back was never created: ReadPacked makes the surface itself, padded again.
    EXPECT_EQ(back.ReadPacked(packed.data(), packed.size()), 1360u);
    EXPECT_EQ(back.GetInfo()->biWidth, 64);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 33; ++x) ASSERT_EQ(Stored(back, x, y), Stored(s, x, y));
}

TEST(DibSurface, ReadPackedRefusesWhatIsNotAWholePacked32BitDib) {
    CDibSurface src;
    ASSERT_EQ(src.Create(3, 2, 32, FALSE), 0);
    Bytes good(src.GetPackedSize());
    src.WritePacked(good.data());
    // Gives a copy of good with an edited header. The header is copied back last, so anything an
    // edit did to the first 40 bytes of b itself would be lost.
    auto with = [&](auto edit) {
        Bytes b = good;
        BITMAPINFOHEADER h;
        std::memcpy(&h, b.data(), 40);
        edit(h, b);
        std::memcpy(b.data(), &h, 40);
        return b;
    };
    // One byte short, shorter than the header, then one wrong header field at a time. Width
    // 0x40000000 is about overflow: times 4 bytes it is 2^32, which is 0 in 32-bit arithmetic and
    // would seem to fit the buffer.
    const std::vector<Bytes> bad = {
        Bytes(good.begin(), good.end() - 1),
        Bytes(good.begin(), good.begin() + 39),
        with([](BITMAPINFOHEADER& h, Bytes&) { h.biBitCount = 24; }),
        with([](BITMAPINFOHEADER& h, Bytes&) { h.biSize = 12; }),
        with([](BITMAPINFOHEADER& h, Bytes&) { h.biHeight = -2; }),
        with([](BITMAPINFOHEADER& h, Bytes&) { h.biWidth = 0; }),
        with([](BITMAPINFOHEADER& h, Bytes&) { h.biWidth = 0x40000000; }),
        with([](BITMAPINFOHEADER& h, Bytes&) { h.biCompression = BI_RLE8; }),
    };
    CDibSurface s;
    ASSERT_EQ(s.Create(5, 5, 32, TRUE), 0);
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(s.ReadPacked(bad[i].data(), bad[i].size()), 0u) << "case " << i;
        SIZE size;
        s.GetSize(&size);
        EXPECT_EQ(size.cx, 5) << "a refused block leaves the surface as it was";
    }
}

// Create answers 0 for success and 1 for a refusal. The last size would need 100000 * 100000 * 4
// bytes, ten times what 32 bits can nearly count, and no refusal may leave a bitmap behind.
TEST(DibSurface, CreateRefusesOtherDepthsAndSizes) {
    CDibSurface s;
    EXPECT_EQ(s.Create(4, 4, 24, TRUE), 1);
    EXPECT_EQ(s.Create(0, 4, 32, TRUE), 1);
    EXPECT_EQ(s.Create(4, -4, 32, TRUE), 1);
    EXPECT_EQ(s.Create(100000, 100000, 32, TRUE), 1);
    EXPECT_EQ(s.GetBitmap(), nullptr);
    EXPECT_EQ(s.GetBits(), nullptr);
}

TEST(DibSurface, GetPixelByteOrderAndMaskBits) {
    CDibSurface s;
    ASSERT_EQ(s.Create(2, 2, 32, TRUE), 0);
    SetStored(s, 1, 0, 0x00112233);  // red 0x11, green 0x22, blue 0x33
    // The stored value has blue in the low byte and a COLORREF has red there, so GetPixel must
    // swap the two.
    EXPECT_EQ(s.GetPixel(1, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(s.GetPixel(2, 0), 0u);
    EXPECT_EQ(s.GetPixel(0, -1), 0u);

    CDibSurface mask;
    ASSERT_EQ(mask.Create(9, 2, 1, FALSE), 0);
    EXPECT_EQ(mask.GetInfo()->biWidth, 32) << "masks are always padded";
    auto* top = static_cast<BYTE*>(mask.GetBits()) + 4;  // the top row is the second in memory
    // The leftmost pixel is the high bit, and a set bit means black: 0x80 darkens pixel 0 and
    // leaves pixel 7 white, 0x01 does the reverse.
    top[0] = 0x80;
    EXPECT_EQ(mask.GetPixel(0, 0), 0u);
    EXPECT_EQ(mask.GetPixel(7, 0), 0xFFFFFFu);
    top[0] = 0x01;
    EXPECT_EQ(mask.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(mask.GetPixel(7, 0), 0u);
    EXPECT_EQ(mask.GetPixel(0, 1), 0xFFFFFFu);

    // The mask's packed form: white and black entries, rows of (9 + 7) / 8 bytes.
    ASSERT_EQ(mask.GetPackedSize(), 40u + 8 + 2 * 2);
    Bytes packed(mask.GetPackedSize());
    mask.WritePacked(packed.data());
    EXPECT_EQ(Bytes(packed.begin() + 40, packed.begin() + 48), (Bytes{255, 255, 255, 0, 0, 0, 0, 0}));
    // Rows shrink from 4 bytes in the padded mask to 2 in the packed form, so the top row moves
    // from byte 4 of the bits to byte 2.
    EXPECT_EQ(packed[48 + 2], 0x01) << "the top row is the second packed row";
}

TEST(DibSurface, FillCoversThePadding) {
    CDibSurface s;
    ASSERT_EQ(s.Create(33, 2, 32, TRUE), 0);
    s.Fill(RGB(1, 2, 3));
    const auto* bits = static_cast<const DWORD*>(s.GetBits());
    EXPECT_EQ(bits[0], 0x010203u);
    // The last padding pixel of the first row in memory; a fill bounded by the visible width would
    // stop at index 32.
    EXPECT_EQ(bits[63], 0x010203u);
    EXPECT_EQ(bits[2 * 64 - 1], 0x010203u);
    // A DC taken by GetDC outlives the fill and stays the same one until the last release.
    CDC* dc = s.GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    s.Fill(RGB(0, 0, 0));
    EXPECT_EQ(s.GetDC(nullptr), dc);
    dc->SetPixel(5, 0, RGB(0xAA, 0xBB, 0xCC));
    // Two GetDC calls were made, so two releases are needed to balance them.
    s.ReleaseDC();
    s.ReleaseDC();
    EXPECT_EQ(s.GetPixel(5, 0), RGB(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(bits[6], 0u);
}

// Masks are made without a fill: a surface made again over a painted one starts clear.
TEST(DibSurface, CreatedBitsStartClear) {
    for (const int depth : {32, 1}) {
        SCOPED_TRACE(depth);
        CDibSurface s;
        ASSERT_EQ(s.Create(40, 3, depth, TRUE), 0);
        // In a mask black is a set bit, so this leaves ones behind that must not survive the
        // second Create.
        s.Fill(RGB(0, 0, 0));
        ASSERT_EQ(s.Create(40, 3, depth, TRUE), 0);
        const auto* bytes = static_cast<const BYTE*>(s.GetBits());
        // Width 40 pads to 64: 64 * 4 bytes a row at 32 bits, 64 / 8 = 8 bytes a row for a mask.
        const size_t size = depth == 32 ? 64 * 4 * 3 : 8 * 3;
        EXPECT_EQ(std::count(bytes, bytes + size, 0), static_cast<long>(size));
        EXPECT_EQ(s.GetPixel(39, 2), depth == 32 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
}

struct DepthCase {
    int bits;
    DWORD compression;
    int colors;
};

class ConvertDepth : public testing::TestWithParam<DepthCase> {};

// Every uncompressed depth, bottom-up and top-down, at an odd width so rows carry padding.
TEST_P(ConvertDepth, ConvertsTheSamePictureBothWaysUp) {
    const DepthCase c = GetParam();
    const Picture pic = fixtures::ColourPicture(7, 3, c.colors);
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        // Only indexed depths carry a table, and its 4-byte entries push the bits back: they start
        // at 40 + 4 * 16 = 104 at 8 bits, but at 40 at 24 bits.
        std::vector<DWORD> table = c.bits <= 8 ? pic.palette : std::vector<DWORD>{};
        // A negative height marks top-down rows. EncodeRows gets the same flag, so header and row
        // order agree and both passes must give one picture.
        Bytes packed = fixtures::PackedDib(7, topDown ? -3 : 3, c.bits, c.compression, table,
                                           fixtures::EncodeRows(pic, c.bits, topDown));
        CDibSurface s;
        Convert(s, packed, 7, 3, 40 + 4 * table.size());
        ExpectPicture(s, pic);
    }
}

// GoogleTest needs unique names within a suite and these come from the depth alone, so a second
// case at the same depth would need more in its name.
INSTANTIATE_TEST_SUITE_P(Depths, ConvertDepth,
                         testing::Values(DepthCase{1, BI_RGB, 2}, DepthCase{4, BI_RGB, 16},
                                         DepthCase{8, BI_RGB, 16}, DepthCase{24, BI_RGB, 16},
                                         DepthCase{32, BI_RGB, 16}),
                         [](const testing::TestParamInfo<DepthCase>& i) { return "Bits" + std::to_string(i.param.bits); });

TEST(DibSurface, ConvertReadsWordAlignedRowsOfEachWidth) {
    // 33 pixels at 1 bit: rows of 8 bytes; 35 pixels at 8 bits: rows of 36 bytes.
    for (auto [width, bits, stride] : {std::tuple{33, 1, 8u}, std::tuple{35, 8, 36u}}) {
        Picture pic = fixtures::ColourPicture(width, 2, 2);
        Bytes rows = fixtures::EncodeRows(pic, bits, false);
        ASSERT_EQ(rows.size(), 2 * stride);
        Bytes packed = fixtures::PackedDib(width, 2, bits, BI_RGB, pic.palette, rows, 2);
        CDibSurface s;
        Convert(s, packed, width, 2, 48);
        ExpectPicture(s, pic);
    }
}

TEST(DibSurface, ConvertDropsTheAlphaByteAndAppliesBitFields) {
    // As a little-endian DWORD this is 0xFF112233; the 0xFF must not reach the surface.
    Bytes pixels = {0x33, 0x22, 0x11, 0xFF};
    Bytes plain = fixtures::PackedDib(1, 1, 32, BI_RGB, {}, pixels);
    CDibSurface s;
    Convert(s, plain, 1, 1, 40);
    EXPECT_EQ(Stored(s, 0, 0), 0x00112233u);

    // 32 bits with red in the low byte and blue in the third.
    fixtures::BmpFile f;
    f.fileHeader = false;
    f.width = 1, f.height = 1, f.bits = 32, f.compression = BI_BITFIELDS;
    f.hasMasks = true;
    f.masks[0] = 0x000000FF, f.masks[1] = 0x0000FF00, f.masks[2] = 0x00FF0000;
    f.pixels = pixels;
    Bytes swapped = f.Build();
    // Three 4-byte masks follow the header, hence 40 + 12 = 52.
    Convert(s, swapped, 1, 1, 52);
    EXPECT_EQ(Stored(s, 0, 0), 0x00332211u);

    // 16 bits 5-6-5: full red, half green, full blue.
    f.bits = 16;
    f.masks[0] = 0xF800, f.masks[1] = 0x07E0, f.masks[2] = 0x001F;
    f.pixels = {0x1F, 0xFC, 0, 0};  // 0xFC1F: red 31, green 32 of 63, blue 31
    Bytes rgb565 = f.Build();
    Convert(s, rgb565, 1, 1, 52);
    // Channels are stretched to 0..255: green 32 of 63 gives 32 * 255 / 63 = 129.5, expected as
    // 130, or 0x82.
    EXPECT_EQ(Stored(s, 0, 0), 0x00FF82FFu);

    // 16 bits without masks is 5-5-5; these channel values survive five bits.
    Picture pic{3, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x1021FF, 0x081929}};
    // The stretching has to round: green 0x19 is level 3 of 31, and 3 * 255 / 31 = 24.7 gives 25,
    // where repeating the top bits would give 24.
    Bytes rgb555 = fixtures::PackedDib(3, 2, 16, BI_RGB, {}, fixtures::EncodeRows(pic, 16, false));
    Convert(s, rgb555, 3, 2, 40);
    ExpectPicture(s, pic);
}

TEST(DibSurface, ConvertStaysInsideTheBitsAndTheTable) {
    // Only the rows that the bytes hold are converted; the rest keeps the fill.
    Picture pic = fixtures::ColourPicture(4, 3, 4);
    Bytes rows = fixtures::EncodeRows(pic, 8, false);
    Bytes packed = fixtures::PackedDib(4, 3, 8, BI_RGB, pic.palette, rows);
    CDibSurface s;
    ASSERT_EQ(s.Create(4, 3, 32, TRUE), 0);
    s.Fill(RGB(0x11, 0x22, 0x33));
    const size_t offset = 40 + 16;
    // 7 bytes are one whole 4-byte row and 3 bytes of the next. Pixel (1, 1) lies among those 3,
    // yet it must keep the fill, because a partial row is dropped whole.
    s.ConvertFromDib(reinterpret_cast<const BITMAPINFOHEADER*>(packed.data()), packed.data() + offset, 4 + 3);
    EXPECT_EQ(Stored(s, 1, 2), pic.Color(1, 2)) << "the bottom row was there";
    EXPECT_EQ(Stored(s, 1, 1), 0x112233u) << "the second row was cut short";

    // Indexes past the colour entries in use give black.
    Bytes few = fixtures::PackedDib(4, 1, 8, BI_RGB, {0xFF0000, 0x00FF00}, {0, 1, 2, 255}, 2);
    Convert(s, few, 4, 1, 48);
    EXPECT_EQ(Stored(s, 0, 0), 0xFF0000u);
    EXPECT_EQ(Stored(s, 1, 0), 0x00FF00u);
    EXPECT_EQ(Stored(s, 2, 0), 0u);
    EXPECT_EQ(Stored(s, 3, 0), 0u);

    // A source larger than the surface writes only what fits.
    Picture big = fixtures::ColourPicture(9, 5, 3);
    Bytes large = fixtures::PackedDib(9, 5, 24, BI_RGB, {}, fixtures::EncodeRows(big, 24, false));
    CDibSurface small;
    Convert(small, large, 2, 2, 40);
    // Rows are matched from the bottom: y = 1 of the 2-row surface takes y = 4 of the 5-row
    // source.
    EXPECT_EQ(Stored(small, 1, 1), big.Color(1, 4));
}

TEST(DibSurface, Rle8RunsDeltaAndEnd) {
    const std::vector<DWORD> table = {0, 0, 0, 0, 0, 0x050505, 0, 0x070707};
    // The stream reads: three pixels of index 5 at x 0 to 2, a delta of 2 right and 1 up to x = 5,
    // two pixels of index 7, end. Pixels the delta jumps over keep the fill.
    Bytes packed = fixtures::PackedDib(8, 2, 8, BI_RLE8, table, {3, 5, 0, 2, 2, 1, 2, 7, 0, 1}, 8);
    CDibSurface s;
    Convert(s, packed, 8, 2, 40 + 32);
    const DWORD fill = 0x112233;
    const DWORD bottom[8] = {0x050505, 0x050505, 0x050505, fill, fill, fill, fill, fill};
    const DWORD upper[8] = {fill, fill, fill, fill, fill, 0x070707, 0x070707, fill};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(Stored(s, x, 1), bottom[x]) << x;
        EXPECT_EQ(Stored(s, x, 0), upper[x]) << x;
    }
}

TEST(DibSurface, Rle4AbsoluteRunsEndOfLineAndClipping) {
    std::vector<DWORD> table(16);
    // Entry i is grey level i, so a wrong index can be read off the stored value; the run beyond
    // the height would show as 0x090909.
    for (int i = 0; i < 16; ++i) table[i] = 0x010101u * i;
    // Bottom row: run of 3 alternating 1/2, absolute 3 nibbles 4 5 6 (2 bytes, padded to even),
    // end of line. Upper row: a run of 9 on a 4-wide image (clipped), a run on a third row
    // beyond the height, end of bitmap.
    Bytes rle = {3, 0x12, 0, 3, 0x45, 0x60, 0, 0, 9, 0x77, 0, 0, 2, 0x99, 0, 1};
    Bytes packed = fixtures::PackedDib(4, 2, 4, BI_RLE4, table, rle, 16);
    CDibSurface s;
    Convert(s, packed, 4, 2, 40 + 64);
    // The third pixel of the bottom row gets the run's high nibble again; the absolute run
    // lands at 3..5, clipped to the width.
    const DWORD bottom[4] = {0x010101, 0x020202, 0x010101, 0x040404};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Stored(s, x, 1), bottom[x]) << x;
        EXPECT_EQ(Stored(s, x, 0), 0x070707u) << x;
    }
}

TEST(DibSurface, RleCutShortOrLyingStaysInside) {
    std::vector<DWORD> table(256, 0x0A0B0C);
    // {5} lacks its index and {0, 2, 1} its second delta byte; the last stream has no end code and
    // goes on to a third row of a 2-row image. No pixel values are expected, only that the
    // conversion returns.
    const std::vector<Bytes> streams = {
        {},
        {5},
        {0, 2, 1},
        {0, 200, 1, 2, 3},          // absolute run longer than the data
        {0, 2, 255, 255, 3, 1},     // delta far past the image
        {255, 1, 0, 0, 255, 1, 0, 0, 255, 1},
    };
    for (const Bytes& rle : streams) {
        Bytes packed = fixtures::PackedDib(3, 2, 8, BI_RLE8, table, rle, 256);
        CDibSurface s;
        Convert(s, packed, 3, 2, 40 + 1024);
    }
}

TEST(DibSurface, UnconvertibleFormatsLeaveTheSurface) {
    CDibSurface s;
    for (auto [bits, comp] : {std::pair{1, BI_RLE8}, std::pair{8, BI_RLE4}, std::pair{2, BI_RGB},
                              std::pair{16, BI_RLE8}}) {
        Bytes packed = fixtures::PackedDib(2, 2, bits, comp, {0xFFFFFF, 0xFFFFFF}, Bytes(64, 0xFF), 2);
        Convert(s, packed, 2, 2, 48);
        EXPECT_EQ(Stored(s, 0, 0), 0x112233u) << bits << "/" << comp;
    }
}

TEST(DibSurface, MirrorsAndRotations) {
    // A 3 x 2 image with every pixel distinct.
    CDibSurface s;
    ASSERT_EQ(s.Create(3, 2, 32, TRUE), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetStored(s, x, y, static_cast<DWORD>(10 * y + x));

    CDibSurface cw, ccw;
    ASSERT_EQ(cw.Create(2, 3, 32, TRUE), 0);
    // The caller makes the target with width and height swapped. This one is unpadded and cw is
    // padded, so both row layouts are written.
    ASSERT_EQ(ccw.Create(2, 3, 32, FALSE), 0);
    s.RotateClockwiseInto(&cw);
    s.RotateCounterclockwiseInto(&ccw);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Clockwise, column x becomes row x and row y becomes column height - 1 - y: the 12 at
            // (2, 1) goes to (0, 2), and counterclockwise to (1, 0).
            EXPECT_EQ(Stored(cw, 1 - y, x), static_cast<DWORD>(10 * y + x));
            EXPECT_EQ(Stored(ccw, y, 2 - x), static_cast<DWORD>(10 * y + x));
        }

    s.MirrorHorizontal();
    EXPECT_EQ(Stored(s, 0, 0), 2u);
    EXPECT_EQ(Stored(s, 1, 0), 1u);
    EXPECT_EQ(Stored(s, 2, 1), 10u);
    // Works on the mirrored rows, 2 1 0 over 12 11 10, so the two mirrors together make a half
    // turn.
    s.MirrorVertical();
    EXPECT_EQ(Stored(s, 0, 0), 12u);
    EXPECT_EQ(Stored(s, 2, 1), 0u);

    // A target of the wrong size is left alone.
    CDibSurface wrong;
    ASSERT_EQ(wrong.Create(3, 2, 32, TRUE), 0);
    wrong.Fill(RGB(9, 9, 9));
    s.RotateClockwiseInto(&wrong);
    EXPECT_EQ(Stored(wrong, 0, 0), 0x090909u);
}

// With a source one row high, height - 1 - y is 0, so both pixels land in the single target
// column, the left one on top when turned clockwise.
TEST(DibSurface, RotatingTwoPixels) {
    CDibSurface s, cw, ccw;
    ASSERT_EQ(s.Create(2, 1, 32, TRUE), 0);
    SetStored(s, 0, 0, 0xA);
    SetStored(s, 1, 0, 0xB);
    ASSERT_EQ(cw.Create(1, 2, 32, TRUE), 0);
    ASSERT_EQ(ccw.Create(1, 2, 32, TRUE), 0);
    s.RotateClockwiseInto(&cw);
    s.RotateCounterclockwiseInto(&ccw);
    EXPECT_EQ(Stored(cw, 0, 0), 0xAu);
    EXPECT_EQ(Stored(cw, 0, 1), 0xBu);
    EXPECT_EQ(Stored(ccw, 0, 0), 0xBu);
    EXPECT_EQ(Stored(ccw, 0, 1), 0xAu);
}
