/*
 * Gathers colours from a bitmap header, a loaded bitmap, a resource or another palette into a
 * PALETTEENTRY array, which Make turns into the GDI palette. The resource form repacks its data
 * and goes through the BITMAPINFO form. Appending resizes the palette in place, and uses Make only
 * when there is none yet.
 */
#include "dibkit/dib_palette.h"

#include <cstring>
#include <memory>
#include <vector>

#include "dibkit/dib_bitmap.h"
#include "dibkit/bitmap_resource.h"
#include "images/dib_format.h"

namespace {

// A logical palette's block, or NULL after telling the user that there is no memory for it.
std::unique_ptr<BYTE[]> NewLogPalette(DWORD count) {
    // A count above 0xFFFF does not fit palNumEntries; it leaves the block null and so ends in the
    // same message as a failed allocation.
    std::unique_ptr<BYTE[]> block;
    if (count <= 0xFFFF)
        block.reset(new (std::nothrow) BYTE[sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY)]);
    if (!block) {
        AfxMessageBox("Insufficient memory for the logical palette");
        return nullptr;
    }
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.get());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(count);
    return block;
}

// RGBQUAD stores blue first and PALETTEENTRY red first, so the fields are matched by name rather
// than copied as bytes.
PALETTEENTRY EntryOf(const RGBQUAD& q, BYTE flags) { return PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, flags}; }

}  // namespace

CDIBPalette::CDIBPalette() = default;

CDIBPalette::~CDIBPalette() { DeleteObject(); }

// The new block is complete before the old palette is deleted, so running out of memory keeps the
// old one. If CreatePalette then fails, no palette is left.
BOOL CDIBPalette::Make(const PALETTEENTRY* entries, DWORD count) {
    std::unique_ptr<BYTE[]> block = NewLogPalette(count);
    if (!block) return FALSE;
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.get());
    std::memcpy(lp->palPalEntry, entries, count * sizeof(PALETTEENTRY));
    DeleteObject();
    return CreatePalette(lp);
}

BOOL CDIBPalette::Create(BITMAPINFO* info) {
    if (!info) return FALSE;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount > 8) return TRUE;
    const DWORD count = 1u << h.biBitCount;
    // A 4-bit header with biClrUsed 10 gives 16 entries, of which 10 are read and the last 6 stay
    // black. A biClrUsed of 0 means the full table.
    const DWORD used = h.biClrUsed && h.biClrUsed < count ? h.biClrUsed : count;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
    std::vector<PALETTEENTRY> entries(count, PALETTEENTRY{0, 0, 0, 0});
    for (DWORD i = 0; i < used; ++i) entries[i] = EntryOf(table[i], 0);
    return Make(entries.data(), count);
}

BOOL CDIBPalette::Create(CDIBitmap* bitmap, BOOL reserved) {
    const DWORD count = bitmap ? bitmap->GetNumClrEntries() : 0;
    if (count == 0) {
        AfxMessageBox("No color table in this DIB");
        return FALSE;
    }
    // Both tables hold at most 256 colours.
    const DWORD taken = count < 256 ? count : 256;
    // The etalon table has to be tried first: after a file load the header holds 2-byte indexes,
    // which would be misread as RGBQUADs.
    const RGBQUAD* colors = bitmap->GetEtalonColors();
    if (!colors) colors = static_cast<const RGBQUAD*>(bitmap->GetBMColorTabPtr());
    const BYTE flags = reserved ? PC_RESERVED : PC_NOCOLLAPSE;
    std::vector<PALETTEENTRY> entries(taken);
    for (DWORD i = 0; i < taken; ++i) entries[i] = EntryOf(colors[i], flags);
    return Make(entries.data(), taken);
}

BOOL CDIBPalette::Create(HINSTANCE module, UINT bitmapId) {
    DibkitBitmapResource resource;
    if (!DibkitLockBitmap(module, bitmapId, &resource)) return FALSE;
    // The table of a 40-byte header follows it, where BITMAPINFO has it.
    BITMAPINFOHEADER h = resource.header;
    // The BITMAPINFO form looks for the table biSize bytes in, so biSize is set to the 40 bytes
    // really copied, even if the resource had a larger header. With 256 colours the block is 40 +
    // 1024 bytes.
    const size_t tableBytes = 4 * size_t{dib::ColorCount(h)};
    std::vector<BYTE> info(sizeof h + tableBytes);
    h.biSize = sizeof h;
    std::memcpy(info.data(), &h, sizeof h);
    std::memcpy(info.data() + sizeof h, resource.colors, tableBytes);
    return Create(reinterpret_cast<BITMAPINFO*>(info.data()));
}

BOOL CDIBPalette::CreateBlack(DWORD count) {
    // A palette counts its entries in 16 bits.
    if (count > 0xFFFF) {
        // Called just for its message; returning here also keeps the vector below from being sized
        // by a huge count.
        NewLogPalette(count);
        return FALSE;
    }
    std::vector<PALETTEENTRY> entries(count, PALETTEENTRY{0, 0, 0, PC_RESERVED});
    return Make(entries.data(), count);
}

CDIBPalette& CDIBPalette::operator+=(CPalette& other) {
    const int theirs = other.GetEntryCount();
    if (theirs <= 0) return *this;
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(theirs));
    other.GetPaletteEntries(0, static_cast<UINT>(theirs), entries.data());
    std::vector<PALETTEENTRY> added;
    for (PALETTEENTRY e : entries)
        if (e.peRed || e.peGreen || e.peBlue) added.push_back(PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0});
    if (added.empty()) return *this;
    if (!GetSafeHandle()) {
        Make(added.data(), static_cast<DWORD>(added.size()));
        return *this;
    }
    // The old count is the first free index and must be read before resizing: with 20 entries and
    // 5 added, the palette grows to 25 and indexes 20 to 24 are written. Colours already present
    // are not merged.
    const UINT ours = static_cast<UINT>(GetEntryCount());
    if (ResizePalette(ours + static_cast<UINT>(added.size())))
        SetPaletteEntries(ours, static_cast<UINT>(added.size()), added.data());
    return *this;
}
