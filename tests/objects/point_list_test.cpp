/*
 * Checks the point-based shapes: how they store and load records, edit and transform their
 * vertices, answer hit tests and draw. A polygon keeps its points beside a bounding rectangle and
 * an original rectangle; resizing changes the bounds first, and the points are mapped from the
 * original rectangle later, so several tests look at points and bounds separately. A path polyline
 * works on its points directly and draws by inverting pixels. Each test builds its own shapes, and
 * the drawing tests read pixels back from a Surface, so the tests need no particular order.
 */
#include "objects/point_list_graphic.h"

#include <gtest/gtest.h>

#include "tests/objects/support.h"

namespace {

// Pixel values as Surface reports them, with red in the high byte. A COLORREF has the opposite
// order, so RGB(0, 0, 255) reads back as 0x0000FF.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
const LOGPEN kDefaultPen{PS_INSIDEFRAME, {1, 1}, RGB(0, 0, 0)};

// Builds the shape through AppendPoint, so its bounds and original rectangle grow with the points.
// EXPECT is used because the fatal ASSERT macros cannot be used in a function that returns a
// value.
std::unique_ptr<CPolygonGraphic> PolygonOf(std::initializer_list<POINT> points) {
    auto polygon = std::make_unique<CPolygonGraphic>();
    for (const POINT& p : points) EXPECT_TRUE(polygon->AppendPoint(&p));
    return polygon;
}

// Reads the stored points by zero-based index. After a SetRect these still have their old
// coordinates, until something maps them to the new bounds.
std::vector<POINT> PointsOf(const CPointListGraphic& list) {
    std::vector<POINT> points(static_cast<size_t>(list.GetPointCount()));
    for (int i = 0; i < list.GetPointCount(); ++i) list.GetPoint(i, &points[static_cast<size_t>(i)]);
    return points;
}

}  // namespace

TEST(PointListRecord, StoresTheCountAndPointsBehindTheShapeRecord) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{10, 10}, {110, 10}, {-5, 60}});
    polygon->SetLogPen(&kDefaultPen);
    const std::vector<BYTE> bytes = Stored(*polygon);
    // 96 bytes come before the points, the last four of them the count (word 23, byte 92). Each
    // point adds two LONGs, so three points make 96 + 24 = 120 bytes.
    ASSERT_EQ(bytes.size(), 96u + 3 * 8);
    const std::vector<LONG> words = Words(bytes);
    EXPECT_EQ(words[0], GRAPHIC_POLYGON);
    EXPECT_EQ((std::vector<LONG>(words.begin() + 23, words.end())), (std::vector<LONG>{3, 10, 10, 110, 10, -5, 60}));

    std::unique_ptr<CGraphic> back = CGraphic::CreateByType(GRAPHIC_POLYGON);
    // Load returns the number of bytes it consumed. Storing the loaded shape again must give
    // identical bytes, which also covers the fields this test does not name.
    ASSERT_EQ(back->Load(bytes.data(), static_cast<int>(bytes.size())), 120);
    EXPECT_EQ(Stored(*back), bytes);
    EXPECT_EQ(back->GetRect(), CRect(-5, 10, 110, 60));
}

TEST(PointListRecord, RefusesCountsTheBytesCannotHold) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{1, 1}, {2, 2}});
    std::vector<BYTE> bytes = Stored(*polygon);
    const int size = static_cast<int>(bytes.size());
    CPolygonGraphic target;
    // Two points need 96 + 16 = 112 bytes, so 111 cuts the last point short, and 95 cuts into the
    // count itself.
    EXPECT_EQ(target.Load(bytes.data(), size - 1), GRAPHIC_BAD_RECORD);
    EXPECT_EQ(target.Load(bytes.data(), 95), GRAPHIC_BAD_RECORD);
    // A count of 3 needs 120 bytes where 112 are given. The two large counts catch a size computed
    // in 32 bits: 0x20000000 * 8 wraps to 0 and 0x7FFFFFFF * 8 wraps to -8, and both would pass a
    // plain "fits in the buffer" comparison.
    for (LONG count : {-1, 3, 0x20000000, 0x7FFFFFFF}) {
        std::vector<LONG> words = Words(bytes);
        words[23] = count;
        const std::vector<BYTE> damaged = Bytes(words);
        EXPECT_EQ(target.Load(damaged.data(), size), GRAPHIC_BAD_RECORD) << count;
    }
    // After the refused loads the target still looks like a new polygon, with no points and the
    // inverted start bounds.
    EXPECT_EQ(target.GetPointCount(), 0);
    EXPECT_EQ(target.GetRect(), CRect(1000, 1000, -1000, -1000));

    std::vector<LONG> words = Words(bytes);
    words[23] = 0;
    const std::vector<BYTE> empty = Bytes(words);
    // A count of zero is valid. The result is 96 although 112 bytes were passed, so a caller can
    // use it to step to whatever follows the record.
    EXPECT_EQ(target.Load(empty.data(), size), 96);
    EXPECT_EQ(target.GetPointCount(), 0);
}

TEST(PointList, BoundsFollowTheLeastAndGreatestCoordinates) {
    CPointListGraphic list;
    RECT bounds;
    list.ComputePointBounds(&bounds);
    EXPECT_EQ(CRect(bounds), CRect(0, 0, 0, 0));
    // All x values are negative, so a maximum that started from 0 would give a right edge of 0
    // instead of -2.
    for (const POINT& p : {POINT{-9, 4}, POINT{-30, -2}, POINT{-2, 7}}) list.AppendPoint(&p);
    list.ComputePointBounds(&bounds);
    EXPECT_EQ(CRect(bounds), CRect(-30, -2, -2, 7));

    // Growing past the first page keeps every point.
    for (int i = 0; i < 1000; ++i) {
        const POINT p{i, -i};
        ASSERT_TRUE(list.AppendPoint(&p));
    }
    POINT last{};
    // Three points came before the loop, so index 1002 holds the one added with i = 999.
    list.GetPoint(1002, &last);
    EXPECT_EQ(last, (POINT{999, -999}));
    list.GetPoint(0, &last);
    EXPECT_EQ(last, (POINT{-9, 4}));

    const POINT moved{5, 5};
    list.SetPoint(1003, &moved);  // out of range: nothing
    // GetPoint and SetPoint count from 0, but DeletePoint counts from 1. With 1003 points, 0 and
    // 1004 are therefore both out of range and change nothing, while DeletePoint(1) removes the
    // point at index 0.
    list.DeletePoint(0);
    list.DeletePoint(1004);
    EXPECT_EQ(list.GetPointCount(), 1003);
    list.DeletePoint(1);
    list.GetPoint(0, &last);
    EXPECT_EQ(last, (POINT{-30, -2}));
}

TEST(Polygon, TheFirstPointReplacesTheEmptyStartBounds) {
    CPolygonGraphic polygon;
    EXPECT_EQ(polygon.GetRect(), CRect(1000, 1000, -1000, -1000));
    // The first x lies beyond the start value of 1000. Merging it by minimum and maximum would
    // leave the left edge at 1000, so the first point has to set all four edges. The second point
    // repeats the first and must not change the bounds.
    const POINT first{1500, 20}, inside{1500, 20}, second{1400, 30};
    polygon.AppendPoint(&first);
    EXPECT_EQ(polygon.GetRect(), CRect(1500, 20, 1500, 20));
    polygon.AppendPoint(&inside);
    polygon.AppendPoint(&second);
    EXPECT_EQ(polygon.GetRect(), CRect(1400, 20, 1500, 30));
    EXPECT_EQ(polygon.GetOriginalRect(), CRect(1400, 20, 1500, 30));
}

TEST(Polygon, ScalingRoundsHalfUpFromTheOriginalRectangle) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{10, 10}, {110, 60}, {35, 23}, {11, 11}, {5, 5}});
    // Set explicitly because the point (5, 5) has stretched the rectangle beyond the one to scale
    // from. That point then lies outside it and maps by the same formula: -5 * 1.5 + 10 = 2.5,
    // which rounds up to 3. Rounding the offset -7.5 away from zero would give 2.
    polygon->SetOriginalRect(10, 10, 110, 60);
    const RECT target{10, 10, 160, 85};  // 1.5 times
    polygon->ScalePointsTo(&target);
    EXPECT_EQ(PointsOf(*polygon),
              (std::vector<POINT>{{10, 10}, {160, 85}, {48, 30}, {12, 12}, {3, 3}}));  // 37.5 + 10.5, ...
}

TEST(Polygon, ResizingChangesOnlyTheBoundsUntilAVertexIsEdited) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{10, 10}, {110, 10}, {60, 60}});
    polygon->SetRect(10, 10, 210, 110);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{10, 10}, {110, 10}, {60, 60}}));
    const POINT apex{110, 112};
    // Vertex numbers start at 1. The edit first maps the points to the resized bounds, taking x =
    // 110 to 210, and then replaces the third vertex. Without that order the new vertex would be
    // in drawn coordinates and the others in old ones. Afterwards bounds and original rectangle
    // agree again.
    polygon->MovePoint(3, &apex);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{10, 10}, {210, 10}, {110, 112}}));
    EXPECT_EQ(polygon->GetRect(), CRect(10, 10, 210, 112));
    EXPECT_EQ(polygon->GetOriginalRect(), CRect(10, 10, 210, 112));

    // A move of the same size is an offset.
    const RECT moved{20, 30, 220, 132};
    polygon->FitPointsToRect(&moved);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{20, 30}, {220, 30}, {120, 132}}));
}

TEST(Polygon, VertexEditsRecomputeTheBounds) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{0, 0}, {100, 10}, {50, 80}});
    polygon->DeletePoint(1);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{100, 10}, {50, 80}}));
    EXPECT_EQ(polygon->GetRect(), CRect(50, 10, 100, 80));
    polygon->DeletePoint(3);  // out of range
    EXPECT_EQ(polygon->GetPointCount(), 2);

    const POINT mid{75, 5}, end{0, 90};
    // The position names the vertex to insert after, so 1 puts the new point between the first and
    // second.
    polygon->InsertPoint(&mid, 1);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{100, 10}, {75, 5}, {50, 80}}));
    EXPECT_EQ(polygon->GetRect(), CRect(50, 5, 100, 80));
    // Positions past the end append, for InsertPoint and for MovePoint alike: moving vertex 7 of
    // four adds a fifth. DeletePoint ignores such a number instead.
    polygon->InsertPoint(&end, 9);
    polygon->MovePoint(7, &mid);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{100, 10}, {75, 5}, {50, 80}, {0, 90}, {75, 5}}));
    EXPECT_EQ(polygon->GetRect(), CRect(0, 5, 100, 90));
}

TEST(Polygon, FlipsInPlaceOrAboutAnAxisAndRotatesBothWays) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{0, 0}, {10, 0}, {0, 20}});
    // Without an axis the shape is mirrored within its own bounds: x becomes left + right - x, so
    // 0 and 10 change places and the rectangle stays where it is.
    polygon->FlipHorizontal(nullptr);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{10, 0}, {0, 0}, {10, 20}}));
    polygon->FlipVertical(nullptr);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{10, 20}, {0, 20}, {10, 0}}));
    EXPECT_EQ(polygon->GetRect(), CRect(0, 0, 10, 20));

    // An offset (dx, dy) from the centre becomes (-dy, dx). The point (10, 20) is (5, 10) away,
    // turns to (-10, 5) and lands on (-5, 15). The 10 by 20 bounds become 20 by 10 about the same
    // centre, so turning back by -90 restores every point.
    polygon->Rotate90(90, nullptr);  // about (5, 10)
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{-5, 15}, {-5, 5}, {15, 15}}));
    EXPECT_EQ(polygon->GetRect(), CRect(-5, 5, 15, 15));
    const POINT centre{5, 10};
    polygon->Rotate90(-90, &centre);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{10, 20}, {0, 20}, {10, 0}}));
    EXPECT_EQ(polygon->GetRect(), CRect(0, 0, 10, 20));

    // A flat line first gets a height of one pixel.
    std::unique_ptr<CPolygonGraphic> line = PolygonOf({{0, 7}, {9, 7}});
    line->FlipVertical(nullptr);
    EXPECT_EQ(line->GetRect(), CRect(0, 7, 9, 8));

    // About an axis the mirror image lies on the axis's other side, as a group's children do.
    const POINT axis{30, 50};
    // An edge at x moves to 2 * 30 - x, so 0..10 becomes 50..60, with left and right exchanged to
    // keep the rectangle in order. The vertical flip turns 0..20 into 80..100 in the same way.
    polygon->FlipHorizontal(&axis);
    EXPECT_EQ(polygon->GetRect(), CRect(50, 0, 60, 20));
    polygon->FlipVertical(&axis);
    EXPECT_EQ(polygon->GetRect(), CRect(50, 80, 60, 100));
    const RECT bounds = polygon->GetRect();
    // Fitting to the current bounds brings the points in line with them, so the comparison holds
    // whether the flips moved the points or just the rectangle.
    polygon->FitPointsToRect(&bounds);
    EXPECT_EQ(PointsOf(*polygon), (std::vector<POINT>{{50, 80}, {60, 80}, {50, 100}}));
}

TEST(Polygon, HitTestsTheMappedOutline) {
    std::unique_ptr<CPolygonGraphic> triangle = PolygonOf({{0, 0}, {100, 0}, {0, 100}});
    // The drawn slanted edge is x + y = 400. The point (280, 280) is inside the bounds but beyond
    // that edge, and (20, 20) is inside the stored points but outside the bounds, so a test
    // against unmapped points would fail here.
    triangle->SetRect(100, 100, 300, 300);  // drawn twice as large, elsewhere
    const struct {
        POINT at;
        bool hit;
    } cases[] = {{{120, 120}, true}, {{280, 280}, false}, {{20, 20}, false}, {{150, 230}, true}};
    for (const auto& c : cases) EXPECT_EQ(triangle->HitTest(&c.at), c.hit) << c.at.x << "," << c.at.y;

    std::unique_ptr<CPolygonGraphic> line = PolygonOf({{0, 0}, {100, 100}});
    // Two points enclose no area, so the line is hit anywhere in its bounding box plus a small
    // margin: (90, 10) counts though it is far from the line, x = 102 is still within reach of the
    // right edge at 100, and 104 is not.
    const POINT offLine{90, 10}, margin{102, 50}, outside{104, 50};
    EXPECT_TRUE(line->HitTest(&offLine));
    EXPECT_TRUE(line->HitTest(&margin));
    EXPECT_FALSE(line->HitTest(&outside));
}

TEST(Polygon, HitsAndRubberBandsAgreeWithTheRegionPixelForPixel) {
    // A slanted triangle, a bow tie and a five-pointed star (whose centre the alternate rule leaves
    // out), with pixel centres right on their 45-degree edges.
    const std::vector<std::vector<POINT>> shapes = {
        {{3, 2}, {37, 9}, {11, 35}},
        {{2, 2}, {30, 30}, {30, 2}, {2, 30}},
        {{20, 1}, {32, 38}, {1, 14}, {39, 14}, {8, 38}},
    };
    for (const auto& points : shapes) {
        auto polygon = std::make_unique<CPolygonGraphic>();
        for (const POINT& p : points) polygon->AppendPoint(&p);
        CRgn region;
        // GDI's own region serves as the reference. Attach gives the handle to the CRgn, which
        // deletes it when it goes out of scope.
        region.Attach(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE));
        int wrongHits = 0, wrongBands = 0;
        // The scan covers the shapes, whose coordinates run from 1 to 39, and a border of outside
        // pixels. Mismatches are counted so that a failure gives one total per shape, not a
        // message per pixel.
        for (int y = -1; y < 41; ++y)
            for (int x = -1; x < 41; ++x) {
                const POINT at{x, y};
                wrongHits += polygon->HitTest(&at) != region.PtInRegion(at);
                CRgn pixel;
                // Right and bottom are exclusive, so this region is exactly one pixel and the band
                // test can be compared with PtInRegion.
                pixel.CreateRectRgn(x, y, x + 1, y + 1);
                wrongBands += polygon->IntersectsRegion(&pixel) != (region.PtInRegion(at) != FALSE);
            }
        EXPECT_EQ(wrongHits, 0) << points.size() << " points";
        EXPECT_EQ(wrongBands, 0) << points.size() << " points";
    }
}

TEST(Polygon, AHugePolygonIsHitAndBandedWithoutFillingItAll) {
    // As a damaged record or much zooming leaves one: far wider than any view.
    std::unique_ptr<CPolygonGraphic> triangle = PolygonOf({{-60000, -60000}, {60000, -60000}, {-60000, 60000}});
    // The slanted edge is x + y = 0, so (100, -300) is inside and (100, 100) is outside. The edges
    // span 120000 units, and the product of two such lengths does not fit in 32 bits.
    const POINT inside{100, -300}, outside{100, 100};
    EXPECT_TRUE(triangle->HitTest(&inside));
    EXPECT_FALSE(triangle->HitTest(&outside));
    CRgn band;
    band.CreateRectRgn(50, 50, 400, 300);
    // The first band lies within the bounds, but its sums x + y start at 100, so it misses the
    // triangle. Comparing rectangles alone would report a hit.
    EXPECT_FALSE(triangle->IntersectsRegion(&band));
    band.SetRectRgn(-400, -300, 400, 300);
    EXPECT_TRUE(triangle->IntersectsRegion(&band));
}

TEST(Polygon, FindsEdgesNearTheOutlineOnly) {
    CPathPolyline path;
    // The last point repeats the first, which makes the diagonal a real third edge. Edge n runs
    // from vertex n to vertex n + 1, and 0 means that none was found.
    for (const POINT& p : {POINT{0, 0}, POINT{100, 0}, POINT{100, 100}, POINT{0, 0}}) path.AppendPoint(&p);
    const struct {
        POINT at;
        int edge;
    } cases[] = {
        {{50, 0}, 1}, {{50, 1}, 0}, {{101, 0}, 0},   // horizontal: on its line, inside its span
        {{100, 50}, 2},                              // vertical
        {{50, 50}, 3}, {{50, 51}, 3}, {{52, 50}, 3}, // diagonal: within reach of it
        {{20, 80}, 0}, {{80, 20}, 0},                // inside its box, far from it
    };
    for (const auto& c : cases) EXPECT_EQ(path.FindEdge(&c.at), c.edge) << c.at.x << "," << c.at.y;

    // The closing edge back to the first point is not an edge.
    std::unique_ptr<CPolygonGraphic> open = PolygonOf({{0, 0}, {100, 0}, {0, 100}});
    const POINT onClosing{0, 50};
    EXPECT_EQ(open->FindEdge(&onClosing), 0);
}

TEST(Polygon, FindsEdgesWhereTheyAreDrawn) {
    // Drawn with a one-pixel pen, the top edge lies on row 11 of bounds that start at row 10.
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{10, 10}, {110, 10}, {110, 60}, {10, 60}});
    polygon->SetLogPen(&kDefaultPen);
    Surface surface(130, 80);
    polygon->Draw(surface.Dc());
    // Confirms the drawn row first, so that the lookup below is tested against a pixel that really
    // belongs to the edge.
    ASSERT_EQ(surface.At(60, 11), kBlack);
    const POINT onDrawnEdge{60, 11};
    EXPECT_EQ(polygon->FindEdge(&onDrawnEdge), 1);
}

TEST(Polygon, VertexHandlesUnderTheReshapeTool) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{10, 10}, {50, 10}, {30, 40}});
    // (51, 9) is one pixel off the second vertex. (10, 40) is the bottom left corner of the bounds
    // but no vertex, so the reshape tool misses it, while tool 0 finds the ordinary corner handle
    // there.
    const POINT nearSecond{51, 9}, corner{10, 40};
    int code = 0;
    EXPECT_TRUE(polygon->HitTestHandle(&nearSecond, &code, ID_TOOL_POLYGON_RESHAPE));
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(polygon->HitTestHandle(&corner, &code, ID_TOOL_POLYGON_RESHAPE));
    EXPECT_TRUE(polygon->HitTestHandle(&corner, &code, 0));
    EXPECT_EQ(code, HANDLE_BOTTOM_LEFT);
    EXPECT_TRUE(polygon->HasEditablePoints());

    Surface surface(60, 50, 0x123456);
    const std::vector<uint32_t> before = surface.Snapshot();
    polygon->DrawHandles(surface.Dc(), ID_TOOL_POLYGON_RESHAPE);
    EXPECT_NE(surface.At(30, 40), 0x123456u);
    EXPECT_EQ(surface.At(30, 25), 0x123456u);
    // Handles are drawn by inversion, so a second identical call has to restore every pixel.
    polygon->DrawHandles(surface.Dc(), ID_TOOL_POLYGON_RESHAPE);
    EXPECT_EQ(surface.Snapshot(), before);
}

TEST(PolygonDrawing, HorizontalAndVerticalLinesStayVisible) {
    const struct {
        POINT a, b;
        POINT inside;
    } lines[] = {
        {{10, 20}, {110, 20}, {60, 20}},  // one pixel high after the minimum size
        {{30, 5}, {30, 70}, {30, 40}},
        {{10, 20}, {110, 22}, {20, 20}},  // two pixels high: both rows
    };
    for (const auto& l : lines) {
        std::unique_ptr<CPolygonGraphic> line = PolygonOf({l.a, l.b});
        line->SetLogPen(&kDefaultPen);
        line->EnsureMinSize();
        Surface surface(130, 80);
        line->Draw(surface.Dc());
        EXPECT_EQ(surface.At(l.inside.x, l.inside.y), kBlack) << l.b.x << "," << l.b.y;
        // The intersection equals the changed area only if nothing was painted outside the bounds.
        EXPECT_EQ(CRect(surface.Changed(kWhite)) & line->GetRect(), CRect(surface.Changed(kWhite)));
    }
    // The loop checked row 20 near the left end of this slope; here row 21 is checked near the
    // right end.
    std::unique_ptr<CPolygonGraphic> slope = PolygonOf({{10, 20}, {110, 22}});
    slope->SetLogPen(&kDefaultPen);
    Surface surface(130, 80);
    slope->Draw(surface.Dc());
    EXPECT_EQ(surface.At(105, 21), kBlack);
}

TEST(PolygonDrawing, AThickOutlineStaysInsideTheBounds) {
    std::unique_ptr<CPolygonGraphic> triangle = PolygonOf({{10, 10}, {70, 10}, {40, 60}});
    // A 5-pixel pen centred on the top edge at row 10 would cover rows 8 to 12. To stay inside the
    // bounds the outline has to be drawn inset, and PS_SOLID does not do that by itself.
    const LOGPEN thick{PS_SOLID, {5, 5}, RGB(0, 0, 0)};
    triangle->SetLogPen(&thick);
    triangle->SetFillColor(RGB(0, 0, 255));
    Surface surface(80, 80);
    triangle->Draw(surface.Dc());
    EXPECT_EQ(surface.At(40, 12), kBlack);
    EXPECT_EQ(surface.At(40, 30), 0x0000FFu);
    const CRect changed = surface.Changed(kWhite);
    EXPECT_EQ(changed & triangle->GetRect(), changed);
}

TEST(PathPolyline, DrawsAnOpenXorPolylineThatASecondDrawErases) {
    CPathPolyline path;
    for (const POINT& p : {POINT{5, 30}, POINT{50, 30}, POINT{50, 5}}) path.AppendPoint(&p);
    Surface surface(60, 40, 0x204060);
    const std::vector<uint32_t> before = surface.Snapshot();
    path.Draw(surface.Dc());
    EXPECT_EQ(surface.At(20, 30), 0x204060u ^ 0xFFFFFFu);
    EXPECT_EQ(surface.At(50, 20), 0x204060u ^ 0xFFFFFFu);  // the rightmost column is drawn too
    EXPECT_EQ(surface.At(20, 10), 0x204060u);               // no closing edge
    path.Draw(surface.Dc());
    EXPECT_EQ(surface.Snapshot(), before);
    path.DrawHandles(surface.Dc(), 0);
    EXPECT_NE(surface.Snapshot(), before);
    path.DrawHandles(surface.Dc(), 0);
    EXPECT_EQ(surface.Snapshot(), before);

    // A flat path has no height and still shows.
    CPathPolyline flat;
    for (const POINT& p : {POINT{5, 10}, POINT{40, 10}}) flat.AppendPoint(&p);
    // The surface is back to its plain background here, so an inverted pixel can again be compared
    // with the background colour XOR white.
    flat.Draw(surface.Dc());
    EXPECT_EQ(surface.At(20, 10), 0x204060u ^ 0xFFFFFFu);
}

TEST(PathPolyline, HandsItsBlockOverAndBack) {
    CPathPolyline path;
    for (const POINT& p : {POINT{1, 2}, POINT{3, 4}, POINT{5, 6}}) path.AppendPoint(&p);
    POINT* block = nullptr;
    // Detaching passes ownership of the block to the caller and leaves the path empty. SetPoints
    // hands it back, after which the test must not free it.
    ASSERT_EQ(path.DetachPoints(&block), 3);
    EXPECT_EQ(path.GetPointCount(), 0);
    path.SetPoints(3, block);
    EXPECT_EQ(PointsOf(path), (std::vector<POINT>{{1, 2}, {3, 4}, {5, 6}}));

    const POINT delta{10, -1};
    path.OffsetPoints(&delta);
    EXPECT_EQ(PointsOf(path), (std::vector<POINT>{{11, 1}, {13, 3}, {15, 5}}));
    // (14, 4) is one pixel from both vertex 2 at (13, 3) and vertex 3 at (15, 5); the expected
    // code shows that the lower number wins.
    const POINT onHandle{14, 4}, inside{12, 3}, past{15, 5};
    int code = 0;
    EXPECT_TRUE(path.HitTestHandle(&onHandle, &code, 0));
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(path.HitTest(&inside));
    EXPECT_FALSE(path.HitTest(&past));  // the points' bounds, right and bottom exclusive

    // Moving a vertex works on the points as they are.
    const POINT moved{0, 0};
    path.MovePoint(1, &moved);
    EXPECT_EQ(PointsOf(path), (std::vector<POINT>{{0, 0}, {13, 3}, {15, 5}}));
    path.DetachPoints(&block);
    // The block is the caller's again, and MEM_RELEASE requires a size of 0. The emptied path must
    // still accept points, which it can no longer put in the released block.
    VirtualFree(block, 0, MEM_RELEASE);
    EXPECT_TRUE(path.AppendPoint(&moved));
}

TEST(PolygonCopy, ClonesCarryThePoints) {
    std::unique_ptr<CPolygonGraphic> polygon = PolygonOf({{1, 1}, {9, 1}, {5, 7}});
    std::unique_ptr<CGraphic> copy = polygon->Clone();
    EXPECT_EQ(copy->GetTypeName(), CString("Polygon"));
    // Comparing the stored bytes covers every field that goes into the record, the points
    // included.
    EXPECT_EQ(Stored(*copy), Stored(*polygon));
    CPointListGraphic list;
    const POINT only{4, 4};
    list.AppendPoint(&only);
    // The clone keeps the type of the object it was made from, and its size is 96 + 8 for the
    // single point.
    EXPECT_EQ(list.Clone()->GetType(), GRAPHIC_POINTLIST);
    EXPECT_EQ(list.Clone()->GetStoredSize(), 104);
}
