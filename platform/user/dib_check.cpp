#include "platform/user/dib_check.h"

#include <algorithm>

#include "platform/gdi/dib_reader.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/row_kernels.h"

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
    CopySurfaceToImage(s, r, &out);
    return out;
}

void CopySurfaceToImage(const qy::gdi::Surface& s, const QRect& part, QImage* image) {
    const QRect r = part.intersected(QRect(0, 0, s.Width(), s.Height()));
    const int width = std::min(r.width(), image->width()), height = std::min(r.height(), image->height());
    // Surface pixels are 0x00RRGGBB; Qt wants the top byte opaque.
    if (width <= 0 || height <= 0) return;
    qy::gdi::OpaqueCopy32(image->bits(), image->bytesPerLine(),
                          reinterpret_cast<const uint8_t*>(s.Row32(r.top()) + r.left()), s.DownStep(), width, height);
}

}  // namespace qy::user
