// Logical palettes. Surfaces are 32-bit, so realising a palette maps nothing; palettes still resolve
// PALETTEINDEX colours and DIB_PAL_COLORS tables through the DC that holds them.
#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

using namespace qy::gdi;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // An empty palette is refused, so a new palette has at least one entry.
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
    std::vector<PALETTEENTRY> e(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return Register(std::make_unique<PaletteObject>(std::move(e)));
}

// The background flag is ignored. The old palette is read before the assignment, so the caller can
// select it back; a bad DC or palette changes nothing.
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    PaletteObject* p = LookupPalette(pal);
    if (!dc || !p) return nullptr;
    HPALETTE old = dc->State().palette.get();
    dc->State().palette = p;
    return old;
}

UINT RealizePalette(HDC hdc) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    // Zero means that no entries were remapped, not that the call failed; failure is GDI_ERROR.
    return dc ? 0 : GDI_ERROR;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color) {
    PaletteObject* p = LookupPalette(pal);
    if (!p) return CLR_INVALID;
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    int bestDist = INT32_MAX;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        PALETTEENTRY e = p->entries[i];
        // An explicit entry holds a system palette index in its red and green bytes instead of a
        // colour. Red 249 with green 0 is index 249, which resolves to pure red (255, 0, 0).
        if (e.peFlags & PC_EXPLICIT) e = SystemPaletteEntry(e.peRed | (e.peGreen << 8));
        const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when several entries are equally near.
        if (d < bestDist) bestDist = d, best = static_cast<UINT>(i);
    }
    return best;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return CLR_INVALID;
    // Goes through the pixel form, so the answer is the colour this DC would really draw.
    return ColorFromPixel(dc->ResolveColor(color));
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY out) {
    PaletteObject* p = LookupPalette(pal);
    if (!p) return 0;
    const UINT size = static_cast<UINT>(p->entries.size());
    // Tested before start, so a size query works whatever range is passed.
    if (!out) return size;
    if (start >= size) return 0;
    // The check above keeps size - start from wrapping. With 20 entries, start 18 and count 5, two
    // are copied and 2 is returned.
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, out);
    return n;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
    PaletteObject* p = LookupPalette(pal);
    // Stock palettes are shared by the whole process, so they cannot be edited.
    if (!p || !in || p->Stock()) return 0;
    const UINT size = static_cast<UINT>(p->entries.size());
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(in, n, p->entries.begin() + start);
    return n;
}

BOOL ResizePalette(HPALETTE pal, UINT count) {
    PaletteObject* p = LookupPalette(pal);
    if (!p || p->Stock() || count == 0 || count > 1024) return FALSE;
    // Growing appends black entries and keeps the old ones; shrinking drops the tail.
    p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

BOOL AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
    // Only entries made with PC_RESERVED change.
    PaletteObject* p = LookupPalette(pal);
    if (!p || !in) return FALSE;
    // in runs parallel to the range, so an entry that is not reserved still uses up its place in
    // the input.
    for (UINT i = 0; i < count && start + i < p->entries.size(); ++i)
        if (p->entries[start + i].peFlags & PC_RESERVED) p->entries[start + i] = in[i];
    return TRUE;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY out) {
    if (!DeviceContext::FromHandle(hdc)) return 0;
    if (!out) return 256;
    UINT n = 0;
    // Stops at the end of the 256 entries: start 250 with count 10 writes 6.
    for (; n < count && start + n < 256; ++n) out[n] = SystemPaletteEntry(static_cast<int>(start + n));
    return n;
}
