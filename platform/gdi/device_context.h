// The object behind an HDC: a drawing target (a surface, with an origin and a visible region), the
// coordinate mapping, the clip region, the selected objects and the drawing state.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

struct HDC__ {};

namespace qy::gdi {

// What GetDeviceCaps reports; a printer DC brings its own.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int horzRes = 1024;
    int vertRes = 768;
    int horzSizeMm = 271;
    int vertSizeMm = 203;
    int bitsPixel = 32;
    int logPixelsX = 96;
    int logPixelsY = 96;
};
// The screen's figures (the primary screen when Qt has one).
DeviceCaps ScreenCaps();

// Keeps a GDI object alive while a DC state refers to it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }  // NOLINT: implicit on purpose
    Ref(const Ref& o) : Ref(o.m_p) {}
    Ref& operator=(const Ref& o) {
        Ref tmp(o);
        std::swap(m_p, tmp.m_p);
        return *this;
    }
    ~Ref() { if (m_p) m_p->Release(); }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

struct DcState {
    Ref<PenObject> pen;
    Ref<BrushObject> brush;
    Ref<FontObject> font;
    Ref<PaletteObject> palette;
    Ref<BitmapObject> bitmap;       // memory DCs only
    std::optional<Region> clip;     // device coordinates; none: no clipping
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT brushOrg{0, 0};
    POINT pos{0, 0};
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
};

// A colour source for one pass over spans: a solid value or a tiled pattern, in the target's format.
struct Ink {
    bool solid = true;
    uint32_t value = 0;
    int pw = 0, ph = 0;
    std::vector<uint32_t> pattern;
    std::vector<uint8_t> covered;  // empty: every pattern pixel covers
    int ox = 0, oy = 0;            // surface position of pattern pixel (0, 0)

    uint32_t At(int x, int y) const {
        if (solid) return value;
        return pattern[static_cast<size_t>(Wrap(y - oy, ph) * pw + Wrap(x - ox, pw))];
    }
    bool Covers(int x, int y) const {
        return solid || covered.empty() || covered[static_cast<size_t>(Wrap(y - oy, ph) * pw + Wrap(x - ox, pw))];
    }
    static int Wrap(int v, int n) {
        const int m = v % n;
        return m < 0 ? m + n : m;
    }
};

class DeviceContext : public HDC__ {
public:
    enum class Kind { Memory, Display };

    // A memory DC with the 1x1 monochrome bitmap selected; like gives the caps (null: the screen).
    static DeviceContext* CreateMemory(const DeviceContext* like);
    // A DC that draws into a surface it does not own, e.g. a window's backing store or a printer page:
    // device (0, 0) lands on origin, and nothing outside visible (surface coordinates) is touched.
    // The surface must outlive the DC (or be swapped with Retarget); DeleteDC or Destroy ends it.
    static DeviceContext* CreateOnSurface(Surface* target, POINT origin, const Region& visible,
                                          const DeviceCaps& caps);
    // The live DC behind a handle, or null.
    static DeviceContext* FromHandle(HDC hdc);
    static bool Destroy(HDC hdc);

    HDC Handle() { return this; }
    Kind GetKind() const { return m_kind; }
    const DeviceCaps& Caps() const { return m_caps; }
    // For the windows layer when a window moves or its backing store is replaced.
    void Retarget(Surface* target, POINT origin, const Region& visible);

    Surface* Target();
    bool IsMono() { Surface* t = Target(); return t && t->BitsPerPixel() == 1; }

    DcState& State() { return m_state; }
    int Save();
    bool Restore(int saved);
    HGDIOBJ Select(GdiObject* obj);

    // Logical -> surface coordinates.
    POINT ToSurface(POINT p) const;
    RECT ToSurface(const RECT& r) const;
    POINT DeviceToSurface(POINT p) const;
    POINT LogicalToDevice(POINT p) const;
    POINT DeviceToLogical(POINT p) const;

    // Where drawing may land, in surface coordinates: target bounds, visible region, clip region.
    const Region& EffectiveClip();
    void ClipChanged() { m_clipDirty = true; }
    // The device area with no clip region selected.
    RECT DeviceBounds();

    // COLORREF (RGB, palette index or palette RGB) -> 0x00RRGGBB.
    uint32_t ResolveColor(COLORREF c) const;
    // COLORREF -> a value in the target's format (a pixel, or the nearest table index on 1 bit).
    uint32_t TargetValue(COLORREF c);
    uint32_t TargetValueFromRgb(uint32_t rgb);
    // Inks for the selected pen's colour and a brush; forBlit gives hatch gaps the background colour.
    Ink PenInk();
    std::optional<Ink> BrushInk(const BrushObject* brush, bool forBlit);

    // Applies the binary raster operation once to each covered pixel of the spans inside the clip.
    void Paint(const std::vector<Span>& spans, const Ink& ink, int rop2);
    // The same for every pixel of a rectangle (surface coordinates); an unordered one covers nothing.
    void PaintRect(const RECT& rect, const Ink& ink, int rop2);

    // A DC on a window's surface remembers where it drew (surface coordinates), so that the window
    // shows just those parts again; TakeDrawn hands them over and forgets them.
    void NoteDrawn(const RECT& r);
    std::vector<RECT> TakeDrawn();

private:
    DeviceContext() = default;
    // Paint's work on a rectangle already inside the clip.
    static void PaintRows(Surface& t, const RECT& r, const Ink& ink, int rop2);
    ~DeviceContext() = default;

    Kind m_kind = Kind::Memory;
    DeviceCaps m_caps;
    Surface* m_target = nullptr;  // Display kind; memory DCs draw into their bitmap
    POINT m_origin{0, 0};
    std::optional<Region> m_visible;
    DcState m_state;
    std::vector<DcState> m_saved;
    Region m_effective;
    bool m_clipDirty = true;
    Surface* m_effectiveFor = nullptr;
    std::vector<RECT> m_drawn;
};

// Coordinates are kept within +-2^30 so that sums of a coordinate and a size cannot overflow.
constexpr int64_t kCoordLimit = int64_t{1} << 30;
inline LONG ClampCoord(int64_t v) {
    return static_cast<LONG>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v);
}

uint32_t Rop2(int code, uint32_t pen, uint32_t dst);
uint32_t Rop3(uint8_t code, uint32_t pat, uint32_t src, uint32_t dst);

}  // namespace qy::gdi
