// CGifWriter: writes one 32-bit image as a single-image GIF89a file of at most 256 colours, with an
// optional transparent colour from a key colour or a 1-bit mask.
#pragma once

#include "platform/framework.h"

// What a GIF export gives when its file cannot be written, and when its picture cannot be made.
constexpr int kGifNotWritten = -36;
constexpr int kGifNoMemory = -108;

class CGifWriter {
public:
    // With useFixedPalette every image is mapped to the fixed 256-colour palette.
    explicit CGifWriter(BOOL useFixedPalette);
    ~CGifWriter();
    CGifWriter(const CGifWriter&) = delete;
    CGifWriter& operator=(const CGifWriter&) = delete;

    // image is a 32-bit surface's header and bits; mask, when given, a 1-bit surface of the same size
    // whose set bits mark opaque pixels. Without a key, masked pixels are painted in the chosen
    // transparent colour in the image itself. 0 written; -36 no path, the file could not be created or
    // written (nothing is left behind), or the image has no pixels. More than 256 colours switch the
    // writer to the fixed palette, for this and every later Save.
    int Save(LPCSTR path, int width, int height, const COLORREF* key, const BITMAPINFOHEADER* imageHeader,
             void* imageBits, const BITMAPINFOHEADER* maskHeader, const void* maskBits);

    BOOL IsFixedPalette() const { return m_bFixedMode; }

private:
    struct Image;

    int Write(LPCSTR path, const Image& image, const COLORREF* key);
    void CreateFixedPalette();
    COLORREF FixedColor(COLORREF color);

    CPalette m_palFixed;
    BOOL m_bFixedMode;
    BOOL m_bFixedRequested;
    // The fixed palette's colours as COLORREFs (system entries resolved), and a cache of nearest ones.
    COLORREF m_fixedColors[256];
    DWORD m_nearestKeys[4096];
    COLORREF m_nearestColors[4096];
};
