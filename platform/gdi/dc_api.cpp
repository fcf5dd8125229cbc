// Device contexts, objects, bitmaps, pens, brushes, attributes and single pixels.
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

using namespace qy::gdi;

namespace {

// Implements device-context and object calls as thin wrappers: a handle is resolved first, and one
// that resolves to nothing gives the call's failure value. Drawing state lives in the DcState
// behind a device context, which the origin and attribute calls reach through shared
// member-pointer helpers. The creation calls check their input, build a pen, brush or bitmap
// object, and pass ownership to Register, which yields the handle. Pixel calls map logical
// coordinates to surface coordinates and test the clip before they touch the target surface.
DeviceContext* Dc(HDC hdc) { return DeviceContext::FromHandle(hdc); }

// Makes an independent copy, so a pattern brush does not depend on what later happens to its
// source bitmap. Size, depth and row order are taken from the source, which is what lets one
// memcpy of ByteSize() bytes put each row in the right place. The mono kind and both table colors
// are held apart from the bits and must be carried over too. Returns null if the surface cannot be
// created.
std::shared_ptr<const Surface> CopySurface(const BitmapObject& bm) {
    const Surface& s = *bm.surface;
    auto copy = Surface::Create(s.Width(), s.Height(), s.BitsPerPixel(), s.BottomUp());
    if (!copy) return nullptr;
    std::memcpy(copy->Bits(), s.Bits(), s.ByteSize());
    copy->SetMono(s.Mono());
    copy->SetTableColor(0, s.TableColor(0));
    copy->SetTableColor(1, s.TableColor(1));
    return std::shared_ptr<const Surface>(std::move(copy));
}

}  // namespace

// A null hdc is valid and creates a memory DC with no model to follow; a non-null handle that does
// not resolve is an error. The two cases must stay apart, because both leave like null.
HDC CreateCompatibleDC(HDC hdc) {
    DeviceContext* like = hdc ? Dc(hdc) : nullptr;
    if (hdc && !like) return nullptr;
    return DeviceContext::CreateMemory(like)->Handle();
}

BOOL DeleteDC(HDC hdc) { return DeviceContext::Destroy(hdc) ? TRUE : FALSE; }

int SaveDC(HDC hdc) {
    DeviceContext* dc = Dc(hdc);
    return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = Dc(hdc);
    return dc && dc->Restore(saved) ? TRUE : FALSE;
}

// Returns the result of dc->Select for ordinary objects, but an integer region kind cast to a
// handle for regions. Callers must not treat that second result as an object.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DeviceContext* dc = Dc(hdc);
    GdiObject* o = Lookup(obj);
    if (!dc || !o) return nullptr;
    if (o->Type() == OBJ_REGION) {
        // Selecting a region sets the clip region to a copy of it, and gives the region's kind.
        const int kind = SelectClipRgn(hdc, obj);
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    return dc->Select(o);
}

// The handles come from get(), so the DC state keeps its ownership and the caller gains none.
// Types without a slot here, regions among them, give null.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return nullptr;
    DcState& s = dc->State();
    switch (type) {
    case OBJ_PEN: return s.pen.get();
    case OBJ_BRUSH: return s.brush.get();
    case OBJ_FONT: return s.font.get();
    case OBJ_PAL: return s.palette.get();
    case OBJ_BITMAP: return s.bitmap.get();
    default: return nullptr;
    }
}

HGDIOBJ GetStockObject(int index) { return Stock(index); }

BOOL DeleteObject(HGDIOBJ obj) {
    GdiObject* o = Lookup(obj);
    if (!o) return FALSE;
    o->MarkDeleted();
    return TRUE;
}

// Objects are looked up before device contexts, so the cast to HDC is tried only when the handle
// is no known object.
DWORD GetObjectType(HGDIOBJ obj) {
    if (GdiObject* o = Lookup(obj)) return o->Type();
    if (DeviceContext* dc = Dc(static_cast<HDC>(obj)))
        return dc->GetKind() == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

int GetObject(HGDIOBJ obj, int size, LPVOID out) {
    GdiObject* o = Lookup(obj);
    if (!o || size < 0) return 0;
    // With a null out the full size n is returned and nothing is written, so callers can ask for
    // the size first. Otherwise at most size bytes are copied and that count is returned: a size
    // of 10 for a 16-byte record copies and returns 10.
    auto give = [&](const void* data, int n) {
        if (!out) return n;
        const int k = size < n ? size : n;
        std::memcpy(out, data, static_cast<size_t>(k));
        return k;
    };
    switch (o->Type()) {
    case OBJ_PEN: return give(&static_cast<PenObject*>(o)->pen, sizeof(LOGPEN));
    case OBJ_BRUSH: return give(&static_cast<BrushObject*>(o)->brush, sizeof(LOGBRUSH));
    case OBJ_FONT: return give(&static_cast<FontObject*>(o)->font, sizeof(LOGFONT));
    case OBJ_PAL: {
        // A palette gives its entry count as one WORD.
        const WORD n = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
        return give(&n, sizeof(WORD));
    }
    case OBJ_BITMAP: {
        auto* bm = static_cast<BitmapObject*>(o);
        const Surface& s = *bm->surface;
        DIBSECTION ds{};
        ds.dsBm.bmWidth = s.Width();
        ds.dsBm.bmHeight = s.Height();
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = static_cast<WORD>(s.BitsPerPixel());
        // Only DIB sections expose their pixel pointer. For other bitmaps bmBits stays null from
        // the zero initialization, and just the BITMAP part is given.
        if (!bm->isDibSection) {
            // Device bitmaps report word-aligned rows and keep their bits to themselves.
            ds.dsBm.bmWidthBytes = (s.Width() * s.BitsPerPixel() + 15) / 16 * 2;
            return give(&ds.dsBm, sizeof(BITMAP));
        }
        ds.dsBm.bmWidthBytes = s.Stride();
        ds.dsBm.bmBits = bm->surface->Bits();
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = s.Width();
        // The sign carries the row order: a bottom-up surface 50 rows high reports 50, a top-down
        // one reports -50.
        ds.dsBmih.biHeight = s.BottomUp() ? s.Height() : -s.Height();
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = static_cast<WORD>(s.BitsPerPixel());
        ds.dsBmih.biCompression = BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(s.ByteSize());
        ds.dsBmih.biClrUsed = s.BitsPerPixel() == 1 ? 2 : 0;
        // The BITMAP is the first member of DIBSECTION, so one address serves both answers. The
        // full record is given only if size covers all of it; a smaller size, including 0 with a
        // null out, selects the plain BITMAP.
        return give(&ds, size >= static_cast<int>(sizeof(DIBSECTION)) ? sizeof(DIBSECTION) : sizeof(BITMAP));
    }
    default: return 0;
    }
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return 0;
    // A memory DC reports the device it is compatible with, whatever bitmap it holds.
    const DeviceCaps& c = dc->Caps();
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return c.technology;
    case HORZSIZE: return c.horzSizeMm;
    case VERTSIZE: return c.vertSizeMm;
    case HORZRES: return c.horzRes;
    case VERTRES: return c.vertRes;
    // The physical page equals the printable resolution and both offsets are 0, so printer output
    // needs no margin correction. Devices other than raster printers report 0.
    case PHYSICALWIDTH: return c.technology == DT_RASPRINTER ? c.horzRes : 0;
    case PHYSICALHEIGHT: return c.technology == DT_RASPRINTER ? c.vertRes : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    case BITSPIXEL: return c.bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return c.logPixelsX;
    case LOGPIXELSY: return c.logPixelsY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
    }
}

BOOL GdiFlush() { return TRUE; }  // drawing goes straight into the pixels

// Coordinates.

namespace {

// Shared by the viewport, window and brush origin setters; field picks the POINT to change. The
// former value is stored in old before the update. With relative set, an origin of (10, 20) and
// arguments (5, -5) give (15, 15); without it the origin becomes (5, -5).
BOOL SetOrg(HDC hdc, POINT DcState::*field, int x, int y, bool relative, LPPOINT old) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->State().*field;
    if (old) *old = p;
    p = relative ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

BOOL GetOrg(HDC hdc, POINT DcState::*field, LPPOINT out) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->State().*field;
    return TRUE;
}

// Stores the value unchecked and returns the previous one, or invalid when the handle does not
// resolve. Range checks belong in the callers. The mode setters can use 0 as invalid because their
// valid modes start at 1.
template <class T>
T SetAttr(HDC hdc, T DcState::*field, T value, T invalid) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return invalid;
    T old = dc->State().*field;
    dc->State().*field = value;
    return old;
}

template <class T>
T GetAttr(HDC hdc, T DcState::*field, T invalid) {
    DeviceContext* dc = Dc(hdc);
    return dc ? dc->State().*field : invalid;
}

}  // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrg(hdc, &DcState::viewportOrg, x, y, false, old); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) { return GetOrg(hdc, &DcState::viewportOrg, out); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return SetOrg(hdc, &DcState::viewportOrg, dx, dy, true, old);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrg(hdc, &DcState::windowOrg, x, y, false, old); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) { return GetOrg(hdc, &DcState::windowOrg, out); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return SetOrg(hdc, &DcState::windowOrg, dx, dy, true, old);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrg(hdc, &DcState::brushOrg, x, y, false, old); }
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) { return GetOrg(hdc, &DcState::pos, out); }

// Converts the points in place. A count of zero or less succeeds without reading pts, so pts may
// then be null.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || (count > 0 && !pts)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = dc->LogicalToDevice(pts[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || (count > 0 && !pts)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = dc->DeviceToLogical(pts[i]);
    return TRUE;
}

// Attributes.

int SetROP2(HDC hdc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return SetAttr(hdc, &DcState::rop2, rop2, 0);
}
int GetROP2(HDC hdc) { return GetAttr(hdc, &DcState::rop2, 0); }
int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return SetAttr(hdc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return GetAttr(hdc, &DcState::bkMode, 0); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return SetAttr(hdc, &DcState::bkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return GetAttr(hdc, &DcState::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC hdc, COLORREF c) { return SetAttr(hdc, &DcState::textColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return GetAttr(hdc, &DcState::textColor, CLR_INVALID); }
int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return SetAttr(hdc, &DcState::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return GetAttr(hdc, &DcState::stretchMode, 0); }
int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return SetAttr(hdc, &DcState::polyFillMode, mode, 0);
}
int GetPolyFillMode(HDC hdc) { return GetAttr(hdc, &DcState::polyFillMode, 0); }

// Bitmaps.

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // Cleared before any check, so each failure path leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    if (!info || section || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The header may be larger than BITMAPINFOHEADER, and biSize later serves as the offset of the
    // color table.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) return nullptr;
    if (h.biBitCount != 32 && h.biBitCount != 1) return nullptr;
    // INT32_MIN is refused because its negation on the next line would overflow. A negative height
    // means top-down rows: -50 creates a 50-row surface with the bottom-up flag false.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
    auto s = Surface::Create(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, h.biBitCount, h.biHeight > 0);
    if (!s) return nullptr;
    if (h.biBitCount == 1) {
        s->SetMono(MonoKind::ColorTable);
        // The two-entry table follows the header directly. Entries are 2-byte palette indices or
        // 4-byte RGBQUADs depending on usage, and are read with memcpy so that the table needs no
        // particular alignment.
        const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        for (int i = 0; i < 2; ++i) {
            uint32_t rgb;
            if (usage == DIB_PAL_COLORS) {
                WORD index;
                std::memcpy(&index, table + 2 * i, sizeof index);
                // Indices resolve through the DC when there is one. Without it the default palette
                // is used, and an index past its end falls back to entry 0.
                rgb = dc ? dc->ResolveColor(PALETTEINDEX(index)) : 0;
                if (!dc) {
                    const auto& d = DefaultPaletteEntries();
                    const PALETTEENTRY pe = index < d.size() ? d[index] : d[0];
                    rgb = (uint32_t{pe.peRed} << 16) | (uint32_t{pe.peGreen} << 8) | pe.peBlue;
                }
            } else {
                RGBQUAD q;
                std::memcpy(&q, table + 4 * i, sizeof q);
                // Table colors are packed with red in the high byte, the reverse of a COLORREF:
                // red 0x12, green 0x34, blue 0x56 become 0x123456.
                rgb = (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
            }
            s->SetTableColor(i, rgb);
        }
    }
    auto* bm = new BitmapObject(std::move(s), true);
    // The pointer is read while bm is still at hand, before ownership passes to Register. It
    // addresses the bitmap's own surface, so the caller must not free it or use it after that
    // surface is gone.
    if (bits) *bits = bm->surface->Bits();
    return Register(std::unique_ptr<GdiObject>(bm));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
    auto s = Surface::Create(width, height, static_cast<int>(bitsPerPixel), false);
    if (!s) return nullptr;
    if (bits) {
        // The caller's rows are top-down and padded to 16-bit words.
        const size_t srcStride = (static_cast<size_t>(width) * bitsPerPixel + 15) / 16 * 2;
        // Source and surface strides may differ, so rows are copied singly, limited to the shorter
        // stride. A 1-bit row 20 pixels wide takes (20 + 15) / 16 * 2 = 4 source bytes.
        const size_t n = std::min<size_t>(srcStride, static_cast<size_t>(s->Stride()));
        for (int y = 0; y < height; ++y)
            std::memcpy(s->Row(y), static_cast<const uint8_t*>(bits) + srcStride * static_cast<size_t>(y), n);
        // Clears the unused top byte so that stored pixels hold color only: 0xFF112233 becomes
        // 0x00112233.
        if (bitsPerPixel == 32)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) s->Row32(y)[x] &= 0x00FFFFFFu;
    }
    return Register(std::make_unique<BitmapObject>(std::move(s), false));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return nullptr;
    // A memory DC makes bitmaps like the one it holds (monochrome while it has its first 1x1 bitmap).
    int bpp = 32;
    // Both conditions are needed for a 1-bit result; every other DC gets a 32-bit bitmap.
    if (dc->GetKind() == DeviceContext::Kind::Memory && dc->IsMono()) bpp = 1;
    auto s = Surface::Create(width, height, bpp, false);
    if (!s) return nullptr;
    return Register(std::make_unique<BitmapObject>(std::move(s), false));
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = Dc(hdc);
    Surface* t = dc ? dc->Target() : nullptr;
    if (!t) return CLR_INVALID;
    const POINT p = dc->ToSurface(POINT{x, y});
    // The clip test uses surface coordinates, so it must follow ToSurface, and it comes before Get
    // so that clipped points are never read.
    if (!dc->EffectiveClip().Contains(p.x, p.y)) return CLR_INVALID;
    const uint32_t v = t->Get(p.x, p.y);
    // A 1-bit surface yields a bit, not a color. It selects a table entry if the surface has a
    // color table, otherwise 1 reads as white and 0 as black.
    if (t->BitsPerPixel() == 1) {
        const uint32_t rgb = t->Mono() == MonoKind::ColorTable ? t->TableColor(static_cast<int>(v))
                                                               : (v ? 0xFFFFFFu : 0u);
        return ColorFromPixel(rgb);
    }
    return ColorFromPixel(v);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = Dc(hdc);
    Surface* t = dc ? dc->Target() : nullptr;
    if (!t) return CLR_INVALID;
    const POINT p = dc->ToSurface(POINT{x, y});
    if (!dc->EffectiveClip().Contains(p.x, p.y)) return CLR_INVALID;
    Ink ink;
    ink.value = dc->TargetValue(color);
    // Paints a one-pixel span whose end is exclusive: x = 7 gives 7 to 8. R2_COPYPEN is passed
    // explicitly, so the DC's own ROP2 setting plays no part.
    dc->Paint({Span{p.y, p.x, p.x + 1}}, ink, R2_COPYPEN);
    // Reading back returns the color the surface really holds, which on a 1-bit target can differ
    // from the one requested.
    return GetPixel(hdc, x, y);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

// Pens and brushes.

HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return nullptr;
    const UINT style = lp->lopnStyle & PS_STYLE_MASK;
    if (style > PS_INSIDEFRAME) return nullptr;
    // Adjustments are made on a copy, leaving the caller's LOGPEN untouched. A negative width
    // becomes 0, and a PS_DASH pen of width 3 is registered as PS_SOLID.
    LOGPEN p = *lp;
    if (p.lopnWidth.x < 0) p.lopnWidth.x = 0;
    // Styled lines exist only at width 1; wider ones are solid.
    if (p.lopnWidth.x > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p.lopnStyle = PS_SOLID;
    return Register(std::make_unique<PenObject>(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    LOGBRUSH lb{BS_HATCHED, color, static_cast<uintptr_t>(hatch)};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    LOGBRUSH lb{BS_PATTERN, 0, reinterpret_cast<uintptr_t>(bitmap)};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    // Built before the style is checked; the unique_ptr frees it on each early return, and only a
    // brush that passes reaches Register.
    auto brush = std::make_unique<BrushObject>(*lb);
    switch (lb->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
        break;
    case BS_HATCHED:
        // lbHatch is unsigned, so the upper bound alone is enough; a negative value cast into it
        // would be huge and fail here.
        if (lb->lbHatch > HS_DIAGCROSS) return nullptr;
        break;
    case BS_PATTERN:
    case BS_PATTERN8X8: {
        // For pattern styles lbHatch carries a bitmap handle instead of a hatch index. The brush
        // keeps a copy of the pixels, and both pattern styles copy the whole bitmap whatever its
        // size.
        BitmapObject* bm = LookupBitmap(reinterpret_cast<HGDIOBJ>(lb->lbHatch));
        if (!bm) return nullptr;
        brush->pattern = CopySurface(*bm);
        if (!brush->pattern) return nullptr;
        break;
    }
    default:
        return nullptr;  // packed-DIB patterns are not drawn by this program
    }
    return Register(std::move(brush));
}
