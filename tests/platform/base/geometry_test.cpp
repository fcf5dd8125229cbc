/*
 * Checks rectangle arithmetic, colour packing and coordinate packing on small worked values. Right
 * and bottom edges lie outside a rectangle, and the intersection and union results follow from
 * that.
 */
#include <gtest/gtest.h>

#include "platform/winapi.h"

TEST(Rect, RightAndBottomAreExclusive) {
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 40)));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
}

TEST(Rect, IntersectionOfDisjointRectanglesIsEmptied) {
    // out starts non-zero so that the null check proves it was overwritten.
    CRect a(0, 0, 10, 10), b(20, 20, 30, 30), out(1, 2, 3, 4);
    EXPECT_FALSE(out.IntersectRect(&a, &b));
    EXPECT_TRUE(out.IsRectNull());
    // Sharing the line x = 10 is no overlap, since a's right edge is exclusive.
    CRect touching(10, 0, 20, 10);
    EXPECT_FALSE(out.IntersectRect(&a, &touching));
    EXPECT_TRUE(out.IntersectRect(&a, CRect(5, 5, 15, 15)));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
}

TEST(Rect, UnionIgnoresEmptyInputs) {
    // empty has height but no width; counting it would stretch the union to x = 50.
    CRect a(0, 0, 10, 10), empty(50, 50, 50, 60), out;
    EXPECT_TRUE(out.UnionRect(&a, &empty));
    EXPECT_EQ(out, a);
    EXPECT_TRUE(out.UnionRect(&empty, &a));
    EXPECT_EQ(out, a);
    EXPECT_FALSE(out.UnionRect(&empty, &empty));
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_TRUE(out.UnionRect(&a, CRect(5, -5, 20, 3)));
    EXPECT_EQ(out, CRect(0, -5, 20, 10));
}

TEST(Rect, NormalizeInflateOffset) {
    // Left exceeds right and top exceeds bottom, so both pairs are swapped.
    CRect r(30, 40, 10, 20);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(8, 17, 32, 43));
    r.OffsetRect(-8, 3);
    EXPECT_EQ(r, CRect(0, 20, 24, 46));
    // (0 + 24) / 2 = 12 and (20 + 46) / 2 = 33.
    EXPECT_EQ(r.CenterPoint(), CPoint(12, 33));
}

TEST(Colour, RgbPutsRedInTheLowByte) {
    COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(Params, SignedCoordinatesSurviveLparam) {
    // -5 is stored as the word 0xFFFB; reading it back unsigned would give 65531.
    LPARAM lp = MAKELPARAM(static_cast<WORD>(-5), 300);
    EXPECT_EQ(GET_X_LPARAM(lp), -5);
    EXPECT_EQ(GET_Y_LPARAM(lp), 300);
    EXPECT_EQ(CPoint(lp), CPoint(-5, 300));
}
