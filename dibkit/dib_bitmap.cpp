#include "dibkit/dib_bitmap.h"

#include <cstdio>
#include <cstring>

#include "dibkit/bitmap_resource.h"
#include "images/dib_file.h"
#include "images/dib_format.h"
#include "images/regular_file.h"

IMPLEMENT_SERIAL(CDIBitmap, CObject, 0)

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
struct DibBlockFree {
    void operator()(void* dib) const { FreeDibBlock(dib); }
};

DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }

// One pixel's value: a palette index below 8 bits, the pixel's bytes (little-endian) from 8 bits on.
uint32_t PixelValue(const BYTE* row, int x, int bpp) {
    if (bpp < 8) {
        const int perByte = 8 / bpp;
        const int shift = 8 - bpp * (x % perByte + 1);
        return (row[x / perByte] >> shift) & ((1u << bpp) - 1);
    }
    const int bytes = bpp / 8;
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t{row[x * bytes + i]} << (8 * i);
    return v;
}

void SetPixelValue(BYTE* row, int x, int bpp, uint32_t v) {
    if (bpp < 8) {
        const int perByte = 8 / bpp;
        const int shift = 8 - bpp * (x % perByte + 1);
        const BYTE mask = static_cast<BYTE>(((1u << bpp) - 1) << shift);
        row[x / perByte] = static_cast<BYTE>((row[x / perByte] & ~mask) | ((v << shift) & mask));
        return;
    }
    const int bytes = bpp / 8;
    for (int i = 0; i < bytes; ++i) row[x * bytes + i] = static_cast<BYTE>(v >> (8 * i));
}

// The rows of a bitmap whose width is not a multiple of 8, widened to the next multiple: half of the
// added pixels (rounded down) on the left, the rest on the right, all of the first pixel's value.
std::unique_ptr<BYTE[]> WidenRows(const BYTE* bits, int width, int rows, int bpp, int newWidth, size_t newRowBytes) {
    const size_t rowBytes = static_cast<size_t>(dib::RowBytes(width, bpp));
    const uint32_t fill = PixelValue(bits, 0, bpp);
    const int left = (newWidth - width) / 2;
    std::unique_ptr<BYTE[]> out(new (std::nothrow) BYTE[newRowBytes * static_cast<size_t>(rows)]());
    if (!out) return nullptr;
    for (int y = 0; y < rows; ++y) {
        const BYTE* src = bits + rowBytes * static_cast<size_t>(y);
        BYTE* dst = out.get() + newRowBytes * static_cast<size_t>(y);
        for (int x = 0; x < newWidth; ++x) {
            const int from = x - left;
            SetPixelValue(dst, x, bpp, from >= 0 && from < width ? PixelValue(src, from, bpp) : fill);
        }
    }
    return out;
}

}  // namespace

CDIBitmap::CDIBitmap() = default;

CDIBitmap::~CDIBitmap() = default;

void CDIBitmap::Serialize(CArchive&) {}

DWORD CDIBitmap::GetNumClrEntries() const {
    if (!m_pBMHdr) return 0;
    const BITMAPINFOHEADER& h = Header();
    if (h.biClrUsed) return h.biClrUsed;
    return h.biBitCount >= 1 && h.biBitCount <= 8 ? 1u << h.biBitCount : 0;
}

BOOL CDIBitmap::LoadDIB(const CString& path) {
    std::unique_ptr<FILE, FileCloser> file(dib::OpenRegularFile(path));
    if (!file) return FALSE;
    const long start = std::ftell(file.get());
    // The file header, which must be a bitmap file's, and the size of the info header after it.
    BYTE head[18];
    if (start < 0 || std::fread(head, 1, sizeof head, file.get()) != sizeof head) return FALSE;
    if (head[0] != 'B' || head[1] != 'M') return FALSE;
    // The old 12-byte core header is not taken.
    if (Le32(head + 14) == 12) return FALSE;
    if (std::fseek(file.get(), start, SEEK_SET) != 0) return FALSE;
    std::unique_ptr<void, DibBlockFree> packed(ReadDibStream(file.get()));
    if (!packed) return FALSE;

    // The reader's block: a 40-byte header whose counts it has checked against the file, the masks of
    // a bit-field image, the colour entries, then biSizeImage bytes of rows.
    const BYTE* block = static_cast<const BYTE*>(packed.get());
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    const uint32_t colors = h.biClrUsed;
    const uint32_t maskBytes = dib::MaskBytes(h);
    const size_t headerBytes = sizeof h + maskBytes + 2 * size_t{colors};
    std::unique_ptr<BYTE[]> header(new (std::nothrow) BYTE[headerBytes]);
    std::unique_ptr<RGBQUAD[]> etalon(new (std::nothrow) RGBQUAD[256]());
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[h.biSizeImage ? h.biSizeImage : 1]);
    if (!header || !etalon || !bits) return FALSE;
    std::memcpy(header.get(), block, sizeof h + maskBytes);
    std::memcpy(etalon.get(), block + sizeof h + maskBytes, 4 * size_t{colors});
    // The header's table becomes palette indexes 0..n-1 into a palette made from the etalon colours.
    for (uint32_t i = 0; i < colors; ++i) {
        const WORD index = static_cast<WORD>(i);
        std::memcpy(header.get() + sizeof h + maskBytes + 2 * i, &index, sizeof index);
    }
    std::memcpy(bits.get(), block + dib::BitsOffset(h), h.biSizeImage);

    m_pBMHdr = std::move(header);
    m_pEtalonColors = std::move(etalon);
    m_pBMBits = std::move(bits);
    // A mask of an earlier resource would not fit this picture.
    m_pMask.reset();
    m_nColorUse = DIB_PAL_COLORS;
    return TRUE;
}

BOOL CDIBitmap::LoadDIB(HINSTANCE module, UINT bitmapId, UINT maskBitmapId) {
    m_nColorUse = DIB_RGB_COLORS;
    DibkitBitmapResource resource;
    if (!DibkitLockBitmap(module, bitmapId, &resource)) return FALSE;
    BITMAPINFOHEADER h = resource.header;
    const int bpp = h.biBitCount;
    const uint32_t colors = dib::ColorCount(h);
    const uint32_t maskBytes = dib::MaskBytes(h);
    const BYTE* table = resource.colors;
    const BYTE* source = resource.bits;
    const int rows = static_cast<int>(dib::Rows(h.biHeight));

    // Our copy keeps a 40-byte header, the masks and the colour table.
    const size_t headerBytes = sizeof h + maskBytes + 4 * size_t{colors};
    std::unique_ptr<BYTE[]> header(new (std::nothrow) BYTE[headerBytes]);
    if (!header) return FALSE;
    std::unique_ptr<BYTE[]> bits;
    const int width = h.biWidth;
    if (width % 8 != 0) {
        const int newWidth = (width + 7) / 8 * 8;
        const size_t newRowBytes = static_cast<size_t>(dib::RowBytes(newWidth, bpp));
        bits = WidenRows(source, width, rows, bpp, newWidth, newRowBytes);
        h.biWidth = newWidth;
        h.biSizeImage = static_cast<DWORD>(newRowBytes * static_cast<size_t>(rows));
    } else {
        h.biSizeImage = static_cast<DWORD>(dib::RowBytes(width, bpp) * static_cast<uint64_t>(rows));
        bits.reset(new (std::nothrow) BYTE[h.biSizeImage]);
        if (bits) std::memcpy(bits.get(), source, h.biSizeImage);
    }
    if (!bits) return FALSE;
    h.biSize = sizeof h;
    std::memcpy(header.get(), &h, sizeof h);
    // Bit-field masks follow the first 40 bytes, inside a larger header or after a 40-byte one.
    std::memcpy(header.get() + sizeof h, resource.dib + sizeof h, maskBytes);
    std::memcpy(header.get() + sizeof h + maskBytes, table, 4 * size_t{colors});

    m_pBMHdr = std::move(header);
    m_pBMBits = std::move(bits);
    m_pEtalonColors.reset();
    m_pMask.reset();
    if (bpp == 4 || bpp == 8) {
        if (maskBitmapId) {
            QySetResourceModule(module);
            HBITMAP mask = LoadBitmap(module, MAKEINTRESOURCE(maskBitmapId));
            if (mask) {
                m_pMask = std::make_unique<CBitmap>();
                m_pMask->Attach(mask);
            }
        } else {
            BuildMask();
        }
    }
    return TRUE;
}

// Set bits mark the pixels of the first pixel's value, rows from the top of the picture down, each
// row padded to whole 16-bit words, as monochrome bitmaps hold them.
BOOL CDIBitmap::BuildMask() {
    const BITMAPINFOHEADER& h = Header();
    const int bpp = h.biBitCount;
    const int width = h.biWidth;
    const int rows = static_cast<int>(dib::Rows(h.biHeight));
    const size_t rowBytes = static_cast<size_t>(dib::RowBytes(width, bpp));
    const size_t maskRowBytes = static_cast<size_t>((width + 15) / 16 * 2);
    std::unique_ptr<BYTE[]> maskBits(new (std::nothrow) BYTE[maskRowBytes * static_cast<size_t>(rows)]());
    if (!maskBits) return FALSE;
    const uint32_t reference = PixelValue(m_pBMBits.get(), 0, bpp);
    for (int y = 0; y < rows; ++y) {
        const int stored = h.biHeight > 0 ? rows - 1 - y : y;
        const BYTE* row = m_pBMBits.get() + rowBytes * static_cast<size_t>(stored);
        BYTE* out = maskBits.get() + maskRowBytes * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x)
            if (PixelValue(row, x, bpp) == reference) out[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
    auto mask = std::make_unique<CBitmap>();
    if (!mask->CreateBitmap(width, rows, 1, 1, maskBits.get())) return FALSE;
    m_pMask = std::move(mask);
    return TRUE;
}

BOOL CDIBitmap::DrawBitmap(CDC* dc, CRect& destination, DWORD rop) {
    if (!m_pBMHdr || !dc) return FALSE;
    const BITMAPINFOHEADER& h = Header();
    const int lines = ::StretchDIBits(dc->m_hDC, destination.left, destination.top, destination.Width(),
                                      destination.Height(), 0, 0, h.biWidth, static_cast<int>(dib::Rows(h.biHeight)),
                                      m_pBMBits.get(), GetBMHdrPtr(), m_nColorUse, rop);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}

BOOL CDIBitmap::DrawTransparentBitmap(CDC* dc, CRect& destination) {
    if (!m_pBMHdr || !m_pMask || !dc) return FALSE;
    CDC maskDc;
    if (!maskDc.CreateCompatibleDC(dc)) return FALSE;
    CBitmap* old = maskDc.SelectObject(m_pMask.get());
    if (!old) {
        maskDc.DeleteDC();
        return FALSE;
    }
    // XOR the picture in, black out its opaque pixels through the mask, XOR it again: the transparent
    // pixels get the background back, the opaque ones the picture. The mask is stretched as the picture
    // is, or a picture drawn at another size would lose its pixels outside the mask's own size.
    const int width = GetBMWidth(), height = static_cast<int>(dib::Rows(GetBMHeight()));
    BOOL drawn = DrawBitmap(dc, destination, SRCINVERT);
    if (drawn && destination.Width() == width && destination.Height() == height) {
        drawn = ::BitBlt(dc->m_hDC, destination.left, destination.top, width, height, maskDc.m_hDC, 0, 0, SRCAND);
    } else if (drawn) {
        const int oldMode = ::SetStretchBltMode(dc->m_hDC, COLORONCOLOR);
        drawn = ::StretchBlt(dc->m_hDC, destination.left, destination.top, destination.Width(), destination.Height(),
                             maskDc.m_hDC, 0, 0, width, height, SRCAND);
        ::SetStretchBltMode(dc->m_hDC, oldMode);
    }
    drawn = drawn && DrawBitmap(dc, destination, SRCINVERT);
    maskDc.SelectObject(old);
    maskDc.DeleteDC();
    return drawn;
}
