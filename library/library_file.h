// The image library file: its layout record, cell geometry, and the writes that change a cell, shared
// by everything that makes or edits libraries.
#pragma once

#include <functional>

#include "images/dib_surface.h"
#include "platform/framework.h"
#include "storage/res_file.h"

constexpr LONG QY_LIBRARY_GRID_ID = 128;
constexpr LONG QY_LIBRARY_SHEET_ID = 256;  // cell n is record QY_LIBRARY_SHEET_ID + n
constexpr LONG QY_LIBRARY_GRID_SIZE = 28;
constexpr LONG QY_LIBRARY_GRID_VERSION = 0x00010000;

struct QyLibraryLayout {
    LONG sheetWidth = 160;
    LONG sheetHeight = 300;
    LONG imageCount = 120;
    LONG rows = 15;
    LONG columns = 8;

    // 0 for a layout without columns or rows (only one that was never checked can have none).
    int CellWidth() const { return columns > 0 ? sheetWidth / columns : 0; }
    int CellHeight() const { return rows > 0 ? sheetHeight / rows : 0; }
    // Cell n (from 1) in sheet coordinates; empty for n below 1.
    RECT CellRect(int n) const;
    // The cell under a point relative to the sheet's top-left corner; 0 when the cells have no size.
    int CellAt(int x, int y) const;
    // Every value at least 1, cells at least one pixel, and sizes a surface can have.
    bool IsUsable() const;
};

// The largest sheet side and cell count a library may give.
constexpr LONG QY_LIBRARY_MAX_SHEET_SIDE = 8192;
constexpr LONG QY_LIBRARY_MAX_CELLS = 65536;

// Writes the 28-byte layout record (RT_GRID, 128).
LONG QyWriteLibraryLayout(CResFile* library, const QyLibraryLayout& layout);
// Reads the layout record; leaves the defaults and returns FALSE when it is absent, short, or holds
// values no sheet can have (no rows or columns, cells under a pixel, absurd sizes).
BOOL QyReadLibraryLayout(CResFile* library, QyLibraryLayout* layout);

// Runs a change of a container and returns its status; a file error that the change throws becomes a
// status instead of escaping: RESFILE_DISKFULL for a full disk, RESFILE_IOERR for a read-only or
// failing one.
LONG QyGuardedChange(const std::function<LONG()>& change);
// WriteRecord through QyGuardedChange.
LONG QyWriteLibraryRecord(CResFile* library, LONG type, LONG id, const void* data, LONG length);

// Commit that reports a file error (a full disk) as FALSE instead of letting it escape.
BOOL QyCommitLibrary(CResFile* library);

// Writes the surface's packed 32-bit form as image record id; 0 when nothing could be written, the
// reason then in *status when given (RESFILE_MEMFULL when no buffer could be had).
LONG QyWriteImageRecord(CResFile* library, LONG id, const CDibSurface& image, LONG* status = nullptr);
// A new surface decoded from image record id; NULL when it is absent or not a whole packed 32-bit DIB.
CDibSurface* QyReadImageRecord(CResFile* library, LONG id);

// Narrows the area to the image's proportions around its middle; very thin images become a 5-pixel
// strip. The area never grows.
void QyFitIntoCell(const SIZE* size, RECT* area);

// Frames cell n on the sheet (neighbours share their frame lines), draws the image scaled into it when
// there is one, and writes the sheet as record 256.
void QyDrawIntoCell(CResFile* library, CDibSurface* sheet, const QyLibraryLayout& layout, int cell,
                    CDibSurface* image);
