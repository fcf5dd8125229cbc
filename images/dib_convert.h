// Pixel conversion of any uncompressed, run-length or bit-field DIB into 32-bit 0x00RRGGBB rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

namespace dib {

// A bottom-up 32-bit pixel buffer: row 0 in memory is the bottom row.
struct PixelTarget {
    DWORD* bits;
    int64_t stride;  // in pixels
    int width;
    int height;
};

// Where a header's colour table and bit-field masks are, and how many entries the table holds.
struct SourceTables {
    const RGBQUAD* colors;
    uint32_t colorCount;
    bool hasMasks;  // BI_BITFIELDS with its three masks (red, green, blue)
    DWORD masks[3];
};

// Finds the table after a header laid out as BITMAPINFO: masks after a 40-byte header, or inside a
// larger one; colours after biSize (and the masks). A header shorter than 40 bytes gives no tables.
bool LocateTables(const BITMAPINFOHEADER* h, SourceTables* out);

// Converts the source into the target, reading no more than cbBits bytes of bits; colour indexes past
// the table give black, pixels outside the target are dropped. False when the format does not convert.
bool ConvertToPixels(const PixelTarget& t, const BITMAPINFOHEADER& h, const SourceTables& tables,
                     const BYTE* bits, size_t cbBits);

}  // namespace dib
