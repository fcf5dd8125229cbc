// Layout arithmetic of packed DIBs, shared by the surface, the file functions, the views and the codecs.
// Every size is computed in 64 bits and checked, since headers come from files and the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

namespace dib {

// Largest stored area (rows x row bytes) and pixel count accepted: keeps a lying header from asking
// for gigabytes, here or in the 32-bit surface it becomes, and every size below it fits an int32.
constexpr uint64_t kMaxImageBytes = 256u * 1024 * 1024;
constexpr uint64_t kMaxPixels = kMaxImageBytes / 4;

// |biHeight| without overflow for LONG's minimum.
inline int64_t Rows(LONG height) { return height < 0 ? -static_cast<int64_t>(height) : height; }

// DWORD-aligned bytes of one stored row; 0 when width or bit count is unusable.
uint64_t RowBytes(int64_t width, int bitCount);

// Colour entries of a header: biClrUsed, or 2^bits for 8 bits or fewer when it is 0; clamped to 2^bits
// (8 bits or fewer) and to 256 above, so no count read from a file can index past a 256-entry table.
uint32_t ColorCount(const BITMAPINFOHEADER& h);

// Bytes between the 40-byte header and the first colour entry: the three bit-field masks of a
// BI_BITFIELDS image held with a 40-byte header.
inline uint32_t MaskBytes(const BITMAPINFOHEADER& h) {
    return h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32) ? 12 : 0;
}

// Offset of the pixel rows in a packed DIB: the header as it is (40 bytes or larger), the masks of a
// bit-field image with a header too small to hold them, then the colour entries in use.
inline uint64_t BitsOffset(const BITMAPINFOHEADER& h) {
    return static_cast<uint64_t>(h.biSize) + (h.biSize < 52 ? MaskBytes(h) : 0) + 4ull * ColorCount(h);
}

// Bytes the uncompressed rows of the header need (row bytes x rows), 0 when too large (in bytes or
// in pixels) or unusable.
uint64_t ImageBytes(const BITMAPINFOHEADER& h);

// Room for a logical palette of up to 256 entries, so that none needs an allocation.
struct LogPalette {
    alignas(LOGPALETTE) BYTE bytes[sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)];

    // Version 0x300 with count entries (at most 256) to be filled through Entries.
    LOGPALETTE* Init(WORD count) {
        auto* lp = reinterpret_cast<LOGPALETTE*>(bytes);
        lp->palVersion = 0x300;
        lp->palNumEntries = count;
        return lp;
    }
    PALETTEENTRY* Entries() { return reinterpret_cast<LOGPALETTE*>(bytes)->palPalEntry; }
};

}  // namespace dib
