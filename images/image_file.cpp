/*
 * Picks a codec from a picture's format and passes image calls on to it. The codec object holds
 * the pixels, size and palette, while the wrapper keeps the pointer, the format code and the path.
 * Until ReadFile or Create has made a codec, the forwarding calls answer 0, FALSE, null or a pixel
 * index of -1. ConvertImageFile hands the pixels to a surface, rebuilding the colour table from
 * the palette where one is needed.
 */
#include "images/image_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "images/bmp_codec.h"
#include "images/dib_surface.h"
#include "images/image_impl.h"
#include "images/image_palette.h"
#include "images/jpeg_codec.h"

IMPLEMENT_DYNAMIC(CImageFile, CObject)

namespace {

struct Extension {
    const char* text;
    int format;
};
// Sorted for the binary search.
constexpr Extension kExtensions[] = {
    {"BMP", CImageFile::formatBmp}, {"GIF", CImageFile::formatGif}, {"JPG", CImageFile::formatJpeg},
    {"PNG", CImageFile::formatPng}, {"XPM", CImageFile::formatXpm},
};

}  // namespace

// Only what follows the last dot counts, so "a.b.bmp" is a BMP; a null path, no dot or a trailing
// dot gives formatUnknown.
int CImageFile::FormatFromPath(LPCSTR path) {
    if (!path) return formatUnknown;
    const char* dot = std::strrchr(path, '.');
    if (!dot || dot[1] == '\0') return formatUnknown;
    const char* ext = dot + 1;
    auto less = [](const Extension& e, const char* s) { return strcasecmp(e.text, s) < 0; };
    auto it = std::lower_bound(std::begin(kExtensions), std::end(kExtensions), ext, less);
    // lower_bound gives the first entry not less than ext, which need not be a match: "ico" lands
    // on "JPG", so equality is tested before the format is taken.
    return it != std::end(kExtensions) && strcasecmp(it->text, ext) == 0 ? it->format : formatUnknown;
}

CImageFile::CImageFile() : m_nFormat(formatUnknown), m_pImpl(nullptr) {}

CImageFile::~CImageFile() { delete m_pImpl; }

BOOL CImageFile::CreateImpl(LPCSTR path, int format) {
    // The old codec goes before the format is looked at, so its image is lost even when FALSE is
    // returned; the null pointer then keeps the destructor from deleting it twice.
    delete m_pImpl;
    m_pImpl = nullptr;
    switch (format) {
    case formatBmp: m_pImpl = new CBmpCodec(path); break;
    case formatJpeg: m_pImpl = new CJpegCodec(path, 30); break;
    default: return FALSE;
    }
    m_nFormat = format;
    return TRUE;
}

BOOL CImageFile::ReadFile(LPCSTR path, int format) {
    m_strFileName = path;
    if (format == formatUnknown) format = FormatFromPath(path);
    if ((!m_pImpl || m_nFormat != format) && !CreateImpl(path, format)) {
        // With no codec left the format is still recorded, so GetFormat gives formatGif after a
        // failed read of a .gif path.
        m_nFormat = format;
        return FALSE;
    }
    return m_pImpl->Load(path);
}

BOOL CImageFile::Create(int width, int height, int bitCount, int flags) {
    // An existing codec is kept whatever its format; only an empty wrapper gets a BMP codec.
    if (!m_pImpl && !CreateImpl(m_strFileName, formatBmp)) return FALSE;
    return m_pImpl->Create(width, height, bitCount, flags);
}

int CImageFile::GetStride() const { return m_pImpl ? m_pImpl->GetStride() : 0; }
int CImageFile::GetWidth() const { return m_pImpl ? m_pImpl->GetWidth() : 0; }
int CImageFile::GetHeight() const { return m_pImpl ? m_pImpl->GetHeight() : 0; }
int CImageFile::GetBitCount() const { return m_pImpl ? m_pImpl->GetBitCount() : 0; }
int CImageFile::GetFlags() const { return m_pImpl ? m_pImpl->GetFlags() : 0; }
BOOL CImageFile::IsInside(int x, int y) const { return m_pImpl && m_pImpl->IsInside(x, y); }
BOOL CImageFile::Draw(CDC* dc, int x, int y, int width, int height, int srcX, int firstScan) {
    return m_pImpl && m_pImpl->Draw(dc, x, y, width, height, srcX, firstScan);
}
BOOL CImageFile::StretchDraw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                             int srcHeight) {
    return m_pImpl && m_pImpl->StretchDraw(dc, x, y, width, height, srcX, srcY, srcWidth, srcHeight);
}
int CImageFile::GetPixelIndex(int x, int y) const { return m_pImpl ? m_pImpl->GetPixelIndex(x, y) : -1; }
BOOL CImageFile::GetPixelRGB(int x, int y, BYTE* red, BYTE* green, BYTE* blue) const {
    return m_pImpl && m_pImpl->GetPixelRGB(x, y, red, green, blue);
}
BOOL CImageFile::SetPixelIndex(int x, int y, int index) { return m_pImpl && m_pImpl->SetPixelIndex(x, y, index); }
BOOL CImageFile::SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue) {
    return m_pImpl && m_pImpl->SetPixelRGB(x, y, red, green, blue);
}
BOOL CImageFile::CreatePalette(int count, const BYTE* red, const BYTE* green, const BYTE* blue) {
    return m_pImpl && m_pImpl->CreatePalette(count, red, green, blue);
}
BOOL CImageFile::CreatePaletteFromTriplets(int count, const BYTE* triplets) {
    return m_pImpl && m_pImpl->CreatePaletteFromTriplets(count, triplets);
}
BOOL CImageFile::SetPalette(CImagePalette* palette) {
    if (m_pImpl) return m_pImpl->SetPalette(palette);
    delete palette;  // taken over, with nothing to attach it to
    return FALSE;
}
CImagePalette* CImageFile::GetPalette() const { return m_pImpl ? m_pImpl->GetPalette() : nullptr; }
BOOL CImageFile::IsValid() const { return m_pImpl && m_pImpl->IsValid(); }
BYTE* CImageFile::GetBits() const { return m_pImpl ? m_pImpl->GetBits() : nullptr; }
const BITMAPINFOHEADER* CImageFile::GetInfoHeader() const { return m_pImpl ? m_pImpl->GetInfoHeader() : nullptr; }
size_t CImageFile::GetBitsSize() const { return m_pImpl ? m_pImpl->GetBitsSize() : 0; }

void ConvertImageFile(const CImageFile& file, CDibSurface* surface) {
    const BITMAPINFOHEADER* header = file.GetInfoHeader();
    if (!header) return;
    CImagePalette* palette = file.GetPalette();
    // Above 8 bits the pixels hold colours themselves, and without a palette the table after the
    // header serves, so the header can go as it is.
    if (!palette || header->biBitCount > 8) {
        surface->ConvertFromDib(header, file.GetBits(), file.GetBitsSize());
        return;
    }
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header = *header;
    // The colours in info start right after a 40-byte header, so biSize has to say 40 even if the
    // source header gave more.
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    // The table below always has room for every index of the depth.
    info.header.biClrUsed = 0;
    PALETTEENTRY entries[256] = {};
    const int count = palette->GetEntryCount();
    const UINT n = palette->GetPaletteEntries(0, count < 256 ? static_cast<UINT>(count) : 256u, entries);
    // Palette entries run red, green, blue, but RGBQUAD starts with blue. Slots past n stay black
    // from the zeroed info: 16 entries on an 8-bit image leave 16 to 255 black.
    for (UINT i = 0; i < n && i < 256; ++i)
        info.colors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    surface->ConvertFromDib(&info.header, file.GetBits(), file.GetBitsSize());
}
