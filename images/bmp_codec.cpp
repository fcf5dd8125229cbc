#include "images/bmp_codec.h"

#include "images/dib_convert.h"
#include "images/dib_file.h"
#include "images/dib_format.h"
#include "images/image_palette.h"

namespace {

// Bit-field images become plain 32-bit ones, so that a caller that copies the 40-byte header and the
// palette (and no masks) still converts the right colours.
void* WithoutBitFields(void* dib) {
    const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
    if (h->biCompression != BI_BITFIELDS) return dib;
    void* plain = CreateDibBlock(32, h->biWidth, static_cast<int>(dib::Rows(h->biHeight)));
    if (plain) {
        const auto* ph = static_cast<const BITMAPINFOHEADER*>(plain);
        dib::SourceTables tables;
        dib::LocateTables(h, &tables);
        dib::PixelTarget target{reinterpret_cast<DWORD*>(static_cast<BYTE*>(plain) + dib::BitsOffset(*ph)),
                                ph->biWidth, ph->biWidth, ph->biHeight};
        dib::ConvertToPixels(target, *h, tables, static_cast<const BYTE*>(dib) + dib::BitsOffset(*h),
                             h->biSizeImage);
    }
    FreeDibBlock(dib);
    return plain;
}

}  // namespace

BOOL CBmpCodec::Load(LPCSTR path) {
    TakePath(path);
    void* dib = ReadDibFile(m_strFileName);
    if (!dib) return FALSE;
    dib = WithoutBitFields(dib);
    if (!dib) return FALSE;
    Adopt(dib, -1);
    if (HPALETTE hpal = CreateDibPalette(m_pDib, 0)) {
        auto* palette = new CImagePalette;
        palette->Attach(hpal);
        SetPalette(palette);
    }
    return TRUE;
}

BOOL CBmpCodec::Save(LPCSTR path) {
    TakePath(path);
    if (!m_pDib) return FALSE;
    // Without a palette the table already holds colours; with one it holds indexes while in memory.
    const bool indexed = m_pPalette && (m_nFlags & 1);
    if (indexed) CopyPaletteToDib(m_pDib, static_cast<HPALETTE>(m_pPalette->GetSafeHandle()), FALSE);
    BOOL ok = WriteDibFile(m_strFileName, m_pDib);
    if (indexed) CopyPaletteToDib(m_pDib, static_cast<HPALETTE>(m_pPalette->GetSafeHandle()), TRUE);
    return ok;
}
