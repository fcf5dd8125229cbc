// .bmp and .dib files as packed DIBs, empty packed DIBs, and colours between a packed DIB and a palette.
// A packed DIB here is a locked movable global block: BITMAPINFOHEADER (always 40 bytes), the three
// masks of a bit-field image, the colour table, then the rows. The caller frees it with FreeDibBlock.
#pragma once

#include <cstdio>

#include "platform/winapi.h"

// Writes a BMP file; 1, or 0 for a NULL or unusable block, a file that cannot be created, or a short write.
BOOL WriteDibFile(LPCSTR path, const void* dib);

// The packed DIB of a .bmp or .dib file, or NULL for a missing, damaged or truncated file.
void* ReadDibFile(LPCSTR path);
// The same from an open file, from its current position on.
void* ReadDibStream(FILE* file);

// Reads the optional file header, the info header (12-byte core, 40-byte and larger ones, turned into a
// 40-byte one) and the colour table; leaves the file at the first byte of the bits. Returns the locked
// block of header and table, or NULL.
void* ReadDibHeader(FILE* file);

// Fills the colour table from the palette (NULL: the default palette), as 16-bit indexes when
// asIndices is set; 1, or 0 for a NULL block.
BOOL CopyPaletteToDib(void* dib, HPALETTE palette, BOOL asIndices);

// A zero-filled packed DIB with the standard colours in its table, or NULL.
void* CreateDibBlock(int bitCount, int width, int height);

// A palette made from the block's colour table with the given flags, or NULL when the table is empty.
HPALETTE CreateDibPalette(const void* dib, BYTE flags);

// Unlocks and frees a block that ReadDibFile or CreateDibBlock gave.
void FreeDibBlock(void* dib);
