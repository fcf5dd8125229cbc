/*
 * Builds a GDI palette from three separate colour arrays, then answers nearest-colour and
 * single-entry queries through the inherited handle.
 */
#include "images/image_palette.h"

#include "images/dib_format.h"

CImagePalette::~CImagePalette() { DeleteObject(); }

BOOL CImagePalette::CreateFromArrays(int count, const BYTE* red, const BYTE* green, const BYTE* blue) {
    // An existing palette is refused, not replaced, so DeleteObject has to come before a second
    // creation.
    if (m_hObject || count <= 0 || count > 256 || !red || !green || !blue) return FALSE;
    dib::LogPalette palette;
    LOGPALETTE* lp = palette.Init(static_cast<WORD>(count));
    PALETTEENTRY* entries = palette.Entries();
    for (int i = 0; i < count; ++i) entries[i] = PALETTEENTRY{red[i], green[i], blue[i], 0};
    return CreatePalette(lp);
}

int CImagePalette::GetNearestIndex(BYTE red, BYTE green, BYTE blue) {
    return static_cast<int>(GetNearestPaletteIndex(RGB(red, green, blue)));
}

BOOL CImagePalette::GetEntry(int index, BYTE* red, BYTE* green, BYTE* blue) {
    if (index < 0 || index > 255) return FALSE;
    PALETTEENTRY e{};
    // The outputs are written only after a successful read; a failure leaves the caller's values
    // alone.
    if (GetPaletteEntries(static_cast<UINT>(index), 1, &e) != 1) return FALSE;
    *red = e.peRed;
    *green = e.peGreen;
    *blue = e.peBlue;
    return TRUE;
}
