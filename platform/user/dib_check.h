// Size checks for packed DIBs (header, colour table, rows) that arrive as resources or clipboard blocks.
#pragma once

#include <QImage>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/base/types.h"
#include "platform/gdi/surface.h"

namespace qy::user {

// The bytes the packed DIB at p says it needs, or 0 when its header cannot be used. Only reads inside
// size; the caller compares the answer with size before reading further.
inline int64_t PackedDibBytes(const BYTE* p, size_t size) {
    if (!p || size < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN || h.biPlanes != 1)
        return 0;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return 0;
    const int64_t colors = h.biClrUsed ? h.biClrUsed : (bpp <= 8 ? (int64_t{1} << bpp) : 0);
    if (bpp <= 8 && colors > (int64_t{1} << bpp)) return 0;
    if (colors > 256) return 0;
    const int64_t table = colors * 4 + (h.biCompression == BI_BITFIELDS && h.biSize == 40 ? 12 : 0);
    const int64_t stride = (int64_t{h.biWidth} * bpp + 31) / 32 * 4;
    const int64_t rows = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
    if (stride > (int64_t{1} << 31) / rows) return 0;
    return int64_t{h.biSize} + table + stride * rows;
}

// The pixels of a packed DIB as a 32-bit top-down surface; nullptr when the bytes do not hold what the
// header says.
std::unique_ptr<qy::gdi::Surface> DecodePackedDib(const BYTE* p, size_t size);
// Part of a 32-bit surface as an opaque Qt image.
QImage ImageFromSurface(const qy::gdi::Surface& s, const QRect& part);
// The same into the top-left corner of an RGB32 image, as far as the image reaches.
void CopySurfaceToImage(const qy::gdi::Surface& s, const QRect& part, QImage* image);

}  // namespace qy::user
