/*
 * Locates a bitmap resource, checks its claimed sizes against its real length and hands back
 * pointers into the loaded resource; only the header is copied.
 */
#include "dibkit/bitmap_resource.h"

#include <cstring>

#include "images/dib_format.h"
#include "platform/user/dib_check.h"

BOOL DibkitLockBitmap(HINSTANCE module, UINT id, DibkitBitmapResource* out) {
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const BYTE* p = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!p) return FALSE;
    const DWORD size = SizeofResource(module, found);
    const int64_t need = qy::user::PackedDibBytes(p, size);
    if (need == 0 || static_cast<uint64_t>(need) > size) return FALSE;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    const uint64_t offset = dib::BitsOffset(h);
    const uint64_t rows = dib::ImageBytes(h);
    if (rows == 0 || offset + rows > size) return FALSE;
    // Written only once the checks have passed, so a FALSE return leaves *out as it was.
    out->dib = p;
    out->size = size;
    out->header = h;
    // The table ends where the rows begin: 256 colours start 1024 bytes before them.
    out->colors = p + offset - 4 * uint64_t{dib::ColorCount(h)};
    out->bits = p + offset;
    return TRUE;
}
