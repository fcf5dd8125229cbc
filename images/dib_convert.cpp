#include "images/dib_convert.h"

#include <bit>
#include <cstring>

#include "images/dib_format.h"

namespace dib {
namespace {

// One channel of a bit-field pixel, widened or narrowed to 8 bits.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    int width = 0;

    explicit Channel(DWORD m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        width = 32 - std::countl_zero(m) - shift;
    }
    DWORD Get(DWORD px) const {
        if (width == 0) return 0;
        DWORD v = (px & mask) >> shift;
        if (width >= 8) return v >> (width - 8);
        DWORD maxv = (1u << width) - 1;
        return (v * 255 + maxv / 2) / maxv;
    }
};

class Converter {
public:
    Converter(const PixelTarget& t, const SourceTables& tables) : m_t(t), m_tables(tables) {}

    DWORD Color(uint32_t index) const {
        if (index >= m_tables.colorCount) return 0;
        DWORD c;
        std::memcpy(&c, &m_tables.colors[index], 4);
        return c & 0x00ffffff;
    }
    // Target row for a row counted from the bottom, or NULL outside.
    DWORD* Row(int64_t fromBottom) const {
        if (fromBottom < 0 || fromBottom >= m_t.height) return nullptr;
        return m_t.bits + fromBottom * m_t.stride;
    }
    void Put(DWORD* row, int64_t x, DWORD c) const {
        if (row && x >= 0 && x < m_t.width) row[x] = c;
    }
    int Width() const { return m_t.width; }

private:
    PixelTarget m_t;
    SourceTables m_tables;
};

// One row; the depth is chosen once per row, not per pixel.
void ConvertRow(const Converter& cv, DWORD* dst, const BYTE* src, int64_t width, int bits,
                const Channel* ch) {
    const int64_t n = width < cv.Width() ? width : cv.Width();
    auto fields = [ch](DWORD px) { return (ch[0].Get(px) << 16) | (ch[1].Get(px) << 8) | ch[2].Get(px); };
    switch (bits) {
    case 1:
        for (int64_t x = 0; x < n; ++x) dst[x] = cv.Color((src[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (int64_t x = 0; x < n; ++x) dst[x] = cv.Color((x & 1) ? (src[x >> 1] & 0x0f) : (src[x >> 1] >> 4));
        break;
    case 8:
        for (int64_t x = 0; x < n; ++x) dst[x] = cv.Color(src[x]);
        break;
    case 16:
        for (int64_t x = 0; x < n; ++x) dst[x] = fields(src[2 * x] | (src[2 * x + 1] << 8));
        break;
    case 24:
        for (int64_t x = 0; x < n; ++x)
            dst[x] = src[3 * x] | (src[3 * x + 1] << 8) | (static_cast<DWORD>(src[3 * x + 2]) << 16);
        break;
    case 32:
        for (int64_t x = 0; x < n; ++x) {
            DWORD px;
            std::memcpy(&px, src + 4 * x, 4);
            dst[x] = ch ? fields(px) : px & 0x00ffffff;
        }
        break;
    }
}

void DecodeRle(const Converter& cv, int64_t rows, bool four, const BYTE* p, size_t cb) {
    size_t i = 0;
    int64_t x = 0, row = 0;
    DWORD* dst = cv.Row(0);
    while (i + 2 <= cb && row < rows) {
        BYTE n = p[i], v = p[i + 1];
        i += 2;
        if (n > 0) {
            for (int k = 0; k < n; ++k, ++x)
                cv.Put(dst, x, cv.Color(four ? ((k & 1) ? (v & 0x0f) : (v >> 4)) : v));
        } else if (v == 0) {
            x = 0;
            dst = cv.Row(++row);
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            if (i + 2 > cb) return;
            x += p[i];
            row += p[i + 1];
            i += 2;
            dst = cv.Row(row);
        } else {
            size_t bytes = four ? (v + 1u) / 2 : v;
            if (i + bytes > cb) return;
            for (int k = 0; k < v; ++k, ++x) {
                BYTE b = p[i + (four ? k / 2 : k)];
                cv.Put(dst, x, cv.Color(four ? ((k & 1) ? (b & 0x0f) : (b >> 4)) : b));
            }
            i += bytes + (bytes & 1);
        }
    }
}

}  // namespace

bool LocateTables(const BITMAPINFOHEADER* h, SourceTables* out) {
    *out = SourceTables{nullptr, 0, false, {0, 0, 0}};
    if (!h || h->biSize < 40) return false;
    const BYTE* base = reinterpret_cast<const BYTE*>(h);
    if (MaskBytes(*h)) {
        std::memcpy(out->masks, h->biSize >= 52 ? base + 40 : base + h->biSize, 12);
        out->hasMasks = true;
    }
    out->colors = reinterpret_cast<const RGBQUAD*>(base + BitsOffset(*h) - 4ull * ColorCount(*h));
    out->colorCount = h->biBitCount <= 8 ? ColorCount(*h) : 0;
    return true;
}

bool ConvertToPixels(const PixelTarget& t, const BITMAPINFOHEADER& h, const SourceTables& tables,
                     const BYTE* bits, size_t cbBits) {
    if (!t.bits || t.width <= 0 || t.height <= 0 || !bits) return false;
    const int bpp = h.biBitCount;
    const DWORD comp = h.biCompression;
    const int64_t rows = Rows(h.biHeight);
    const int64_t width = h.biWidth;
    if (width <= 0 || rows == 0) return false;
    Converter cv(t, tables);

    if ((bpp == 8 && comp == BI_RLE8) || (bpp == 4 && comp == BI_RLE4)) {
        DecodeRle(cv, rows, bpp == 4, bits, cbBits);
        return true;
    }

    Channel fields[3] = {Channel(0), Channel(0), Channel(0)};
    const Channel* ch = nullptr;
    switch (bpp) {
    case 1:
    case 4:
    case 8:
        if (comp != BI_RGB) return false;
        break;
    case 16:
        if (comp == BI_BITFIELDS && tables.hasMasks) {
            fields[0] = Channel(tables.masks[0]), fields[1] = Channel(tables.masks[1]),
            fields[2] = Channel(tables.masks[2]);
        } else if (comp == BI_RGB) {
            fields[0] = Channel(0x7c00), fields[1] = Channel(0x03e0), fields[2] = Channel(0x001f);
        } else {
            return false;
        }
        ch = fields;
        break;
    case 24:
        break;
    case 32:
        if (comp == BI_BITFIELDS && tables.hasMasks) {
            fields[0] = Channel(tables.masks[0]), fields[1] = Channel(tables.masks[1]),
            fields[2] = Channel(tables.masks[2]);
            ch = fields;
        }
        break;
    default:
        return false;
    }

    const uint64_t rowBytes = RowBytes(width, bpp);
    if (rowBytes == 0) return false;
    const uint64_t avail = rowBytes ? cbBits / rowBytes : 0;
    const int64_t n = static_cast<int64_t>(avail < static_cast<uint64_t>(rows) ? avail : rows);
    const bool topDown = h.biHeight < 0;
    for (int64_t r = 0; r < n; ++r) {
        DWORD* dst = cv.Row(topDown ? rows - 1 - r : r);
        if (dst) ConvertRow(cv, dst, bits + r * rowBytes, width, bpp, ch);
    }
    return true;
}

}  // namespace dib
