/*
 * Creates zero-filled pixel storage for 32-bit and 1-bit surfaces, and matches colours to the
 * two-entry table.
 */
#include "platform/gdi/surface.h"

#include <limits>
#include <new>

namespace qy::gdi {

std::unique_ptr<Surface> Surface::Create(int width, int height, int bitsPerPixel, bool bottomUp) {
    if (width <= 0 || height <= 0 || (bitsPerPixel != 32 && bitsPerPixel != 1)) return nullptr;
    // Rounds each row up to whole 32-bit words: 33 pixels at 1 bit take two words, 8 bytes. The
    // 64-bit arithmetic lets the size be checked before it is narrowed.
    const int64_t stride = (static_cast<int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    const int64_t bytes = stride * height;
    // Keeps every offset inside an int and refuses sizes no drawing could use.
    if (stride > std::numeric_limits<int>::max() || bytes > (int64_t{1} << 31)) return nullptr;
    std::unique_ptr<Surface> s(new Surface);
    // The trailing parentheses zero the pixels, and nothrow turns a failed allocation into a null
    // result.
    s->m_storage.reset(new (std::nothrow) uint32_t[static_cast<size_t>(bytes / 4)]());
    if (!s->m_storage) return nullptr;
    s->m_width = width;
    s->m_height = height;
    s->m_bpp = bitsPerPixel;
    s->m_stride = static_cast<int>(stride);
    s->m_bottomUp = bottomUp;
    return s;
}

uint32_t Surface::NearestIndex(uint32_t rgb) const {
    auto dist = [rgb](uint32_t c) {
        const int dr = int((c >> 16) & 0xFF) - int((rgb >> 16) & 0xFF);
        const int dg = int((c >> 8) & 0xFF) - int((rgb >> 8) & 0xFF);
        const int db = int(c & 0xFF) - int(rgb & 0xFF);
        return dr * dr + dg * dg + db * db;
    };
    // The strict comparison gives ties to index 0.
    return dist(m_table[1]) < dist(m_table[0]) ? 1u : 0u;
}

}  // namespace qy::gdi
