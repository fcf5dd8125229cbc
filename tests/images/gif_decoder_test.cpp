/*
 * Tests CGifDecoder by decoding a numbered image from a GIF file and comparing the composed
 * screen. Decode counts images from 1 and leaves the picture as it stands after that image, with
 * earlier images and their disposal applied. Pixels left clear hold a key colour, which must
 * differ from the opaque colours in the file's tables. Decode answers 0 for an image, 1 for no
 * such image or an empty screen, -1 for refused data and -36 for a file that cannot be read or
 * ends early. Most files are built byte by byte in a temporary folder; two tests use files written
 * by other encoders.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "tests/images/gif_fixtures.h"
#include "tests/images/surface_checks.h"
#include "tests/platform/base/temp_dir.h"

using namespace fixtures;

namespace {

// 0x00RRGGBB as Stored gives it, not RGB() order. Green is the key the decoder starts from when no
// transparent entry can serve.
constexpr DWORD kGreen = 0x00FF00, kWhite = 0xFFFFFF;
const std::vector<DWORD> kGlobal = {0x000000, 0xFF0000, 0x0000FF, 0x123456};

class GifDecoderTest : public ::testing::Test {
protected:
    std::string Save(const Bytes& bytes, const std::string& name = "t.gif") {
        return dir.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // Writes t.gif anew on each call, so a test that goes back to an earlier decoder must have
    // opened the same bytes for both.
    std::unique_ptr<CGifDecoder> Open(const Bytes& bytes) {
        return std::make_unique<CGifDecoder>(Save(bytes).c_str());
    }
    // The surface's rows as strings of table letters: '0'-'3' for kGlobal, 'g' green (the key when no
    // image shows it), 'w' white.
    static std::vector<std::string> Letters(const CDibSurface& s, const std::vector<DWORD>& table = kGlobal) {
        SIZE size;
        s.GetSize(&size);
        std::vector<std::string> rows;
        for (int y = 0; y < size.cy; ++y) {
            std::string row;
            for (int x = 0; x < size.cx; ++x) {
                const DWORD v = Stored(s, x, y);
                char c = '?';
                if (v == kGreen) c = 'g';
                else if (v == kWhite) c = 'w';
                // Runs after the green and white checks, so a colour in the table gets its digit
                // even if it is one of those, and of equal entries the last wins. A '?' left over
                // marks a colour that matches nothing.
                for (size_t i = 0; i < table.size(); ++i)
                    if (table[i] == v) c = static_cast<char>('0' + i);
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }
    TempDir dir;
};

using Rows = std::vector<std::string>;

TEST_F(GifDecoderTest, ReadsAWholeScreenImage) {
    for (const char* signature : {"GIF87a", "GIF89a"}) {
        auto d = Open(GifBuilder(3, 2, kGlobal, signature).Image(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}).Trailer());
        ASSERT_EQ(d->Decode(1), 0) << signature;
        EXPECT_EQ(Letters(*d->GetSurface()), (Rows{"012", "321"}));
        EXPECT_EQ(d->GetPackedSize(), 40u + 4 * 3 * 2);
        EXPECT_EQ(d->GetSurface()->GetInfo()->biWidth, 3);  // unpadded
        EXPECT_FALSE(d->m_bTransparent);
        EXPECT_EQ(d->m_rcFrame.right, 3);
        EXPECT_EQ(d->m_rcFrame.bottom, 2);
    }
}

TEST_F(GifDecoderTest, ResultCodesOfTheHeaderAndTheImageCount) {
    const Bytes one = GifBuilder(2, 1, kGlobal).Image(0, 0, 2, 1, {1, 2}).Trailer();
    // The trailer is present, so asking beyond the last image is an ordinary end, 1, and not the
    // -36 of a read that failed.
    EXPECT_EQ(Open(one)->Decode(2), 1);
    EXPECT_EQ(Open(GifBuilder(2, 1, kGlobal, "GIF88a").Image(0, 0, 2, 1, {1, 2}).Trailer())->Decode(1), -1);
    EXPECT_EQ(Open(GifBuilder(2, 1, kGlobal).Image(0, 0, 2, 1, {1, 2}, {}, false, 1).Trailer())->Decode(1), -1);
    EXPECT_EQ(Open(GifBuilder(2, 1, kGlobal).Image(0, 0, 2, 1, {1, 2}, {}, false, 12).Trailer())->Decode(1), -1);
    // A screen without width is answered with 1 and makes no surface, so GetSurface is null here.
    auto empty = Open(GifBuilder(0, 5, kGlobal).Image(0, 0, 2, 1, {1, 2}).Trailer());
    EXPECT_EQ(empty->Decode(1), 1);
    EXPECT_EQ(empty->GetSurface(), nullptr);
    EXPECT_EQ(empty->GetPackedSize(), 0u);
    EXPECT_EQ(CGifDecoder(dir.Path("missing.gif").c_str()).Decode(1), -36);
    EXPECT_EQ(CGifDecoder(dir.Folder().c_str()).Decode(1), -36);
}

TEST_F(GifDecoderTest, TruncatedFilesGiveCleanCodes) {
    const Bytes whole = GifBuilder(4, 2, kGlobal).Comment("hi").Image(0, 0, 4, 2, {3, 3, 3, 3, 3, 3, 3, 3}).Trailer();
    // Offsets: 13 header, 12 table, 6 comment, 10 descriptor, 1 code size, then the data and trailer.
    struct Case {
        size_t keep;
        // Results of Decode(1) and Decode(2), asked of separate decoders, so the second has to get
        // past image 1 by itself.
        int first, second;
    } cases[] = {
        {0, -36, -36}, {5, -36, -36}, {12, -36, -36}, {20, -36, -36},  // signature, screen, colour table
        {25, -36, -36}, {28, -36, -36},  // inside the comment: the next introducer is missing
        {35, -36, -36}, {41, -36, -36},  // descriptor, code size
        {whole.size() - 1, 0, -36},      // no trailer: image 1 is whole, image 2 never comes
    };
    for (const Case& c : cases) {
        // By the offsets above, the comment takes bytes 25 to 30, the descriptor 31 to 40 and the
        // code size byte 41, so keeping 41 bytes loses the code size and all that follows.
        Bytes cut(whole.begin(), whole.begin() + c.keep);
        EXPECT_EQ(Open(cut)->Decode(1), c.first) << "kept " << c.keep;
        EXPECT_EQ(Open(cut)->Decode(2), c.second) << "kept " << c.keep;
    }
    // Cut inside the pixel data: what arrived is decoded, the rest of the image is index 1.
    Bytes cut(whole.begin(), whole.begin() + 47);
    auto d = Open(cut);
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_EQ(Letters(*d->GetSurface()), (Rows{"3311", "1111"}));
    // Decode has answered 0, so the early end shows in m_nError and not in the result.
    EXPECT_EQ(d->m_nError, -36);
}

TEST_F(GifDecoderTest, EndCodeAndEmptyDataLeaveIndexOne) {
    // The end code after two pixels, and an image with no data sub-block at all.
    Bytes early = GifBuilder(3, 1, kGlobal).Unfinished();
    // A 3 x 1 image whose data holds only 2 pixels. The third must show index 1, red in kGlobal,
    // and not the clear key.
    early.insert(early.end(), {0x2C, 0, 0, 0, 0, 3, 0, 1, 0, 0, 2});
    const Bytes data = PlainLzw(2, {2, 3});
    early.insert(early.end(), data.begin(), data.end());
    early.push_back(0x3B);
    auto d = Open(early);
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_EQ(Letters(*d->GetSurface()), (Rows{"231"}));

    Bytes none = GifBuilder(2, 1, kGlobal).Unfinished();
    none.insert(none.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 0, 0x3B});
    d = Open(none);
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_EQ(Letters(*d->GetSurface()), (Rows{"11"}));
}

TEST_F(GifDecoderTest, TransparencyDelayAndTheHandOverColour) {
    auto d = Open(GifBuilder(2, 1, kGlobal).Control(0x01, 255, 3).Image(0, 0, 2, 1, {3, 0}).Trailer());
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_EQ(d->m_nTransparent, 3);
    EXPECT_TRUE(d->m_bTransparent);
    // No image shows entry 3 opaque, so its own colour can be the key. m_crTransparent holds it as
    // 0x00RRGGBB, GetTransparentColorRef with red and blue swapped.
    EXPECT_EQ(d->m_crTransparent, 0x123456);
    EXPECT_EQ(d->GetTransparentColorRef(), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(d->m_nDelay, 5);  // 255 is taken as 5

    // A control block without the flag: no transparent colour, whatever index it carries.
    d = Open(GifBuilder(2, 1, kGlobal).Control(0x00, 7, 3).Image(0, 0, 2, 1, {3, 0}).Trailer());
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_EQ(d->m_nTransparent, -1);
    EXPECT_FALSE(d->m_bTransparent);
    EXPECT_EQ(d->m_nDelay, 7);
}

TEST_F(GifDecoderTest, AControlBlockSpeaksForTheNextImageOnly) {
    const Bytes file = GifBuilder(2, 1, kGlobal)
                           .Control(0x01, 10, 3).Image(0, 0, 2, 1, {3, 0})
                           .Image(0, 0, 2, 1, {1, 2})
                           .Control(0x00, 20, 2).Image(0, 0, 2, 1, {2, 1})
                           .Trailer();
    auto d = Open(file);
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_TRUE(d->m_bTransparent);
    // Image 2 shows entry 3 opaque, so it cannot be the key.
    EXPECT_EQ(d->m_crTransparent, static_cast<int>(kGreen));
    EXPECT_EQ(Letters(*d->GetSurface()), (Rows{"g0"}));
    ASSERT_EQ(d->Decode(2), 0);
    // The flag speaks of the composed picture: image 2 covers the whole screen with opaque pixels,
    // so nothing clear is left.
    EXPECT_FALSE(d->m_bTransparent);
    ASSERT_EQ(d->Decode(3), 0);
    EXPECT_FALSE(d->m_bTransparent);
    EXPECT_EQ(d->m_nDelay, 20);

    // The import's loop: after image 1, the next call finds no image 2; the colour is still there.
    auto single = Open(GifBuilder(2, 1, kGlobal).Control(0x01, 10, 3).Image(0, 0, 2, 1, {3, 0}).Trailer());
    ASSERT_EQ(single->Decode(1), 0);
    ASSERT_EQ(single->Decode(2), 1);
    EXPECT_EQ(single->m_nTransparent, 3);
    EXPECT_EQ(single->GetTransparentColorRef(), RGB(0x12, 0x34, 0x56));
}

TEST_F(GifDecoderTest, LocalTablesBelongToTheirOwnImage) {
    const std::vector<DWORD> local = {0xA0A0A0, 0xB0B0B0};
    const Bytes file = GifBuilder(2, 1, kGlobal)
                           .Image(0, 0, 2, 1, {0, 1}, local)
                           .Image(0, 0, 2, 1, {0, 1})
                           .Image(0, 0, 2, 1, {1, 0}, {0xC0C0C0, 0xD0D0D0})
                           .Trailer();
    auto first = Open(file);
    ASSERT_EQ(first->Decode(1), 0);
    EXPECT_EQ(Stored(*first->GetSurface(), 0, 0), 0xA0A0A0u);
    EXPECT_EQ(Stored(*first->GetSurface(), 1, 0), 0xB0B0B0u);
    // A new decoder asked for image 2 at once must pass over image 1 and its local table and still
    // use the global one.
    auto second = Open(file);
    ASSERT_EQ(second->Decode(2), 0);
    EXPECT_EQ(Letters(*second->GetSurface()), (Rows{"01"}));
    auto third = Open(file);
    ASSERT_EQ(third->Decode(3), 0);
    EXPECT_EQ(Stored(*third->GetSurface(), 0, 0), 0xD0D0D0u);
    EXPECT_EQ(Stored(*third->GetSurface(), 1, 0), 0xC0C0C0u);
}

TEST_F(GifDecoderTest, PlacementOfTheFirstImageOverNothing) {
    struct Case {
        const char* name;
        int left, top, width, height;
        int disposal;  // -1: no control block
        Rows want;
    } cases[] = {
        {"inside, no control block", 1, 1, 2, 1, -1, {"ggg", "g23", "ggg"}},
        {"disposal 2 clears only after the image", 1, 1, 2, 1, 2, {"ggg", "g23", "ggg"}},
        {"disposal 0", 0, 2, 2, 1, 0, {"ggg", "ggg", "23g"}},
        {"disposal 1", 0, 0, 2, 1, 1, {"23g", "ggg", "ggg"}},
        {"beyond the screen: nothing written", 2, 0, 2, 1, -1, {"ggg", "ggg", "ggg"}},
        {"zero width", 0, 0, 0, 1, -1, {"ggg", "ggg", "ggg"}},
    };
    for (const Case& c : cases) {
        GifBuilder b(3, 3, kGlobal);
        // The disposal method sits in the flags byte from bit 2 up, so method 2 gives 0x08; bit 0,
        // the transparency flag, stays clear.
        if (c.disposal >= 0) b.Control(c.disposal << 2, 0, 0);
        std::vector<uint8_t> pixels;
        for (int i = 0; i < c.width * c.height; ++i) pixels.push_back(static_cast<uint8_t>(2 + i % 2));
        // The image at left 2 would reach column 3 of a 3-wide screen and is dropped whole, so not
        // even column 2 is drawn. The 1 x 1 image behind it is found only if the dropped image's
        // data is still read through.
        auto d = Open(b.Image(c.left, c.top, c.width, c.height, pixels).Image(0, 0, 1, 1, {1}).Trailer());
        ASSERT_EQ(d->Decode(1), 0) << c.name;
        EXPECT_EQ(Letters(*d->GetSurface()), c.want) << c.name;
        // True even without a transparent entry: the image covers at most 2 of the 9 screen
        // pixels, and the others are clear.
        EXPECT_TRUE(d->m_bTransparent) << c.name;
        // An image that does not fit is passed over whole: the next one still comes.
        EXPECT_EQ(d->Decode(2), 0) << c.name;
    }
}

// Image A fills the screen, B covers part of it with its disposal method, C shows what B left.
TEST_F(GifDecoderTest, EachDisposalMethodLeavesWhatABrowserShows) {
    struct Case {
        const char* name;
        int bFlags;  // B's control block flags
        std::vector<uint8_t> bPixels;
        Rows afterB, afterC;
    } cases[] = {
        {"0 keeps", 0 << 2, {1, 1}, {"113", "333"}, {"113", "323"}},
        {"1 keeps", 1 << 2, {1, 1}, {"113", "333"}, {"113", "323"}},
        {"2 clears its rectangle", 2 << 2, {1, 1}, {"113", "333"}, {"gg3", "323"}},
        {"3 brings back the picture before it", 3 << 2, {1, 1}, {"113", "333"}, {"333", "323"}},
        {"4 to 7 keep", 5 << 2, {1, 1}, {"113", "333"}, {"113", "323"}},
        {"transparent pixels show what is beneath", 1 << 2 | 1, {1, 0}, {"303", "333"}, {"303", "323"}},
        {"2 clears the transparent pixels too", 2 << 2 | 1, {1, 0}, {"303", "333"}, {"gg3", "323"}},
    };
    for (const Case& c : cases) {
        // For method 2, A gives 333/333 and B draws 113/333; before C is drawn B's rectangle is
        // cleared, gg3/333, and C puts a 2 at (1, 1), giving gg3/323. Method 3 puts A's 333 back
        // instead. Disposal waits for the next image, so afterB still shows B.
        const Bytes file = GifBuilder(3, 2, kGlobal)
                               .Control(1 << 2, 0, 0).Image(0, 0, 3, 2, {3, 3, 3, 3, 3, 3})
                               .Control(c.bFlags, 0, 1).Image(0, 0, 2, 1, c.bPixels)
                               .Image(1, 1, 1, 1, {2})
                               .Trailer();
        auto d = Open(file);
        for (int k = 1; k <= 2; ++k) ASSERT_EQ(d->Decode(k), 0) << c.name;
        EXPECT_EQ(Letters(*d->GetSurface()), c.afterB) << c.name;
        ASSERT_EQ(d->Decode(3), 0) << c.name;
        EXPECT_EQ(Letters(*d->GetSurface()), c.afterC) << c.name;
        // C does not cover the top left pixel, so a g there tells whether clear pixels remain.
        EXPECT_EQ(d->m_bTransparent, c.afterC[0][0] == 'g') << c.name;
        // Asked for image 3 first, a decoder composes the same picture from the start.
        auto fresh = Open(file);
        ASSERT_EQ(fresh->Decode(3), 0) << c.name;
        EXPECT_EQ(Letters(*fresh->GetSurface()), c.afterC) << c.name;
        // And going back starts again.
        ASSERT_EQ(d->Decode(2), 0) << c.name;
        EXPECT_EQ(Letters(*d->GetSurface()), c.afterB) << c.name;
    }
}

TEST_F(GifDecoderTest, TheKeyIsAColourNoImageShows) {
    // Entry 3 is transparent in image 1 only: image 2 shows it, so the key is green.
    auto d = Open(GifBuilder(2, 1, kGlobal)
                      .Control(1, 0, 3).Image(0, 0, 1, 1, {3})
                      .Control(0, 0, 0).Image(1, 0, 1, 1, {3})
                      .Trailer());
    ASSERT_EQ(d->Decode(1), 0);
    ASSERT_EQ(d->Decode(2), 0);
    // The clear pixel shows green although its entry is 0x123456, so it cannot be taken for the
    // opaque 0x123456 beside it.
    EXPECT_EQ(d->m_crTransparent, static_cast<int>(kGreen));
    EXPECT_EQ(Letters(*d->GetSurface()), (Rows{"g3"}));
    EXPECT_TRUE(d->m_bTransparent);

    // Green itself is in a local table: the next free colour after it.
    const std::vector<DWORD> local = {kGreen, 0x00FF01};
    // The image draws local entry 0 only, yet 0x00FF01 is passed over too, since the whole table
    // counts. Column 1 stays uncovered and shows the key.
    d = Open(GifBuilder(2, 1, kGlobal).Image(0, 0, 1, 1, {0}, local).Trailer());
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_EQ(d->m_crTransparent, 0x00FF02);
    EXPECT_EQ(Stored(*d->GetSurface(), 0, 0), kGreen);
    EXPECT_EQ(Stored(*d->GetSurface(), 1, 0), 0x00FF02u);
}

// RGBA frames stacked top to bottom, as another program's reader composed them.
struct Frames {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Reads a PAM file of four 8-bit channels. A wrong magic, no ENDHDR line, another depth or a pixel
// count that differs from the header gives empty Frames with width 0, which the caller must test
// before using rgba.
Frames ReadPam(const std::string& path) {
    Frames f;
    const std::string bytes = TempDir::Contents(path);
    const size_t end = bytes.find("ENDHDR\n");
    if (bytes.compare(0, 3, "P7\n") != 0 || end == std::string::npos) return f;
    const std::string header = bytes.substr(0, end);
    // Finds the name anywhere in the header and reads the number after it. A missing field gives
    // 0, which fails the depth and maximum checks.
    auto field = [&](const char* name) {
        const size_t at = header.find(name);
        return at == std::string::npos ? 0 : std::atoi(header.c_str() + at + std::strlen(name));
    };
    if (field("DEPTH ") != 4 || field("MAXVAL ") != 255) return f;
    f.width = field("WIDTH ");
    f.height = field("HEIGHT ");
    f.rgba.assign(bytes.begin() + static_cast<long>(end) + 7, bytes.end());
    if (f.rgba.size() != static_cast<size_t>(4 * f.width * f.height)) f = Frames{};
    return f;
}

// Files written by another program, each frame compared with what that program's reader composes.
TEST_F(GifDecoderTest, ComposesTheFramesAnotherProgramsReaderComposes) {
    for (const char* name : {"optimized", "disposals", "sprite"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string(QY_FIXTURES) + "/gif/" + name;
        const Frames want = ReadPam(base + ".pam");
        ASSERT_GT(want.width, 0);
        CGifDecoder d((base + ".gif").c_str());
        int frames = 0;
        int height = 0;
        // Any result other than 0 ends the loop, an error included, so the counts checked after it
        // are what shows that no frame was missed.
        for (int k = 1; d.Decode(k) == 0; ++k, ++frames) {
            SIZE size;
            d.GetSurface()->GetSize(&size);
            ASSERT_EQ(size.cx, want.width);
            // Frame k has to fit in the stacked picture, or the index below would run past rgba.
            ASSERT_LE(k * size.cy, want.height);
            height = size.cy;
            bool clear = false;
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) {
                    // Frame k starts (k - 1) * size.cy rows down. With 10 x 8 frames, pixel (3, 1)
                    // of frame 2 is number (8 + 1) * 10 + 3 = 93, at byte 372.
                    const size_t at = static_cast<size_t>((k - 1) * size.cy + y) * size.cx + x;
                    const uint8_t* p = &want.rgba[4 * at];
                    const DWORD got = Stored(*d.GetSurface(), x, y);
                    // At alpha 0 the decoder's own key is expected, as the reference colour means
                    // nothing there; any other alpha counts as opaque.
                    const DWORD expected = p[3] == 0 ? static_cast<DWORD>(d.m_crTransparent)
                                                     : DWORD(p[0] << 16 | p[1] << 8 | p[2]);
                    clear = clear || p[3] == 0;
                    ASSERT_EQ(got, expected) << "frame " << k << " at " << x << "," << y;
                }
            EXPECT_EQ(d.m_bTransparent, clear) << "frame " << k;
        }
        EXPECT_GE(frames, 3);
        EXPECT_EQ(frames * height, want.height);
    }
}

TEST_F(GifDecoderTest, InterlacedRowsComeInFourPasses) {
    // 11 rows, each row r of colour r % 4; the stream holds them in pass order.
    const int height = 11;
    std::vector<int> order;
    // For 11 rows the order is 0 8, 4, 2 6 10, 1 3 5 7 9. In colours that is 0 0 0 2 2 2 1 3 1 3
    // 1, so rows left in stream order could not match 0 1 2 3 0 1 2 3 0 1 2.
    for (int r = 0; r < height; r += 8) order.push_back(r);
    for (int r = 4; r < height; r += 8) order.push_back(r);
    for (int r = 2; r < height; r += 4) order.push_back(r);
    for (int r = 1; r < height; r += 2) order.push_back(r);
    std::vector<uint8_t> stream;
    for (int r : order) stream.insert(stream.end(), {uint8_t(r % 4), uint8_t(r % 4)});
    auto d = Open(GifBuilder(2, height, kGlobal).Image(0, 0, 2, height, stream, {}, true).Trailer());
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_TRUE(d->m_bInterlaced);
    Rows want;
    for (int r = 0; r < height; ++r) want.push_back(std::string(2, static_cast<char>('0' + r % 4)));
    EXPECT_EQ(Letters(*d->GetSurface()), want);

    // One row high: only row 0 is written, placed at its own position.
    d = Open(GifBuilder(3, 2, kGlobal).Image(1, 1, 2, 1, {2, 3}, {}, true).Trailer());
    ASSERT_EQ(d->Decode(1), 0);
    EXPECT_EQ(Letters(*d->GetSurface()), (Rows{"ggg", "g23"}));
}

TEST_F(GifDecoderTest, SubBlocksOfAnySizeAndSkippedExtensions) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 40; ++i) pixels.push_back(static_cast<uint8_t>(i * 7 % 4));
    // Size 1 puts a border after every data byte, so LZW codes have to be joined across
    // sub-blocks; 255 is the most a length byte can announce.
    for (int block : {1, 2, 3, 255}) {
        Bytes file = GifBuilder(8, 5, kGlobal)
                         .Comment("made by a test")
                         .Raw({0x21, 0xFF, 3, 'a', 'b', 'c', 2, 1, 2, 0})  // an application block
                         .Image(0, 0, 8, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                         .Raw({0x00, 0x17})  // stray bytes between blocks are passed over
                         .Image(0, 0, 8, 5, pixels, {}, false, 2, block)
                         .Trailer();
        auto d = Open(file);
        // Image 1 is all entry 0 and must be read through to reach image 2, whose pixels then
        // replace it.
        ASSERT_EQ(d->Decode(2), 0) << block;
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(Stored(*d->GetSurface(), i % 8, i / 8), kGlobal[pixels[i]]) << block << " at " << i;
    }
}

// Files written by another program's encoder (real LZW, code size growth, full tables, clears).
TEST_F(GifDecoderTest, ReadsWhatGiflibWrites) {
    struct Case {
        // colors has to be a power of two, as giflib makes no colour map of another size.
        int width, height, colors;
        bool noisy;
        bool interlaced;
    } cases[] = {
        {1, 1, 2, false, false}, {37, 23, 4, false, false}, {200, 150, 256, true, false},
        {64, 64, 16, false, false}, {31, 19, 256, true, true},
    };
    // The seed is fixed and the standard lays down what mt19937 yields, so the noisy pixels are
    // the same on each run.
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        std::vector<GifColorType> colors(c.colors);
        for (int i = 0; i < c.colors; ++i)
            colors[i] = GifColorType{uint8_t(i * 37), uint8_t(255 - i), uint8_t(i * 11 + 3)};
        std::vector<GifPixelType> pixels(static_cast<size_t>(c.width) * c.height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<GifPixelType>(c.noisy ? rng() % c.colors : (i / 3 + i % 5) % c.colors);
        const std::string path = dir.Path("giflib.gif");
        int error = 0;
        // false lets giflib overwrite the file, which later cases need because they reuse the
        // path.
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        ASSERT_NE(gif, nullptr);
        ColorMapObject* map = GifMakeMapObject(c.colors, colors.data());
        ASSERT_EQ(EGifPutScreenDesc(gif, c.width, c.height, 8, 0, map), GIF_OK);
        ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, c.width, c.height, c.interlaced, nullptr), GIF_OK);
        std::vector<int> order;
        const int passes = c.interlaced ? 4 : 1;
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < passes; ++p)
            for (int r = c.interlaced ? start[p] : 0; r < c.height; r += c.interlaced ? step[p] : 1)
                order.push_back(r);
        // giflib writes lines in the order it gets them, so for an interlaced image the caller
        // must supply them pass by pass.
        for (int r : order) ASSERT_EQ(EGifPutLine(gif, pixels.data() + r * c.width, c.width), GIF_OK);
        // The close finishes the file, so it has to come before the decoder reads it.
        ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
        // giflib works from its own copy of the map, so this one remains the test's to free.
        GifFreeMapObject(map);

        CGifDecoder d(path.c_str());
        ASSERT_EQ(d.Decode(1), 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const GifColorType& e = colors[pixels[y * c.width + x]];
                ASSERT_EQ(Stored(*d.GetSurface(), x, y), DWORD(e.Red << 16 | e.Green << 8 | e.Blue))
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
    }
}

}  // namespace
