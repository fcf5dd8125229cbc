// Any bytes as the CF_DIB block a paste reads, turned into a surface only when they hold what they say.
#include <cstdint>
#include <cstring>
#include <memory>

#include "images/clipboard_dib.h"
#include "images/dib_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Large honest pictures only cost time; the size checks are the same for small ones.
    if (size >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, data, sizeof h);
        const int64_t rows = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
        if (int64_t{h.biWidth} * rows > (1 << 18)) return 0;
    }
    std::unique_ptr<CDibSurface> s(DibSurfaceFromPackedBlock(data, size));
    // Paste is offered by the check alone: it must never refuse what the reader takes.
    if (s && !IsReadablePackedBlock(data, size)) __builtin_trap();
    if (s) {
        SIZE sz;
        s->GetSize(&sz);
        (void)s->GetPixel(sz.cx - 1, sz.cy - 1);
    }
    return 0;
}
