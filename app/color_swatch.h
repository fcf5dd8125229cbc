// The colour swatches of the Color Palette and Key Color windows.
#pragma once

#include "platform/framework.h"

// A rectangle framed with the DC's pen and brush, its inside, 2 pixels in, filled with the colour.
inline void QyDrawColorSwatch(CDC* dc, const RECT& swatch, COLORREF color) {
    dc->Rectangle(&swatch);
    RECT inside = swatch;
    ::InflateRect(&inside, -2, -2);
    CBrush brush(color);
    dc->FillRect(&inside, &brush);
}
