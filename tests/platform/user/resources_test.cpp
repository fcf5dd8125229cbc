/*
 * Puts resources into a module's tables with the QyAdd functions and reads them back through the
 * Win32 loaders, covering strings, menus, accelerators, bitmaps, dialogs, cursors and icons.
 * Lookups go by module, kind and id, and a null module finds the program's own strings, menus,
 * accelerators and bitmaps. Pictures are judged by pixels read from a memory DC, with MemoryDc
 * owning both the DC and the bitmap.
 */
#include "fixture.h"

#include <cstring>

namespace {

using ResourceTest = UserTest;

// A memory DC with a bitmap selected, for reading pixels; it deletes both.
struct MemoryDc {
    // Members are initialized in the order they are declared, and old's initializer selects into
    // dc, so dc has to stay declared before old.
    explicit MemoryDc(HBITMAP b) : dc(CreateCompatibleDC(nullptr)), bitmap(b), old(SelectObject(dc, b)) {}
    ~MemoryDc() {
        // The old bitmap goes back in first, because the owned one can't be deleted while it is
        // still selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The caller owns the returned bitmap. The pointer to its bits is not kept, as the tests reach the
// pixels through a DC; they start out as zero, which reads as black.
HBITMAP Section32(int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Joins header, colour table and pixel rows without the header of a BMP file. Nothing checks that
// the parts agree, which lets the tests build broken bitmaps too.
std::vector<BYTE> PackedDib(int w, int h, int bpp, std::vector<RGBQUAD> colors, std::vector<BYTE> bits) {
    BITMAPINFOHEADER hdr{};
    hdr.biSize = sizeof hdr;
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biPlanes = 1;
    hdr.biBitCount = static_cast<WORD>(bpp);
    hdr.biClrUsed = static_cast<DWORD>(colors.size());
    std::vector<BYTE> out(sizeof hdr);
    std::memcpy(out.data(), &hdr, sizeof hdr);
    for (const RGBQUAD& q : colors) out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

TEST_F(ResourceTest, StringsMenusAndAcceleratorsComeFromTheModulesTables) {
    HINSTANCE program = QyProgramModule();
    QyAddString(program, 170, "Do you want to save ");
    char buf[8];
    // Eight bytes hold seven characters and the terminator, and the result counts only the
    // characters.
    EXPECT_EQ(LoadString(nullptr, 170, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Do you ");
    // An unknown id also empties the buffer, which still held the text of the call before.
    EXPECT_EQ(LoadString(nullptr, 9999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    CString s;
    EXPECT_TRUE(QyLoadString(170, s));
    EXPECT_EQ(s, "Do you want to save ");

    // Dibkit's module has its own tables.
    HINSTANCE dibkit = QyRegisterModule("Dibkit");
    EXPECT_NE(dibkit, program);
    QyAddString(dibkit, 170, "other");
    EXPECT_EQ(LoadString(dibkit, 170, buf, sizeof buf), 5);
    EXPECT_EQ(LoadString(program, 170, buf, sizeof buf), 7);

    QyAddMenu(program, 169, {{"DocPopup", {{MF_STRING, 32836, "Color &Palette"}, {MF_SEPARATOR}, {MF_STRING, 57643, "&Undo\tCtrl+Z"}}}});
    HMENU m = LoadMenu(nullptr, MAKEINTRESOURCE(169));
    ASSERT_TRUE(m);
    HMENU first = GetSubMenu(m, 0);
    EXPECT_EQ(GetMenuItemCount(first), 3);
    // The separator takes a position of its own, so "Undo" is at index 2, not 1.
    EXPECT_EQ(GetMenuItemID(first, 2), 57643u);
    DestroyMenu(m);
    // Id 170 exists as a string but not as a menu: each kind of resource has its own ids.
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(170)), nullptr);

    QyAddAccelerators(program, "LIBRARYMAKER", {{FVIRTKEY | FCONTROL, 'C', 57634}});
    // Added in capitals and found in lower case: the name lookup ignores case.
    HACCEL a = LoadAccelerators(nullptr, "librarymaker");
    ASSERT_TRUE(a);
    ACCEL got{};
    EXPECT_EQ(CopyAcceleratorTable(a, &got, 1), 1);
    EXPECT_EQ(got.cmd, 57634);
    DestroyAcceleratorTable(a);
}

TEST_F(ResourceTest, BitmapsAreReadOnlyWhenTheirBytesHoldWhatTheHeaderSays) {
    HINSTANCE program = QyProgramModule();
    // 2x2, 1 bit: rows bottom-up, each padded to 4 bytes; top row is black then white.
    QyAddBitmap(program, 105, PackedDib(2, 2, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, {0xC0, 0, 0, 0, 0x40, 0, 0, 0}));
    HBITMAP b = LoadBitmap(nullptr, MAKEINTRESOURCE(105));
    ASSERT_TRUE(b);
    BITMAP bm{};
    GetObject(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    // Loading converts to 32 bits, while the raw resource read further down still says 1 bit.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    {
        // The inner block ends the MemoryDc, and with it the bitmap, before the raw bytes are
        // looked at.
        MemoryDc m(b);
        EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(m.dc, 1, 0), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(m.dc, 0, 1), RGB(255, 255, 255));
    }

    // Raw access gives the stored bytes.
    HRSRC r = FindResource(nullptr, MAKEINTRESOURCE(105), RT_BITMAP);
    ASSERT_TRUE(r);
    // 40 bytes of header, two colours of 4 bytes, and two rows padded to 4 bytes each.
    EXPECT_EQ(SizeofResource(nullptr, r), 40u + 8u + 8u);
    const auto* p = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, r)));
    EXPECT_EQ(p->biBitCount, 1);

    // One row short, a header that claims more colours than the depth has, and a bare header.
    QyAddBitmap(program, 106, PackedDib(2, 2, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, {0xC0, 0, 0, 0}));
    // The pixel row is complete here, so the colour count alone is wrong: 3 entries where 1 bit
    // allows 2.
    std::vector<BYTE> tooMany = PackedDib(2, 1, 1, {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}}, {0, 0, 0, 0});
    QyAddBitmap(program, 107, tooMany);
    QyAddBitmap(program, 108, std::vector<BYTE>(20, 0));
    // 108 has 20 bytes, less than the 40 of a header, and 4242 was never added. The id is printed
    // to tell which one failed.
    for (int id : {106, 107, 108, 4242}) EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(id)), nullptr) << id;
}

TEST_F(ResourceTest, DialogUnitsUseFixedBaseUnits) {
    QyDialogResource t;
    t.rect = RECT{0, 0, 186, 95};
    t.caption = "Action Sets";
    t.items.push_back({"LISTBOX", "", 1047, WS_CHILD | WS_VISIBLE, 0, RECT{7, 7, 112, 88}});
    QyAddDialog(QyProgramModule(), 164, t);
    const QyDialogResource* d = QyFindDialog(nullptr, 164);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->items.size(), 1u);
    // A copy, because the mapping changes the rectangle in place and the resource is const.
    RECT r = d->items[0].rect;
    QyMapDialogRect(&r);
    // Horizontal units are a quarter of the base width and vertical ones an eighth of the base
    // height. With a base width of 8 that is a factor of 2, so 7 becomes 14 and 112 becomes 224;
    // the height also works out at 2, as 88 becomes 176.
    EXPECT_EQ(r.left, 14);
    EXPECT_EQ(r.top, 14);
    EXPECT_EQ(r.right, 224);
    EXPECT_EQ(r.bottom, 176);
    EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 8);
}

TEST_F(ResourceTest, CursorsAndIconsAreSharedHandles) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QyAddCursor(QyProgramModule(), 184, img, POINT{3, 4});
    HCURSOR a = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(184));
    ASSERT_TRUE(a);
    // A second load gives the same handle, so DestroyCursor has to refuse it: another holder may
    // still be using it.
    EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(184)), a);
    EXPECT_FALSE(DestroyCursor(a));
    // Zero means that the cursor isn't one of the system's standard ones.
    EXPECT_EQ(QyStandardCursorId(a), 0u);
    EXPECT_EQ(QyStandardCursorId(LoadCursor(nullptr, IDC_IBEAM)), 32513u);
    EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(185)), nullptr);
    HCURSOR prev = SetCursor(a);
    EXPECT_EQ(GetCursor(), a);
    // The current cursor outlives the test, so the previous one is put back.
    SetCursor(prev);
}

}  // namespace

namespace {

TEST_F(ResourceTest, IconsSideBySideInSixteenPixelStepsEachShowWhole) {
    // Two 16 x 16 icons, each a 2-pixel transparent border round a solid square.
    auto icon = [](QRgb colour) {
        QImage img(16, 16, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // Pixels 2 to 13 are solid, leaving two transparent ones on each side.
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x) img.setPixel(x, y, colour);
        return img;
    };
    QyAddIcon(QyProgramModule(), 239, icon(qRgb(255, 0, 0)));
    QyAddIcon(QyProgramModule(), 238, icon(qRgb(0, 0, 255)));
    HICON a = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(239));
    HICON b = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(238));
    EXPECT_EQ(QyIconSize(a).cx, 16);

    // Room for three cells of 16 pixels; the third stays empty.
    MemoryDc strip(Section32(48, 16));
    HDC dc = strip.dc;
    RECT all{0, 0, 48, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawIcon(dc, 0, 0, a));
    EXPECT_TRUE(DrawIcon(dc, 16, 0, b));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));  // transparent: the strip shows through
    EXPECT_EQ(GetPixel(dc, 13, 13), RGB(255, 0, 0));    // the first icon's far corner is its own
    // Catches an icon stretched to 32 x 32: the first one's red would then span x = 4 to 27 and
    // show here through the second one's transparent border. The check at x = 40 catches the
    // second icon spilling in the same way.
    EXPECT_EQ(GetPixel(dc, 17, 8), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 20, 8), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 40, 8), RGB(255, 255, 255));
}

}  // namespace

namespace {

TEST_F(ResourceTest, AnIconDrawnAtSixteenPixelsUsesItsSmallPicture) {
    QImage big(32, 32, QImage::Format_ARGB32);
    big.fill(qRgb(255, 0, 0));
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(qRgb(0, 255, 0));
    // One icon with two pictures in different colours, so the pixel colour tells which was used.
    QyAddIcon(QyProgramModule(), 128, big, small);
    HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(128));
    MemoryDc target(Section32(64, 32));
    HDC dc = target.dc;
    // Asking for 16 x 16 must pick the green picture and not shrink the red one. DrawIcon below
    // uses the full 32 x 32, covering x = 32 to 63.
    DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    DrawIcon(dc, 32, 0, icon);
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(0, 0, 0));  // untouched
    EXPECT_EQ(GetPixel(dc, 63, 31), RGB(255, 0, 0));
}

}  // namespace
