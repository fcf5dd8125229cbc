// The packed DIB of a bitmap resource, checked against the resource's size.
#pragma once

#include "platform/framework.h"

struct DibkitBitmapResource {
    const BYTE* dib = nullptr;  // header, masks, colour table, rows
    DWORD size = 0;
    BITMAPINFOHEADER header{};
    const BYTE* colors = nullptr;  // the colour table
    const BYTE* bits = nullptr;    // the rows
};

// FALSE when the resource is missing or its bytes do not hold the rows its header says.
BOOL DibkitLockBitmap(HINSTANCE module, UINT id, DibkitBitmapResource* out);
