// The program's pictures, drawn by our own code: bitmaps (toolbar button strips, the About picture,
// the library maker's empty sheet and blank cell, the Action Control's background and button faces),
// icons and cursors. The window layer registers them as its bitmap, icon and cursor resources.
#pragma once

#include <QImage>
#include <vector>

#include "platform/base/types.h"

struct QyCursorArt {
    QImage image;  // ARGB32, 32 x 32; fully transparent outside the cursor's mask, opaque inside
    POINT hotSpot;
};

// A bitmap resource as a packed DIB: BITMAPINFOHEADER, colour table, bottom-up rows. Empty when the
// program has no such bitmap. Toolbar strips hold one image per button in the toolbar's order, on the
// light grey (0xC0C0C0) that toolbars show as the button face.
std::vector<BYTE> QyBitmapArt(UINT id);
std::vector<BYTE> QyBitmapArt(const char* name);

// An icon, 32 or 16 pixels square, ARGB32 with each pixel fully opaque or fully transparent; a null
// image when the program has no such icon or the size is another.
QImage QyIconArt(UINT id, int size = 32);

// A null image when the program has no such cursor.
QyCursorArt QyCursorArtFor(UINT id);
