// CImageFile: reads a picture file through the codec its format names and exposes the packed DIB.
#pragma once

#include "platform/framework.h"

class CDibSurface;
class CImageImpl;
class CImagePalette;

class CImageFile : public CObject {
    DECLARE_DYNAMIC(CImageFile)

public:
    enum { formatUnknown = -1, formatBmp = 0, formatJpeg = 1, formatGif = 2, formatXpm = 3, formatPng = 4 };

    CImageFile();
    ~CImageFile() override;

    virtual int GetStride() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int GetBitCount() const;
    virtual int GetFlags() const;
    virtual BOOL IsInside(int x, int y) const;
    virtual BOOL Create(int width, int height, int bitCount, int flags);
    virtual BOOL CreateImpl(LPCSTR path, int format);
    virtual BOOL Draw(CDC* dc, int x, int y, int width = -1, int height = -1, int srcX = 0, int firstScan = 0);
    virtual BOOL StretchDraw(CDC* dc, int x, int y, int width = -1, int height = -1, int srcX = 0, int srcY = 0,
                             int srcWidth = -1, int srcHeight = -1);
    virtual int GetPixelIndex(int x, int y) const;
    virtual BOOL GetPixelRGB(int x, int y, BYTE* red, BYTE* green, BYTE* blue) const;
    virtual BOOL SetPixelIndex(int x, int y, int index);
    virtual BOOL SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue);
    virtual BOOL CreatePalette(int count, const BYTE* red, const BYTE* green = nullptr, const BYTE* blue = nullptr);
    virtual BOOL CreatePaletteFromTriplets(int count, const BYTE* triplets);
    virtual BOOL SetPalette(CImagePalette* palette);
    virtual CImagePalette* GetPalette() const;
    virtual BOOL IsValid() const;
    virtual CImageImpl* GetImpl() const { return m_pImpl; }
    virtual BYTE* GetBits() const;

    // 1 when the file was loaded; format -1 takes it from the path's extension.
    BOOL ReadFile(LPCSTR path, int format = formatUnknown);
    // The image's header (40 bytes, colour table after it) and the bytes at GetBits, for converting it.
    const BITMAPINFOHEADER* GetInfoHeader() const;
    size_t GetBitsSize() const;
    int GetFormat() const { return m_nFormat; }

    // The format code of a path's extension, -1 for none or an unknown one.
    static int FormatFromPath(LPCSTR path);

protected:
    int m_nFormat;
    CString m_strFileName;
    CImageImpl* m_pImpl;
};

// Converts the image's pixels into a 32-bit surface already made at its size; the palette, when the image
// has one, gives the colour table (a JPEG keeps its colours there, not after its header).
void ConvertImageFile(const CImageFile& file, CDibSurface* surface);
