// CImageImpl: a palette-indexed or true-colour packed DIB with its palette, behind CImageFile.
#pragma once

#include <cstddef>

#include "platform/framework.h"

class CImagePalette;

class CImageImpl {
public:
    CImageImpl();
    virtual ~CImageImpl();
    CImageImpl(const CImageImpl&) = delete;
    CImageImpl& operator=(const CImageImpl&) = delete;

    virtual BOOL IsInside(int x, int y) const;
    // flags < 0: 2 above 8 bits per pixel, else 0.
    virtual BOOL Create(int width, int height, int bitCount, int flags);
    // y counts stored rows from the first one in memory. -1 outside or above 8 bits.
    virtual int GetPixelIndex(int x, int y) const;
    virtual BOOL GetPixelRGB(int x, int y, BYTE* red, BYTE* green, BYTE* blue) const;
    virtual BOOL SetPixelIndex(int x, int y, int index);
    virtual BOOL SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue);
    virtual BOOL Load(LPCSTR path);
    virtual BOOL Save(LPCSTR path);

    BOOL Draw(CDC* dc, int x, int y, int width = -1, int height = -1, int srcX = 0, int firstScan = 0);
    BOOL StretchDraw(CDC* dc, int x, int y, int width = -1, int height = -1, int srcX = 0, int srcY = 0,
                     int srcWidth = -1, int srcHeight = -1);

    BOOL SetPalette(CImagePalette* palette);
    BOOL CreatePalette(int count, const BYTE* red, const BYTE* green = nullptr, const BYTE* blue = nullptr);
    BOOL CreatePaletteFromTriplets(int count, const BYTE* triplets);
    CImagePalette* GetPalette() const { return m_pPalette; }

    int GetStride() const { return m_nStride; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitCount() const { return m_nBitCount; }
    int GetFlags() const { return m_nFlags; }
    BYTE* GetBits() const { return m_pBits; }
    BOOL IsValid() const { return m_pDib != nullptr; }
    // The packed DIB's header (40 bytes, its colour table after it), NULL without one.
    const BITMAPINFOHEADER* GetInfoHeader() const { return static_cast<const BITMAPINFOHEADER*>(m_pDib); }
    // Bytes of pixel data at GetBits (rows, or the run-length stream of a compressed image).
    size_t GetBitsSize() const;
    int GetTransparent() const { return m_nTransparent; }
    void SetTransparent(int index) { m_nTransparent = index; }

protected:
    // Takes over a packed DIB (from the DIB file functions) as the image, freeing the old one.
    void Adopt(void* dib, int flags);
    void FreeImage();
    // Selects and realises the image's palette in the DC; the previous one, NULL without a palette.
    CPalette* SelectInto(CDC* dc) const;
    UINT Usage() const;
    BYTE* PixelRow(int y) const { return m_pBits + static_cast<ptrdiff_t>(y) * m_nStride; }

    BYTE* m_pBits;
    int m_nWidth;
    int m_nHeight;
    int m_nBitCount;
    int m_nFlags;
    int m_nStride;
    void* m_pDib;
    int m_nTransparent;
    CImagePalette* m_pPalette;
};

class CImageCodec : public CImageImpl {
public:
    explicit CImageCodec(LPCSTR path) : m_strFileName(path) {}

protected:
    // A non-empty path replaces the stored file name.
    void TakePath(LPCSTR path) {
        if (path && *path) m_strFileName = path;
    }
    CString m_strFileName;
};
