// A logical palette made from a bitmap's colours, from a bitmap resource or as a run of black
// entries; it can take over the non-black entries of another palette.
#pragma once

#include "platform/framework.h"

class CDIBitmap;

class CDIBPalette : public CPalette {
public:
    CDIBPalette();
    ~CDIBPalette() override;

    // 2^bits entries from the colour table (the entries past biClrUsed black); above 8 bits no
    // palette is made, which is no failure.
    BOOL Create(BITMAPINFO* info);
    // GetNumClrEntries entries of the bitmap's etalon colours after a file load, else of its header's
    // table; PC_RESERVED entries when reserved is set, else PC_NOCOLLAPSE.
    BOOL Create(CDIBitmap* bitmap, BOOL reserved);
    BOOL Create(HINSTANCE module, UINT bitmapId);
    BOOL CreateBlack(DWORD count);
    // Appends every entry of the other palette that is not black.
    CDIBPalette& operator+=(CPalette& other);

protected:
    // Replaces the palette by one of these entries.
    BOOL Make(const PALETTEENTRY* entries, DWORD count);
};
