/*
 * Copies a bitmap resource into a new 32-bit surface that the caller must delete, or returns
 * nullptr when the bitmap or the surface cannot be had.
 */
#include "images/bitmap_resource.h"

#include "images/dib_surface.h"
#include "platform/framework.h"

CDibSurface* QyLoadBitmapSurface(UINT id) {
    HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    if (!bitmap) return nullptr;
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    auto* surface = new CDibSurface;
    if (info.bmWidth <= 0 || info.bmHeight <= 0 || surface->Create(info.bmWidth, info.bmHeight, 32, TRUE) != 0) {
        delete surface;
        ::DeleteObject(bitmap);
        return nullptr;
    }
    if (CDC* dc = surface->GetDC(nullptr)) {
        CDC source;
        source.CreateCompatibleDC(dc);
        // The previous bitmap is selected back after the copy, because GDI does not delete one
        // still selected into a DC.
        HGDIOBJ old = ::SelectObject(source.m_hDC, bitmap);
        dc->BitBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
        ::SelectObject(source.m_hDC, old);
        surface->ReleaseDC();
    }
    ::DeleteObject(bitmap);
    return surface;
}
