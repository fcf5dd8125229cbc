/*
 * Checks the C++ wrapper classes over GDI handles, and a window device context built straight on a
 * surface. The wrapper tests cover who deletes a handle: a constructed or attached wrapper does, a
 * temporary from FromHandle does not. Drawing goes through the wrappers into a Canvas or a memory
 * DC and is read back as pixels. Objects are put back before their wrappers go out of scope,
 * because the destructors delete the handles.
 */
#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/framework.h"
#include "platform/gdi/device_context.h"

TEST(Classes, WrappersOwnTheirHandles) {
    // Kept outside the block so the handle value can still be queried after the wrapper is gone.
    HPEN raw = nullptr;
    {
        CPen pen(PS_SOLID, 2, RGB(1, 2, 3));
        raw = static_cast<HPEN>(pen.m_hObject);
        EXPECT_EQ(CPen::FromHandle(raw), &pen);
        LOGPEN lp;
        pen.GetLogPen(&lp);
        EXPECT_EQ(lp.lopnWidth.x, 2);
    }
    EXPECT_EQ(GetObjectType(raw), 0u);  // the destructor deleted it

    CBrush brush;
    brush.Attach(CreateSolidBrush(RGB(9, 9, 9)));
    // Detach hands ownership back to the caller, so the brush must still exist here and needs its
    // own DeleteObject.
    HGDIOBJ h = brush.Detach();
    EXPECT_EQ(brush.m_hObject, nullptr);
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_BRUSH));
    DeleteObject(h);
}

TEST(Classes, FromHandleMakesOneTemporaryPerHandle) {
    HBRUSH h = CreateSolidBrush(RGB(4, 5, 6));
    CBrush* a = CBrush::FromHandle(h);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CBrush::FromHandle(h), a);
    EXPECT_EQ(a->m_hObject, h);
    DeleteObject(h);  // the temporary is dropped with its handle
    CGdiObject::DeleteTempMap();
    HDC dc = CreateCompatibleDC(nullptr);
    CDC* w = CDC::FromHandle(dc);
    EXPECT_EQ(w->GetSafeHdc(), dc);
    EXPECT_EQ(CDC::FromHandle(dc), w);
    CDC::DeleteTempMap();
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));  // temporaries never own
    DeleteDC(dc);
}

TEST(Classes, DcDrawsThroughTheWrappers) {
    Canvas c(10, 10);
    CDC dc;
    dc.Attach(c.dc);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    EXPECT_EQ(oldPen->m_hObject, GetStockObject(BLACK_PEN));
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    // The outline covers 1 to 4 on both axes, since 5 is exclusive; the null brush leaves (2, 2)
    // white.
    dc.Rectangle(1, 1, 5, 5);
    EXPECT_EQ(c.At(1, 1), 0xFF0000u);
    EXPECT_EQ(c.At(2, 2), 0xFFFFFFu);
    const CPoint old = dc.MoveTo(0, 8);
    EXPECT_EQ(old, CPoint(0, 0));
    dc.LineTo(CPoint(4, 8));
    EXPECT_EQ(c.At(3, 8), 0xFF0000u);
    dc.FillSolidRect(6, 6, 2, 2, RGB(0, 0, 255));
    EXPECT_EQ(c.At(7, 7), 0x0000FFu);
    // FillSolidRect also leaves its colour behind as the DC's background colour.
    EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));
    // The pen is destroyed before the canvas DC, so it has to be deselected first.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.Detach();  // the canvas keeps its DC
}

TEST(Classes, CompatibleDcAndBitmapMakeAMemoryCanvas) {
    Canvas screenLike(2, 2);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(CDC::FromHandle(screenLike.dc)));
    CBitmap bm;
    // The reference DC is the one holding a 32-bit bitmap; a new memory DC holds a monochrome one
    // and would give a monochrome result.
    ASSERT_TRUE(bm.CreateCompatibleBitmap(CDC::FromHandle(screenLike.dc), 4, 4));
    CBitmap* old = mem.SelectObject(&bm);
    mem.PatBlt(0, 0, 4, 4, WHITENESS);
    EXPECT_EQ(mem.GetPixel(3, 3), RGB(255, 255, 255));
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(mem.SelectClipRgn(&rgn), SIMPLEREGION);
    mem.PatBlt(0, 0, 4, 4, BLACKNESS);
    EXPECT_EQ(mem.GetPixel(1, 1), RGB(0, 0, 0));
    // The clip must go before (3, 3) is read, because GetPixel fails outside it.
    mem.SelectClipRgn(nullptr);
    EXPECT_EQ(mem.GetPixel(3, 3), RGB(255, 255, 255));
    mem.SelectObject(old);
}

TEST(WindowDc, DrawsIntoItsSurfaceAtItsOriginInsideItsVisibleArea) {
    // What a window DC is: device (0, 0) at the client's place in the backing store, a visible region.
    auto store = qy::gdi::Surface::Create(20, 20, 32, true);
    const qy::gdi::Region visible(RECT{5, 5, 15, 15});
    // Device (0, 0) maps to store pixel (5, 5), so the visible region 5..15 reads back as a clip
    // box of 0..10.
    auto* dc = qy::gdi::DeviceContext::CreateOnSurface(store.get(), POINT{5, 5}, visible, qy::gdi::ScreenCaps());
    HDC h = dc->Handle();
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_DC));
    RECT box;
    GetClipBox(h, &box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    PatBlt(h, -5, -5, 30, 30, WHITENESS);
    int white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool in = x >= 5 && x < 15 && y >= 5 && y < 15;
            EXPECT_EQ(store->Get(x, y), in ? 0xFFFFFFu : 0u);
            white += in;
        }
    EXPECT_EQ(white, 100);
    SetPixel(h, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(store->Get(5, 5), 0xFF0000u);
    HBITMAP bm = CreateBitmap(2, 2, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(h, bm), nullptr);  // no bitmaps in a window DC
    DeleteObject(bm);
    EXPECT_TRUE(DeleteDC(h));
}
