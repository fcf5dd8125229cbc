// Clipping, handles and fitted drawing of the base, seen through a filled circle.
#include <gtest/gtest.h>

#include "objects/shape_graphic.h"
#include "objects/xor_outline_scope.h"
#include "tests/objects/support.h"

namespace {

// Surface pixels are 0xRRGGBB, while a COLORREF has red in its low byte, so RGB(0, 0, 255) is
// compared with 0x0000FF.
constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000FF;

std::unique_ptr<CCircleGraphic> BlueCircle(const RECT& r) {
    auto circle = std::make_unique<CCircleGraphic>(r);
    circle->SetFillColor(RGB(0, 0, 255));
    return circle;
}

}  // namespace

TEST(GraphicClip, AnEmptyClipLetsNothingThroughAndNoClipEverything) {
    std::unique_ptr<CCircleGraphic> circle = BlueCircle(CRect(0, 0, 40, 40));
    // One clip has no width and the other has its right edge left of its left edge; both count as
    // empty, unlike a null clip, which means no limit.
    const RECT bounds{0, 0, 40, 40}, empty{20, 20, 20, 30}, inverted{30, 30, 10, 10};
    Surface surface(40, 40);
    circle->DrawClipped(&bounds, &empty, surface.Dc());
    circle->DrawClipped(&bounds, &inverted, surface.Dc());
    EXPECT_EQ(surface.Count(kWhite), 40 * 40);
    circle->DrawClipped(&bounds, nullptr, surface.Dc());
    EXPECT_EQ(surface.At(20, 20), kBlue);
    RECT box;
    // The clip box must cover the whole surface again, or a clip left in the DC would cut off
    // later drawing.
    GetClipBox(surface.dc, &box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 40, 40));
}

TEST(GraphicDrawCell, AtTheOriginShowsTheCropWindow) {
    // The crop window is the bottom-right quarter: the circle's centre lands on the origin.
    std::unique_ptr<CCircleGraphic> circle = BlueCircle(CRect(100, 100, 200, 200));
    circle->SetCropRect(150, 150, 200, 200);
    circle->SetCropped(TRUE);
    Surface surface(60, 60);
    circle->DrawCell(surface.Dc(), 1, TRUE);
    EXPECT_EQ(surface.At(2, 2), kBlue);
    // The centre (150, 150) moves to (0, 0) and the radius is 50, so (47, 47), about 66 away, lies
    // outside the circle.
    EXPECT_EQ(surface.At(47, 47), kWhite);
    // A rectangle that equals its own intersection with another lies inside it: nothing was
    // painted beyond the 50 x 50 window.
    EXPECT_EQ(CRect(surface.Changed(kWhite)) & CRect(0, 0, 50, 50), CRect(surface.Changed(kWhite)));

    Surface inPlace(60, 60);
    std::unique_ptr<CCircleGraphic> near = BlueCircle(CRect(0, 0, 40, 40));
    // With FALSE the object is drawn at its own coordinates instead of at the origin.
    near->DrawCell(inPlace.Dc(), 1, FALSE);
    EXPECT_EQ(inPlace.At(20, 20), kBlue);
}

TEST(GraphicDrawInRect, DrawsTheFittedObjectOnly) {
    std::unique_ptr<CCircleGraphic> wide = BlueCircle(CRect(500, 500, 700, 600));
    Surface surface(50, 50);
    const RECT target{0, 0, 50, 50};
    wide->DrawInRect(&target, surface.Dc());
    EXPECT_EQ(surface.At(25, 25), kBlue);
    // 200 x 100 scaled to a width of 50 is 25 high, centred in the target, which leaves the bands
    // above y 12 and below y 38 white.
    EXPECT_EQ(CRect(surface.Changed(kWhite)) & CRect(0, 12, 50, 38), CRect(surface.Changed(kWhite)));
    // Fitting must not leave the object moved or resized.
    EXPECT_EQ(wide->GetRect(), CRect(500, 500, 700, 600));
}

TEST(GraphicHandles, DrawnTwiceRestoreEveryByteAndSitOnTheCorners) {
    CGraphic g(CRect(10, 10, 40, 30));
    Surface surface(50, 40, 0x336699);
    const std::vector<uint32_t> before = surface.Snapshot();
    g.DrawHandles(surface.Dc(), 0);
    for (const POINT& corner : {POINT{10, 10}, POINT{10, 30}, POINT{40, 30}, POINT{40, 10}})
        EXPECT_NE(surface.At(corner.x - 1, corner.y - 1), 0x336699u) << corner.x << "," << corner.y;
    EXPECT_EQ(surface.At(25, 20), 0x336699u);
    EXPECT_EQ(CRect(surface.Changed(0x336699)) & CRect(5, 5, 46, 36), CRect(surface.Changed(0x336699)));
    // Handles are erased by drawing them again, so the second call has to hit exactly the same
    // pixels as the first.
    g.DrawHandles(surface.Dc(), 0);
    EXPECT_EQ(surface.Snapshot(), before);

    // An object without width gets no handles, so a single call leaves the surface unchanged.
    CGraphic empty(CRect(10, 10, 10, 30));
    empty.DrawHandles(surface.Dc(), 0);
    EXPECT_EQ(surface.Snapshot(), before);
}

TEST(XorOutlineScope, PutsPenBrushAndRasterOperationBack) {
    Surface surface(30, 30);
    HGDIOBJ pen = GetCurrentObject(surface.dc, OBJ_PEN), brush = GetCurrentObject(surface.dc, OBJ_BRUSH);
    {
        CXorOutlineScope scope(surface.Dc(), 1);
        EXPECT_EQ(GetROP2(surface.dc), R2_XORPEN);
        Rectangle(surface.dc, 5, 5, 20, 20);
        EXPECT_EQ(surface.At(5, 5), 0u);      // white XOR white
        EXPECT_EQ(surface.At(10, 10), kWhite);  // no fill
        // The same outline again turns the black pixels back to white; the scope then ends and
        // restores the DC.
        Rectangle(surface.dc, 5, 5, 20, 20);
    }
    EXPECT_EQ(surface.Count(kWhite), 30 * 30);
    EXPECT_EQ(GetROP2(surface.dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_BRUSH), brush);
}

TEST(GraphicRegion, IntersectsOnlyWhereTheOutlineIs) {
    CCircleGraphic circle(CRect(0, 0, 100, 100));
    CGraphic box(CRect(0, 0, 100, 100));
    CRgn corner, middle;
    corner.Attach(CreateRectRgn(0, 0, 8, 8));
    middle.Attach(CreateRectRgn(40, 40, 60, 60));
    // The region's point nearest the centre (50, 50) is about (8, 8), some 59 away and beyond the
    // radius of 50. The plain box fills its rectangle, so it does meet the region.
    EXPECT_FALSE(circle.IntersectsRegion(&corner));
    EXPECT_TRUE(box.IntersectsRegion(&corner));
    EXPECT_TRUE(circle.IntersectsRegion(&middle));
    CRgn away;
    away.Attach(CreateRectRgn(200, 200, 300, 300));
    EXPECT_FALSE(box.IntersectsRegion(&away));
}
