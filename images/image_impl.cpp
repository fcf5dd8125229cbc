/*
 * Holds one packed DIB block and an optional palette, and reads, changes and draws its pixels.
 * Adopt installs a block after FreeImage has dropped the old one, and takes the cached size,
 * depth, stride and bits pointer from its header. Pixels are indexes up to 8 bits and blue, green,
 * red bytes from 24 bits. Attaching a palette sets flag 1, which makes SetPixelRGB store the
 * nearest index and the blits read the colour table as palette indexes.
 */
#include "images/image_impl.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "images/dib_file.h"
#include "images/dib_format.h"
#include "images/image_palette.h"

CImageImpl::CImageImpl()
    : m_pBits(nullptr), m_nWidth(0), m_nHeight(0), m_nBitCount(0), m_nFlags(0), m_nStride(0), m_pDib(nullptr),
      m_nTransparent(-1), m_pPalette(nullptr) {}

CImageImpl::~CImageImpl() { FreeImage(); }

// m_pBits points into the block at m_pDib, so it is only cleared, never freed by itself.
void CImageImpl::FreeImage() {
    FreeDibBlock(m_pDib);
    m_pDib = nullptr;
    m_pBits = nullptr;
    delete m_pPalette;
    m_pPalette = nullptr;
    m_nWidth = m_nHeight = m_nBitCount = m_nStride = 0;
}

// Takes ownership of dib, which must be non-null and not the block already held, since that one is
// freed first.
void CImageImpl::Adopt(void* dib, int flags) {
    FreeImage();
    const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
    m_pDib = dib;
    m_nWidth = h->biWidth;
    // Top-down images keep their negative biHeight in the header; the height itself is positive.
    m_nHeight = static_cast<int>(dib::Rows(h->biHeight));
    m_nBitCount = h->biBitCount;
    m_nStride = static_cast<int>(dib::RowBytes(m_nWidth, m_nBitCount));
    m_pBits = static_cast<BYTE*>(dib) + dib::BitsOffset(*h);
    // Negative flags ask for the default: 2 above 8 bits, otherwise 0.
    m_nFlags = flags < 0 ? (m_nBitCount > 8 ? 2 : 0) : flags;
}

size_t CImageImpl::GetBitsSize() const {
    const BITMAPINFOHEADER* h = GetInfoHeader();
    return h ? h->biSizeImage : 0;
}

BOOL CImageImpl::IsInside(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }

BOOL CImageImpl::Create(int width, int height, int bitCount, int flags) {
    // The old image is released first, so a failed Create leaves an empty image, not the previous
    // one.
    FreeImage();
    void* dib = CreateDibBlock(bitCount, width, height);
    if (!dib) return FALSE;
    Adopt(dib, flags);
    return TRUE;
}

int CImageImpl::GetPixelIndex(int x, int y) const {
    if (!m_pBits || !IsInside(x, y) || m_nBitCount > 8) return -1;
    const int64_t bit = static_cast<int64_t>(x) * m_nBitCount;
    // The leftmost pixel sits in a byte's highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
    // shift 8 - 4 - 4 = 0, the low half.
    const int shift = 8 - m_nBitCount - static_cast<int>(bit & 7);
    return (PixelRow(y)[bit >> 3] >> shift) & ((1 << m_nBitCount) - 1);
}

BOOL CImageImpl::SetPixelIndex(int x, int y, int index) {
    if (!m_pBits || !IsInside(x, y) || m_nBitCount > 8) return FALSE;
    const int64_t bit = static_cast<int64_t>(x) * m_nBitCount;
    const int shift = 8 - m_nBitCount - static_cast<int>(bit & 7);
    const int mask = ((1 << m_nBitCount) - 1) << shift;
    BYTE& b = PixelRow(y)[bit >> 3];
    // Neighbours in the same byte survive through ~mask, and an index too big for the depth loses
    // its high bits: at 4 bits, 0x1A is stored as 0xA.
    b = static_cast<BYTE>((b & ~mask) | ((index << shift) & mask));
    return TRUE;
}

BOOL CImageImpl::GetPixelRGB(int x, int y, BYTE* red, BYTE* green, BYTE* blue) const {
    if (!m_pBits || !IsInside(x, y)) return FALSE;
    if (m_nBitCount <= 8) {
        const int index = GetPixelIndex(x, y);
        if (m_pPalette) return m_pPalette->GetEntry(index, red, green, blue);
        // Without a palette the colour table still holds colours.
        const auto* h = GetInfoHeader();
        if (static_cast<uint32_t>(index) >= dib::ColorCount(*h)) return FALSE;
        // Table entries are 4 bytes, blue first, after a 40-byte header: index 5 is at offset 60.
        const BYTE* q = reinterpret_cast<const BYTE*>(h) + 40 + 4 * index;
        *blue = q[0], *green = q[1], *red = q[2];
        return TRUE;
    }
    if (m_nBitCount < 24) return FALSE;
    const BYTE* p = PixelRow(y) + static_cast<ptrdiff_t>(x) * (m_nBitCount / 8);
    *blue = p[0], *green = p[1], *red = p[2];
    return TRUE;
}

BOOL CImageImpl::SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue) {
    if (!m_pBits || !IsInside(x, y)) return FALSE;
    if (m_nFlags & 1) {
        if (!m_pPalette) return FALSE;
        return SetPixelIndex(x, y, m_pPalette->GetNearestIndex(red, green, blue));
    }
    // Three bytes fit a pixel only at 24 and 32 bits.
    if (m_nBitCount < 24) return FALSE;
    BYTE* p = PixelRow(y) + static_cast<ptrdiff_t>(x) * (m_nBitCount / 8);
    p[0] = blue, p[1] = green, p[2] = red;
    return TRUE;
}

BOOL CImageImpl::Load(LPCSTR) { return FALSE; }
BOOL CImageImpl::Save(LPCSTR) { return FALSE; }

BOOL CImageImpl::SetPalette(CImagePalette* palette) {
    if (!palette) return FALSE;
    // The palette is owned from here on; setting the one already held must not delete it.
    if (m_pPalette != palette) delete m_pPalette;
    m_pPalette = palette;
    m_nFlags |= 3;
    CopyPaletteToDib(m_pDib, static_cast<HPALETTE>(palette->GetSafeHandle()), TRUE);
    return TRUE;
}

BOOL CImageImpl::CreatePalette(int count, const BYTE* red, const BYTE* green, const BYTE* blue) {
    // Red alone serves all three channels and gives greys; with red and green, blue repeats green.
    if (!green) green = red;
    if (!blue) blue = green;
    auto* palette = new CImagePalette;
    if (!palette->CreateFromArrays(count, red, green, blue)) {
        delete palette;
        return FALSE;
    }
    return SetPalette(palette);
}

BOOL CImageImpl::CreatePaletteFromTriplets(int count, const BYTE* triplets) {
    // An existing palette only causes this message; SetPalette still replaces it if the new one
    // can be made.
    if (m_pPalette) std::fprintf(stderr, "CImageImpl::imagePalette already exists!\n");
    if (count <= 0 || count > 256 || !triplets) return FALSE;
    BYTE r[256], g[256], b[256];
    for (int i = 0; i < count; ++i) {
        r[i] = triplets[3 * i], g[i] = triplets[3 * i + 1], b[i] = triplets[3 * i + 2];
    }
    return CreatePalette(count, r, g, b);
}

// Returns the palette the DC had, which the caller must select back after drawing.
CPalette* CImageImpl::SelectInto(CDC* dc) const {
    if (!m_pPalette) return nullptr;
    CPalette* old = dc->SelectPalette(m_pPalette, FALSE);
    dc->RealizePalette();
    return old;
}

// The table holds palette indexes only once a palette is attached.
UINT CImageImpl::Usage() const { return (m_nFlags & 1) && m_pPalette ? DIB_PAL_COLORS : DIB_RGB_COLORS; }

BOOL CImageImpl::Draw(CDC* dc, int x, int y, int width, int height, int srcX, int firstScan) {
    if (!m_pDib || !dc) return FALSE;
    if (width < 0) width = m_nWidth;
    if (height < 0) height = m_nHeight;
    CPalette* old = SelectInto(dc);
    ::SetDIBitsToDevice(dc->GetSafeHdc(), x, y, width, height, srcX, 0, firstScan < 0 ? 0 : firstScan,
                        m_nHeight, m_pBits, static_cast<const BITMAPINFO*>(m_pDib), Usage());
    if (m_pPalette) dc->SelectPalette(old, FALSE);
    return TRUE;
}

BOOL CImageImpl::StretchDraw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                             int srcHeight) {
    if (!m_pDib || !dc) return FALSE;
    if (width < 0) width = m_nWidth;
    if (height < 0) height = m_nHeight;
    if (srcWidth < 0) srcWidth = m_nWidth;
    if (srcHeight < 0) srcHeight = m_nHeight;
    // COLORONCOLOR drops pixels when shrinking instead of combining them, so mask and image pixels
    // are not blended with their neighbours.
    const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
    // The indexes of the table mean this image's palette, so it is the DC's for the blits.
    CPalette* old = SelectInto(dc);
    const UINT usage = Usage();
    const auto* info = static_cast<const BITMAPINFO*>(m_pDib);
    // Reads m_pBits at each call, so the same blit draws whatever the pixels have been changed to
    // in between.
    auto blit = [&](DWORD rop) {
        ::StretchDIBits(dc->GetSafeHdc(), x, y, width, height, srcX, srcY, srcWidth, srcHeight, m_pBits, info,
                        usage, rop);
    };
    if (m_nTransparent < 0 || m_nBitCount != 8 || !m_pPalette) {
        blit(SRCCOPY);
    } else {
        // Transparent pixels: a white-on-black AND mask keeps the background there, then the image
        // with those pixels black is ORed over it.
        const size_t n = static_cast<size_t>(m_nStride) * m_nHeight;
        std::vector<BYTE> saved(m_pBits, m_pBits + n);
        const BYTE black = static_cast<BYTE>(m_pPalette->GetNearestIndex(0, 0, 0));
        const BYTE white = static_cast<BYTE>(m_pPalette->GetNearestIndex(255, 255, 255));
        const BYTE t = static_cast<BYTE>(m_nTransparent);
        // With transparent index 7, a 7 becomes white and the AND keeps the background; any other
        // index becomes black and clears its spot for the OR pass.
        for (size_t i = 0; i < n; ++i) m_pBits[i] = saved[i] == t ? white : black;
        blit(SRCAND);
        for (size_t i = 0; i < n; ++i) m_pBits[i] = saved[i] == t ? black : saved[i];
        blit(SRCPAINT);
        // Both passes drew from the image's own buffer, so the real indexes must be put back
        // before anything else reads them.
        std::memcpy(m_pBits, saved.data(), n);
    }
    if (m_pPalette) dc->SelectPalette(old, FALSE);
    dc->SetStretchBltMode(oldMode);
    return TRUE;
}
