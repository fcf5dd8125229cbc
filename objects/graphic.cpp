/*
 * Gives every graphic object its shared behaviour: a bounding rectangle, an optional crop window,
 * the record form of both, hit tests, geometry changes and clipped drawing. GetVisibleRect picks
 * the crop window or the bounds, and hit tests, handles, invalidation and clipping start from it.
 * Draw, DrawCell and DrawInRect differ only in the rectangles they work out; each then goes
 * through DrawClipped, which sets the clip, calls DrawShape and puts the clip back. Edits compute
 * a candidate rectangle and mostly keep the old one when the result would be empty.
 */
#include "objects/graphic.h"

#include <cmath>

#include "platform/framework.h"
#include "objects/coords.h"
#include "objects/group_graphic.h"
#include "objects/image_graphic.h"
#include "objects/point_list_graphic.h"
#include "objects/shape_graphic.h"
#include "objects/text_field.h"
#include "objects/text_graphic.h"
#include "objects/xor_outline_scope.h"

namespace {

// Signed and 64 bits wide, so edges at opposite ends of the LONG range do not overflow; an
// inverted rectangle gives a negative value.
LONGLONG Width(const RECT& r) { return LONGLONG(r.right) - r.left; }
LONGLONG Height(const RECT& r) { return LONGLONG(r.bottom) - r.top; }

}  // namespace

CGraphic::CGraphic() = default;

CGraphic::CGraphic(const RECT& rect) : m_rect(rect), m_rectOriginal(rect) {}

CGraphic::~CGraphic() {
    // Only clips that were begun and never ended are still listed here. Their regions are deleted
    // but not selected back into the device context.
    for (const auto& [dc, region] : m_savedClips)
        if (region) DeleteObject(region);
}

// The new object holds only its defaults until Load fills it. An unknown code gives null, so
// callers must check.
std::unique_ptr<CGraphic> CGraphic::CreateByType(int code) {
    switch (code) {
    case GRAPHIC_BASE: return std::make_unique<CGraphic>();
    case GRAPHIC_RECT: return std::make_unique<CRectGraphic>();
    case GRAPHIC_ROUNDRECT: return std::make_unique<CRoundRectGraphic>();
    case GRAPHIC_CIRCLE: return std::make_unique<CCircleGraphic>();
    case GRAPHIC_SHAPE: return std::make_unique<CShapeGraphic>();
    case GRAPHIC_POINTLIST: return std::make_unique<CPointListGraphic>();
    case GRAPHIC_POLYGON: return std::make_unique<CPolygonGraphic>();
    case GRAPHIC_IMAGE: return std::make_unique<CImageGraphic>();
    case GRAPHIC_GROUP: return std::make_unique<CGroupGraphic>();
    case GRAPHIC_TEXTFIELD: return std::make_unique<CTextField>();
    case GRAPHIC_TEXT: return std::make_unique<CTextGraphic>();
    default: return nullptr;
    }
}

// The carry is shared by resizes of the bounds and of the crop window; without a reset, the
// fractions left by one would enter the next.
void CGraphic::ResetResizeCarry() { m_dCarryX = m_dCarryY = 0; }

// --- records

bool CGraphic::ReadBase(CFieldReader& reader) {
    // The record must carry this object's own type code. The fields go into locals first, so a
    // record that ends early leaves the object unchanged.
    if (reader.Int() != m_nType) return false;
    const BOOL cropped = reader.Int();
    const RECT original = reader.Rect();
    const RECT bounds = reader.Rect();
    const RECT crop = reader.Rect();
    if (!reader.Ok()) return false;
    m_bCropped = cropped;
    m_rectOriginal = original;
    m_rect = bounds;
    m_rectCrop = crop;
    return true;
}

void CGraphic::WriteBase(CFieldWriter& writer) const {
    // ReadBase depends on this order: type, crop flag, then the original, current and crop
    // rectangles.
    writer.Int(m_nType);
    writer.Int(m_bCropped ? 1 : 0);
    writer.Rect(m_rectOriginal);
    writer.Rect(m_rect);
    writer.Rect(m_rectCrop);
}

int CGraphic::Load(const BYTE* data, int length) {
    if (length < GRAPHIC_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    CFieldReader reader(data, length);
    return ReadBase(reader) ? GRAPHIC_RECORD_SIZE : GRAPHIC_BAD_RECORD;
}

int CGraphic::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    return writer.Written();
}

// --- rectangles

CRect CGraphic::GetVisibleRect() const { return m_bCropped ? m_rectCrop : m_rect; }

// The margin of 3 takes in the corner handles, which reach 2 pixels out. HitTest uses the same
// rectangle, so a point just outside the object still hits it.
CRect CGraphic::GetInvalidRect() const { return GrownRect(GetVisibleRect(), 3, 3, 3, 3); }

POINT CGraphic::BoundsCentre() const {
    return POINT{WrapLong(m_rect.left + Width(m_rect) / 2), WrapLong(m_rect.top + Height(m_rect) / 2)};
}

void CGraphic::FitIntoRect(const RECT* target, RECT* outBounds, RECT* outVisible) const {
    RECT f = *target;
    const LONGLONG w = Width(m_rect), h = Height(m_rect);
    const LONGLONG tw = Width(*target), th = Height(*target);
    // A zero or inverted extent (only a damaged record holds one) has no aspect to keep.
    if (w > 0 && h > 0) {
        // The longer side fills the target and the shorter one is centred: 200 by 100 into a 100
        // by 100 target gives t = 50 and m = 25, so the top and bottom each move in by 25.
        if (h < w) {
            const LONGLONG t = static_cast<LONGLONG>(std::trunc(static_cast<long double>(h) / w * tw));
            const LONGLONG m = (th - t) / 2;
            f.top = WrapLong(f.top + m);
            f.bottom = WrapLong(f.bottom - m);
        } else if (h > w) {
            const LONGLONG t = static_cast<LONGLONG>(std::trunc(static_cast<long double>(w) / h * th));
            const LONGLONG m = (tw - t) / 2;
            f.left = WrapLong(f.left + m);
            f.right = WrapLong(f.right - m);
        }
    }
    // A very thin object can truncate to nothing: 1000 by 1 into 100 by 100 gives t = 0, and the
    // whole target is used instead.
    if (IsRectEmpty(&f)) f = *target;

    RECT v = f;
    if (m_bCropped && w > 0 && h > 0) {
        const RECT& k = m_rectCrop;
        const LONGLONG fw = Width(f), fh = Height(f);
        // The crop window keeps its place within the fitted bounds: with bounds 0 to 200 fitted to
        // 0 to 100, a crop of 50 to 150 becomes 25 to 75. The product comes before the division so
        // that the fraction is not lost early.
        v.left = WrapLong(f.left + (LONGLONG(k.left) - m_rect.left) * fw / w);
        v.top = WrapLong(f.top + (LONGLONG(k.top) - m_rect.top) * fh / h);
        v.right = WrapLong(v.left + Width(k) * fw / w);
        v.bottom = WrapLong(v.top + Height(k) * fh / h);
        if (IsRectEmpty(&v)) v = f;
    }
    *outBounds = f;
    *outVisible = v;
}

void CGraphic::GetHandleRect(const POINT* corner, RECT* out) const {
    *out = GrownRect(RECT{corner->x, corner->y, corner->x, corner->y}, 2, 2, 2, 2);
}

BOOL CGraphic::HitTest(const POINT* point) const {
    const CRect r = GetInvalidRect();
    return PtInRect(&r, *point);
}

BOOL CGraphic::HitTestHandle(const POINT* point, int* outCode, int tool) const {
    const CRect v = GetVisibleRect();
    // DrawHandles draws nothing for an empty rectangle either, so no unseen handle can be hit.
    if (v.IsRectEmpty()) return FALSE;
    const bool crop = tool == ID_TOOL_CROP;
    const struct {
        POINT corner;
        int code;
    } handles[] = {
        {{v.left, v.top}, crop ? HANDLE_CROP_TOP_LEFT : HANDLE_TOP_LEFT},
        {{v.left, v.bottom}, crop ? HANDLE_CROP_BOTTOM_LEFT : HANDLE_BOTTOM_LEFT},
        {{v.right, v.bottom}, crop ? HANDLE_CROP_BOTTOM_RIGHT : HANDLE_BOTTOM_RIGHT},
        {{v.right, v.top}, crop ? HANDLE_CROP_TOP_RIGHT : HANDLE_TOP_RIGHT},
    };
    // On a small object the handle squares overlap and the first match wins, starting at the top
    // left. The crop tool changes the codes reported, not the places tested.
    for (const auto& h : handles) {
        RECT r;
        GetHandleRect(&h.corner, &r);
        if (PtInRect(&r, *point)) {
            *outCode = h.code;
            return TRUE;
        }
    }
    return FALSE;
}

// --- geometry

namespace {

// Mirrors the span lo..hi about axis: the new low edge is the mirror of the old high one.
void MirrorSpan(LONG& lo, LONG& hi, LONG axis) {
    const LONG oldLo = lo;
    // The span 10 to 30 about axis 25 becomes 20 to 40. The old low edge is saved above because
    // this line overwrites it.
    lo = WrapLong(2LL * axis - hi);
    hi = WrapLong(2LL * axis - oldLo);
}

}  // namespace

void CGraphic::FlipVertical(const POINT* axis) {
    if (!axis) return;
    MirrorSpan(m_rect.top, m_rect.bottom, axis->y);
    if (m_bCropped) MirrorSpan(m_rectCrop.top, m_rectCrop.bottom, axis->y);
}

void CGraphic::FlipHorizontal(const POINT* axis) {
    if (!axis) return;
    MirrorSpan(m_rect.left, m_rect.right, axis->x);
    if (m_bCropped) MirrorSpan(m_rectCrop.left, m_rectCrop.right, axis->x);
}

POINT CGraphic::RotatePoint(POINT p, int degrees, POINT c) {
    const LONGLONG dx = LONGLONG(p.x) - c.x, dy = LONGLONG(p.y) - c.y;
    // With y growing downwards, 90 turns clockwise: 10,0 about 0,0 goes to 0,10. Any other value
    // of degrees takes the quarter turn the other way.
    if (degrees == 90) return POINT{WrapLong(c.x - dy), WrapLong(c.y + dx)};
    return POINT{WrapLong(c.x + dy), WrapLong(c.y - dx)};
}

RECT CGraphic::RotateRect(const RECT& r, int degrees, POINT centre) {
    const POINT a = RotatePoint(POINT{r.left, r.top}, degrees, centre);
    const POINT b = RotatePoint(POINT{r.right, r.bottom}, degrees, centre);
    // Turning swaps which corner is the top left, so the edges are sorted again: 0,0 to 40,20
    // about 20,10 becomes 10,-10 to 30,30.
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CGraphic::Rotate90(int degrees, const POINT* centre) {
    // The centre is fixed before m_rect changes, because the crop window has to turn about the
    // same point. The original rectangle is replaced by the turned bounds.
    const POINT c = centre ? *centre : BoundsCentre();
    m_rect = RotateRect(m_rect, degrees, c);
    m_rectOriginal = m_rect;
    if (m_bCropped) m_rectCrop = RotateRect(m_rectCrop, degrees, c);
}

void CGraphic::Offset(const POINT* delta) {
    if (m_bCropped) m_rectCrop = MovedRect(m_rectCrop, delta->x, delta->y);
    m_rect = MovedRect(m_rect, delta->x, delta->y);
}

void CGraphic::EnsureCropWindow() {
    // An existing window is kept; a new one starts as the whole bounds with its edges in order, so
    // it hides nothing at first.
    if (m_bCropped) return;
    CRect k = m_rect;
    k.NormalizeRect();
    m_rectCrop = k;
    m_bCropped = TRUE;
}

void CGraphic::MoveCrop(const POINT* delta) {
    EnsureCropWindow();
    CRect k = MovedRect(m_rectCrop, delta->x, delta->y);
    k.NormalizeRect();
    RECT inside;
    // A window pushed partly over the edge loses that part: 0 to 50 in bounds 0 to 100, moved by
    // -20, becomes 0 to 30. One moved wholly outside is refused, and the separate result keeps the
    // old window intact then.
    if (IntersectRect(&inside, &k, &m_rect)) m_rectCrop = inside;
}

void CGraphic::InflateCrop(const RECT* delta) {
    EnsureCropWindow();
    const CRect k = GrownRect(m_rectCrop, *delta);
    RECT inside;
    if (!k.IsRectEmpty() && IntersectRect(&inside, &k, &m_rect)) m_rectCrop = inside;
}

void CGraphic::Inflate(const RECT* delta) {
    const RECT r = GrownRect(m_rect, *delta);
    // A shrink that would empty the bounds is refused as a whole, while one that would empty only
    // the crop window leaves just that window as it was.
    if (IsRectEmpty(&r)) return;
    m_rect = r;
    if (m_bCropped) {
        const RECT k = GrownRect(m_rectCrop, *delta);
        if (!IsRectEmpty(&k)) m_rectCrop = k;
    }
}

void CGraphic::Invalidate(CWnd* view) {
    if (!view) return;
    const CRect r = GetInvalidRect();
    view->InvalidateRect(&r, FALSE);
}

bool CGraphic::ResizeProportional(RECT* r, int corner, int widthDelta) {
    const long double w = static_cast<long double>(Width(*r));
    const long double h = static_cast<long double>(Height(*r));
    // Without a width there is no aspect ratio to keep; a damaged record is the only source.
    if (w == 0) return false;
    const long double newWidth = w + widthDelta;
    const long double wf = newWidth + m_dCarryX;
    // The height follows the width's ratio, and the cut fraction is carried into the next call so
    // that a drag in small steps does not lose it: 100 by 50 widened by 5 gives 105 by 52.5, so 52
    // is used and 0.5 kept.
    const long double hf = h * newWidth / w + m_dCarryY;
    const long double wi = std::trunc(wf), hi = std::trunc(hf);
    m_dCarryX = static_cast<double>(wf - wi);
    m_dCarryY = static_cast<double>(hf - hi);
    if (wi == 0 || hi == 0 || !FitsLong(wi) || !FitsLong(hi)) return false;
    const LONGLONG iw = static_cast<LONGLONG>(wi), ih = static_cast<LONGLONG>(hi);
    LONGLONG left = r->left, top = r->top, right = r->right, bottom = r->bottom;
    // The corner opposite the dragged one stays put. A positive widthDelta widens the rectangle at
    // whichever corner is dragged.
    switch (corner) {
    case 0: left = right - iw, top = bottom - ih; break;   // top-left
    case 1: right = left + iw, top = bottom - ih; break;   // top-right
    case 2: left = right - iw, bottom = top + ih; break;   // bottom-left
    case 3: right = left + iw, bottom = top + ih; break;   // bottom-right
    default: return false;
    }
    if (!(left < right && top < bottom)) return false;
    if (!FitsLong(left) || !FitsLong(top) || !FitsLong(right) || !FitsLong(bottom)) return false;
    ::SetRect(r, WrapLong(left), WrapLong(top), WrapLong(right), WrapLong(bottom));
    return true;
}

void CGraphic::ResizeByHandle(int handle, int widthDelta) {
    // The difference must be 0 to 3 in the order of the switch in ResizeProportional; with any
    // other handle the rectangle stays unchanged.
    ResizeProportional(&m_rect, handle - HANDLE_TOP_LEFT, widthDelta);
}

void CGraphic::ResizeCropByHandle(int handle, int widthDelta) {
    EnsureCropWindow();
    RECT k = m_rectCrop;
    RECT inside;
    // The work is done on a copy and then cut to the bounds, so a window dragged past an edge
    // stops there and may lose its proportions.
    if (ResizeProportional(&k, handle - HANDLE_CROP_TOP_LEFT, widthDelta) && IntersectRect(&inside, &k, &m_rect))
        m_rectCrop = inside;
}

void CGraphic::EnsureMinSize() {
    if (m_rect.right <= m_rect.left) m_rect.right = WrapLong(LONGLONG(m_rect.left) + 1);
    if (m_rect.bottom <= m_rect.top) m_rect.bottom = WrapLong(LONGLONG(m_rect.top) + 1);
}

// --- copies

void CGraphic::CopyFrom(const CGraphic* other) {
    // The saved clips are left out: they own region handles, and a second owner would delete them
    // again. The resize carry is not copied either.
    m_nType = other->m_nType;
    m_rect = other->m_rect;
    m_rectCrop = other->m_rectCrop;
    m_rectOriginal = other->m_rectOriginal;
    m_bCropped = other->IsCropped();
}

std::unique_ptr<CGraphic> CGraphic::Clone() const {
    // The copy is a plain CGraphic whatever the class of this object, so content that a derived
    // class adds is not in it.
    auto copy = std::make_unique<CGraphic>();
    copy->CopyFrom(this);
    return copy;
}

CString CGraphic::GetTypeName() const { return CString(); }

// --- drawing

void CGraphic::BeginBaseClip(const RECT* clip, CDC* dc) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!clip || !hdc) return;
    // An unpaired BeginClip on the same device context is put back first.
    if (!m_savedClips.empty() && m_savedClips.back().first == hdc) EndBaseClip(dc);
    // The clip region itself comes back at EndClip, not just its box.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when a clip region was set. Otherwise null is stored, and
    // selecting null in EndBaseClip removes the clip again.
    if (saved && GetClipRgn(hdc, saved) != 1) {
        DeleteObject(saved);
        saved = nullptr;
    }
    m_savedClips.emplace_back(hdc, saved);
    // An empty clip lets nothing through, so a part cut away entirely stays unseen.
    if (IsRectEmpty(clip)) IntersectClipRect(hdc, 0, 0, 0, 0);
    else IntersectClipRect(hdc, clip->left, clip->top, clip->right, clip->bottom);
}

void CGraphic::EndBaseClip(CDC* dc) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    // The newest entry for this device context is the one to undo; entries for others stay. With
    // no entry, as after a BeginBaseClip without a clip, nothing happens.
    for (auto it = m_savedClips.rbegin(); it != m_savedClips.rend(); ++it) {
        if (it->first != hdc) continue;
        // SelectClipRgn works on a copy of the region, so the saved handle is still ours to
        // delete.
        SelectClipRgn(hdc, it->second);
        if (it->second) DeleteObject(it->second);
        m_savedClips.erase(std::next(it).base());
        return;
    }
}

void CGraphic::BeginClip(const RECT* clip, CDC* dc) { BeginBaseClip(clip, dc); }

void CGraphic::EndClip(CDC* dc) { EndBaseClip(dc); }

void CGraphic::DrawClipped(const RECT* bounds, const RECT* clip, CDC* dc) {
    BeginClip(clip, dc);
    // The shape is drawn into the bounds passed in, which DrawCell and DrawInRect make different
    // from m_rect.
    DrawShape(bounds, dc);
    EndClip(dc);
}

void CGraphic::Draw(CDC* dc) {
    const CRect visible = GetVisibleRect();
    DrawClipped(&m_rect, &visible, dc);
}

void CGraphic::DrawCell(CDC* dc, int /*cell*/, BOOL atOrigin) {
    CRect bounds = m_rect;
    CRect visible = GetVisibleRect();
    if (atOrigin) {
        // The visible part lands at the origin; the bounds keep their place relative to it, so a
        // cropped object shows its crop window.
        const POINT origin = visible.TopLeft();
        // With bounds 100 to 200 and a crop of 120 to 160, the bounds become -20 to 80 and the
        // visible part 0 to 40.
        bounds = MovedRect(bounds, -LONGLONG(origin.x), -LONGLONG(origin.y));
        visible = MovedRect(visible, -LONGLONG(origin.x), -LONGLONG(origin.y));
    }
    DrawClipped(&bounds, &visible, dc);
}

void CGraphic::DrawInRect(const RECT* target, CDC* dc) {
    // Set for the whole call, fitting included, so code reached from here can tell this drawing
    // from the others.
    m_bDrawingInRect = TRUE;
    RECT bounds, visible;
    FitIntoRect(target, &bounds, &visible);
    DrawClipped(&bounds, &visible, dc);
    m_bDrawingInRect = FALSE;
}

void CGraphic::DrawOutline(CDC* dc) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!hdc) return;
    const CRect v = GetVisibleRect();
    // No pen or brush is chosen here; the outline takes whatever the caller has selected into the
    // device context.
    Rectangle(hdc, v.left, v.top, v.right, v.bottom);
}

void CGraphic::DrawHandles(CDC* dc, int /*tool*/) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    const CRect v = GetVisibleRect();
    if (!hdc || v.IsRectEmpty()) return;
    CXorOutlineScope scope(dc, 3);
    const POINT corners[] = {{v.left, v.top}, {v.left, v.bottom}, {v.right, v.bottom}, {v.right, v.top}};
    for (const POINT& corner : corners) {
        RECT r;
        // The same squares that HitTestHandle tests, so what is drawn is what can be grabbed.
        GetHandleRect(&corner, &r);
        Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    }
}

// --- regions

std::unique_ptr<CRgn> CGraphic::AttachRegion(HRGN h) {
    if (!h) return nullptr;
    // The CRgn takes over the handle and deletes it when it goes, so the caller must not.
    auto region = std::make_unique<CRgn>();
    region->Attach(h);
    return region;
}

BOOL CGraphic::HitTestInRegion(const POINT* point) const {
    // The box test comes first because it is cheap and spares most misses the building of a
    // region. If no region can be made, its answer stands.
    if (!CGraphic::HitTest(point)) return FALSE;
    std::unique_ptr<CRgn> region = CreateRegion();
    if (!region) return TRUE;
    return region->PtInRegion(*point);
}

std::unique_ptr<CRgn> CGraphic::CreateRegion() const { return AttachRegion(CreateRectRgnIndirect(&m_rect)); }

BOOL CGraphic::IntersectsRegion(CRgn* region) const {
    HRGN other = region ? static_cast<HRGN>(region->GetSafeHandle()) : nullptr;
    const CRect v = GetVisibleRect();
    // Only the visible part counts here, so a region that touches just the cropped-away area does
    // not match.
    if (!other || !RectInRegion(other, &v)) return FALSE;
    std::unique_ptr<CRgn> own = CreateRegion();
    // From here on the boxes are known to meet, so a region that cannot be built counts as an
    // overlap.
    if (!own) return TRUE;
    // CombineRgn needs an existing region to write its result into; only the kind it returns is
    // used, and a failed call also counts as an overlap.
    HRGN both = CreateRectRgn(0, 0, 0, 0);
    if (!both) return TRUE;
    const int kind = CombineRgn(both, other, static_cast<HRGN>(own->GetSafeHandle()), RGN_AND);
    DeleteObject(both);
    return kind != NULLREGION;
}
