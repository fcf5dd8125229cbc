/*
 * Draws with pens, brushes and raster operations onto 32-bit or 1-bit surfaces, either the bitmap
 * selected into a memory context or a surface handed to a display context. A drawing pass maps
 * logical points to surface coordinates, builds an Ink in the target's pixel format, then gives
 * spans or a rectangle to the paint methods, which cut them against the effective clip. That clip
 * is cached, so code that changes the origin, visible region or clip region must mark it dirty.
 * Display contexts also collect the areas they painted until the caller takes them.
 */
#include "platform/gdi/device_context.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/row_kernels.h"

namespace qy::gdi {

namespace {

// The table is built on first call, so it is ready even when another file's static initialiser
// creates a context.
HandleTable<DeviceContext>& Dcs() {
    static HandleTable<DeviceContext> t;
    return t;
}

// One row of eight bits per hatch style, bit 7 leftmost; set bits carry the brush colour.
const uint8_t kHatch[6][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0xFF},                          // HS_HORIZONTAL
    {1, 1, 1, 1, 1, 1, 1, 1},                             // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},     // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},     // HS_BDIAGONAL
    {1, 1, 1, 1, 1, 1, 1, 0xFF},                          // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},     // HS_DIAGCROSS
};

}  // namespace

DeviceCaps ScreenCaps() {
    DeviceCaps caps;
    // Without a QGuiApplication, or with a screen that reports an empty size, the defaults in
    // DeviceCaps stand.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QSize sz = s->size();
            if (sz.width() > 0 && sz.height() > 0) {
                caps.horzRes = sz.width();
                caps.vertRes = sz.height();
                // Millimetres at a fixed 96 dots per inch: 25.4 / 96 equals 254 / 960, so 1920
                // pixels give 508 mm. The monitor's physical size is not consulted, which keeps
                // the figure in step with logPixelsX.
                caps.horzSizeMm = sz.width() * 254 / 960;
                caps.vertSizeMm = sz.height() * 254 / 960;
            }
        }
    }
    return caps;
}

// Every selected object starts as a stock object, so drawing code finds a pen, brush, font,
// palette and bitmap from the start. The stock bitmap's selectedIn is left alone because many
// contexts hold that bitmap at once.
DeviceContext* DeviceContext::CreateMemory(const DeviceContext* like) {
    auto* dc = new DeviceContext;
    dc->m_kind = Kind::Memory;
    dc->m_caps = like ? like->m_caps : ScreenCaps();
    dc->m_state.pen = static_cast<PenObject*>(Stock(BLACK_PEN));
    dc->m_state.brush = static_cast<BrushObject*>(Stock(WHITE_BRUSH));
    dc->m_state.font = static_cast<FontObject*>(Stock(SYSTEM_FONT));
    dc->m_state.palette = static_cast<PaletteObject*>(Stock(DEFAULT_PALETTE));
    dc->m_state.bitmap = StockBitmap();
    Dcs().Add(dc);
    return dc;
}

DeviceContext* DeviceContext::CreateOnSurface(Surface* target, POINT origin, const Region& visible,
                                              const DeviceCaps& caps) {
    auto* dc = CreateMemory(nullptr);
    dc->m_kind = Kind::Display;
    dc->m_caps = caps;
    // The stock bitmap that CreateMemory selected is dropped, because a display context draws into
    // m_target and Select refuses bitmaps for it.
    dc->m_state.bitmap = Ref<BitmapObject>();
    dc->Retarget(target, origin, visible);
    return dc;
}

// Target, origin and visible region are not part of DcState, so a later Restore leaves them as set
// here. The flag is needed even when the surface stays the same: EffectiveClip would notice a new
// pointer by itself, but not a moved origin or another visible region.
void DeviceContext::Retarget(Surface* target, POINT origin, const Region& visible) {
    m_target = target;
    m_origin = origin;
    m_visible = visible;
    m_clipDirty = true;
}

// A handle is the context's own address, so it is looked up in the table before anyone uses it as
// an object.
DeviceContext* DeviceContext::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    return Dcs().Find(static_cast<DeviceContext*>(hdc));
}

// The context leaves the table first, and the handle is announced as gone before delete, since the
// allocator may give the same address to a later context. Deleting it also drops the references
// held by the current state and by each saved one.
bool DeviceContext::Destroy(HDC hdc) {
    DeviceContext* dc = FromHandle(hdc);
    if (!dc) return false;
    Dcs().Remove(dc);
    // Clearing the mark lets another context select the bitmap; otherwise it would keep pointing
    // at a deleted context.
    if (dc->m_state.bitmap && dc->m_state.bitmap->selectedIn == dc) dc->m_state.bitmap->selectedIn = nullptr;
    NotifyHandleGone(hdc);
    delete dc;
    return true;
}

Surface* DeviceContext::Target() {
    if (m_kind == Kind::Display) return m_target;
    return m_state.bitmap ? m_state.bitmap->surface.get() : nullptr;
}

// Returns the new depth, which is also the number Restore takes to come back to this state: the
// first save gives 1.
int DeviceContext::Save() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int saved) {
    const int n = static_cast<int>(m_saved.size());
    // Positive numbers count levels from 1, negative ones count back from the newest. With three
    // saves, both 3 and -1 give index 2, and -3 gives index 0; 0, 4 and -4 are refused.
    const int index = saved < 0 ? n + saved : saved - 1;
    if (saved == 0 || index < 0 || index >= n) return false;
    BitmapObject* before = m_state.bitmap.get();
    BitmapObject* after = m_saved[static_cast<size_t>(index)].bitmap.get();
    if (after != before && after && after->selectedIn && after->selectedIn != this) return false;
    m_state = m_saved[static_cast<size_t>(index)];
    // The restored level goes away together with those saved after it, so each level can be
    // restored once.
    m_saved.resize(static_cast<size_t>(index));
    if (after != before) {
        if (before && before->selectedIn == this) before->selectedIn = nullptr;
        if (after) after->selectedIn = this;
    }
    m_clipDirty = true;
    return true;
}

// Replaces the object of the same kind and returns the previous one. Null means nothing was
// changed: no object, a type that cannot be selected, a bitmap offered to a display context, or a
// bitmap in use by another context.
HGDIOBJ DeviceContext::Select(GdiObject* obj) {
    if (!obj) return nullptr;
    HGDIOBJ old = nullptr;
    switch (obj->Type()) {
    case OBJ_PEN:
        old = m_state.pen.get();
        m_state.pen = static_cast<PenObject*>(obj);
        break;
    case OBJ_BRUSH:
        old = m_state.brush.get();
        m_state.brush = static_cast<BrushObject*>(obj);
        break;
    case OBJ_FONT:
        old = m_state.font.get();
        m_state.font = static_cast<FontObject*>(obj);
        break;
    case OBJ_BITMAP: {
        auto* bm = static_cast<BitmapObject*>(obj);
        if (m_kind != Kind::Memory) return nullptr;
        BitmapObject* cur = m_state.bitmap.get();
        // Selecting the current bitmap again succeeds without touching its mark or the clip cache.
        if (bm == cur) return cur;
        // A bitmap draws through one DC at a time; the stock bitmap is everyone's.
        if (bm->selectedIn && bm->selectedIn != this && bm != StockBitmap()) return nullptr;
        old = cur;
        if (cur && cur->selectedIn == this) cur->selectedIn = nullptr;
        if (bm != StockBitmap()) bm->selectedIn = this;
        m_state.bitmap = bm;
        // The new bitmap may have another size, and the effective clip starts from the target's
        // bounds.
        m_clipDirty = true;
        break;
    }
    default:
        return nullptr;
    }
    return old;
}

// The mapping only shifts, it never scales: with window origin 20 and viewport origin 5, logical
// 100 becomes device 85. The sum is made in 64 bits because both origins can be large, then
// clamped to the coordinate limit.
POINT DeviceContext::LogicalToDevice(POINT p) const {
    return POINT{ClampCoord(int64_t{p.x} - m_state.windowOrg.x + m_state.viewportOrg.x),
                 ClampCoord(int64_t{p.y} - m_state.windowOrg.y + m_state.viewportOrg.y)};
}
POINT DeviceContext::DeviceToLogical(POINT p) const {
    return POINT{ClampCoord(int64_t{p.x} - m_state.viewportOrg.x + m_state.windowOrg.x),
                 ClampCoord(int64_t{p.y} - m_state.viewportOrg.y + m_state.windowOrg.y)};
}
POINT DeviceContext::DeviceToSurface(POINT p) const {
    return POINT{ClampCoord(int64_t{p.x} + m_origin.x), ClampCoord(int64_t{p.y} + m_origin.y)};
}
POINT DeviceContext::ToSurface(POINT p) const { return DeviceToSurface(LogicalToDevice(p)); }
// Maps the two corners separately and keeps their order, so a rectangle with left greater than
// right stays that way and PaintRect draws nothing for it.
RECT DeviceContext::ToSurface(const RECT& r) const {
    const POINT a = ToSurface(POINT{r.left, r.top});
    const POINT b = ToSurface(POINT{r.right, r.bottom});
    return RECT{a.x, a.y, b.x, b.y};
}

// Intersects target bounds, visible region and clip region, and keeps the result until the flag is
// set or the target pointer differs. The returned reference is to the cached member, so its
// contents change at the next rebuild. Without a target the region is empty.
const Region& DeviceContext::EffectiveClip() {
    Surface* t = Target();
    if (!m_clipDirty && m_effectiveFor == t) return m_effective;
    m_effectiveFor = t;
    m_clipDirty = false;
    if (!t) {
        m_effective = Region();
        return m_effective;
    }
    m_effective = Region(RECT{0, 0, t->Width(), t->Height()});
    if (m_visible) m_effective = Region::Combine(m_effective, *m_visible, RGN_AND);
    if (m_state.clip) {
        // The clip is stored in device coordinates, so a copy is shifted by the origin; the stored
        // one stays valid when Retarget moves the context.
        Region c = *m_state.clip;
        c.Offset(m_origin.x, m_origin.y);
        m_effective = Region::Combine(m_effective, c, RGN_AND);
    }
    return m_effective;
}

RECT DeviceContext::DeviceBounds() {
    Surface* t = Target();
    if (!t) return RECT{0, 0, 0, 0};
    RECT r{0, 0, t->Width(), t->Height()};
    // The visible region is in surface coordinates. A box from 30 to 130 with origin 30 is
    // reported as 0 to 100.
    if (m_visible) r = m_visible->Box();
    return RECT{r.left - m_origin.x, r.top - m_origin.y, r.right - m_origin.x, r.bottom - m_origin.y};
}

uint32_t DeviceContext::ResolveColor(COLORREF c) const {
    // A high byte of 1 marks a palette index in the low 16 bits. Any other high byte is masked off
    // below and the rest is read as plain RGB.
    if ((c >> 24) == 0x01) {
        const auto& e = m_state.palette ? m_state.palette->entries : DefaultPaletteEntries();
        const size_t i = c & 0xFFFFu;
        // An index past the end falls back to entry 0, and an empty palette gives black.
        PALETTEENTRY pe = i < e.size() ? e[i] : (e.empty() ? PALETTEENTRY{} : e[0]);
        // An explicit entry holds no colour but a system palette index, low byte in peRed and high
        // byte in peGreen.
        if (pe.peFlags & PC_EXPLICIT) pe = SystemPaletteEntry(pe.peRed | (pe.peGreen << 8));
        return (uint32_t{pe.peRed} << 16) | (uint32_t{pe.peGreen} << 8) | pe.peBlue;
    }
    return PixelFromColor(c & 0x00FFFFFFu);
}

// Pixels of a 1-bit surface are table indices, so the colour becomes the nearest index there; on
// other targets it stays 0x00RRGGBB.
uint32_t DeviceContext::TargetValueFromRgb(uint32_t rgb) {
    Surface* t = Target();
    if (t && t->BitsPerPixel() == 1) return t->NearestIndex(rgb);
    return rgb & 0x00FFFFFFu;
}

uint32_t DeviceContext::TargetValue(COLORREF c) { return TargetValueFromRgb(ResolveColor(c)); }

Ink DeviceContext::PenInk() {
    Ink ink;
    ink.value = TargetValue(m_state.pen ? m_state.pen->pen.lopnColor : 0);
    return ink;
}

// Builds the pattern for the current target and the current text and background colours, so an Ink
// must be made afresh when any of these change. An empty result means there is nothing to paint
// with.
std::optional<Ink> DeviceContext::BrushInk(const BrushObject* brush, bool forBlit) {
    if (!brush) return std::nullopt;
    const LOGBRUSH& lb = brush->brush;
    Ink ink;
    // The brush origin is in device coordinates, while Ink tiles in surface coordinates.
    const POINT org = DeviceToSurface(m_state.brushOrg);
    ink.ox = org.x;
    ink.oy = org.y;
    switch (lb.lbStyle) {
    case BS_SOLID:
        ink.value = TargetValue(lb.lbColor);
        return ink;
    case BS_HATCHED: {
        const size_t style = lb.lbHatch < 6 ? lb.lbHatch : 0;
        ink.solid = false;
        ink.pw = ink.ph = 8;
        const uint32_t fg = TargetValue(lb.lbColor), bg = TargetValue(m_state.bkColor);
        // In transparent mode the unset hatch bits are left out through the coverage list. A blit
        // needs a pattern value for every pixel, so there they take the background colour instead.
        const bool gaps = !forBlit && m_state.bkMode == TRANSPARENT;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Bit 7 is the leftmost pixel: row 0x20 is set at x = 2, since 0x20 >> 5 is 1.
                const bool on = (kHatch[style][y] >> (7 - x)) & 1;
                ink.pattern.push_back(on ? fg : bg);
                if (gaps) ink.covered.push_back(on ? 1 : 0);
            }
        return ink;
    }
    case BS_PATTERN:
    case BS_PATTERN8X8:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        const Surface* p = brush->pattern.get();
        if (!p) return std::nullopt;
        ink.solid = false;
        ink.pw = p->Width();
        ink.ph = p->Height();
        ink.pattern.reserve(static_cast<size_t>(ink.pw) * static_cast<size_t>(ink.ph));
        const uint32_t fg = ResolveColor(m_state.textColor), bg = ResolveColor(m_state.bkColor);
        for (int y = 0; y < ink.ph; ++y)
            for (int x = 0; x < ink.pw; ++x) {
                // A 1-bit pattern without its own colour table takes the context's colours: 0
                // becomes the text colour and 1 the background colour. The RGB result is then
                // converted for the target, so a colour pattern also works on a 1-bit surface.
                uint32_t rgb = p->Get(x, y);
                if (p->BitsPerPixel() == 1)
                    rgb = p->Mono() == MonoKind::ColorTable ? p->TableColor(static_cast<int>(rgb)) : (rgb ? bg : fg);
                ink.pattern.push_back(TargetValueFromRgb(rgb));
            }
        return ink;
    }
    default:
        return std::nullopt;  // BS_NULL and anything unknown draw nothing
    }
}

// Expects a non-empty rectangle inside both clip and surface, as there are no bounds checks here;
// Paint and PaintRect skip empty pieces before calling. Plain solid copies take the fast paths,
// and everything else goes pixel by pixel because the result depends on the pattern or on the old
// pixel.
void DeviceContext::PaintRows(Surface& t, const RECT& r, const Ink& ink, int rop2) {
    if (t.BitsPerPixel() == 32) {
        if (ink.solid && rop2 == R2_COPYPEN) {
            Fill32(reinterpret_cast<uint8_t*>(t.Row32(r.top) + r.left), t.DownStep(), r.right - r.left,
                   r.bottom - r.top, ink.value & 0x00FFFFFFu);
            return;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = t.Row32(y);
            // Operations with a complement set the top byte too, so the mask keeps stored pixels
            // in the 0x00RRGGBB form.
            for (int x = r.left; x < r.right; ++x)
                if (ink.Covers(x, y)) row[x] = Rop2(rop2, ink.At(x, y), row[x]) & 0x00FFFFFFu;
        }
        return;
    }
    if (ink.solid && rop2 == R2_COPYPEN) {
        // Whole bytes at once, the bits of the partial bytes at either end under a mask (bit 7 leftmost).
        const uint8_t fill = (ink.value & 1u) ? 0xFF : 0x00;
        // For left 3 and right 13 the bytes are 0 and 1, headMask is 0x1F (pixels 3 to 7) and
        // tailMask is 0xF8 (pixels 8 to 12). The right edge is exclusive, hence the minus one.
        const int firstByte = r.left >> 3, lastByte = (r.right - 1) >> 3;
        const uint8_t headMask = static_cast<uint8_t>(0xFFu >> (r.left & 7));
        const uint8_t tailMask = static_cast<uint8_t>(0xFFu << (7 - ((r.right - 1) & 7)));
        for (int y = r.top; y < r.bottom; ++y) {
            uint8_t* row = t.Row(y);
            // When both ends fall in one byte, both masks apply together: left 2 and right 5 give
            // 0x3F & 0xF8 = 0x38, which is pixels 2 to 4.
            if (firstByte == lastByte) {
                const uint8_t m = headMask & tailMask;
                row[firstByte] = static_cast<uint8_t>((row[firstByte] & ~m) | (fill & m));
                continue;
            }
            row[firstByte] = static_cast<uint8_t>((row[firstByte] & ~headMask) | (fill & headMask));
            std::memset(row + firstByte + 1, fill, static_cast<size_t>(lastByte - firstByte - 1));
            row[lastByte] = static_cast<uint8_t>((row[lastByte] & ~tailMask) | (fill & tailMask));
        }
        return;
    }
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (ink.Covers(x, y)) t.Set(x, y, Rop2(rop2, ink.At(x, y), t.Get(x, y)) & 1u);
}

// Cuts each span against the clip rectangles of its row. Overlapping spans are not merged here, so
// under R2_XORPEN a pixel listed twice is flipped back; callers must pass each pixel once.
void DeviceContext::Paint(const std::vector<Span>& spans, const Ink& ink, int rop2) {
    Surface* t = Target();
    if (!t || rop2 == R2_NOP) return;
    const Region& clip = EffectiveClip();
    // Starts inside out, so the first piece sets all four edges, and the test after the loop stays
    // false if nothing was painted.
    RECT drawn{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Span& s : spans) {
        auto [first, last] = clip.Band(s.y);
        for (const RECT* r = first; r != last; ++r) {
            const int x0 = std::max(s.x0, static_cast<int>(r->left));
            const int x1 = std::min(s.x1, static_cast<int>(r->right));
            if (x0 >= x1) continue;
            PaintRows(*t, RECT{x0, s.y, x1, s.y + 1}, ink, rop2);
            drawn = RECT{std::min<LONG>(drawn.left, x0), std::min<LONG>(drawn.top, s.y),
                         std::max<LONG>(drawn.right, x1), std::max<LONG>(drawn.bottom, s.y + 1)};
        }
    }
    if (drawn.left < drawn.right) NoteDrawn(drawn);
}

void DeviceContext::PaintRect(const RECT& rect, const Ink& ink, int rop2) {
    Surface* t = Target();
    if (!t || rop2 == R2_NOP) return;
    // Each clipped piece is noted separately, so an L-shaped clip does not report its empty corner
    // unless NoteDrawn joins the pieces.
    for (const RECT& c : EffectiveClip().Rects()) {
        const RECT r{std::max(c.left, rect.left), std::max(c.top, rect.top), std::min(c.right, rect.right),
                     std::min(c.bottom, rect.bottom)};
        if (r.left >= r.right || r.top >= r.bottom) continue;
        PaintRows(*t, r, ink, rop2);
        NoteDrawn(r);
    }
}

// Keeps a short list in which no two rectangles overlap or touch. Memory contexts record nothing.
void DeviceContext::NoteDrawn(const RECT& r) {
    if (m_kind != Kind::Display) return;
    // Touching or overlapping parts become one; past a handful the box of them all stands for them.
    constexpr size_t kMostParts = 16;
    RECT add = r;
    for (size_t i = 0; i < m_drawn.size();) {
        const RECT& d = m_drawn[i];
        // The comparisons include equality, so shared edges count: 0 to 10 and 10 to 20 become 0
        // to 20.
        if (add.left <= d.right && d.left <= add.right && add.top <= d.bottom && d.top <= add.bottom) {
            add = RECT{std::min(add.left, d.left), std::min(add.top, d.top), std::max(add.right, d.right),
                       std::max(add.bottom, d.bottom)};
            m_drawn.erase(m_drawn.begin() + static_cast<ptrdiff_t>(i));
            // The grown rectangle may now reach parts already passed over, so the search starts
            // again. It ends because each restart removes one entry.
            i = 0;
            continue;
        }
        ++i;
    }
    if (m_drawn.size() == kMostParts) {
        for (const RECT& d : m_drawn)
            add = RECT{std::min(add.left, d.left), std::min(add.top, d.top), std::max(add.right, d.right),
                       std::max(add.bottom, d.bottom)};
        m_drawn.clear();
    }
    m_drawn.push_back(add);
}

// Swapping leaves the list empty, so the next call reports only what was drawn since.
std::vector<RECT> DeviceContext::TakeDrawn() {
    std::vector<RECT> out;
    out.swap(m_drawn);
    return out;
}

// Works on all 32 bits at once, so complements also set bits outside the pixel; PaintRows masks
// the result to 24 bits or 1 bit.
uint32_t Rop2(int code, uint32_t p, uint32_t d) {
    switch (code) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return p | d;
    case R2_WHITE: return ~0u;
    default: return p;  // R2_COPYPEN
    }
}

// The code is a truth table: for each bit position, pattern, source and destination form the
// number 4p + 2s + d, and that bit of the code is the result. For 0xCC, bits 2, 3, 6 and 7 are
// set, which are the four cases with s = 1, so the result is the source.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    if (code & 0x01) r |= ~p & ~s & ~d;
    if (code & 0x02) r |= ~p & ~s & d;
    if (code & 0x04) r |= ~p & s & ~d;
    if (code & 0x08) r |= ~p & s & d;
    if (code & 0x10) r |= p & ~s & ~d;
    if (code & 0x20) r |= p & ~s & d;
    if (code & 0x40) r |= p & s & ~d;
    if (code & 0x80) r |= p & s & d;
    return r;
}

}  // namespace qy::gdi
