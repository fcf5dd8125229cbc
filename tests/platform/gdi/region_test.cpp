/*
 * Checks region arithmetic and the clip region of a DC. The region tests combine and build shapes,
 * then probe them by kind, bounding box and single points; right and bottom edges are exclusive
 * throughout. The clip tests select regions into a Canvas DC, narrow them and confirm the result
 * by the clip box and by what PatBlt manages to paint. Regions are created and deleted by each
 * test, as a DC works on its own copy.
 */
#include <gtest/gtest.h>

#include "canvas.h"

TEST(Region, CombineGivesTheKindOfItsResult) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN far = CreateRectRgn(20, 20, 30, 30);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    const struct {
        HRGN x, y;
        int mode, kind;
        RECT box;
    } cases[] = {
        {a, b, RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},   {a, b, RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {a, b, RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},  {a, b, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        {a, nullptr, RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}}, {a, far, RGN_AND, NULLREGION, {0, 0, 0, 0}},
        {a, a, RGN_DIFF, NULLREGION, {0, 0, 0, 0}},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(CombineRgn(d, t.x, t.y, t.mode), t.kind) << t.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(d, &box), t.kind);
        EXPECT_EQ(box, t.box) << t.mode;
    }
    // The XOR leaves both squares without their overlap, so 5..10 on both axes is a hole.
    CombineRgn(d, a, b, RGN_XOR);
    EXPECT_TRUE(PtInRegion(d, 2, 2));
    EXPECT_FALSE(PtInRegion(d, 7, 7));
    EXPECT_TRUE(PtInRegion(d, 12, 12));
    EXPECT_FALSE(PtInRegion(d, 10, 2));  // right edge exclusive
    // The first rectangle lies wholly in the hole. The second starts in it but reaches columns 10
    // and 11, which belong only to b.
    RECT inHole{6, 6, 9, 9}, across{8, 8, 12, 9};
    EXPECT_FALSE(RectInRegion(d, &inHole));
    EXPECT_TRUE(RectInRegion(d, &across));
    EXPECT_EQ(OffsetRgn(d, 100, 0), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(d, 102, 2));
    EXPECT_EQ(CombineRgn(d, a, GetStockObject(BLACK_PEN), RGN_AND), ERROR);  // not a region
    for (HRGN r : {a, b, far, d}) DeleteObject(r);
}

TEST(Region, ShapesStayInsideTheirBounds) {
    HRGN e = CreateEllipticRgn(10, 20, 30, 30);
    HRGN rr = CreateRoundRectRgn(10, 20, 30, 30, 8, 8);
    const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    HRGN p = CreatePolygonRgn(tri, 3, ALTERNATE);
    RECT box;
    EXPECT_EQ(GetRgnBox(e, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{10, 20, 30, 30}));
    EXPECT_TRUE(PtInRegion(e, 20, 25));
    EXPECT_FALSE(PtInRegion(e, 10, 20));
    // The corners are rounded by an 8 by 8 ellipse, so the corner pixel is out while the middle of
    // the left and top sides is in.
    EXPECT_TRUE(PtInRegion(rr, 11, 25));
    EXPECT_FALSE(PtInRegion(rr, 10, 20));
    EXPECT_TRUE(PtInRegion(rr, 20, 20));
    EXPECT_TRUE(PtInRegion(p, 2, 2));
    // The slanted side runs along x + y = 10, so (8, 8) is inside the bounding box but outside the
    // triangle.
    EXPECT_FALSE(PtInRegion(p, 8, 8));
    GetRgnBox(p, &box);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 10);
    for (HRGN r : {e, rr, p}) DeleteObject(r);
}

TEST(Clip, SelectIntersectAndQuery) {
    Canvas c(20, 20);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
    HRGN r = CreateRectRgn(2, 2, 12, 12);
    EXPECT_EQ(SelectClipRgn(c.dc, r), SIMPLEREGION);
    OffsetRgn(r, 50, 50);  // the DC keeps its own copy
    EXPECT_EQ(IntersectClipRect(c.dc, 5, 0, 30, 8), SIMPLEREGION);
    GetClipBox(c.dc, &box);
    // The overlap of 2..12 with 5..30 across and 0..8 down is 5..12 by 2..8.
    EXPECT_EQ(box, (RECT{5, 2, 12, 8}));
    // The first rectangle just reaches pixel (5, 2). The second starts at column 12, the exclusive
    // right edge, so it misses.
    RECT in{0, 0, 6, 3}, out{12, 0, 20, 20};
    EXPECT_TRUE(RectVisible(c.dc, &in));
    EXPECT_FALSE(RectVisible(c.dc, &out));
    HRGN far = CreateRectRgn(30, 30, 40, 40);
    EXPECT_EQ(ExtSelectClipRgn(c.dc, far, RGN_AND), NULLREGION);
    EXPECT_EQ(GetClipBox(c.dc, &box), NULLREGION);
    PatBlt(c.dc, 0, 0, 20, 20, BLACKNESS);
    EXPECT_EQ(c.Count(0), 0);
    // A null region with RGN_COPY removes the clip, so the whole surface is drawable again; in the
    // other modes null is an error.
    EXPECT_EQ(ExtSelectClipRgn(c.dc, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(ExtSelectClipRgn(c.dc, nullptr, RGN_AND), ERROR);
    // With no clip region, RGN_AND starts from the whole surface.
    SetRectRgn(far, 15, 15, 40, 40);
    EXPECT_EQ(ExtSelectClipRgn(c.dc, far, RGN_AND), SIMPLEREGION);
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box, (RECT{15, 15, 20, 20}));
    DeleteObject(r);
    DeleteObject(far);
}

TEST(Clip, RegionsAreInDeviceUnitsRectanglesInLogical) {
    Canvas c(20, 20);
    SetWindowOrgEx(c.dc, 10, 10, nullptr);
    HRGN r = CreateRectRgn(0, 0, 5, 5);  // device
    SelectClipRgn(c.dc, r);
    RECT box;
    GetClipBox(c.dc, &box);
    // The clip box is given in logical units, so device 0..5 reads as 10..15 with this window
    // origin.
    EXPECT_EQ(box, (RECT{10, 10, 15, 15}));
    IntersectClipRect(c.dc, 12, 12, 100, 100);  // logical
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box, (RECT{12, 12, 15, 15}));
    PatBlt(c.dc, 0, 0, 100, 100, BLACKNESS);
    // Logical 12..15 is device 2..5, and Changed reads the bitmap in device pixels.
    EXPECT_EQ(c.Changed(0xFFFFFF), (RECT{2, 2, 5, 5}));
    DeleteObject(r);
}
