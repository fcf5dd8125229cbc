#include "images/packed_dib.h"

#include <cstring>

#include "images/dib_format.h"

CPackedDib::CPackedDib() = default;

CPackedDib::CPackedDib(const void* dib, size_t cbBlock) : m_bOwns(FALSE) { Attach(dib, cbBlock); }

// A view never owns a real block: Attach always views without owning, so there is nothing to free.
CPackedDib::~CPackedDib() = default;

void CPackedDib::Attach(const void* dib, size_t cbBlock) {
    m_bOwns = FALSE;
    m_cbImage = m_cbTotal = 0;
    m_pHeader = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = 0;
    if (!dib || cbBlock < 40) return;
    const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
    if (h->biSize < 40 || h->biSize > cbBlock || h->biWidth <= 0 || h->biHeight == 0) return;
    const uint64_t offset = dib::BitsOffset(*h);
    const uint64_t image = dib::ImageBytes(*h);
    if (offset > cbBlock || image == 0) return;
    const uint64_t avail = cbBlock - offset;
    const bool rle = h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4;
    uint64_t bits = rle && h->biSizeImage != 0 ? h->biSizeImage : rle ? avail : image;
    if (bits > avail) bits = avail;
    m_pHeader = h;
    m_pBits = static_cast<const BYTE*>(dib) + offset;
    m_cbImage = static_cast<size_t>(bits);
    m_cbTotal = static_cast<size_t>(offset + bits);
    m_nWidth = h->biWidth;
    // A top-down block has a negative biHeight; its size is still positive.
    m_nHeight = static_cast<int>(dib::Rows(h->biHeight));
}

void CPackedDib::GetSize(SIZE* size) const {
    size->cx = m_nWidth;
    size->cy = m_nHeight;
}

const BYTE* CPackedDib::GetBits(BOOL giveUp) {
    if (giveUp) m_bOwns = FALSE;
    return m_pBits;
}

CDrawableDib::CDrawableDib(const void* dib, size_t cbBlock) : CPackedDib() { Attach(dib, cbBlock); }

void CDrawableDib::Draw(CDC* dc, POINT origin, const SIZE* size) {
    // A block that ends where its bits should start has nothing to draw; a size of 0 would tell the
    // blit that the bits' size is unknown, and it would read rows the block does not hold.
    if (!m_pHeader || !dc || m_cbImage == 0) return;
    const int width = size ? size->cx : m_nWidth;
    const int height = size ? size->cy : m_nHeight;
    // A copy of header and table whose biSizeImage says how many bytes of bits the block really holds.
    BYTE info[256 + 12 + 1024];
    const size_t head = static_cast<size_t>(m_pBits - reinterpret_cast<const BYTE*>(m_pHeader));
    if (head > sizeof info) return;
    std::memcpy(info, m_pHeader, head);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info);
    h->biSizeImage = static_cast<DWORD>(m_cbImage);
    const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
    ::StretchDIBits(dc->GetSafeHdc(), origin.x, origin.y, width, height, 0, 0, m_nWidth, m_nHeight, m_pBits,
                    reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, SRCCOPY);
    dc->SetStretchBltMode(oldMode);
}
