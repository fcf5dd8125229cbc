#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <random>

#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "images/gif_writer.h"
#include "tests/images/surface_checks.h"
#include "tests/platform/base/temp_dir.h"

using namespace fixtures;

namespace {

// A 32-bit surface whose pixel (x, y) is colorAt(x, y), stored 0x00RRGGBB.
template <typename F>
std::unique_ptr<CDibSurface> MakeImage(int width, int height, BOOL pad, F colorAt) {
    auto s = std::make_unique<CDibSurface>();
    EXPECT_EQ(s->Create(width, height, 32, pad), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetStored(*s, x, y, colorAt(x, y));
    return s;
}

// A mask of the image's size with the pixels where opaque(x, y) set.
template <typename F>
std::unique_ptr<CDibSurface> MakeMask(int width, int height, F opaque) {
    auto m = std::make_unique<CDibSurface>();
    EXPECT_EQ(m->Create(width, height, 1, TRUE), 0);
    const int stride = m->GetInfo()->biWidth / 8;
    auto* bits = static_cast<BYTE*>(m->GetBits());
    std::memset(bits, 0, static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque(x, y)) bits[(height - 1 - y) * stride + x / 8] |= 0x80 >> (x % 8);
    return m;
}

std::vector<BYTE> Bytes(const std::string& path) {
    const std::string s = TempDir::Contents(path);
    return std::vector<BYTE>(s.begin(), s.end());
}

class GifWriterTest : public ::testing::Test {
protected:
    int Save(CGifWriter& w, const std::string& path, CDibSurface& image, const COLORREF* key = nullptr,
             CDibSurface* mask = nullptr, int width = -1, int height = -1) {
        SIZE size;
        image.GetSize(&size);
        return w.Save(path.c_str(), width < 0 ? size.cx : width, height < 0 ? size.cy : height, key,
                      image.GetInfo(), image.GetBits(), mask ? mask->GetInfo() : nullptr,
                      mask ? mask->GetBits() : nullptr);
    }
    // Decodes the file with our decoder and with Qt's reader; both must give want(x, y) everywhere,
    // and Qt must find the transparent pixels where transparentAt says.
    template <typename F, typename T>
    void ExpectReadBack(const std::string& path, int width, int height, F want, T transparentAt) {
        CGifDecoder d(path.c_str());
        ASSERT_EQ(d.Decode(1), 0);
        SIZE size;
        d.GetSurface()->GetSize(&size);
        ASSERT_EQ(size.cx, width);
        ASSERT_EQ(size.cy, height);
        QImage qt(QString::fromStdString(path), "GIF");
        ASSERT_FALSE(qt.isNull());
        ASSERT_EQ(qt.width(), width);
        ASSERT_EQ(qt.height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(Stored(*d.GetSurface(), x, y), want(x, y)) << "ours at " << x << "," << y;
                const QRgb q = qt.pixel(x, y);
                if (transparentAt(x, y)) {
                    ASSERT_EQ(qAlpha(q), 0) << "qt at " << x << "," << y;
                } else {
                    ASSERT_EQ(qAlpha(q), 255) << "qt at " << x << "," << y;
                    ASSERT_EQ(q & 0xFFFFFFu, want(x, y)) << "qt at " << x << "," << y;
                }
            }
    }
    TempDir dir;
};

const auto kNoTransparency = [](int, int) { return false; };

TEST_F(GifWriterTest, OneColourFileIsByteExact) {
    auto image = MakeImage(10, 10, TRUE, [](int, int) { return 0x336699u; });
    CGifWriter w(FALSE);
    const std::string path = dir.Path("one.gif");
    ASSERT_EQ(Save(w, path, *image), 0);
    const auto b = Bytes(path);
    std::vector<BYTE> head = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0xA2, 0, 0, 0x33, 0x66, 0x99};
    head.resize(13 + 24, 0);  // the other seven entries are zero
    for (BYTE d : {0x2C, 0, 0, 0, 0, 10, 0, 10, 0, 0, 8}) head.push_back(d);
    ASSERT_GT(b.size(), head.size() + 2);
    EXPECT_EQ(std::vector<BYTE>(b.begin(), b.begin() + head.size()), head);  // no control block
    EXPECT_EQ(b[b.size() - 2], 0x00);
    EXPECT_EQ(b.back(), 0x3B);
    EXPECT_FALSE(w.IsFixedPalette());
}

TEST_F(GifWriterTest, TransparentColourFromKeyOrMask) {
    const DWORD a = 0x112233, c = 0x445566;
    auto pattern = [&](int x, int y) { return (x + y) % 3 == 0 ? a : c; };
    const std::vector<BYTE> control = {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00};

    // A key colour that no pixel has still takes entry 0 and the control block.
    {
        auto image = MakeImage(5, 4, TRUE, pattern);
        const COLORREF key = RGB(1, 2, 3);
        CGifWriter w(FALSE);
        const std::string path = dir.Path("key.gif");
        ASSERT_EQ(Save(w, path, *image, &key), 0);
        const auto b = Bytes(path);
        EXPECT_EQ(std::vector<BYTE>(b.begin() + 13, b.begin() + 22),
                  (std::vector<BYTE>{1, 2, 3, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
        EXPECT_EQ(std::vector<BYTE>(b.begin() + 37, b.begin() + 45),
                  (std::vector<BYTE>{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00}));
        ExpectReadBack(path, 5, 4, pattern, kNoTransparency);
    }
    // A key colour that pixels have: those pixels come back transparent.
    {
        auto image = MakeImage(5, 4, TRUE, pattern);
        const COLORREF key = RGB(0x44, 0x55, 0x66);
        CGifWriter w(FALSE);
        const std::string path = dir.Path("keyed.gif");
        ASSERT_EQ(Save(w, path, *image, &key), 0);
        ExpectReadBack(path, 5, 4, pattern, [&](int x, int y) { return pattern(x, y) == c; });
        CGifDecoder d(path.c_str());
        ASSERT_EQ(d.Decode(1), 0);
        EXPECT_TRUE(d.m_bTransparent);
        EXPECT_EQ(d.GetTransparentColorRef(), key);
    }
    // A mask with every bit set: no transparent colour.
    {
        auto image = MakeImage(5, 4, TRUE, pattern);
        auto mask = MakeMask(5, 4, [](int, int) { return true; });
        CGifWriter w(FALSE);
        const std::string path = dir.Path("opaque.gif");
        ASSERT_EQ(Save(w, path, *image, nullptr, mask.get()), 0);
        EXPECT_EQ(Bytes(path)[13 + 24], 0x2C);
        ExpectReadBack(path, 5, 4, pattern, kNoTransparency);
    }
    // A mask with clear bits: a colour of no opaque pixel is chosen (0x000033 first), becomes the
    // transparent entry and is painted into the caller's image.
    {
        auto image = MakeImage(5, 4, TRUE, pattern);
        auto opaque = [](int x, int y) { return x != 2 && y != 1; };
        auto mask = MakeMask(5, 4, opaque);
        CGifWriter w(FALSE);
        const std::string path = dir.Path("masked.gif");
        ASSERT_EQ(Save(w, path, *image, nullptr, mask.get()), 0);
        const auto b = Bytes(path);
        EXPECT_EQ(std::vector<BYTE>(b.begin() + 13, b.begin() + 22),
                  (std::vector<BYTE>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x33, 0x00, 0x00}));
        std::vector<BYTE> want = control;
        want.insert(want.end(), {2, 0});
        EXPECT_EQ(std::vector<BYTE>(b.begin() + 37, b.begin() + 45), want);
        auto shown = [&](int x, int y) { return opaque(x, y) ? pattern(x, y) : 0x330000u; };
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(Stored(*image, x, y), shown(x, y));
        ExpectReadBack(path, 5, 4, shown, [&](int x, int y) { return !opaque(x, y); });
    }
    // The candidate steps past colours the picture has.
    {
        auto image = MakeImage(3, 1, TRUE, [](int x, int) { return x == 0 ? 0x330000u : x == 1 ? 0x660000u : 0u; });
        auto mask = MakeMask(3, 1, [](int x, int) { return x < 2; });
        CGifWriter w(FALSE);
        const std::string path = dir.Path("steps.gif");
        ASSERT_EQ(Save(w, path, *image, nullptr, mask.get()), 0);
        EXPECT_EQ(Bytes(path)[13 + 6], 0x99);
        EXPECT_EQ(Stored(*image, 2, 0), 0x990000u);
    }
}

TEST_F(GifWriterTest, RoundTripsArePixelIdentical) {
    std::mt19937 rng(3);
    std::vector<DWORD> colors(256);
    for (DWORD& c : colors) c = rng() & 0xFFFFFF;
    struct Case {
        const char* name;
        int width, height;
        BOOL pad;
        std::function<DWORD(int, int)> color;
    } cases[] = {
        {"one pixel", 1, 1, FALSE, [](int, int) { return 0xABCDEFu; }},
        {"padded, 16 colours", 33, 7, TRUE, [&](int x, int y) { return colors[(x * 3 + y) % 16]; }},
        {"noise of 256 colours", 256, 192, FALSE, [&](int x, int y) { return colors[(x * 7919 + y * 104729) * 31 % 251]; }},
        {"long runs", 640, 60, TRUE, [&](int x, int y) { return colors[(x / 200 + y / 30) % 3]; }},
        {"white only", 8, 3, FALSE, [](int, int) { return 0xFFFFFFu; }},
        {"0xCDCDCD is a colour like any other", 3, 1, FALSE, [](int x, int) { return x == 1 ? 0xCDCDCDu : 0u; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(c.width, c.height, c.pad, c.color);
        CGifWriter w(FALSE);
        const std::string path = dir.Path("round.gif");
        ASSERT_EQ(Save(w, path, *image), 0);
        ExpectReadBack(path, c.width, c.height, c.color, kNoTransparency);
    }
    // Truly random indexes fill the code table and make the encoder clear it several times.
    std::vector<BYTE> noise(300 * 200);
    for (BYTE& n : noise) n = static_cast<BYTE>(rng());
    auto random = [&](int x, int y) { return colors[noise[y * 300 + x]]; };
    auto image = MakeImage(300, 200, TRUE, random);
    CGifWriter w(FALSE);
    const std::string path = dir.Path("noise.gif");
    ASSERT_EQ(Save(w, path, *image), 0);
    ExpectReadBack(path, 300, 200, random, kNoTransparency);
}

TEST_F(GifWriterTest, CollectedRowsAreTheWrittenRows) {
    // Rows from the top: A, B, C, D. Written with height 2: only A and B, and only their colours.
    const DWORD rows[4] = {0x0000AA, 0x00BB00, 0xCC0000, 0x123456};
    auto image = MakeImage(3, 4, FALSE, [&](int, int y) { return rows[y]; });
    CGifWriter w(FALSE);
    const std::string path = dir.Path("clipped.gif");
    ASSERT_EQ(Save(w, path, *image, nullptr, nullptr, 2, 2), 0);
    const auto b = Bytes(path);
    EXPECT_EQ(std::vector<BYTE>(b.begin() + 6, b.begin() + 10), (std::vector<BYTE>{2, 0, 2, 0}));
    EXPECT_EQ(std::vector<BYTE>(b.begin() + 13, b.begin() + 19), (std::vector<BYTE>{0, 0xBB, 0, 0, 0, 0xAA}));
    ExpectReadBack(path, 2, 2, [&](int, int y) { return rows[y]; }, kNoTransparency);
    // Asking for more than the image holds is cut to the image.
    ASSERT_EQ(Save(w, path, *image, nullptr, nullptr, 500, 9), 0);
    const auto c = Bytes(path);
    EXPECT_EQ(std::vector<BYTE>(c.begin() + 6, c.begin() + 10), (std::vector<BYTE>{3, 0, 4, 0}));
}

TEST_F(GifWriterTest, MoreThan256ColoursFallBackToTheFixedPaletteForGood) {
    // 216 cube colours and 84 of them nudged by one: each comes back as its cube colour.
    std::vector<DWORD> cube;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) cube.push_back(DWORD(r * 51) << 16 | DWORD(g * 51) << 8 | DWORD(b * 51));
    auto pixel = [&](int x, int y) {
        const int i = y * 20 + x;
        return i < 216 ? cube[i] : cube[i - 216] + (cube[i - 216] & 0xFF ? -1u : 1u);
    };
    auto image = MakeImage(20, 15, TRUE, pixel);
    CGifWriter w(FALSE);
    const std::string path = dir.Path("many.gif");
    ASSERT_EQ(Save(w, path, *image), 0);
    EXPECT_TRUE(w.IsFixedPalette());
    ExpectReadBack(path, 20, 15, [&](int x, int y) { return cube[(y * 20 + x) % 216]; }, kNoTransparency);

    // The next image, of two colours, is mapped to the palette as well; a key colour stays exact.
    auto two = MakeImage(4, 1, TRUE, [](int x, int) { return x == 0 ? 0x010203u : x == 1 ? 0xFEFDFCu : 0x0A0B0Cu; });
    const COLORREF key = RGB(0x0A, 0x0B, 0x0C);
    ASSERT_EQ(Save(w, path, *two, &key), 0);
    ExpectReadBack(path, 4, 1, [](int x, int) { return x == 0 ? 0u : x == 1 ? 0xFFFFFFu : 0x0A0B0Cu; },
                   [](int x, int) { return x >= 2; });

    // A writer made for the fixed palette maps from the first image on.
    CGifWriter fixed(TRUE);
    EXPECT_TRUE(fixed.IsFixedPalette());
    auto near = MakeImage(2, 1, FALSE, [](int x, int) { return x == 0 ? 0x320001u : 0xCC9867u; });
    ASSERT_EQ(Save(fixed, path, *near), 0);
    ExpectReadBack(path, 2, 1, [](int x, int) { return x == 0 ? 0x330000u : 0xCC9966u; }, kNoTransparency);
}

TEST_F(GifWriterTest, FailuresLeaveNoFile) {
    auto image = MakeImage(40, 40, TRUE, [](int x, int y) { return DWORD((x + y) % 200) * 0x010101u; });
    CGifWriter w(FALSE);
    EXPECT_EQ(Save(w, dir.Path("no/such/folder.gif"), *image), -36);
    EXPECT_EQ(Save(w, dir.Folder(), *image), -36);

    EXPECT_EQ(w.Save(nullptr, 40, 40, nullptr, image->GetInfo(), image->GetBits(), nullptr, nullptr), -36);

    // A disk that fills up while the data is written: the cut file is removed.
    const std::string full = dir.Path("full.gif");
    EXPECT_EQ(RunWithFileSizeLimit(200, [&] { return Save(w, full, *image) == -36 && !std::filesystem::exists(full); }),
              "");
}

}  // namespace
