// The picture of a CF_DIB clipboard block. The block may come from another program, so nothing of it
// is believed before it is measured against the bytes the block has.
#pragma once

#include <cstddef>

#include "platform/winapi.h"

class CDibSurface;

// Whether the block holds a packed DIB that DibSurfaceFromPackedBlock converts: a header we read, and
// a colour table and rows that the block has all of.
BOOL IsReadablePackedBlock(const void* block, size_t cbBlock);
// The same for a clipboard block; FALSE when it cannot be locked.
BOOL IsReadableGlobalBlock(HANDLE block);

// A new 32-bit surface of the packed DIB's size holding its pixels, or NULL when the header is not one
// we convert or names more bytes (colour table or rows) than the block holds. The caller deletes it.
CDibSurface* DibSurfaceFromPackedBlock(const void* block, size_t cbBlock);

// The same for a clipboard block: NULL when it cannot be locked or believed.
CDibSurface* DibSurfaceFromGlobalBlock(HANDLE block);

// The clipboard's CF_DIB entry, opened for the window, as a new 32-bit surface; NULL when the clipboard
// cannot be opened, holds no CF_DIB, or its block cannot be had, locked or believed.
CDibSurface* ReadClipboardDibFor(HWND owner);
