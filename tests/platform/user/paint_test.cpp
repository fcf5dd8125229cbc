/*
 * Checks that drawing through window DCs lands in a window's backing surface and reaches the
 * screen, and that invalidation brings WM_PAINT and WM_ERASEBKGND when it should. A typical test
 * makes a window, calls Pump() to work off the first paint, clears the log, then draws or
 * invalidates. It judges the result by the messages the test window recorded and by pixels read
 * straight from the surface. Handler() takes the place of the program's own window procedure where
 * a test needs a special answer to WM_PAINT.
 */
#include "fixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <functional>

namespace {

using PaintTest = UserTest;

// The window keeps ownership of the surface, so the pointer is only borrowed. The handle must
// belong to a live window, because the lookup's result is dereferenced unchecked.
qy::gdi::Surface* SurfaceOf(HWND h) { return qy::user::FromHandle(h)->surface.get(); }

// Takes a copy row by row, so later drawing doesn't alter an earlier snapshot. Pixel (x, y) is at
// index y * Width() + x, which makes element 0 the window's top left corner, border included.
std::vector<uint32_t> Pixels(HWND h) {
    qy::gdi::Surface* s = SurfaceOf(h);
    std::vector<uint32_t> v;
    for (int y = 0; y < s->Height(); ++y) v.insert(v.end(), s->Row32(y), s->Row32(y) + s->Width());
    return v;
}

TEST_F(PaintTest, WindowDcXorDrawnTwiceRestoresTheBackingSurface) {
    HWND h = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 120, 90);
    Pump();
    HDC dc = GetDC(h);
    HBRUSH red = CreateSolidBrush(RGB(200, 10, 10));
    // The client area of a 120 x 90 window with a one-pixel border: 118 x 88.
    RECT fill{0, 0, 118, 88};
    FillRect(dc, &fill, red);
    ReleaseDC(h, dc);
    const std::vector<uint32_t> before = Pixels(h);

    // XOR with the same pen undoes itself: a red channel of 200 becomes 200 ^ 255 = 55, then 55 ^
    // 255 = 200. Both passes must therefore touch exactly the same pixels, including where the
    // shapes are clipped.
    for (int pass = 0; pass < 2; ++pass) {
        HDC x = GetDC(h);
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
        HGDIOBJ oldPen = SelectObject(x, pen);
        // Without the null brush, Rectangle would also fill its inside.
        HGDIOBJ oldBrush = SelectObject(x, GetStockObject(NULL_BRUSH));
        const int oldRop = SetROP2(x, R2_XORPEN);
        Rectangle(x, 10, 10, 200, 60);  // runs past the client edge
        MoveToEx(x, 5, 80, nullptr);
        LineTo(x, 100, 3);
        SetROP2(x, oldRop);
        SelectObject(x, oldBrush);
        // The pen has to leave the DC before DeleteObject, as GDI objects must not be deleted
        // while selected.
        SelectObject(x, oldPen);
        DeleteObject(pen);
        ReleaseDC(h, x);
        if (pass == 0) {
            EXPECT_NE(Pixels(h), before);
        }
    }
    EXPECT_EQ(Pixels(h), before);
    // The client DC never touched the border.
    EXPECT_EQ(SurfaceOf(h)->Get(0, 0), before[0]);
    DeleteObject(red);
}

TEST_F(PaintTest, EraseIsAskedOnlyWhenTheInvalidationSaysSo) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    Pump();
    Log().clear();
    RECT r{0, 0, 10, 10};
    // The last argument is the erase flag. FALSE brings WM_PAINT alone; TRUE on the same rectangle
    // further down brings WM_ERASEBKGND as well.
    InvalidateRect(h, &r, FALSE);
    Pump();
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    EXPECT_TRUE(Only(WM_ERASEBKGND).empty());
    Log().clear();
    InvalidateRect(h, &r, TRUE);
    Pump();
    EXPECT_EQ(Only(WM_ERASEBKGND).size(), 1u);
    // Painted and validated: nothing more comes.
    Log().clear();
    Pump();
    EXPECT_TRUE(Only(WM_PAINT).empty());
}

TEST_F(PaintTest, BeginPaintDrawsOnlyInsideWhatWasInvalid) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    Pump();
    RECT ps_rect{};
    // Set after the first Pump(), so ps_rect is filled by the paint under test and not by the one
    // from creation.
    Handler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT* res) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        ps_rect = ps.rcPaint;
        RECT all{0, 0, 40, 40};
        // The fill covers the whole client area, but the DC from BeginPaint is clipped to the
        // invalid part, so only that turns black.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
        *res = 0;
        return true;
    };
    Log().clear();
    RECT r{5, 5, 15, 10};
    InvalidateRect(h, &r, FALSE);
    EXPECT_TRUE(UpdateWindow(h));  // paints at once, without the queue
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    EXPECT_TRUE(EqualRect(&ps_rect, &r));
    qy::gdi::Surface* s = SurfaceOf(h);
    // Right and bottom edges are exclusive: (14, 9) is the last pixel inside {5, 5, 15, 10}, while
    // (15, 9) and (4, 5) lie just outside and keep their white.
    EXPECT_EQ(s->Get(5, 5), 0u);
    EXPECT_EQ(s->Get(14, 9), 0u);
    EXPECT_EQ(s->Get(15, 9), 0xFFFFFFu);
    EXPECT_EQ(s->Get(4, 5), 0xFFFFFFu);

    // Validated before the queue saw it: no WM_PAINT.
    Log().clear();
    InvalidateRect(h, &r, FALSE);
    ValidateRect(h, nullptr);
    Pump();
    EXPECT_TRUE(Only(WM_PAINT).empty());
}

TEST_F(PaintTest, AProcedureThatIgnoresPaintIsNotAskedForever) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    // Claims WM_PAINT without calling BeginPaint, so the procedure itself never validates the
    // window.
    Handler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        return m == WM_PAINT;
    };
    // Invalid areas add up instead of queueing, so this and whatever showing the window
    // invalidated end in one WM_PAINT.
    InvalidateRect(h, nullptr, FALSE);
    Pump();
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    RECT u;
    // Nothing is left to update although the procedure validated nothing; otherwise WM_PAINT would
    // fall due again at the next Pump().
    EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
}

TEST_F(PaintTest, HiddenWindowsArePaintedWhenShown) {
    HWND h = Make(WS_POPUP, 0, 0, 40, 40);
    // The erase request made while the window is hidden has to survive until it is shown, when one
    // paint and one erase follow.
    InvalidateRect(h, nullptr, TRUE);
    Pump();
    EXPECT_TRUE(Only(WM_PAINT).empty());
    ShowWindow(h, SW_SHOW);
    Pump();
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    EXPECT_EQ(Only(WM_ERASEBKGND).size(), 1u);
}

}  // namespace

namespace {

using ScreenDcTest = UserTest;

TEST_F(ScreenDcTest, TheScreenDcMeasuresAndMakesCompatibleDcsButDrawsNowhere) {
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(screen);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    RECT r{0, 0, 10, 10};
    FillRect(screen, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HDC mem = CreateCompatibleDC(screen);
    EXPECT_TRUE(mem);
    DeleteDC(mem);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace

namespace {

// What the screen shows of a top-level window: its backing store, as the offscreen platform keeps it.
QImage Shown(HWND h) {
    QWidget* w = QyWidgetOf(h);
    // QWidget::update() only posts a request, so pending events are delivered before the grab.
    // Otherwise the picture could be older than the drawing.
    QCoreApplication::sendPostedEvents();
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Window DCs show just what they drew: after small drawings of every kind through DCs that are
// released, the screen holds the same pixels as after a repaint of the whole window, and those are
// the surface's.
TEST_F(PaintTest, WhatWindowDcsDrewShowsAsAFullRepaintWould) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 160, 120);
    Pump();
    // The result is dropped on purpose: this gets the first full paint over with, so the drawings
    // below must reach the screen by their own updates.
    Shown(h);
    HBITMAP maskBitmap = CreateBitmap(16, 16, 1, 1, nullptr);
    HDC mask = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
    PatBlt(mask, 0, 0, 16, 16, WHITENESS);
    // The mask is now 1 in a 4-pixel frame and 0 in the middle 8 x 8. MaskBlt applies the first
    // operation of its MAKEROP4 where the mask is 1 and the second where it is 0.
    PatBlt(mask, 4, 4, 8, 8, BLACKNESS);
    HDC image = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome result.
    HBITMAP imageBitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldImage = SelectObject(image, imageBitmap);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 40));
    RECT all{0, 0, 16, 16};
    FillRect(image, &all, green);
    // The lambdas refer to the brush, DC and mask by reference, so they must run before the
    // cleanup at the end.
    const std::vector<std::function<void(HDC)>> drawings = {
        [&](HDC dc) {
            RECT r{3, 5, 20, 9};
            FillRect(dc, &r, green);
        },
        [](HDC dc) { SetPixel(dc, 150, 110, RGB(255, 0, 0)); },
        [](HDC dc) {
            MoveToEx(dc, 40, 100, nullptr);
            LineTo(dc, 70, 90);
        },
        [](HDC dc) { Ellipse(dc, 90, 10, 120, 30); },
        [](HDC dc) { TextOutA(dc, 20, 40, "Dirty", 5); },
        [&](HDC dc) { BitBlt(dc, 130, 60, 16, 16, image, 0, 0, SRCINVERT); },
        [&](HDC dc) { MaskBlt(dc, 60, 60, 16, 16, image, 0, 0, maskBitmap, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)); },
        [&](HDC dc) { StretchBlt(dc, 100, 80, 30, 20, image, 0, 0, 16, 16, NOTSRCCOPY); },
        [](HDC dc) {
            RECT r{120, 40, 126, 44};
            InvertRect(dc, &r);
        },
    };
    for (const auto& draw : drawings) {
        // A DC for each drawing makes every release carry just that one change to the screen.
        HDC dc = GetDC(h);
        draw(dc);
        ReleaseDC(h, dc);
    }
    const QImage dirty = Shown(h);
    // Marks the whole widget for repainting, so a pixel that an earlier partial update missed
    // makes the two grabs differ.
    QyWidgetOf(h)->update();
    const QImage full = Shown(h);
    EXPECT_TRUE(dirty == full);
    qy::gdi::Surface* s = SurfaceOf(h);
    // Counted rather than checked one by one, so a mismatch gives a single failure. The mask drops
    // the alpha byte of RGB32, which turns 0xFFFFFFFF into the surface's 0xFFFFFF for white.
    int differing = 0;
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x) differing += (dirty.pixel(x, y) & 0xFFFFFFu) != s->Get(x, y);
    EXPECT_EQ(differing, 0);

    // The order matters: the bitmaps leave their DCs first, then the DCs go, then the bitmaps.
    SelectObject(image, oldImage);
    SelectObject(mask, oldMask);
    DeleteDC(image);
    DeleteDC(mask);
    DeleteObject(imageBitmap);
    DeleteObject(maskBitmap);
    DeleteObject(green);
}
