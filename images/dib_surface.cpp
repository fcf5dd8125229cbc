#include "images/dib_surface.h"

#include <cstring>
#include <utility>

#include "images/dib_convert.h"
#include "images/dib_format.h"

CDibSurface::CDibSurface()
    : m_hBitmap(nullptr), m_bmi{}, m_pBits(nullptr), m_pMemDC(nullptr), m_hOldBitmap(nullptr), m_nDCRefs(0),
      m_nWidth(0), m_nHeight(0) {}

CDibSurface::~CDibSurface() { Destroy(); }

int CDibSurface::Create(int width, int height, int bitCount, BOOL pad) {
    Destroy();
    if (width <= 0 || height <= 0 || (bitCount != 32 && bitCount != 1)) return 1;
    // Masks share the pixel columns and word-aligned rows of padded images.
    if (bitCount == 1) pad = TRUE;
    const int64_t stored = pad ? (static_cast<int64_t>(width) + 31) / 32 * 32 : width;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = static_cast<LONG>(stored);
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    const uint64_t bytes = stored > 0x7fffffff ? 0 : dib::ImageBytes(h);
    if (bytes == 0) return 1;
    h.biSizeImage = static_cast<DWORD>(bytes);
    std::memset(&m_bmi, 0, sizeof m_bmi);
    m_bmi.bmiHeader = h;
    if (bitCount == 1) {
        m_bmi.bmiColors[0] = RGBQUAD{255, 255, 255, 0};
        m_bmi.bmiColors[1] = RGBQUAD{0, 0, 0, 0};
    }
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&m_bmi), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
    if (!bmp || !bits) {
        if (bmp) DeleteObject(bmp);
        std::memset(&m_bmi, 0, sizeof m_bmi);
        return 1;
    }
    m_hBitmap = bmp;
    m_pBits = bits;
    m_nWidth = width;
    m_nHeight = height;
    return 0;
}

void CDibSurface::DropDC() {
    if (!m_pMemDC) return;
    m_pMemDC->SelectObject(m_hOldBitmap);
    delete m_pMemDC;
    m_pMemDC = nullptr;
    m_hOldBitmap = nullptr;
    m_nDCRefs = 0;
}

void CDibSurface::Destroy() {
    // A DC still holding the bitmap would keep it selected after it is gone.
    DropDC();
    if (m_hBitmap) DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = 0;
    std::memset(&m_bmi, 0, sizeof m_bmi);
}

void CDibSurface::GetSize(SIZE* size) const {
    size->cx = m_nWidth;
    size->cy = m_nHeight;
}

DWORD* CDibSurface::Row32(int y) const {
    return static_cast<DWORD*>(m_pBits) + static_cast<int64_t>(m_nHeight - 1 - y) * m_bmi.bmiHeader.biWidth;
}

COLORREF CDibSurface::GetPixel(int x, int y) const {
    if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
    if (m_bmi.bmiHeader.biBitCount == 32) {
        DWORD p = Row32(y)[x];
        return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
    const uint64_t stride = dib::RowBytes(m_bmi.bmiHeader.biWidth, 1);
    const BYTE* row = static_cast<const BYTE*>(m_pBits) + (m_nHeight - 1 - y) * stride;
    return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 0xFFFFFF;
}

CDC* CDibSurface::GetDC(CDC* compatible) {
    if (!m_hBitmap) return nullptr;
    if (!m_pMemDC) {
        CDC* dc = new CDC;
        if (!dc->CreateCompatibleDC(compatible)) {
            delete dc;
            return nullptr;
        }
        m_hOldBitmap = dc->SelectObject(m_hBitmap);
        m_pMemDC = dc;
        m_nDCRefs = 0;
    }
    ++m_nDCRefs;
    return m_pMemDC;
}

void CDibSurface::ReleaseDC() {
    if (m_nDCRefs <= 0) return;
    if (--m_nDCRefs == 0) DropDC();
}

void CDibSurface::Fill(COLORREF color) {
    CDC* dc = GetDC(nullptr);
    if (!dc) return;
    dc->FillSolidRect(0, 0, m_bmi.bmiHeader.biWidth, m_bmi.bmiHeader.biHeight, color);
    ReleaseDC();
    GdiFlush();
}

size_t CDibSurface::PackedRowBytes() const {
    return m_bmi.bmiHeader.biBitCount == 1 ? (static_cast<size_t>(m_nWidth) + 7) / 8 : 4 * static_cast<size_t>(m_nWidth);
}

size_t CDibSurface::GetPackedSize() const {
    if (!m_pBits) return 0;
    const size_t table = m_bmi.bmiHeader.biBitCount == 1 ? 8 : 0;
    return 40 + table + PackedRowBytes() * static_cast<size_t>(m_nHeight);
}

size_t CDibSurface::WritePacked(void* dest) const {
    if (!m_pBits || !dest) return 0;
    BYTE* out = static_cast<BYTE*>(dest);
    BITMAPINFOHEADER h = m_bmi.bmiHeader;
    h.biWidth = m_nWidth;
    h.biHeight = m_nHeight;
    h.biSizeImage = 0;
    std::memcpy(out, &h, 40);
    out += 40;
    if (h.biBitCount == 1) {
        std::memcpy(out, m_bmi.bmiColors, 8);
        out += 8;
    }
    const size_t row = PackedRowBytes();
    const size_t stride = static_cast<size_t>(dib::RowBytes(m_bmi.bmiHeader.biWidth, h.biBitCount));
    const BYTE* src = static_cast<const BYTE*>(m_pBits);
    if (row == stride) {
        std::memcpy(out, src, row * m_nHeight);
    } else {
        for (int y = 0; y < m_nHeight; ++y) std::memcpy(out + y * row, src + y * stride, row);
    }
    return GetPackedSize();
}

size_t CDibSurface::ReadPacked(const void* packed, size_t cbPacked) {
    if (!packed || cbPacked < 40) return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, packed, 40);
    const size_t bytes = CreateForPacked(h, cbPacked);
    if (bytes == 0) return 0;
    std::memcpy(m_pBits, static_cast<const BYTE*>(packed) + 40, bytes);
    SpreadPackedRows();
    return 40 + bytes;
}

size_t CDibSurface::CreateForPacked(const BITMAPINFOHEADER& h, size_t cbPacked) {
    if (h.biSize != 40 || h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight <= 0)
        return 0;
    const uint64_t row = 4ull * static_cast<uint64_t>(h.biWidth);
    const uint64_t rows = static_cast<uint64_t>(h.biHeight);
    if (row > dib::kMaxImageBytes || rows > dib::kMaxImageBytes / row || 40 + row * rows > cbPacked) return 0;
    if (Create(h.biWidth, h.biHeight, 32, TRUE) != 0) return 0;
    return static_cast<size_t>(row * rows);
}

void CDibSurface::SpreadPackedRows() {
    if (!m_pBits || m_bmi.bmiHeader.biBitCount != 32) return;
    const size_t row = 4 * static_cast<size_t>(m_nWidth);
    const size_t stride = 4 * static_cast<size_t>(m_bmi.bmiHeader.biWidth);
    if (row == stride) return;
    // The last row first: each row's place lies at or above where it was read, never over a row still
    // to be moved. The padding past each row ends up clear.
    BYTE* bits = static_cast<BYTE*>(m_pBits);
    for (size_t y = static_cast<size_t>(m_nHeight); y-- > 0;) {
        std::memmove(bits + y * stride, bits + y * row, row);
        std::memset(bits + y * stride + row, 0, stride - row);
    }
}

void CDibSurface::ConvertFromDib(const BITMAPINFOHEADER* header, const void* bits, size_t cbBits) {
    if (!m_pBits || m_bmi.bmiHeader.biBitCount != 32) return;
    dib::SourceTables tables;
    if (!dib::LocateTables(header, &tables)) return;
    dib::PixelTarget target{static_cast<DWORD*>(m_pBits), m_bmi.bmiHeader.biWidth, m_nWidth, m_nHeight};
    dib::ConvertToPixels(target, *header, tables, static_cast<const BYTE*>(bits), cbBits);
}

void CDibSurface::MirrorHorizontal() {
    if (!m_pBits || m_bmi.bmiHeader.biBitCount != 32) return;
    for (int y = 0; y < m_nHeight; ++y) {
        DWORD* row = Row32(y);
        for (int i = 0; i < m_nWidth / 2; ++i) std::swap(row[i], row[m_nWidth - 1 - i]);
    }
}

bool CDibSurface::CopyInto(CDibSurface* target) const {
    if (!m_pBits || target == this) return false;
    const BOOL padded = m_bmi.bmiHeader.biWidth != m_nWidth;
    if (target->Create(m_nWidth, m_nHeight, m_bmi.bmiHeader.biBitCount, padded) != 0) return false;
    std::memcpy(target->m_pBits, m_pBits, m_bmi.bmiHeader.biSizeImage);
    return true;
}

void CDibSurface::MirrorVertical() {
    if (!m_pBits || m_bmi.bmiHeader.biBitCount != 32) return;
    for (int i = 0; i < m_nHeight / 2; ++i) {
        DWORD* a = Row32(i);
        DWORD* b = Row32(m_nHeight - 1 - i);
        for (int x = 0; x < m_nWidth; ++x) std::swap(a[x], b[x]);
    }
}

bool CDibSurface::CanRotateInto(const CDibSurface* target) const {
    return m_pBits && m_bmi.bmiHeader.biBitCount == 32 && target && target->m_pBits &&
           target->m_bmi.bmiHeader.biBitCount == 32 && target->m_nWidth == m_nHeight && target->m_nHeight == m_nWidth;
}

void CDibSurface::RotateClockwiseInto(CDibSurface* target) const {
    if (!CanRotateInto(target)) return;
    for (int y = 0; y < m_nHeight; ++y) {
        const DWORD* row = Row32(y);
        for (int x = 0; x < m_nWidth; ++x) target->Row32(x)[m_nHeight - 1 - y] = row[x];
    }
}

void CDibSurface::RotateCounterclockwiseInto(CDibSurface* target) const {
    if (!CanRotateInto(target)) return;
    for (int y = 0; y < m_nHeight; ++y) {
        const DWORD* row = Row32(y);
        for (int x = 0; x < m_nWidth; ++x) target->Row32(m_nWidth - 1 - x)[y] = row[x];
    }
}
