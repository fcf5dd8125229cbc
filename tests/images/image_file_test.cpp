/*
 * Drives CImageFile through files written into a TempDir: reading by extension or by a given
 * format number, converting the result into a 32-bit surface, saving and reading back, and access
 * to single pixels. The picture tests share one path: a fixture writes a file, ReadFile picks the
 * codec and loads it, ConvertImage makes a surface from header, palette and bits, and pixels are
 * compared with the source. BMP pictures must match exactly, while JPEG pictures are compared
 * within a tolerance because the format is lossy. Tests of damaged JPEGs also count open
 * descriptors, so a reader that leaves its file open fails.
 */
#include "images/image_file.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "images/bmp_codec.h"
#include "images/image_impl.h"
#include "images/image_palette.h"
#include "images/jpeg_codec.h"
#include "jpeg_fixtures.h"
#include "surface_checks.h"
#include "tests/platform/base/temp_dir.h"

using fixtures::BmpFile;
using fixtures::Picture;

namespace {

// What the import code does: a BITMAPINFO of the image's header and its palette entries turned into
// RGBQUADs, then the bits converted into a new surface.
void ConvertImage(const CImageFile& image, CDibSurface& s) {
    // The colour table has to follow the header directly, as in a BITMAPINFO, because
    // ConvertFromDib is given just the header's address. The braces zero the table, so entries
    // past the palette's count are black.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header = *image.GetInfoHeader();
    if (CImagePalette* pal = image.GetPalette()) {
        PALETTEENTRY e[256];
        UINT n = pal->GetPaletteEntries(0, 256, e);
        // PALETTEENTRY holds red first and RGBQUAD blue first, so the fields are matched by name;
        // a plain memory copy would exchange red and blue.
        for (UINT i = 0; i < n; ++i) info.colors[i] = RGBQUAD{e[i].peBlue, e[i].peGreen, e[i].peRed, 0};
    }
    ASSERT_EQ(s.Create(image.GetWidth(), image.GetHeight(), 32, TRUE), 0);
    s.ConvertFromDib(&info.header, image.GetBits(), image.GetBitsSize());
}

// Counts the entries of the process's descriptor directory. The number includes "." and ".." and
// the descriptor opendir itself uses, so it means something only when compared with another call's
// result.
int OpenFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// Largest difference in any one of the three colour channels; the top byte is ignored. For
// 0x202020 and 0x23201E the channel differences are 2, 0 and 3, so the result is 3.
int Distance(DWORD a, DWORD b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return d;
}

// Four solid quadrants: red, green / blue, white.
unsigned Quadrants(int x, int y) {
    static const unsigned q[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // The row half counts 2 and the column half 1: (12, 3) gives index 1, green, and (3, 12) gives
    // index 2, blue. An 8 x 8 picture stays in the first quadrant and is plain red.
    return q[(y >= 8) * 2 + (x >= 8)];
}

}  // namespace

TEST(ImageFile, FormatByExtension) {
    // Case does not matter, but the extension must match a known one exactly: "jpeg" and "dib"
    // give -1. A dot in a folder name, as in "a.b/c", does not start an extension.
    const std::vector<std::pair<const char*, int>> cases = {
        {"a.bmp", 0}, {"a.BMP", 0}, {"photo.Jpg", 1}, {"x.gif", 2}, {"x.xpm", 3}, {"x.PNG", 4},
        {"x.jpeg", -1}, {"x.dib", -1}, {"noext", -1}, {"dot.", -1}, {"a.b/c", -1}, {"", -1},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(CImageFile::FormatFromPath(path), format) << path;

    TempDir dir;
    CImageFile image;
    // "x.gif" and "x.png" have format numbers, yet reading them fails just like a name without an
    // extension, and the image stays invalid.
    for (const char* name : {"x.gif", "x.png", "noext"}) {
        EXPECT_EQ(image.ReadFile(dir.Write(name, "GIF89a").c_str()), FALSE) << name;
        EXPECT_FALSE(image.IsValid());
    }
    const std::string jpg = dir.Path("photo.Jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(jpg, 8, 8, true, [](int, int) { return 0x80u; }));
    EXPECT_EQ(image.ReadFile(jpg.c_str()), TRUE);
    // The mixed-case extension alone led to the JPEG codec, since no format number was passed.
    EXPECT_NE(dynamic_cast<CJpegCodec*>(image.GetImpl()), nullptr);
}

TEST(ImageFile, CodecReusedForTheSameFormatAndReplacedForAnother) {
    TempDir dir;
    const Picture pic = fixtures::ColourPicture(3, 2, 2);
    const BmpFile f = fixtures::PictureBmp(pic, 1);
    const std::string a = dir.Write("a.bmp", f.Text()), b = dir.Write("b.bmp", f.Text());
    const std::string c = dir.Path("c.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(c, 8, 8, false, Quadrants));

    CImageFile image;
    ASSERT_EQ(image.ReadFile(a.c_str()), TRUE);
    CImageImpl* first = image.GetImpl();
    // The format is given as 0 here and came from the extension before; both ways must arrive at
    // the same codec object.
    ASSERT_EQ(image.ReadFile(b.c_str(), 0), TRUE);
    // Compares addresses: a second BMP is read by the codec already in place, not by a new one.
    EXPECT_EQ(image.GetImpl(), first);
    ASSERT_EQ(image.ReadFile(c.c_str()), TRUE);
    EXPECT_NE(dynamic_cast<CJpegCodec*>(image.GetImpl()), nullptr);
}

TEST(ImageFile, BmpImportsWithItsPalette) {
    TempDir dir;
    const Picture pic = fixtures::ColourPicture(5, 3, 16);
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        BmpFile f;
        // A negative height marks a top-down BMP, whose first stored row is the top one; GetHeight
        // must still report 3.
        f.width = 5, f.height = topDown ? -3 : 3, f.bits = 4, f.colors = pic.palette;
        f.pixels = fixtures::EncodeRows(pic, 4, topDown);
        CImageFile image;
        // The extension "dib" has no format of its own, so the read depends on the explicit 0.
        ASSERT_EQ(image.ReadFile(dir.Write("p.dib", f.Text()).c_str(), 0), TRUE);
        EXPECT_EQ(image.GetWidth(), 5);
        EXPECT_EQ(image.GetHeight(), 3);
        EXPECT_EQ(image.GetBitCount(), 4);
        // Five pixels of 4 bits are 20 bits, and BMP rows are padded to 32 bits, which makes 4
        // bytes.
        EXPECT_EQ(image.GetStride(), 4);
        EXPECT_EQ(image.GetFlags(), 3);
        ASSERT_NE(image.GetPalette(), nullptr);
        // The colour table now holds palette indexes.
        WORD second;
        // The table starts behind the 40-byte header and now holds 2-byte entries, so the second
        // one is 2 bytes in. Each entry holds its own position, hence the 1.
        std::memcpy(&second, reinterpret_cast<const BYTE*>(image.GetInfoHeader()) + 40 + 2, 2);
        EXPECT_EQ(second, 1);
        // GetPixelIndex and GetPixelRGB count rows in stored order. In a bottom-up image of height
        // 3 the picture's top row is therefore row 2.
        const int storedRow = topDown ? 0 : 2;  // the picture's top row
        EXPECT_EQ(image.GetPixelIndex(3, storedRow), pic.Index(3, 0));
        BYTE r, g, b;
        ASSERT_EQ(image.GetPixelRGB(3, storedRow, &r, &g, &b), TRUE);
        // RGB puts its first argument into the lowest byte, so passing blue first builds the
        // 0x00RRGGBB form the fixtures use.
        EXPECT_EQ(RGB(b, g, r), pic.Color(3, 0)) << "0x00RRGGBB from red, green, blue";
        CDibSurface s;
        ConvertImage(image, s);
        fixtures::ExpectPicture(s, pic);
    }
}

TEST(ImageFile, BitFieldBmpImportsThroughAHeaderWithoutMasks) {
    // 16-bit 5-6-5 with masks after the header: the importer copies only the 40-byte header.
    Picture pic{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}};
    BmpFile f;
    f.width = 3, f.height = 2, f.bits = 16, f.compression = BI_BITFIELDS, f.hasMasks = true;
    f.masks[0] = 0xF800, f.masks[1] = 0x07E0, f.masks[2] = 0x001F;
    // Rows are written from the bottom up, as the positive height demands.
    for (int y = 1; y >= 0; --y) {
        for (int x = 0; x < 3; ++x) {
            const DWORD c = pic.Color(x, y);
            // Keeps the top 5, 6 and 5 bits of red, green and blue. Pure green 0x00FF00 becomes
            // 0x3F << 5 = 0x07E0, which is the green mask itself.
            const unsigned v = ((c >> 19) & 0x1f) << 11 | ((c >> 10) & 0x3f) << 5 | ((c >> 3) & 0x1f);
            f.pixels.push_back(v & 0xff), f.pixels.push_back(v >> 8);
        }
        // Three 2-byte pixels take 6 bytes; two zeros pad the row to a multiple of 4.
        f.pixels.push_back(0), f.pixels.push_back(0);
    }
    TempDir dir;
    CImageFile image;
    ASSERT_EQ(image.ReadFile(dir.Write("f.bmp", f.Text()).c_str()), TRUE);
    // The loaded image is plain 32-bit RGB, so its header describes the bits completely and
    // ConvertImage needs no masks.
    EXPECT_EQ(image.GetBitCount(), 32);
    EXPECT_EQ(image.GetInfoHeader()->biCompression, static_cast<DWORD>(BI_RGB));
    CDibSurface s;
    ConvertImage(image, s);
    fixtures::ExpectPicture(s, pic);
}

TEST(ImageFile, FailedBmpReadKeepsTheImageItHad) {
    TempDir dir;
    BmpFile f;
    // Two 24-bit pixels take 6 bytes, padded to 8, and two rows make the 16 bytes.
    f.width = 2, f.height = 2, f.bits = 24, f.pixels.assign(16, 0x40);
    CImageFile image;
    ASSERT_EQ(image.ReadFile(dir.Write("good.bmp", f.Text()).c_str()), TRUE);
    // The second read goes into the image that already holds the good picture. The reader must not
    // give up the old picture before the new file has proved usable.
    EXPECT_EQ(image.ReadFile(dir.Write("bad.bmp", "BM garbage").c_str()), FALSE);
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 2);
}

TEST(ImageFile, GreyJpegGetsTheGreyPalette) {
    TempDir dir;
    const std::string path = dir.Path("g.jpg");
    // Top rows dark, bottom rows light.
    ASSERT_TRUE(fixtures::WriteJpeg(path, 16, 8, true, [](int, int y) { return y < 4 ? 0x20u : 0xE0u; }));
    CImageFile image;
    ASSERT_EQ(image.ReadFile(path.c_str()), TRUE);
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetHeight(), 8);
    EXPECT_EQ(image.GetBitCount(), 8);
    CImagePalette* pal = image.GetPalette();
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->GetEntryCount(), 256);
    // Entry i is the grey of level i, so a pixel's index is also its brightness.
    for (int i : {0, 1, 127, 255}) {
        BYTE r, g, b;
        ASSERT_EQ(pal->GetEntry(i, &r, &g, &b), TRUE);
        EXPECT_EQ(r, i);
        EXPECT_EQ(g, i);
        EXPECT_EQ(b, i);
    }
    CDibSurface s;
    ConvertImage(image, s);
    // Rows 0 and 7 lie farthest from the edge between rows 3 and 4, where JPEG ringing is
    // strongest. Dark at row 0 also proves the picture is not upside down.
    EXPECT_LE(Distance(fixtures::Stored(s, 3, 0), 0x202020), 12);
    EXPECT_LE(Distance(fixtures::Stored(s, 3, 7), 0xE0E0E0), 12);
}

TEST(ImageFile, ColourJpegQuantisedTo128Colours) {
    TempDir dir;
    const std::string path = dir.Path("c.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(path, 16, 16, false, Quadrants));
    CImageFile image;
    ASSERT_EQ(image.ReadFile(path.c_str()), TRUE);
    EXPECT_EQ(image.GetBitCount(), 8);
    ASSERT_NE(image.GetPalette(), nullptr);
    // The picture has four colours, so fewer entries could not tell the quadrants apart; 128 is
    // the upper limit of the quantiser.
    EXPECT_GE(image.GetPalette()->GetEntryCount(), 4);
    EXPECT_LE(image.GetPalette()->GetEntryCount(), 128);
    CDibSurface s;
    ConvertImage(image, s);
    // One point inside each quadrant, away from the borders where JPEG mixes neighbouring colours.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{12, 3}, std::pair{3, 12}, std::pair{12, 12}})
        EXPECT_LE(Distance(fixtures::Stored(s, x, y), Quadrants(x, y)), 48) << x << "," << y;

    // Saved again (RGB at quality 30) it reads back with the same quadrants.
    const std::string again = dir.Path("again.jpg");
    ASSERT_EQ(image.GetImpl()->Save(again.c_str()), TRUE);
    CImageFile back;
    ASSERT_EQ(back.ReadFile(again.c_str()), TRUE);
    CDibSurface t;
    ConvertImage(back, t);
    // The limit is wider than before, as the picture has now been through lossy compression twice
    // as well as the colour reduction.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{12, 12}})
        EXPECT_LE(Distance(fixtures::Stored(t, x, y), Quadrants(x, y)), 64) << x << "," << y;
}

TEST(ImageFile, DamagedJpegFailsWithTheFileClosed) {
    TempDir dir;
    const std::string good = dir.Path("good.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(good, 32, 32, false, [](int x, int y) { return (x * 8u) << 16 | (y * 8u); }));
    const std::string bytes = TempDir::Contents(good);
    std::string flipped = bytes;
    // Starts at byte 2 so that the start marker survives and the reader gets as far as the damaged
    // segments.
    for (size_t i = 2; i < 40 && i < flipped.size(); ++i) flipped[i] = static_cast<char>(~flipped[i]);
    // The frame header claiming 30000 x 30000 pixels.
    std::string huge = bytes;
    const size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Behind the two marker bytes come a 2-byte length and one precision byte, then height at
    // offset 5 and width at offset 7, high byte first: 0x7530 is 30000.
    huge[sof + 5] = huge[sof + 7] = static_cast<char>(0x75);
    huge[sof + 6] = huge[sof + 8] = static_cast<char>(0x30);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"far too large", huge},
        {"not a JPEG", "BM this is no JPEG"},
        {"only the start marker", bytes.substr(0, 2)},
        {"cut in the header", bytes.substr(0, 100)},
        {"damaged header", flipped},
    };
    // The baseline is taken before the loop, so a descriptor left open by one case would also show
    // in the cases after it.
    const int before = OpenFiles();
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        CImageFile image;
        EXPECT_EQ(image.ReadFile(dir.Write("bad.jpg", content).c_str()), FALSE);
        EXPECT_FALSE(image.IsValid());
        // Counted while the image still exists: the failed read itself must close the file, not
        // the image's destructor.
        EXPECT_EQ(OpenFiles(), before);
    }
    CImageFile missing;
    EXPECT_EQ(missing.ReadFile(dir.Path("none.jpg").c_str()), FALSE);
}

// libjpeg gives the rows it has with a warning and pads the rest: the picture is what arrived.
TEST(ImageFile, CutJpegLoadsTheRowsThatArrived) {
    TempDir dir;
    const std::string good = dir.Path("good.jpg");
    // 64 rows of dark blue over 64 rows of light yellow, in 8-row strips the scan holds in order.
    ASSERT_TRUE(fixtures::WriteJpeg(good, 32, 128, false, [](int, int y) { return y < 64 ? 0x102080u : 0xF0F0A0u; }));
    const std::string bytes = TempDir::Contents(good);
    const size_t scan = bytes.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // The first cut drops just the 2-byte end marker. The second keeps the headers and about half
    // of what follows the start-of-scan marker.
    for (const size_t keep : {bytes.size() - 2, scan + (bytes.size() - scan) / 2}) {
        SCOPED_TRACE(keep);
        const int before = OpenFiles();
        CImageFile image;
        ASSERT_EQ(image.ReadFile(dir.Write("cut.jpg", bytes.substr(0, keep)).c_str()), TRUE);
        EXPECT_EQ(OpenFiles(), before);
        EXPECT_EQ(image.GetWidth(), 32);
        EXPECT_EQ(image.GetHeight(), 128);
        CDibSurface s;
        ConvertImage(image, s);
        // Rows 0 and 40 belong to the dark upper half, which the scan stores first. Nothing is
        // asserted about the lower rows, which may be padding.
        EXPECT_LE(Distance(fixtures::Stored(s, 5, 0), 0x102080), 48);
        EXPECT_LE(Distance(fixtures::Stored(s, 20, 40), 0x102080), 48);
    }
}

TEST(ImageFile, BmpSaveKeepsColoursAndTheIndexTable) {
    TempDir dir;
    const Picture pic = fixtures::ColourPicture(5, 3, 16);
    const BmpFile f = fixtures::PictureBmp(pic, 8);
    CImageFile image;
    ASSERT_EQ(image.ReadFile(dir.Write("in.bmp", f.Text()).c_str()), TRUE);
    const std::string out = dir.Path("out.bmp");
    ASSERT_EQ(image.GetImpl()->Save(out.c_str()), TRUE);
    // The file holds colours; the image in memory still holds indexes.
    const std::string saved = TempDir::Contents(out);
    // The colour table follows the 14-byte file header and the 40-byte info header.
    const BYTE* table = reinterpret_cast<const BYTE*>(saved.data()) + 14 + 40;
    // Saved entries are 4 bytes each, blue first, so entry 6 starts at byte 24 and RGB gives
    // 0x00RRGGBB again.
    EXPECT_EQ(RGB(table[4 * 6], table[4 * 6 + 1], table[4 * 6 + 2]), pic.palette[6]);
    WORD sixth;
    // In memory the entries are 2-byte indexes, so number 6 lies 12 bytes into the table.
    std::memcpy(&sixth, reinterpret_cast<const BYTE*>(image.GetInfoHeader()) + 40 + 12, 2);
    EXPECT_EQ(sixth, 6);

    CImageFile back;
    ASSERT_EQ(back.ReadFile(out.c_str()), TRUE);
    CDibSurface s;
    ConvertImage(back, s);
    fixtures::ExpectPicture(s, pic);
}

TEST(ImageFile, PixelAccessAtEachDepth) {
    CImageFile image;
    ASSERT_EQ(image.Create(5, 2, 4, -1), TRUE);
    EXPECT_EQ(image.GetFlags(), 0);
    EXPECT_EQ(image.SetPixelIndex(1, 0, 9), TRUE);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 9);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 0);
    // Two 4-bit pixels share a byte, the left one in the high half: index 9 at x = 1 with 0 at x =
    // 0 gives 0x09.
    EXPECT_EQ(image.GetBits()[0], 0x09);
    // Valid columns are 0 to 4; one past the edge gives -1.
    EXPECT_EQ(image.GetPixelIndex(5, 0), -1);
    EXPECT_EQ(image.SetPixelRGB(0, 0, 1, 2, 3), FALSE) << "no palette to choose from";

    ASSERT_EQ(image.Create(9, 1, 1, -1), TRUE);
    image.SetPixelIndex(8, 0, 1);
    // In a 1-bit row the leftmost pixel is the highest bit, so pixel 8 is the top bit of the
    // second byte.
    EXPECT_EQ(image.GetBits()[1], 0x80);
    EXPECT_EQ(image.GetPixelIndex(8, 0), 1);

    ASSERT_EQ(image.Create(2, 2, 24, -1), TRUE);
    EXPECT_EQ(image.GetFlags(), 2);
    // A 24-bit pixel has no palette index, and -1 says so.
    EXPECT_EQ(image.GetPixelIndex(0, 0), -1);
    ASSERT_EQ(image.SetPixelRGB(1, 1, 0x11, 0x22, 0x33), TRUE);
    // Second pixel of the second stored row: one stride plus 3 bytes. The bytes run blue, green,
    // red, so 0x33 comes first.
    const BYTE* p = image.GetBits() + image.GetStride() + 3;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[2], 0x11);

    // With a palette the nearest entry is stored.
    ASSERT_EQ(image.Create(2, 2, 8, -1), TRUE);
    const BYTE triplets[] = {0, 0, 0, 255, 0, 0, 0, 0, 255};
    ASSERT_EQ(image.CreatePaletteFromTriplets(3, triplets), TRUE);
    EXPECT_EQ(image.GetFlags(), 3);
    ASSERT_EQ(image.SetPixelRGB(0, 0, 10, 0, 200), TRUE);
    // (10, 0, 200) is 10 and 55 away from blue in red and blue, nearer than black or red, so entry
    // 2 is chosen. Reading back gives that entry's 255, not the 200 asked for.
    EXPECT_EQ(image.GetPixelIndex(0, 0), 2);
    BYTE r, g, b;
    ASSERT_EQ(image.GetPixelRGB(0, 0, &r, &g, &b), TRUE);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(image.SetPalette(nullptr), FALSE);
}

TEST(ImageFile, DrawsThroughItsPaletteAndKeepsTheTransparentIndexOut) {
    // A 3 x 1 palette image: black, red, and the transparent index 2 (green).
    CImageFile image;
    ASSERT_EQ(image.Create(3, 1, 8, -1), TRUE);
    const BYTE triplets[] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255};
    ASSERT_EQ(image.CreatePaletteFromTriplets(4, triplets), TRUE);
    for (int x = 0; x < 3; ++x) image.SetPixelIndex(x, 0, x);

    CDibSurface target;
    ASSERT_EQ(target.Create(6, 2, 32, TRUE), 0);
    target.Fill(RGB(0x40, 0x50, 0x60));
    CDC* dc = target.GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(image.Draw(dc, 0, 0), TRUE);
    EXPECT_EQ(fixtures::Stored(target, 0, 0), 0x000000u);
    EXPECT_EQ(fixtures::Stored(target, 1, 0), 0xFF0000u);
    EXPECT_EQ(fixtures::Stored(target, 2, 0), 0x00FF00u);
    // The image is 3 pixels wide, so column 3 keeps the fill colour.
    EXPECT_EQ(fixtures::Stored(target, 3, 0), 0x405060u);

    // Stretched twice as wide, index 2 left out: the background shows there.
    auto* impl = image.GetImpl();
    impl->SetTransparent(2);
    // A mode other than the one a pixel-exact stretch needs: the draw must give unmixed colours
    // and still leave the caller's mode in place.
    dc->SetStretchBltMode(HALFTONE);
    ASSERT_EQ(image.StretchDraw(dc, 0, 1, 6, 1), TRUE);
    EXPECT_EQ(dc->GetStretchBltMode(), HALFTONE);
    // Each source pixel covers two columns: black, red, then the background where index 2 is
    // skipped.
    const DWORD row[6] = {0, 0, 0xFF0000, 0xFF0000, 0x405060, 0x405060};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(fixtures::Stored(target, x, 1), row[x]) << x;
    EXPECT_EQ(image.GetPixelIndex(2, 0), 2) << "the indexes are restored";
    target.ReleaseDC();
}
