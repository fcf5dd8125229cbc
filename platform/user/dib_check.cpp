#include "platform/user/dib_check.h"

#include "platform/gdi/dib_reader.h"
#include "platform/gdi/gdi.h"

namespace qy::user {

std::unique_ptr<qy::gdi::Surface> DecodePackedDib(const BYTE* p, size_t size) {
    const int64_t need = PackedDibBytes(p, size);
    if (need <= 0 || static_cast<uint64_t>(need) > size) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    const int64_t stride = (int64_t{h.biWidth} * h.biBitCount + 31) / 32 * 4;
    const int64_t rows = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
    const size_t headerBytes = static_cast<size_t>(need - stride * rows);
    qy::gdi::DibReader reader;
    if (!reader.Open(reinterpret_cast<const BITMAPINFO*>(p), p + headerBytes, DIB_RGB_COLORS, nullptr, 0, -1,
                     headerBytes, size - headerBytes))
        return nullptr;
    return reader.ToSurface(RECT{0, 0, reader.Width(), reader.Height()});
}

QImage ImageFromSurface(const qy::gdi::Surface& s, const QRect& part) {
    const QRect r = part.intersected(QRect(0, 0, s.Width(), s.Height()));
    QImage out(r.size(), QImage::Format_RGB32);
    // Surface pixels are 0x00RRGGBB; Qt wants the top byte opaque.
    for (int y = 0; y < r.height(); ++y) {
        const uint32_t* from = s.Row32(r.top() + y) + r.left();
        auto* to = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
    return out;
}

}  // namespace qy::user
