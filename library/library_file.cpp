/*
 * Keeps a library's sheet and its grid: where each cell lies, the stored record of the layout,
 * images as packed records, and the drawing of one image into its cell. Record writes go through
 * QyGuardedChange, which turns file exceptions into status codes. QyDrawIntoCell joins the parts:
 * it takes the cell's rectangle from the layout, fits and draws the image, and writes the sheet
 * back whole. QyCommitLibrary is the only function here that calls Commit.
 */
#include "library/library_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "storage/record_types.h"

RECT QyLibraryLayout::CellRect(int n) const {
    if (n < 1 || columns < 1) return RECT{0, 0, 0, 0};
    // Cells count from 1, row by row: with 4 columns, cell 6 is in the second column of the second
    // row. No upper limit is applied to n.
    const int left = CellWidth() * ((n - 1) % columns);
    const int top = CellHeight() * ((n - 1) / columns);
    return RECT{left, top, left + CellWidth(), top + CellHeight()};
}

int QyLibraryLayout::CellAt(int x, int y) const {
    if (CellWidth() < 1 || CellHeight() < 1) return 0;
    // The pixels past the last whole cell (a sheet that the cells do not divide evenly) count to it.
    const int column = std::min(x / CellWidth(), static_cast<int>(columns) - 1);
    const int row = std::min(y / CellHeight(), static_cast<int>(rows) - 1);
    return row * columns + column + 1;
}

bool QyLibraryLayout::IsUsable() const {
    return sheetWidth >= 1 && sheetWidth <= QY_LIBRARY_MAX_SHEET_SIDE && sheetHeight >= 1 &&
           sheetHeight <= QY_LIBRARY_MAX_SHEET_SIDE && rows >= 1 && columns >= 1 && CellWidth() >= 1 &&
           CellHeight() >= 1 && imageCount >= 1 && imageCount <= QY_LIBRARY_MAX_CELLS;
}

LONG QyWriteLibraryLayout(CResFile* library, const QyLibraryLayout& layout) {
    const LONG fields[7] = {QY_LIBRARY_GRID_SIZE, QY_LIBRARY_GRID_VERSION, layout.sheetWidth, layout.sheetHeight,
                            layout.imageCount,    layout.rows,             layout.columns};
    static_assert(sizeof fields == QY_LIBRARY_GRID_SIZE);
    return QyWriteLibraryRecord(library, RT_GRID, QY_LIBRARY_GRID_ID, fields, QY_LIBRARY_GRID_SIZE);
}

BOOL QyReadLibraryLayout(CResFile* library, QyLibraryLayout* layout) {
    *layout = QyLibraryLayout{};
    // The memcpy below takes 28 bytes, so a shorter record must be refused first; of a longer one
    // only the first seven words are read.
    if (library->GetRecordSize(RT_GRID, QY_LIBRARY_GRID_ID) < QY_LIBRARY_GRID_SIZE) return FALSE;
    void* record = library->ReadRecord(RT_GRID, QY_LIBRARY_GRID_ID);
    if (!record) return FALSE;
    LONG fields[7];
    std::memcpy(fields, record, sizeof fields);
    library->FreeRecord(record);
    // The first two words (length, version) are not checked by any reader.
    QyLibraryLayout read;
    read.sheetWidth = fields[2];
    read.sheetHeight = fields[3];
    read.imageCount = fields[4];
    read.rows = fields[5];
    read.columns = fields[6];
    // A damaged record would divide by zero or ask for sheets no memory holds: the defaults stand.
    if (!read.IsUsable()) return FALSE;
    *layout = read;
    return TRUE;
}

LONG QyGuardedChange(const std::function<LONG()>& change) {
    try {
        return change();
    } catch (CFileException* e) {
        // The status must be read before Delete frees the exception, which MFC throws by pointer.
        // Exceptions of other types pass through to the caller.
        const LONG status = ResFileStatusOf(e);
        e->Delete();
        return status;
    }
}

LONG QyWriteLibraryRecord(CResFile* library, LONG type, LONG id, const void* data, LONG length) {
    return QyGuardedChange([&] { return library->WriteRecord(type, id, data, length); });
}

BOOL QyCommitLibrary(CResFile* library) {
    return QyGuardedChange([library] {
               library->Commit();
               return RESFILE_OK;
           }) == RESFILE_OK;
}

LONG QyWriteImageRecord(CResFile* library, LONG id, const CDibSurface& image, LONG* status) {
    LONG ignored;
    if (!status) status = &ignored;
    const size_t size = image.GetPackedSize();
    *status = RESFILE_IOERR;
    // The length travels as a LONG, hence the upper limit. Each status is set ahead of the test it
    // belongs to, so an early return already carries its reason.
    if (size == 0 || size > 0x7FFFFFFF) return 0;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    *status = RESFILE_MEMFULL;
    if (!buffer) return 0;
    image.WritePacked(buffer.get());
    *status = QyWriteLibraryRecord(library, RT_IMAGEBITS, id, buffer.get(), static_cast<LONG>(size));
    return *status == RESFILE_OK ? static_cast<LONG>(size) : 0;
}

CDibSurface* QyReadImageRecord(CResFile* library, LONG id) {
    const LONG size = library->GetRecordSize(RT_IMAGEBITS, id);
    if (size <= 0) return nullptr;
    void* record = library->ReadRecord(RT_IMAGEBITS, id);
    if (!record) return nullptr;
    auto* image = new CDibSurface;
    const size_t read = image->ReadPacked(record, static_cast<size_t>(size));
    library->FreeRecord(record);
    if (read == 0) {
        delete image;
        return nullptr;
    }
    // The caller owns the image and deletes it.
    return image;
}

void QyFitIntoCell(const SIZE* size, RECT* area) {
    const int w = area->right - area->left;
    const int h = area->bottom - area->top;
    if (size->cx <= 0 || size->cy <= 0 || w <= 0 || h <= 0) return;
    if (w == h && size->cx == size->cy) return;
    // The image's relatively longer side fills the area; the other is narrowed around the middle. For a
    // square area this is the program's rule as it always was; an oblong one (a layout from elsewhere)
    // gets the same fit, never past the area's edges.
    if (static_cast<long long>(size->cy) * w > static_cast<long long>(size->cx) * h) {
        // A 50 by 100 image in a 60 by 60 area gives v = 30, and 15 pixels come off each side.
        const int v = static_cast<int>(static_cast<double>(size->cx) / size->cy * h);
        if (v > 8) {
            area->left += (w - v) / 2;
            area->right -= (w - v) / 2;
        } else if (w >= 6) {
            // At 8 pixels or less, a strip of 5 pixels, or 6 for an odd w, is used instead: w = 60
            // moves the edges by 27 and 28. Below 6 the left shift would be negative, so the area
            // stays whole.
            area->left += w / 2 - 3;
            area->right -= w / 2 - 2;
        }
    } else {
        const int v = static_cast<int>(static_cast<double>(size->cy) / size->cx * w);
        if (v > 8) {
            area->top += (h - v) / 2;
            area->bottom -= (h - v) / 2;
        } else if (h >= 6) {
            area->top += h / 2 - 3;
            area->bottom -= h / 2 - 2;
        }
    }
}

void QyDrawIntoCell(CResFile* library, CDibSurface* sheet, const QyLibraryLayout& layout, int cell,
                    CDibSurface* image) {
    RECT frame = layout.CellRect(cell);
    // Rectangle leaves out its right and bottom edge, so one pixel more puts the border on the
    // first pixels of the next cells, and neighbours share a line.
    ++frame.right;
    ++frame.bottom;

    CDC* dc = sheet->GetDC(nullptr);
    if (dc) {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush white(RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&black);
        CBrush* oldBrush = dc->SelectObject(&white);
        dc->Rectangle(&frame);
        // The pen and brush must be out of the device context before their destructors delete
        // them.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);

        SIZE imageSize{0, 0};
        if (image) image->GetSize(&imageSize);
        if (image && imageSize.cx > 0 && imageSize.cy > 0) {
            // A cell from 0 to 100 has border lines at 0 and 100; the inner area runs from 1 up to
            // but not including 99.
            RECT inner{frame.left + 1, frame.top + 1, frame.right - 2, frame.bottom - 2};
            QyFitIntoCell(&imageSize, &inner);
            CDC* source = image->GetDC(dc);
            if (source) {
                const int oldMode = dc->SetStretchBltMode(HALFTONE);
                dc->StretchBlt(inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, source, 0,
                               0, imageSize.cx, imageSize.cy, SRCCOPY);
                dc->SetStretchBltMode(oldMode);
                image->ReleaseDC();
            }
        }
        sheet->ReleaseDC();
    }
    QyWriteImageRecord(library, QY_LIBRARY_SHEET_ID, *sheet);
}
