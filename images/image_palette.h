// The logical palette of a palette-indexed image file.
#pragma once

#include "platform/framework.h"

class CImagePalette : public CPalette {
public:
    CImagePalette() = default;
    ~CImagePalette() override;

    // A palette of count (1..256) colours, flags 0; 0 when one already exists or memory fails.
    BOOL CreateFromArrays(int count, const BYTE* red, const BYTE* green, const BYTE* blue);
    int GetNearestIndex(BYTE red, BYTE green, BYTE blue);
    // 1, or 0 for an index outside 0..255 or one the palette does not hold.
    BOOL GetEntry(int index, BYTE* red, BYTE* green, BYTE* blue);
};
