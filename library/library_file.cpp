#include "library/library_file.h"

#include <cstring>
#include <memory>
#include <new>

#include "storage/record_types.h"

RECT QyLibraryLayout::CellRect(int n) const {
    if (n < 1 || columns < 1) return RECT{0, 0, 0, 0};
    const int left = CellWidth() * ((n - 1) % columns);
    const int top = CellHeight() * ((n - 1) / columns);
    return RECT{left, top, left + CellWidth(), top + CellHeight()};
}

int QyLibraryLayout::CellAt(int x, int y) const {
    return (y / CellHeight()) * columns + x / CellWidth() + 1;
}

LONG QyWriteLibraryLayout(CResFile* library, const QyLibraryLayout& layout) {
    const LONG fields[7] = {QY_LIBRARY_GRID_SIZE, QY_LIBRARY_GRID_VERSION, layout.sheetWidth, layout.sheetHeight,
                            layout.imageCount,    layout.rows,             layout.columns};
    static_assert(sizeof fields == QY_LIBRARY_GRID_SIZE);
    return library->WriteRecord(RT_GRID, QY_LIBRARY_GRID_ID, fields, QY_LIBRARY_GRID_SIZE);
}

BOOL QyReadLibraryLayout(CResFile* library, QyLibraryLayout* layout) {
    *layout = QyLibraryLayout{};
    if (library->GetRecordSize(RT_GRID, QY_LIBRARY_GRID_ID) < QY_LIBRARY_GRID_SIZE) return FALSE;
    void* record = library->ReadRecord(RT_GRID, QY_LIBRARY_GRID_ID);
    if (!record) return FALSE;
    LONG fields[7];
    std::memcpy(fields, record, sizeof fields);
    library->FreeRecord(record);
    // The first two words (length, version) are not checked by any reader.
    layout->sheetWidth = fields[2];
    layout->sheetHeight = fields[3];
    layout->imageCount = fields[4];
    layout->rows = fields[5];
    layout->columns = fields[6];
    return TRUE;
}

LONG QyWriteImageRecord(CResFile* library, LONG id, const CDibSurface& image) {
    const size_t size = image.GetPackedSize();
    if (size == 0 || size > 0x7FFFFFFF) return 0;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    if (!buffer) return 0;
    image.WritePacked(buffer.get());
    if (library->WriteRecord(RT_IMAGEBITS, id, buffer.get(), static_cast<LONG>(size)) != RESFILE_OK) return 0;
    return static_cast<LONG>(size);
}

void QyFitIntoCell(const SIZE* size, RECT* area) {
    const int w = area->right - area->left;
    const int h = area->bottom - area->top;
    if (size->cx == size->cy) return;
    if (size->cy > size->cx) {
        const int v = static_cast<int>(static_cast<double>(size->cx) / size->cy * w);
        if (v > 8) {
            area->left += (h - v) / 2;
            area->right -= (h - v) / 2;
        } else {
            area->left += h / 2 - 3;
            area->right -= h / 2 - 2;
        }
    } else {
        const int v = static_cast<int>(static_cast<double>(size->cy) / size->cx * h);
        if (v > 8) {
            area->top += (w - v) / 2;
            area->bottom -= (w - v) / 2;
        } else {
            area->top += w / 2 - 3;
            area->bottom -= w / 2 - 2;
        }
    }
}

void QyDrawIntoCell(CResFile* library, CDibSurface* sheet, const QyLibraryLayout& layout, int cell,
                    CDibSurface* image) {
    RECT frame = layout.CellRect(cell);
    ++frame.right;
    ++frame.bottom;

    CDC* dc = sheet->GetDC(nullptr);
    if (dc) {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush white(RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&black);
        CBrush* oldBrush = dc->SelectObject(&white);
        dc->Rectangle(&frame);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);

        SIZE imageSize{0, 0};
        if (image) image->GetSize(&imageSize);
        if (image && imageSize.cx > 0 && imageSize.cy > 0) {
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
