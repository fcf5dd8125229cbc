/*
 * Checks a packed device-independent bitmap header and converts its pixels to 0x00RRGGBB. Open
 * must succeed first: it records geometry, channel masks and a resolved colour table, which Pixel
 * then uses to decode single pixels for ToSurface. The pixel data is not copied, so the caller's
 * buffer must stay alive as long as the reader is used.
 */
#include "platform/gdi/dib_reader.h"

#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

namespace qy::gdi {

namespace {

// Finds the position and length of a mask's run of ones: 0x03E0 gives shift 5 and width 5. A zero
// mask gives width 0, which Scale turns into 0; the early return also keeps the first loop from
// running forever.
void MaskShape(uint32_t m, int& shift, int& width) {
    shift = 0, width = 0;
    if (!m) return;
    while (!(m & 1)) m >>= 1, ++shift;
    while (m & 1) m >>= 1, ++width;
}

uint32_t Scale(uint32_t v, int width) {
    if (width <= 0) return 0;
    // Wider fields keep their top eight bits.
    if (width >= 8) return (v >> (width - 8)) & 0xFF;
    // Spreads a narrow field over 0..255.
    return v * 255 / ((1u << width) - 1);
}

}  // namespace

// Fields are filled in while checking goes on, so after a false result the reader must not be
// used. A negative line count means the whole image.
bool DibReader::Open(const BITMAPINFO* info, const void* bits, UINT usage, DeviceContext* dc, int startScan,
                     int lines, size_t infoBytes, size_t bitsBytes) {
    if (!info || !bits || infoBytes < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER h;
    // Copied out, since packed data need not be aligned for the struct.
    std::memcpy(&h, &info->bmiHeader, sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096 || h.biPlanes != 1) return false;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    const bool fields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !(fields && (bpp == 16 || bpp == 32))) return false;
    // These limits come before the height is negated and the stride computed, so neither can
    // overflow.
    if (h.biWidth <= 0 || h.biWidth > (1 << 20) || h.biHeight == 0 || h.biHeight < -(1 << 20) ||
        h.biHeight > (1 << 20))
        return false;
    m_width = h.biWidth;
    m_height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    m_bottomUp = h.biHeight > 0;
    m_bpp = bpp;
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, which rounds up to 16
    // bytes.
    m_stride = (int64_t{m_width} * bpp + 31) / 32 * 4;
    if (lines < 0) {
        startScan = 0;
        lines = m_height;
    }
    if (startScan < 0 || startScan > m_height) return false;
    // A start equal to the height is allowed and leaves zero lines.
    lines = std::min(lines, m_height - startScan);
    m_startScan = startScan;
    m_lines = lines;
    if (h.biSizeImage != 0 && int64_t{h.biSizeImage} < m_stride * lines) return false;
    if (bitsBytes != kUnknown && static_cast<uint64_t>(m_stride) * static_cast<uint64_t>(lines) > bitsBytes)
        return false;
    m_bits = static_cast<const uint8_t*>(bits);

    const uint8_t* after = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    size_t room = infoBytes == kUnknown ? kUnknown : infoBytes - std::min<size_t>(infoBytes, h.biSize);
    if (infoBytes != kUnknown && infoBytes < h.biSize) return false;
    if (fields) {
        if (infoBytes != kUnknown && infoBytes < sizeof(BITMAPINFOHEADER) + sizeof m_masks) return false;
        // The masks sit right behind the first 40 bytes in both layouts, either following a plain
        // header or inside a longer one.
        std::memcpy(m_masks, reinterpret_cast<const uint8_t*>(info) + sizeof(BITMAPINFOHEADER), sizeof m_masks);
        if (h.biSize == sizeof(BITMAPINFOHEADER)) {
            after += sizeof m_masks;
            if (room != kUnknown) room -= sizeof m_masks;
        }
    } else if (bpp == 16) {
        m_masks[0] = 0x7C00, m_masks[1] = 0x03E0, m_masks[2] = 0x001F;
    } else if (bpp >= 24) {
        m_masks[0] = 0xFF0000, m_masks[1] = 0xFF00, m_masks[2] = 0xFF;
    }
    for (int i = 0; i < 3; ++i) MaskShape(m_masks[i], m_shift[i], m_width8[i]);
    if (bpp <= 8) {
        const uint32_t full = 1u << bpp;
        // Zero, or a count too large for the depth, means a full table: at 4 bits, 10 gives 10
        // entries and 0 gives 16.
        m_tableSize = static_cast<int>(h.biClrUsed && h.biClrUsed < full ? h.biClrUsed : full);
        const size_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
        if (room != kUnknown && room < entry * static_cast<size_t>(m_tableSize)) return false;
        for (int i = 0; i < m_tableSize; ++i) {
            if (usage == DIB_PAL_COLORS) {
                WORD index;
                std::memcpy(&index, after + 2 * i, sizeof index);
                // With DIB_PAL_COLORS the table holds 16-bit palette indices, resolved now, so
                // later palette changes do not affect this reader.
                m_table[i] = dc ? dc->ResolveColor(PALETTEINDEX(index)) : 0;
            } else {
                RGBQUAD q;
                std::memcpy(&q, after + 4 * i, sizeof q);
                m_table[i] = (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
            }
        }
    }
    return true;
}

uint32_t DibReader::Pixel(const uint8_t* row, int x) const {
    uint32_t v;
    switch (m_bpp) {
    // The leftmost pixel is in the highest bit: x = 10 reads byte 1, shifted right by 5.
    case 1: v = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    // Even pixels are in the high half of the byte.
    case 4: v = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF; break;
    case 8: v = row[x]; break;
    case 16: {
        uint16_t w;
        std::memcpy(&w, row + 2 * x, 2);
        v = w;
        break;
    }
    case 24: return (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
    default: std::memcpy(&v, row + 4 * x, 4); break;
    }
    // An index beyond a shortened table reads as black.
    if (m_bpp <= 8) return static_cast<int>(v) < m_tableSize ? m_table[v] : 0;
    uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) rgb = (rgb << 8) | Scale((v & m_masks[i]) >> m_shift[i], m_width8[i]);
    return rgb;
}

// The part is given in top-down image rows. Its columns must lie within the image width, because
// Pixel does not check x.
std::unique_ptr<Surface> DibReader::ToSurface(const RECT& part) const {
    auto out = Surface::Create(part.right - part.left, part.bottom - part.top, 32, false);
    if (!out) return nullptr;
    for (int t = part.top; t < part.bottom; ++t) {
        // Top-down row -> storage row -> the rows handed over.
        const int storage = m_bottomUp ? m_height - 1 - t : t;
        const int mem = storage - m_startScan;
        if (mem < 0 || mem >= m_lines) continue;
        const uint8_t* row = m_bits + m_stride * mem;
        uint32_t* d = out->Row32(t - part.top);
        for (int x = part.left; x < part.right; ++x) d[x - part.left] = Pixel(row, x);
    }
    return out;
}

}  // namespace qy::gdi
