// Icons are drawn the way Windows draws them: an AND mask clears the opaque pixels, then the picture is
// XORed in, so transparent pixels keep what is under them.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/icon_impl.h"
#include "platform/user/input.h"

namespace {

// A 32-bit top-down DIB section filled by pixel(x, y) -> 0x00RRGGBB.
template <class Pixel>
HBITMAP Section(int w, int h, Pixel pixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp || !bits) return bmp;
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = pixel(x, y);
    return bmp;
}

}  // namespace

SIZE QyIconSize(HICON icon) {
    qy::user::IconObject* o = qy::user::IconFromHandle(icon);
    if (!o) return SIZE{0, 0};
    if (o->image.isNull()) return SIZE{32, 32};
    return SIZE{o->image.width(), o->image.height()};
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background, UINT flags) {
    qy::user::IconObject* o = qy::user::IconFromHandle(icon);
    if (!o || !hdc) return FALSE;
    if (o->image.isNull()) return TRUE;  // the standard shapes have no picture of ours
    // A small picture drawn at its own size is taken as it is, not shrunk from the big one.
    const bool useSmall = !o->small.isNull() && width == o->small.width() && height == o->small.height();
    const QImage& img = useSmall ? o->small : o->image;
    const int w = img.width(), h = img.height();
    if (!width) width = w;
    if (!height) height = h;
    if (!flags) flags = DI_NORMAL;
    auto opaque = [&](int px, int py) { return qAlpha(img.pixel(px, py)) >= 128; };
    HBITMAP mask = Section(w, h, [&](int px, int py) { return opaque(px, py) ? 0u : 0x00FFFFFFu; });
    HBITMAP picture = Section(w, h, [&](int px, int py) { return opaque(px, py) ? img.pixel(px, py) & 0x00FFFFFFu : 0u; });
    HDC mem = CreateCompatibleDC(hdc);
    if (background) {
        RECT r{x, y, x + width, y + height};
        FillRect(hdc, &r, background);
    }
    HGDIOBJ old = SelectObject(mem, mask);
    if (flags & DI_MASK) StretchBlt(hdc, x, y, width, height, mem, 0, 0, w, h, SRCAND);
    SelectObject(mem, picture);
    if (flags & DI_IMAGE) StretchBlt(hdc, x, y, width, height, mem, 0, 0, w, h, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mask);
    DeleteObject(picture);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
