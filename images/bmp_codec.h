// .bmp and .dib files through the DIB file functions.
#pragma once

#include "images/image_impl.h"

class CBmpCodec : public CImageCodec {
public:
    explicit CBmpCodec(LPCSTR path) : CImageCodec(path) {}

    BOOL Load(LPCSTR path) override;
    BOOL Save(LPCSTR path) override;
};
