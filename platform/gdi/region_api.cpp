// Region objects and the clip region of a DC.
#include <algorithm>
#include <cmath>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using namespace qy::gdi;

namespace {

// Moves the region into a new object and hands its ownership to Register.
HRGN Make(Region r) { return Register(std::make_unique<RegionObject>(std::move(r))); }

// Accepts corners in either order, because Region takes an inverted rectangle as empty.
RECT Sorted(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Shape regions are rasterised over their own bounds, within any coordinate a surface can have.
constexpr RECT kAll{-(1 << 16), -(1 << 16), 1 << 16, 1 << 16};

}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) { return Make(Region(Sorted(l, t, r, b))); }

HRGN CreateRectRgnIndirect(const RECT* rc) {
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

// w and h are the full axes of the corner ellipse, hence the halving to radii. Converting to
// double before fabs keeps even the lowest int from overflowing.
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    const RECT s = Sorted(l, t, r, b);
    return Make(Region::FromSpans(
        RoundRectFill(s.left, s.top, s.right, s.bottom, std::fabs(double(w)) / 2, std::fabs(double(h)) / 2, kAll)));
}

// An ellipse is a rounded rectangle whose radii are half its sides; the subtraction is done in
// double so that far corners don't overflow an int.
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    const RECT s = Sorted(l, t, r, b);
    return Make(Region::FromSpans(RoundRectFill(s.left, s.top, s.right, s.bottom, (double(s.right) - s.left) / 2,
                                                (double(s.bottom) - s.top) / 2, kAll)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
    return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    // A null pointer is accepted only together with a count of zero, where the copy below reads
    // nothing.
    if (count < 0 || (count > 0 && !pts)) return nullptr;
    if (fillMode != ALTERNATE && fillMode != WINDING) return nullptr;
    std::vector<POINT> p(pts, pts + count);
    return Make(Region::FromSpans(PolygonFill(p, fillMode, kAll)));
}

BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    RegionObject* o = LookupRegion(rgn);
    if (!o) return FALSE;
    // Only the contents change; the handle stays the same.
    o->region = Region(Sorted(l, t, r, b));
    return TRUE;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    RegionObject* d = LookupRegion(dst);
    RegionObject* ra = LookupRegion(a);
    // RGN_COPY ignores b, so b may be null or invalid; ra stands in to pass the check below.
    RegionObject* rb = mode == RGN_COPY ? ra : LookupRegion(b);
    if (!d || !ra || !rb || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // dst may be the same region as a or b, because Combine finishes a separate result before the
    // assignment.
    d->region = Region::Combine(ra->region, rb->region, mode);
    return d->region.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = LookupRegion(a);
    RegionObject* rb = LookupRegion(b);
    return ra && rb && ra->region == rb->region;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObject* o = LookupRegion(rgn);
    return o && o->region.Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
    RegionObject* o = LookupRegion(rgn);
    if (!o || !rc) return FALSE;
    // Sorting matters here, since Intersects answers false for an inverted rectangle.
    return o->region.Intersects(Sorted(rc->left, rc->top, rc->right, rc->bottom));
}

// An empty region gives a zero rectangle and NULLREGION; on ERROR, out is left untouched.
int GetRgnBox(HRGN rgn, LPRECT out) {
    RegionObject* o = LookupRegion(rgn);
    if (!o || !out) return ERROR;
    *out = o->region.Box();
    return o->region.Kind();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObject* o = LookupRegion(rgn);
    if (!o) return ERROR;
    o->region.Offset(dx, dy);
    return o->region.Kind();
}

// Clipping. Clip regions are kept in device coordinates; rectangles given here are logical.

namespace {

// Reports the effective clip and not State().clip, so callers that change the clip call
// ClipChanged first.
int ClipKind(DeviceContext& dc) { return dc.EffectiveClip().Kind(); }

// The clip region as it stands, the whole device when none is selected.
Region CurrentClip(DeviceContext& dc) {
    if (dc.State().clip) return *dc.State().clip;
    return Region(dc.DeviceBounds());
}

// A mapping that flips an axis swaps the corners, so they are sorted again after the conversion.
RECT LogicalToDeviceRect(DeviceContext& dc, int l, int t, int r, int b) {
    const POINT a = dc.LogicalToDevice(POINT{l, t});
    const POINT c = dc.LogicalToDevice(POINT{r, b});
    return Sorted(a.x, a.y, c.x, c.y);
}

}  // namespace

// A null region is valid only with RGN_COPY and removes the selected clip. In the other modes the
// region is combined with the present clip, or with the device bounds when none is selected.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return ERROR;
    if (!rgn) {
        if (mode != RGN_COPY) return ERROR;
        dc->State().clip.reset();
        dc->ClipChanged();
        return ClipKind(*dc);
    }
    RegionObject* o = LookupRegion(rgn);
    if (!o || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // The DC keeps its own copy, so later changes to rgn don't reach the clip.
    dc->State().clip = mode == RGN_COPY ? o->region : Region::Combine(CurrentClip(*dc), o->region, mode);
    dc->ClipChanged();
    return ClipKind(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return ERROR;
    // With no clip selected this starts from the whole device, and from then on the DC has an
    // explicit clip.
    dc->State().clip = CurrentClip(*dc).Intersect(LogicalToDeviceRect(*dc, l, t, r, b));
    dc->ClipChanged();
    return ClipKind(*dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return ERROR;
    // Excluding from the middle of a rectangle leaves a region of several rectangles.
    dc->State().clip = Region::Combine(CurrentClip(*dc), Region(LogicalToDeviceRect(*dc, l, t, r, b)), RGN_DIFF);
    dc->ClipChanged();
    return ClipKind(*dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return ERROR;
    // Without a selected clip there is nothing to move, and the call still returns the current
    // kind.
    if (dc->State().clip) {
        dc->State().clip->Offset(dx, dy);
        dc->ClipChanged();
    }
    return ClipKind(*dc);
}

int GetClipBox(HDC hdc, LPRECT out) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !out) return ERROR;
    const Region& clip = dc->EffectiveClip();
    if (clip.IsEmpty()) {
        *out = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const RECT box = clip.Box();
    // The effective clip is in surface coordinates, so the surface position of the device origin
    // is subtracted before mapping to logical units. With that origin at x = 100, a box edge at
    // 120 is device x 20.
    const POINT s0 = dc->DeviceToSurface(POINT{0, 0});
    const POINT a = dc->DeviceToLogical(POINT{box.left - s0.x, box.top - s0.y});
    const POINT b = dc->DeviceToLogical(POINT{box.right - s0.x, box.bottom - s0.y});
    *out = RECT{a.x, a.y, b.x, b.y};
    return clip.Kind();
}

// Returns -1 for a bad handle, 0 when no clip is selected, with out unchanged, and 1 after copying
// the clip into out.
int GetClipRgn(HDC hdc, HRGN out) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    RegionObject* o = LookupRegion(out);
    if (!dc || !o) return -1;
    if (!dc->State().clip) return 0;
    o->region = *dc->State().clip;
    return 1;
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !rc) return FALSE;
    // The effective clip is tested in surface coordinates, and the corners are sorted again in
    // case the mapping flipped them.
    const RECT s = dc->ToSurface(*rc);
    return dc->EffectiveClip().Intersects(Sorted(s.left, s.top, s.right, s.bottom));
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return FALSE;
    const POINT p = dc->ToSurface(POINT{x, y});
    return dc->EffectiveClip().Contains(p.x, p.y);
}
