#include "images/dib_format.h"

namespace dib {

uint64_t RowBytes(int64_t width, int bitCount) {
    if (width <= 0 || width > 0x7fffffff || bitCount <= 0 || bitCount > 32) return 0;
    return ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32) * 4;
}

uint32_t ColorCount(const BITMAPINFOHEADER& h) {
    uint32_t n = h.biClrUsed;
    if (h.biBitCount <= 8) {
        uint32_t full = 1u << (h.biBitCount == 0 ? 0 : h.biBitCount);
        if (n == 0 || n > full) n = full;
        return n;
    }
    return n > 256 ? 256 : n;
}

uint64_t ImageBytes(const BITMAPINFOHEADER& h) {
    uint64_t row = RowBytes(h.biWidth, h.biBitCount);
    uint64_t rows = static_cast<uint64_t>(Rows(h.biHeight));
    if (row == 0 || rows == 0 || rows > kMaxImageBytes || row > kMaxImageBytes / rows) return 0;
    if (static_cast<uint64_t>(h.biWidth) > kMaxPixels / rows) return 0;
    return row * rows;
}

}  // namespace dib
