/*
 * Tests the Windows clipboard calls on top of Qt's clipboard, which is what other programs see.
 * Each test opens the clipboard for a window, empties it to become the owner, places memory blocks
 * and closes it; results are then read through the Windows calls or through Qt. The message log
 * shows which window was told that it lost ownership.
 */
#include "fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace {

class ClipboardTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Qt's clipboard outlives a single test, so what an earlier one left there has to go.
        QGuiApplication::clipboard()->clear();
    }
    // The block must be unlocked before it is handed over. After SetClipboardData it belongs to
    // the clipboard, so the tests do not free it.
    static HGLOBAL Block(const void* data, size_t n) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n);
        std::memcpy(GlobalLock(h), data, n);
        GlobalUnlock(h);
        return h;
    }
    // Builds a packed DIB, a header followed directly by 32-bit pixels. The cut drops that many
    // bytes from the end while the header still claims the full size.
    static HGLOBAL Dib(int w, int h, uint32_t pixel, size_t cut = 0) {
        BITMAPINFOHEADER hdr{};
        hdr.biSize = sizeof hdr;
        hdr.biWidth = w;
        hdr.biHeight = h;
        hdr.biPlanes = 1;
        hdr.biBitCount = 32;
        std::vector<BYTE> bytes(sizeof hdr + static_cast<size_t>(w) * h * 4);
        std::memcpy(bytes.data(), &hdr, sizeof hdr);
        for (int i = 0; i < w * h; ++i) std::memcpy(bytes.data() + sizeof hdr + i * 4, &pixel, 4);
        return Block(bytes.data(), bytes.size() - cut);
    }
};

TEST_F(ClipboardTest, ASecondOwnerEmptyingItTellsTheFirst) {
    HWND first = Make(WS_POPUP, 0, 0, 10, 10);
    HWND second = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(OpenClipboard(first));
    EXPECT_FALSE(OpenClipboard(second));  // open elsewhere
    // Emptying makes the window that opened the clipboard its owner, and ownership outlasts
    // closing.
    EmptyClipboard();
    const uint64_t objects[1] = {0x1234};
    SetClipboardData(0x0201, Block(objects, sizeof objects));
    SetClipboardData(CF_DIB, Dib(2, 2, 0x00FF0000));
    CloseClipboard();
    EXPECT_EQ(GetClipboardOwner(), first);

    ASSERT_TRUE(OpenClipboard(second));
    // The formats come in the order they were placed.
    EXPECT_EQ(EnumClipboardFormats(0), 0x0201u);
    EXPECT_EQ(EnumClipboardFormats(0x0201), static_cast<UINT>(CF_DIB));
    EXPECT_EQ(EnumClipboardFormats(CF_DIB), 0u);
    // Drops earlier messages, so the single WM_DESTROYCLIPBOARD counted below comes from this
    // emptying.
    Log().clear();
    EmptyClipboard();
    ASSERT_EQ(Only(WM_DESTROYCLIPBOARD).size(), 1u);
    EXPECT_EQ(Only(WM_DESTROYCLIPBOARD)[0].hwnd, first);
    EXPECT_FALSE(IsClipboardFormatAvailable(0x0201));
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    CloseClipboard();
    EXPECT_EQ(GetClipboardOwner(), second);
}

TEST_F(ClipboardTest, PrivateFormatsStayInTheProcessAndPicturesGoOut) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    OpenClipboard(h);
    EmptyClipboard();
    const uint32_t pointer = 0xCAFE;
    SetClipboardData(0x0200, Block(&pointer, sizeof pointer));
    CloseClipboard();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Qt may report an empty clipboard as no data at all or as data without formats.
    EXPECT_TRUE(!mime || mime->formats().isEmpty());

    OpenClipboard(h);
    EmptyClipboard();
    SetClipboardData(0x0200, Block(&pointer, sizeof pointer));
    SetClipboardData(CF_DIB, Dib(3, 2, 0x0000FF00));
    CloseClipboard();
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_EQ(img.size(), QSize(3, 2));
    // The mask leaves out the alpha byte, which a 32-bit DIB does not define.
    EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_TRUE(IsClipboardFormatAvailable(0x0200));
}

TEST_F(ClipboardTest, AShortDibBlockIsNotPublished) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    OpenClipboard(h);
    EmptyClipboard();
    // The header promises 40 + 4 * 4 * 4 = 104 bytes but the block holds 99, so converting it
    // would read past the end.
    SetClipboardData(CF_DIB, Dib(4, 4, 0x00FF0000, 5));
    CloseClipboard();
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(ClipboardTest, APictureFromAnotherProgramReadsAsAPackedDib) {
    HWND owner = Make(WS_POPUP, 0, 0, 10, 10);
    OpenClipboard(owner);
    EmptyClipboard();
    const uint32_t pointer = 1;
    SetClipboardData(0x0200, Block(&pointer, sizeof pointer));
    CloseClipboard();

    QImage outside(5, 3, QImage::Format_RGB32);
    outside.fill(QColor(10, 20, 30));
    outside.setPixel(0, 0, qRgb(200, 0, 0));
    Log().clear();
    // Setting the image through Qt directly bypasses the Windows calls and so plays the part of
    // the other program.
    QGuiApplication::clipboard()->setImage(outside);
    // The other program emptied the clipboard: our owner is told and our blocks are gone.
    EXPECT_EQ(Only(WM_DESTROYCLIPBOARD).size(), 1u);
    EXPECT_FALSE(IsClipboardFormatAvailable(0x0200));

    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_DIB));
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_TRUE(dib);
    const auto* hdr = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_EQ(hdr->biWidth, 5);
    EXPECT_EQ(hdr->biHeight, 3);
    EXPECT_EQ(GlobalSize(dib), sizeof(BITMAPINFOHEADER) + 5u * 3u * 4u);
    // A 32-bit DIB of this kind has no colour table, so the pixels start right after the header.
    const auto* rows = reinterpret_cast<const uint32_t*>(hdr + 1);
    // Row 2 in memory is the picture's top row. The red of 200 is 0xC8, and the top byte is zero
    // although Qt's own pixel had an opaque alpha there.
    EXPECT_EQ(rows[2 * 5], 0x00C80000u);  // the top row is stored last
    EXPECT_EQ(rows[0], 0x000A141Eu);
    GlobalUnlock(dib);
    EXPECT_EQ(GetClipboardData(0x0200), nullptr);
    CloseClipboard();
}

}  // namespace
