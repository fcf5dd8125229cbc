// Any bytes as a .bmp file for the bitmap library: loaded, given a palette and drawn.
#include <cstdint>

#include "dibkit/dib_bitmap.h"
#include "dibkit/dib_palette.h"
#include "input_file.h"
#include "platform/framework/responder.h"

// Loads the input as a bitmap file, builds a palette from it and draws it into an 8 x 8 box on a
// 32-bit canvas, stopping early when loading fails or the picture is too large.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputAsFile(data, size);
    if (!path) return 0;
    QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });

    CDIBitmap bitmap;
    if (!bitmap.LoadDIB(CString(path))) return 0;
    // Multiplied in 64 bits so that large sizes cannot overflow. The limit is 262144 pixels: 512 x
    // 512 passes, 513 x 512 does not.
    if (static_cast<int64_t>(bitmap.GetBMWidth()) * bitmap.GetBMHeight() > (1 << 18)) return 0;
    CDIBPalette palette;
    palette.Create(&bitmap, FALSE);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, canvas);
    if (palette.GetSafeHandle()) dc.SelectPalette(&palette, TRUE);
    CRect box(0, 0, 8, 8);
    bitmap.DrawBitmap(&dc, box, SRCCOPY);
    ::SelectObject(dc.m_hDC, old);
    dc.DeleteDC();
    DeleteObject(canvas);
    return 0;
}
