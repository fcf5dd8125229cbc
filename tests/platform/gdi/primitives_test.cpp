/*
 * Checks the drawing calls pixel by pixel: outlines, fills, raster operations, hatches and
 * clipping. A shared table of primitives is run through many pens and brushes for the rules that
 * hold for them all, namely that XOR undoes itself and that a clip is respected. Other tests use
 * one shape with edges and counts worked out by hand. Most cases start from a fresh white Canvas,
 * so a changed pixel is one that was drawn. Selected puts the old object back and deletes pens and
 * brushes when its scope ends, before the Canvas declared above it goes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Every primitive of the DC, drawn with whatever is selected.
struct Primitive {
    // Used in failure messages, and its letters also tell line primitives from filled ones in the
    // XOR test, so a new or changed name must still fit that check.
    const char* name;
    std::function<void(HDC)> draw;
};

// Built once on first use and shared by reference. The coordinates are chosen to fit the 36 by 36
// canvases of the tests that loop over it.
const std::vector<Primitive>& Primitives() {
    static const std::vector<Primitive> all = {
        {"Rectangle", [](HDC dc) { Rectangle(dc, 5, 6, 30, 27); }},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 4, 5, 33, 26); }},
        {"RoundRect", [](HDC dc) { RoundRect(dc, 6, 4, 31, 29, 10, 8); }},
        {"LineTo", [](HDC dc) {
             MoveToEx(dc, 3, 4, nullptr);
             LineTo(dc, 30, 21);
         }},
        {"Polyline", [](HDC dc) {
             // Polyline does not close the figure, so the first point is repeated at the end.
             const POINT p[] = {{3, 3}, {30, 8}, {8, 30}, {31, 31}, {3, 3}};
             Polyline(dc, p, 5);
         }},
        {"Polygon", [](HDC dc) {
             const POINT p[] = {{18, 2}, {33, 30}, {3, 12}, {33, 12}, {3, 30}};  // a star: crossing edges
             Polygon(dc, p, 5);
         }},
    };
    return all;
}

struct PenCase {
    int style;
    int width;
};

}  // namespace

TEST(Primitives, XorDrawnTwiceRestoresEveryByte) {
    // Dotted and dashed pens appear only with width 1, as GDI draws wider ones of these styles
    // solid.
    const PenCase pens[] = {{PS_SOLID, 1}, {PS_SOLID, 3}, {PS_SOLID, 6}, {PS_INSIDEFRAME, 4},
                            {PS_DOT, 1},   {PS_DASH, 1},  {PS_NULL, 1}};
    for (int brushKind = 0; brushKind < 3; ++brushKind)
        for (const PenCase& pc : pens)
            for (const Primitive& prim : Primitives()) {
                Canvas c(36, 36);
                // The unsigned product wraps and gives neighbouring pixels very different values,
                // for example 0 for i = 0 and 0x3779B1 for i = 1. The mask keeps the top byte
                // zero.
                for (int i = 0; i < 36 * 36; ++i) c.bits[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
                const auto before = c.Snapshot();
                HPEN pen = CreatePen(pc.style, pc.width, RGB(255, 255, 255));
                HBRUSH brush = brushKind == 0   ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                               : brushKind == 1 ? CreateSolidBrush(RGB(0x12, 0x34, 0x56))
                                                : CreateHatchBrush(HS_DIAGCROSS, RGB(0x80, 0, 0x80));
                // Selected also calls DeleteObject on the stock null brush, which has no effect on
                // stock objects.
                Selected sp(c.dc, pen), sb(c.dc, brush);
                // The background mode is still OPAQUE, so the gaps of dashed pens and hatch
                // brushes are painted too and have to go through the XOR as well.
                SetROP2(c.dc, R2_XORPEN);
                prim.draw(c.dc);
                // True for LineTo and Polyline: 'l' is the fifth letter of Polyline, where Polygon
                // has 'g'.
                const bool lineOnly = prim.name[0] == 'L' || (prim.name[0] == 'P' && prim.name[4] == 'l');
                // A null pen draws nothing when there is no brush or the primitive has no
                // interior. Without this check on the other cases, a primitive that never drew
                // would pass the restore test.
                if (pc.style != PS_NULL || (brushKind != 0 && !lineOnly)) {
                    EXPECT_TRUE(c.Snapshot() != before) << prim.name << " drew nothing";
                }
                prim.draw(c.dc);
                EXPECT_TRUE(c.Snapshot() == before) << prim.name << " style " << pc.style << " width " << pc.width
                                                << " brush " << brushKind;
            }
}

TEST(Primitives, RectangleCoversRightAndBottomExclusive) {
    Canvas c(20, 20);
    {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        Selected sp(c.dc, pen);
        Selected sb(c.dc, CreateSolidBrush(RGB(255, 0, 0)));
        Rectangle(c.dc, 2, 3, 8, 10);
    }
    EXPECT_EQ(c.Changed(kWhite), (RECT{2, 3, 8, 10}));
    EXPECT_EQ(c.At(2, 3), 0u);
    EXPECT_EQ(c.At(7, 9), 0u);
    EXPECT_EQ(c.At(3, 4), 0xFF0000u);
    EXPECT_EQ(c.At(6, 8), 0xFF0000u);
    // The shape is 6 wide and 7 high: two full rows of 6, plus two sides of 5 between them, make
    // 22 outline pixels.
    EXPECT_EQ(c.Count(0), 2 * 6 + 2 * 5);

    // Without a pen the fill stops one short of the right and bottom edges, as in GDI.
    c.Fill(kWhite);
    Selected sp(c.dc, GetStockObject(NULL_PEN));
    Selected sb(c.dc, CreateSolidBrush(RGB(255, 0, 0)));
    Rectangle(c.dc, 2, 3, 8, 10);
    EXPECT_EQ(c.Changed(kWhite), (RECT{2, 3, 7, 9}));
}

TEST(Primitives, LineToLeavesOutItsLastPixel) {
    // The pixel count is the larger of the two distances: (1, 2) to (11, 6) is 10 across and 4
    // down, so 10. A line of no length draws nothing.
    const struct {
        POINT a, b;
        int pixels;
    } cases[] = {
        {{1, 1}, {9, 1}, 8}, {{9, 1}, {1, 1}, 8}, {{2, 0}, {2, 7}, 7},   {{1, 1}, {8, 8}, 7},
        {{8, 1}, {1, 8}, 7}, {{1, 2}, {11, 6}, 10}, {{3, 3}, {3, 3}, 0},
    };
    for (const auto& t : cases) {
        Canvas c(12, 12);
        MoveToEx(c.dc, t.a.x, t.a.y, nullptr);
        LineTo(c.dc, t.b.x, t.b.y);
        EXPECT_EQ(c.Count(0), t.pixels);
        EXPECT_EQ(c.At(t.b.x, t.b.y), kWhite);
        if (t.pixels) {
            EXPECT_EQ(c.At(t.a.x, t.a.y), 0u);
        }
        // The current position moves to the end point even though that pixel is left out.
        POINT pos;
        GetCurrentPositionEx(c.dc, &pos);
        EXPECT_EQ(pos.x, t.b.x);
        EXPECT_EQ(pos.y, t.b.y);
    }
}

TEST(Primitives, InsideFramePensStayInsideTheBounds) {
    for (int width : {1, 2, 3, 5, 8}) {
        for (int shape = 0; shape < 3; ++shape) {
            Canvas c(40, 40);
            Selected sp(c.dc, CreatePen(PS_INSIDEFRAME, width, RGB(0, 0, 0)));
            Selected sb(c.dc, GetStockObject(NULL_BRUSH));
            if (shape == 0) Rectangle(c.dc, 10, 11, 30, 27);
            if (shape == 1) Ellipse(c.dc, 10, 11, 30, 27);
            if (shape == 2) RoundRect(c.dc, 10, 11, 30, 27, 12, 12);
            const RECT ch = c.Changed(kWhite);
            EXPECT_GE(ch.left, 10) << shape << " " << width;
            EXPECT_GE(ch.top, 11);
            EXPECT_LE(ch.right, 30);
            EXPECT_LE(ch.bottom, 27);
            // Widths 1 to 3 leave a clear interior. With width 3 the left side covers columns 10
            // to 12, and column 13 is still white; row 20 is well away from the top and bottom
            // sides.
            if (shape == 0 && width < 5) {
                EXPECT_EQ(ch, (RECT{10, 11, 30, 27}));
                EXPECT_EQ(c.At(10 + width - 1, 20), 0u);
                EXPECT_EQ(c.At(10 + width, 20), kWhite);
            }
        }
    }
}

TEST(Primitives, CentredWidePenStraddlesTheEdge) {
    Canvas c(30, 30);
    Selected sp(c.dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
    Selected sb(c.dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, 10, 10, 20, 20);
    // The thin outline would run along 10 and 19. Three pixels centred on it cover 9..11 and
    // 18..20, so the exclusive bounds are 9 and 21.
    EXPECT_EQ(c.Changed(kWhite), (RECT{9, 9, 21, 21}));
    EXPECT_EQ(c.At(12, 15), kWhite);
    EXPECT_EQ(c.At(11, 15), 0u);
}

TEST(Primitives, EllipseFitsItsBoundsAndIsSymmetric) {
    Canvas c(30, 30);
    Selected sb(c.dc, CreateSolidBrush(RGB(0, 0, 255)));
    Ellipse(c.dc, 3, 4, 23, 16);
    EXPECT_EQ(c.Changed(kWhite), (RECT{3, 4, 23, 16}));
    for (int y = 4; y < 16; ++y)
        for (int x = 3; x < 23; ++x) {
            // Columns 3 and 22 are the outermost, so the mirror of x is 25 - x; for rows 4 and 15
            // it is 19 - y.
            EXPECT_EQ(c.At(x, y), c.At(3 + 22 - x, y)) << x << "," << y;
            EXPECT_EQ(c.At(x, y), c.At(x, 4 + 15 - y)) << x << "," << y;
        }
    EXPECT_EQ(c.At(13, 10), 0x0000FFu);
    EXPECT_EQ(c.At(3, 4), kWhite);  // corners stay out
}

TEST(Primitives, PolygonFillModes) {
    const POINT star[] = {{20, 0}, {32, 36}, {2, 13}, {38, 13}, {8, 36}};
    Canvas alt(40, 40), wind(40, 40);
    for (Canvas* c : {&alt, &wind}) {
        // Stock objects need no cleanup, so they are selected directly.
        SelectObject(c->dc, GetStockObject(NULL_PEN));
        SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c->dc, c == &alt ? ALTERNATE : WINDING);
        Polygon(c->dc, star, 5);
    }
    EXPECT_EQ(alt.At(20, 20), 0xFFFFFFu);  // the centre is covered twice: a hole when alternating
    EXPECT_EQ(wind.At(20, 20), 0u);
    // A tip of the star is covered once, so both modes fill it.
    EXPECT_EQ(alt.At(20, 5), 0u);
    EXPECT_EQ(wind.At(20, 5), 0u);
}

TEST(Primitives, AllSixteenRop2CodesFollowTheirTruthTable) {
    // Pen 0xCC.. and destination 0xAA.. meet in all four bit combinations.
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
        Canvas c(4, 4, 0xAAAAAA);
        Selected sp(c.dc, CreatePen(PS_SOLID, 1, RGB(0xCC, 0xCC, 0xCC)));
        SetROP2(c.dc, code);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 4, 1);
        // The codes run from 1 to 16, so code - 1 is a 4-bit truth table. R2_XORPEN is 7, giving 6
        // = 0110: the result bit is set when pen and destination differ, and 0xCC with 0xAA gives
        // 0x66.
        const int t = code - 1;  // bit (pen << 1 | dst) of t gives the result
        uint32_t expect = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int p = (0xCC >> bit) & 1, d = (0xAA >> bit) & 1;
            expect |= static_cast<uint32_t>((t >> (p << 1 | d)) & 1) << bit;
        }
        // The multiplication copies the one-byte result into all three colour channels.
        EXPECT_EQ(c.At(2, 1), expect * 0x010101u) << "R2 code " << code;
        EXPECT_EQ(c.At(2, 2), 0xAAAAAAu);
    }
}

TEST(Primitives, FillFrameAndInvertRect) {
    Canvas c(12, 12);
    RECT r{2, 2, 9, 7};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(c.dc, &r, red);
    EXPECT_EQ(c.Changed(kWhite), r);
    EXPECT_EQ(c.Count(0xFF0000), 7 * 5);
    c.Fill(kWhite);
    FrameRect(c.dc, &r, red);
    // The frame is one pixel thick: two rows of 7 and two sides of 3 between them.
    EXPECT_EQ(c.Count(0xFF0000), 2 * 7 + 2 * 3);
    EXPECT_EQ(c.At(4, 4), kWhite);
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.At(4, 4), 0u);
    // Inverting red 0xFF0000 gives 0x00FFFF; the top byte stays zero.
    EXPECT_EQ(c.At(2, 2), 0x00FFFFu);
    EXPECT_EQ(c.At(9, 7), kWhite);
    DeleteObject(red);
}

// The wide fill loops: every start and width around the vector lengths, through a clip of many bands, on
// a 32-bit and a 1-bit surface, against the pixel-by-pixel rule.
TEST(Primitives, FillAndInvertRectCoverExactlyTheClippedRectangleAtEveryWidth) {
    constexpr int W = 90, H = 9;
    // The ellipse is larger than the surface and its right edge lies near column 80, so the
    // clipped width differs from row to row and the widest rectangles run past it.
    HRGN clip = CreateEllipticRgn(-20, -6, 80, 14);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    HBITMAP monoBitmap = CreateBitmap(W, H, 1, 1, nullptr);
    HDC mono = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMono = SelectObject(mono, monoBitmap);
    for (int left : {0, 1, 3, 5, 8, 13}) {
        for (int width = 1; width <= 70; ++width) {
            SCOPED_TRACE(testing::Message() << "left " << left << " width " << width);
            // Rows 0 and 8 stay outside the rectangle and show any drawing above or below it. The
            // largest right edge is 13 + 70 = 83, inside the 90 columns.
            const RECT r{left, 1, left + width, H - 1};
            Canvas c(W, H, 0x123456);
            SelectClipRgn(c.dc, clip);
            FillRect(c.dc, &r, red);
            // The whole bitmap can be reset here because the clip was removed in the round before.
            PatBlt(mono, 0, 0, W, H, WHITENESS);
            SelectClipRgn(mono, clip);
            FillRect(mono, &r, black);
            SelectClipRgn(mono, nullptr);  // GetPixel reads inside the clip only
            // Mismatches are added up and checked once, so a broken case gives one failure with
            // its left and width instead of one per pixel.
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool in = PtInRect(&r, POINT{x, y}) && PtInRegion(clip, x, y);
                    wrong += c.At(x, y) != (in ? 0xFF0000u : 0x123456u);
                    wrong += GetPixel(mono, x, y) != (in ? RGB(0, 0, 0) : RGB(255, 255, 255));
                }
            // The canvas clip is still selected, so only the pixels just filled red turn to
            // 0x00FFFF.
            InvertRect(c.dc, &r);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool in = PtInRect(&r, POINT{x, y}) && PtInRegion(clip, x, y);
                    wrong += c.At(x, y) != (in ? 0x00FFFFu : 0x123456u);
                }
            EXPECT_EQ(wrong, 0);
        }
    }
    SelectObject(mono, oldMono);
    DeleteDC(mono);
    DeleteObject(monoBitmap);
    DeleteObject(red);
    DeleteObject(clip);
}

TEST(Primitives, HatchGapsTakeTheBackgroundOnlyWhenOpaque) {
    Canvas c(16, 16, 0x123456);
    Selected sp(c.dc, GetStockObject(NULL_PEN));
    Selected sb(c.dc, CreateHatchBrush(HS_CROSS, RGB(0, 0, 0)));
    SetBkColor(c.dc, RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    // Without a pen the fill stops one short, so 17 is needed to cover all 16 columns and rows.
    Rectangle(c.dc, 0, 0, 17, 17);
    EXPECT_EQ(c.Count(0xFFFFFF), 0);
    EXPECT_GT(c.Count(0), 0);
    // This half runs second because an opaque hatch overwrites every pixel, gaps included, leaving
    // none of the original colour.
    SetBkMode(c.dc, OPAQUE);
    Rectangle(c.dc, 0, 0, 17, 17);
    EXPECT_EQ(c.Count(0x123456), 0);
    EXPECT_EQ(c.Count(0) + c.Count(0xFFFFFF), 256);
}

TEST(Primitives, ClippingHoldsForEveryPrimitive) {
    for (const Primitive& prim : Primitives()) {
        Canvas c(36, 36);
        HRGN clip = CreateEllipticRgn(8, 8, 28, 28);
        SelectClipRgn(c.dc, clip);
        Selected sp(c.dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
        Selected sb(c.dc, CreateSolidBrush(RGB(0, 0, 0)));
        prim.draw(c.dc);
        int inside = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                if (c.At(x, y) == kWhite) continue;
                EXPECT_TRUE(PtInRegion(clip, x, y)) << prim.name << " at " << x << "," << y;
                ++inside;
            }
        // Keeps the test from passing when a primitive draws nothing at all.
        EXPECT_GT(inside, 0) << prim.name;
        DeleteObject(clip);
    }
}
