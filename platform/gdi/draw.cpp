// Lines, shapes and region fills: each primitive becomes spans, painted once per pass (fill, then pen).
#include <algorithm>
#include <cmath>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using namespace qy::gdi;

namespace {

DeviceContext* Dc(HDC hdc) { return DeviceContext::FromHandle(hdc); }

// Cuts r to limit and gives one span per row, right and bottom exclusive. For r {0,0,10,3} and
// limit {2,1,8,9} that is rows 1 and 2, each from 2 to 8. An empty or inverted rectangle gives no
// spans, which the outline code relies on when an inner edge collapses.
std::vector<Span> RectSpans(const RECT& r, const RECT& limit) {
    std::vector<Span> out;
    const int l = std::max(r.left, limit.left), ri = std::min(r.right, limit.right);
    const int t = std::max(r.top, limit.top), b = std::min(r.bottom, limit.bottom);
    if (l >= ri) return out;
    for (int y = t; y < b; ++y) out.push_back(Span{y, l, ri});
    return out;
}

bool PenVisible(DeviceContext& dc) { return dc.State().pen && dc.State().pen->Style() != PS_NULL; }

// Paints the on pixels of a width-1 styled pen with the pen colour and, in opaque mode, the gaps with the
// background colour.
void PaintStyled(DeviceContext& dc, const std::vector<Span>& on, const std::vector<Span>& off) {
    DcState& s = dc.State();
    dc.Paint(on, dc.PenInk(), s.rop2);
    // In transparent mode the gaps are not painted, so the old surface shows between the dashes.
    if (!off.empty() && s.bkMode == OPAQUE) {
        Ink bk;
        bk.value = dc.TargetValue(s.bkColor);
        dc.Paint(off, bk, s.rop2);
    }
}

// Strokes a path with the selected pen; points in surface coordinates.
void Stroke(DeviceContext& dc, const std::vector<POINT>& pts, bool closed) {
    if (!PenVisible(dc) || pts.size() < 2) return;
    const PenObject& pen = *dc.State().pen;
    // A pen wider than 1 is painted as one filled outline and its dash pattern is not looked at.
    if (pen.Width() > 1) {
        dc.Paint(WideStroke(pts, closed, pen.Width(), dc.EffectiveClip().Box()), dc.PenInk(), dc.State().rop2);
        return;
    }
    const std::vector<int> dash = DashPattern(pen.Style());
    std::vector<Span> on, off;
    // Declared outside the loop so that every segment, the closing one included, is handed the
    // same counter and the pattern is not reset here at each corner.
    int phase = 0;
    auto pixel = [&](int x, int y, bool lit) { (lit ? on : off).push_back(Span{y, x, x + 1}); };
    for (size_t i = 0; i + 1 < pts.size(); ++i) WalkLine(pts[i], pts[i + 1], dash, phase, pixel);
    if (closed) WalkLine(pts.back(), pts.front(), dash, phase, pixel);
    PaintStyled(dc, on, off);
}

// The outer and inner edges of a closed shape's outline: a centred pen straddles the bounds, an
// inside-frame pen stays within them.
struct Frame {
    RECT outer;
    RECT inner;
    int width;
};

// Dereferences the selected pen, so call it only after PenVisible has returned true. For edges 10
// and 20 and a centred pen of width 4, outer runs from 8 to 21 and inner from 12 to 17: with an
// even width the outline reaches one pixel further out on the left and top. Width 1 leaves outer
// equal to r.
Frame FrameOf(DeviceContext& dc, RECT r) {
    const PenObject& pen = *dc.State().pen;
    const int w = pen.Width();
    Frame f{r, r, w};
    if (pen.Style() != PS_INSIDEFRAME) {
        f.outer = RECT{r.left - w / 2, r.top - w / 2, r.right + (w - 1) / 2, r.bottom + (w - 1) / 2};
    }
    f.inner = RECT{f.outer.left + w, f.outer.top + w, f.outer.right - w, f.outer.bottom - w};
    return f;
}

// Corners may come in any order, but RectSpans yields nothing for a rectangle whose left exceeds
// its right.
RECT Normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// Orders outline pixels around the centre so a styled pen can walk them.
void PaintStyledRing(DeviceContext& dc, const std::vector<Span>& ring, const RECT& box) {
    const std::vector<int> dash = DashPattern(dc.State().pen->Style());
    // No pattern means nothing to alternate. Leaving here also keeps period from being zero in the
    // modulo below.
    if (dash.empty()) {
        dc.Paint(ring, dc.PenInk(), dc.State().rop2);
        return;
    }
    struct Px {
        double angle;
        int x, y;
    };
    std::vector<Px> px;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    for (const Span& s : ring)
        for (int x = s.x0; x < s.x1; ++x) px.push_back(Px{std::atan2(s.y + 0.5 - cy, x + 0.5 - cx), x, s.y});
    std::sort(px.begin(), px.end(), [](const Px& a, const Px& b) { return a.angle < b.angle; });
    int period = 0;
    for (int d : dash) period += d;
    std::vector<Span> on, off;
    for (size_t i = 0; i < px.size(); ++i) {
        // The pixel's place in the repeating pattern picks its entry: even entries are lit, odd
        // ones are gaps. With {3, 1} the period is 4, so pixel 6 gives p = 2, inside entry 0 and
        // lit, while pixel 7 gives p = 3, which moves on to entry 1, a gap. Since p is below the
        // sum of the entries, k cannot run off the end.
        int p = static_cast<int>(i % static_cast<size_t>(period));
        size_t k = 0;
        while (p >= dash[k]) p -= dash[k++];
        (k % 2 == 0 ? on : off).push_back(Span{px[i].y, px[i].x, px[i].x + 1});
    }
    PaintStyled(dc, on, off);
}

enum class Shape { Rect, Ellipse, RoundRect };

// Shared body of Rectangle, Ellipse and RoundRect. An unknown device context fails, but one
// without a target succeeds and draws nothing. Only RoundRect uses the corner sizes; an ellipse
// takes its radii from whatever box it is given.
BOOL DrawShape(HDC hdc, RECT logical, Shape shape, int cornerW, int cornerH) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return FALSE;
    if (!dc->Target()) return TRUE;
    const RECT r = Normalized(dc->ToSurface(logical));
    const RECT limit = dc->EffectiveClip().Box();
    const bool pen = PenVisible(*dc);
    auto fill = [&](const RECT& b, double rx, double ry) {
        switch (shape) {
        case Shape::Rect: return RectSpans(b, limit);
        case Shape::Ellipse:
            return RoundRectFill(b.left, b.top, b.right, b.bottom, (double(b.right) - b.left) / 2,
                                 (double(b.bottom) - b.top) / 2, limit);
        default: return RoundRectFill(b.left, b.top, b.right, b.bottom, rx, ry, limit);
        }
    };
    // The corner sizes are full widths and heights of the corner ellipse, so they are halved into
    // radii; the sign is ignored.
    const double crx = std::fabs(double(cornerW)) / 2, cry = std::fabs(double(cornerH)) / 2;
    // The brush first, then the pen, each in a pass of its own.
    if (auto ink = dc->BrushInk(dc->State().brush.get(), false)) {
        if (pen) {
            const Frame f = FrameOf(*dc, r);
            // The corner radius shrinks along with the inner edge. A centred pen of width 3 has
            // its outer edge 1 outside r, so grow is 1 - 3 = -2; an inside-frame pen of that width
            // gives 0 - 3 = -3.
            const double grow = (r.left - f.outer.left) - f.width;
            dc->Paint(fill(f.inner, crx + grow, cry + grow), *ink, dc->State().rop2);
        } else {
            // Without a pen GDI leaves out the right and bottom edges.
            dc->Paint(fill(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, crx, cry), *ink, dc->State().rop2);
        }
    }
    if (!pen) return TRUE;
    const Frame f = FrameOf(*dc, r);
    const double grow = r.left - f.outer.left;
    // The outline is the outer shape less the inner one, the same inner shape the brush filled, so
    // the two passes do not overlap. With a mode such as R2_XORPEN an overlap would combine both
    // inks in the shared pixels.
    std::vector<Span> ring = Subtract(fill(f.outer, crx + grow, cry + grow),
                                      fill(f.inner, crx + grow - f.width, cry + grow - f.width));
    if (f.width > 1)
        dc->Paint(ring, dc->PenInk(), dc->State().rop2);
    else
        PaintStyledRing(*dc, ring, f.outer);
    return TRUE;
}

// count must not be negative, because the cast in reserve would turn it into a huge size; the
// callers refuse counts below 2.
std::vector<POINT> ToSurface(DeviceContext& dc, const POINT* pts, int count) {
    std::vector<POINT> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(dc.ToSurface(pts[i]));
    return out;
}

// A region in logical coordinates, moved onto the surface and cut to what can show.
Region SurfaceRegion(DeviceContext& dc, const Region& logical) {
    // Works on a copy, so the caller's region object keeps its logical coordinates. Mapping the
    // origin gives the whole offset because the logical-to-surface mapping is a pure shift without
    // scaling.
    Region r = logical;
    const POINT o = dc.ToSurface(POINT{0, 0});
    r.Offset(o.x, o.y);
    return r.Intersect(dc.EffectiveClip().Box());
}

BOOL PaintRegion(HDC hdc, HRGN rgn, const BrushObject* brush, int rop2, bool forBlit) {
    DeviceContext* dc = Dc(hdc);
    RegionObject* r = LookupRegion(rgn);
    if (!dc || !r || !brush) return FALSE;
    // When the brush yields no ink nothing is painted, yet the call still succeeds.
    if (auto ink = dc->BrushInk(brush, forBlit)) dc->Paint(ToSpans(SurfaceRegion(*dc, r->region)), *ink, rop2);
    return TRUE;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->State().pos;
    dc->State().pos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return FALSE;
    // The old position must be read before it is overwritten. The position moves even when there
    // is no target to draw on, so later LineTo calls start from the right place.
    const POINT from = dc->State().pos;
    dc->State().pos = POINT{x, y};
    if (dc->Target()) Stroke(*dc, {dc->ToSurface(from), dc->ToSurface(POINT{x, y})}, false);
    return TRUE;
}

// Neither reads nor moves the current position, unlike LineTo.
BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    if (dc->Target()) Stroke(*dc, ToSurface(*dc, pts, count), false);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    if (!dc->Target()) return TRUE;
    const std::vector<POINT> p = ToSurface(*dc, pts, count);
    if (auto ink = dc->BrushInk(dc->State().brush.get(), false))
        dc->Paint(PolygonFill(p, dc->State().polyFillMode, dc->EffectiveClip().Box()), *ink, dc->State().rop2);
    // The outline comes after the fill so that it lies on top, and true adds the edge from the
    // last point back to the first.
    Stroke(*dc, p, true);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) { return DrawShape(hdc, RECT{l, t, r, b}, Shape::Rect, 0, 0); }

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) { return DrawShape(hdc, RECT{l, t, r, b}, Shape::Ellipse, 0, 0); }

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    return DrawShape(hdc, RECT{l, t, r, b}, Shape::RoundRect, w, h);
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    DeviceContext* dc = Dc(hdc);
    BrushObject* br = LookupBrush(brush);
    if (!dc || !rc || !br) return 0;
    if (!dc->Target()) return 1;
    // The brush comes from the argument and the mode is fixed, so the context's own brush and rop2
    // play no part.
    if (auto ink = dc->BrushInk(br, true))
        dc->PaintRect(dc->ToSurface(*rc), *ink, R2_COPYPEN);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    DeviceContext* dc = Dc(hdc);
    BrushObject* br = LookupBrush(brush);
    if (!dc || !rc || !br) return 0;
    if (!dc->Target()) return 1;
    const RECT r = dc->ToSurface(*rc);
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    const RECT limit = dc->EffectiveClip().Box();
    // A border one pixel wide, kept inside the rectangle. A 3 by 3 rectangle loses only its middle
    // pixel; one that is 1 or 2 pixels wide has no inside and is painted whole.
    std::vector<Span> ring =
        Subtract(RectSpans(r, limit), RectSpans(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, limit));
    if (auto ink = dc->BrushInk(br, true)) dc->Paint(ring, *ink, R2_COPYPEN);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rc) return FALSE;
    // R2_NOT depends only on the destination, so a default Ink is enough.
    if (dc->Target()) dc->PaintRect(dc->ToSurface(*rc), Ink{}, R2_NOT);
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) { return PaintRegion(hdc, rgn, LookupBrush(brush), R2_COPYPEN, true); }

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return FALSE;
    return PaintRegion(hdc, rgn, dc->State().brush.get(), dc->State().rop2, false);
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
    DeviceContext* dc = Dc(hdc);
    RegionObject* r = LookupRegion(rgn);
    BrushObject* br = LookupBrush(brush);
    if (!dc || !r || !br || w < 0 || h < 0) return FALSE;
    // The frame is the region less the region shrunk by w across and h down.
    Region inner = r->region;
    // Intersecting with copies shifted both ways trims both sides. A region spanning 0 to 10 with
    // w = 2 meets copies at 2 to 12 and -2 to 8, leaving 2 to 8, so the frame is 0 to 2 and 8 to
    // 10. A zero w or h trims nothing in that direction.
    for (const POINT d : {POINT{w, 0}, POINT{-w, 0}, POINT{0, h}, POINT{0, -h}}) {
        Region shifted = r->region;
        shifted.Offset(d.x, d.y);
        inner = Region::Combine(inner, shifted, RGN_AND);
    }
    const Region frame = Region::Combine(r->region, inner, RGN_DIFF);
    // Clipping comes after the frame is built; cutting the region first would draw false borders
    // along the clip edge.
    if (auto ink = dc->BrushInk(br, true)) dc->Paint(ToSpans(SurfaceRegion(*dc, frame)), *ink, R2_COPYPEN);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    DeviceContext* dc = Dc(hdc);
    RegionObject* r = LookupRegion(rgn);
    if (!dc || !r) return FALSE;
    dc->Paint(ToSpans(SurfaceRegion(*dc, r->region)), Ink{}, R2_NOT);
    return TRUE;
}
