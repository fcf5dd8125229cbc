// CDibSurface: the program's pixel buffer, a DIB section of 32 bits (0x00RRGGBB, bottom-up) or 1 bit
// (masks: entry 0 white, entry 1 black), with its own memory DC and the packed form of image records.
#pragma once

#include <cstddef>

#include "platform/framework.h"

class CDibSurface {
public:
    CDibSurface();
    // Frees the bitmap section if the owner did not Destroy it.
    ~CDibSurface();
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;

    // 0 on success, 1 on failure (no bitmap then). 1-bit surfaces are always padded to 32 pixels. The
    // bits start clear: black, or white in a 1-bit surface.
    int Create(int width, int height, int bitCount, BOOL pad);
    void Destroy();

    // y counts from the top. 32 bits: the pixel as a COLORREF; 1 bit: 0 for a set bit, 0xFFFFFF for a
    // clear one; 0 outside the logical size.
    COLORREF GetPixel(int x, int y) const;
    // Paints the whole stored area, padding included.
    void Fill(COLORREF color);

    // The memory DC with the bitmap selected, made on the first call (compatible with the given DC,
    // NULL: the screen); every call is matched by one ReleaseDC.
    CDC* GetDC(CDC* compatible);
    void ReleaseDC();

    // The packed form: 40-byte header, the 1-bit surface's two colour entries, unpadded rows bottom first.
    size_t GetPackedSize() const;
    size_t WritePacked(void* dest) const;
    // Recreates the surface from a packed 32-bit DIB of cbPacked bytes; the bytes read, or 0 when the
    // block is not a whole packed 32-bit DIB or the surface cannot be made.
    size_t ReadPacked(const void* packed, size_t cbPacked);
    // The same in two steps, for a reader that puts the bits in place itself: the packed form's header
    // makes the surface and gives the byte count of the rows that follow it (0 as above), which the
    // reader then puts at GetBits(), one row after the other; SpreadPackedRows moves them to the
    // surface's padded rows.
    size_t CreateForPacked(const BITMAPINFOHEADER& header, size_t cbPacked);
    void SpreadPackedRows();

    void* GetBits() const { return m_pBits; }
    const BITMAPINFOHEADER* GetInfo() const { return &m_bmi.bmiHeader; }
    void GetSize(SIZE* size) const;
    HBITMAP GetBitmap() const { return m_hBitmap; }

    // Fills the created 32-bit surface from a DIB of 1, 4, 8, 16, 24 or 32 bits (RLE4, RLE8 and bit
    // fields included) whose colour table follows the header; reads at most cbBits bytes of bits.
    void ConvertFromDib(const BITMAPINFOHEADER* header, const void* bits, size_t cbBits);

    // Makes target a surface of the same size and depth holding the same pixels; FALSE when it cannot
    // be made.
    bool CopyInto(CDibSurface* target) const;

    void MirrorHorizontal();
    void MirrorVertical();
    // The target must be a 32-bit surface created height x width.
    void RotateClockwiseInto(CDibSurface* target) const;
    void RotateCounterclockwiseInto(CDibSurface* target) const;

private:
    struct Info {
        BITMAPINFOHEADER bmiHeader;
        RGBQUAD bmiColors[256];
    };

    // Row y from the top, over the stored stride.
    DWORD* Row32(int y) const;
    size_t PackedRowBytes() const;
    void DropDC();
    bool CanRotateInto(const CDibSurface* target) const;

    HBITMAP m_hBitmap;
    Info m_bmi;
    void* m_pBits;
    CDC* m_pMemDC;
    HBITMAP m_hOldBitmap;
    int m_nDCRefs;
    int m_nWidth;
    int m_nHeight;
};
