// Reads the pixels of a packed DIB (header, colour table, bits) that a caller hands to the blits.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/types.h"
#include "platform/gdi/surface.h"

namespace qy::gdi {

class DeviceContext;

class DibReader {
public:
    static constexpr size_t kUnknown = SIZE_MAX;

    // Checks the header and finds the colour table. lines < 0: bits hold the whole bitmap; otherwise they
    // hold that many rows from scan line startScan (counted in storage order). The blit calls get no
    // sizes with the header and bits, so there a biSizeImage smaller than the rows needed refuses the
    // bitmap; callers that know the sizes pass them and nothing past them is read.
    bool Open(const BITMAPINFO* info, const void* bits, UINT usage, DeviceContext* dc, int startScan, int lines,
              size_t infoBytes = kUnknown, size_t bitsBytes = kUnknown);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool BottomUp() const { return m_bottomUp; }

    // A 32-bit top-down copy of part (top-down coordinates, inside the bitmap and the rows handed over).
    std::unique_ptr<Surface> ToSurface(const RECT& part) const;

private:
    uint32_t Pixel(const uint8_t* row, int x) const;

    const uint8_t* m_bits = nullptr;
    int m_width = 0, m_height = 0, m_bpp = 0;
    bool m_bottomUp = true;
    int64_t m_stride = 0;
    int m_startScan = 0, m_lines = 0;
    uint32_t m_table[256] = {};
    int m_tableSize = 0;
    uint32_t m_masks[3] = {0, 0, 0};
    int m_shift[3] = {0, 0, 0};
    int m_width8[3] = {0, 0, 0};
};

}  // namespace qy::gdi
