// The pixel memory a device context draws into: 32-bit 0x00RRGGBB or 1-bit with a two-colour table.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/types.h"

namespace qy::gdi {

// How a 1-bit surface turns its bits into colours when it is a blit source.
enum class MonoKind {
    ColorTable,  // a DIB section: each bit indexes the surface's own table
    DeviceMono,  // a monochrome bitmap: 0 takes the destination's text colour, 1 its background colour
};

class Surface {
public:
    // 32 or 1 bits per pixel; rows padded to 32-bit words. Null when the size is out of range.
    static std::unique_ptr<Surface> Create(int width, int height, int bitsPerPixel, bool bottomUp);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bpp; }
    int Stride() const { return m_stride; }
    bool BottomUp() const { return m_bottomUp; }
    uint8_t* Bits() { return reinterpret_cast<uint8_t*>(m_storage.get()); }
    const uint8_t* Bits() const { return reinterpret_cast<const uint8_t*>(m_storage.get()); }
    size_t ByteSize() const { return static_cast<size_t>(m_stride) * static_cast<size_t>(m_height); }

    // Bytes from one row to the next one down the picture: negative when stored bottom-up.
    ptrdiff_t DownStep() const { return m_bottomUp ? -ptrdiff_t{m_stride} : ptrdiff_t{m_stride}; }
    // Row y counted from the top of the picture, whatever the storage order.
    uint8_t* Row(int y) { return Bits() + static_cast<ptrdiff_t>(RowIndex(y)) * m_stride; }
    const uint8_t* Row(int y) const { return Bits() + static_cast<ptrdiff_t>(RowIndex(y)) * m_stride; }
    uint32_t* Row32(int y) { return reinterpret_cast<uint32_t*>(Row(y)); }
    const uint32_t* Row32(int y) const { return reinterpret_cast<const uint32_t*>(Row(y)); }

    // Raw value: 0x00RRGGBB for 32 bits, the bit (0 or 1) for 1 bit. Callers keep x, y inside.
    uint32_t Get(int x, int y) const {
        if (m_bpp == 32) return Row32(y)[x];
        return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1u;
    }
    void Set(int x, int y, uint32_t v) {
        if (m_bpp == 32) {
            Row32(y)[x] = v & 0x00FFFFFFu;
            return;
        }
        uint8_t& b = Row(y)[x >> 3];
        const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
        b = (v & 1u) ? (b | bit) : (b & ~bit);
    }

    // 1-bit surfaces: what each bit means.
    MonoKind Mono() const { return m_mono; }
    void SetMono(MonoKind kind) { m_mono = kind; }
    uint32_t TableColor(int index) const { return m_table[index & 1]; }  // 0x00RRGGBB
    void SetTableColor(int index, uint32_t rgb) { m_table[index & 1] = rgb & 0x00FFFFFFu; }
    // The table index whose colour lies nearest (squared RGB distance, first minimum).
    uint32_t NearestIndex(uint32_t rgb) const;

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

private:
    Surface() = default;
    int RowIndex(int y) const { return m_bottomUp ? m_height - 1 - y : y; }

    int m_width = 0;
    int m_height = 0;
    int m_bpp = 32;
    int m_stride = 0;
    bool m_bottomUp = true;
    MonoKind m_mono = MonoKind::DeviceMono;
    uint32_t m_table[2] = {0x000000u, 0xFFFFFFu};
    std::unique_ptr<uint32_t[]> m_storage;  // word-aligned, zero-filled
};

// COLORREF (0x00BBGGRR) <-> surface pixel (0x00RRGGBB).
constexpr uint32_t PixelFromColor(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorFromPixel(uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace qy::gdi
