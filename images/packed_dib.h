// Views of a packed DIB that someone else holds (clipboard data, a record buffer): its size and pixels.
#pragma once

#include <cstddef>

#include "platform/framework.h"

class CPackedDib {
public:
    // An empty view; it counts as owning, but owns nothing.
    CPackedDib();
    // A view of the block of cbBlock bytes, not owning it; NULL gives the empty view.
    CPackedDib(const void* dib, size_t cbBlock);
    virtual ~CPackedDib();

    // Views another block, not owning it. A block whose header or table does not fit in cbBlock, or
    // that no converter understands, gives the empty view.
    void Attach(const void* dib, size_t cbBlock);
    void GetSize(SIZE* size) const;
    // The pixel rows; a non-zero flag gives up ownership.
    const BYTE* GetBits(BOOL giveUp);
    // The header of the viewed block, NULL for the empty view.
    const BITMAPINFOHEADER* GetHeader() const { return m_pHeader; }
    // Bytes of pixel rows inside the block (what a converter may read from GetBits).
    size_t GetBitsSize() const { return m_cbImage; }

protected:
    size_t m_cbImage = 0;
    size_t m_cbTotal = 0;
    const BITMAPINFOHEADER* m_pHeader = nullptr;
    const BYTE* m_pBits = nullptr;
    BOOL m_bOwns = TRUE;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CDrawableDib : public CPackedDib {
public:
    CDrawableDib(const void* dib, size_t cbBlock);
    // Stretches the whole DIB to the destination (NULL size: its own size); nothing without a block.
    virtual void Draw(CDC* dc, POINT origin, const SIZE* size);
};
