// JPEG files through libjpeg: read as 8-bit palette images (128 quantised colours, or 256 greys),
// written as RGB at the codec's quality.
#pragma once

#include "images/image_impl.h"

class CJpegCodec : public CImageCodec {
public:
    explicit CJpegCodec(LPCSTR path, int quality = 30) : CImageCodec(path), m_nQuality(quality) {}

    BOOL Load(LPCSTR path) override;
    BOOL Save(LPCSTR path) override;

protected:
    int m_nQuality;
    // The library's message for the last failure.
    char m_szMessage[200] = {};
};
