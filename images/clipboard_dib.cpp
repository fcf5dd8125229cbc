#include "images/clipboard_dib.h"

#include <cstdint>
#include <cstring>

#include "images/dib_format.h"
#include "images/dib_surface.h"
#include "images/packed_dib.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"

namespace {

bool HeaderIsHonest(const BITMAPINFOHEADER& h, size_t cbBlock) {
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > cbBlock) return false;
    if (h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    switch (h.biCompression) {
    case BI_RGB: break;
    case BI_RLE8:
        if (bpp != 8 || h.biHeight < 0) return false;
        break;
    case BI_RLE4:
        if (bpp != 4 || h.biHeight < 0) return false;
        break;
    case BI_BITFIELDS:
        if (bpp != 16 && bpp != 32) return false;
        break;
    default: return false;
    }
    // A colour count larger than the bit depth can index is a header that lies about its table.
    if (bpp <= 8 ? h.biClrUsed > (1u << bpp) : h.biClrUsed > 256) return false;
    // Also refuses sizes past the surface limits.
    return dib::ImageBytes(h) != 0;
}

}  // namespace

BOOL IsReadablePackedBlock(const void* block, size_t cbBlock) {
    if (!block || cbBlock < sizeof(BITMAPINFOHEADER)) return FALSE;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    if (!HeaderIsHonest(h, cbBlock)) return FALSE;
    const uint64_t offset = dib::BitsOffset(h);
    if (offset > cbBlock) return FALSE;
    const uint64_t avail = cbBlock - offset;
    const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    return rle ? h.biSizeImage <= avail : dib::ImageBytes(h) <= avail;
}

BOOL IsReadableGlobalBlock(HANDLE block) {
    const void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) return FALSE;
    const BOOL readable = IsReadablePackedBlock(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return readable;
}

CDibSurface* DibSurfaceFromPackedBlock(const void* block, size_t cbBlock) {
    if (!IsReadablePackedBlock(block, cbBlock)) return nullptr;
    CPackedDib dib(block, cbBlock);
    const BITMAPINFOHEADER* header = dib.GetHeader();
    if (!header) return nullptr;
    SIZE size;
    dib.GetSize(&size);
    auto* surface = new CDibSurface;
    if (surface->Create(size.cx, size.cy, 32, FALSE) != 0) {
        delete surface;
        return nullptr;
    }
    surface->ConvertFromDib(header, dib.GetBits(FALSE), dib.GetBitsSize());
    return surface;
}

CDibSurface* DibSurfaceFromGlobalBlock(HANDLE block) {
    const void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) return nullptr;
    CDibSurface* surface = DibSurfaceFromPackedBlock(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return surface;
}

CDibSurface* ReadClipboardDibFor(HWND owner) {
    if (!OpenClipboard(owner)) return nullptr;
    QyBeginWaitCursor();
    UINT format = 0;
    while ((format = EnumClipboardFormats(format)) != 0 && format != CF_DIB) {
    }
    CDibSurface* surface = format == CF_DIB ? DibSurfaceFromGlobalBlock(GetClipboardData(CF_DIB)) : nullptr;
    CloseClipboard();
    QyEndWaitCursor();
    return surface;
}
