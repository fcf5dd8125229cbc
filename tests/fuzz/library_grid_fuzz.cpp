// A library whose layout record and sheet hold any bytes: the library pop-up grid cuts it into cells,
// answers every point and cell within its picture, and draws it, without a crash or a cell of no size.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/popup_grid.h"
#include "library/library_file.h"
#include "platform/framework.h"
#include "storage/record_types.h"
#include "storage/res_file.h"
#include "tests/fuzz/run_folder.h"

namespace {

// The first 28 bytes are the layout record, the rest the sheet; an input of 28 bytes or less has no sheet.
void WriteLibrary(CResFile& library, const uint8_t* data, size_t size) {
    const size_t grid = size < QY_LIBRARY_GRID_SIZE ? size : QY_LIBRARY_GRID_SIZE;
    if (grid) library.WriteRecord(RT_GRID, QY_LIBRARY_GRID_ID, data, static_cast<LONG>(grid));
    if (size > grid)
        library.WriteRecord(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID, data + grid, static_cast<LONG>(size - grid));
}

bool SmallPicture(const PopupGrid& grid) {
    const SIZE s = grid.GetPictureSize();
    return int64_t{s.cx} * s.cy <= (1 << 18);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzRunFolder() + "/grid.qyl";
    CResFile library;
    if (!library.CreateResFile(path.c_str(), TRUE)) return 0;
    WriteLibrary(library, data, size);
    {
        CLibraryPopupGrid grid(&library, nullptr);
        const SIZE picture = grid.GetPictureSize();
        if (grid.GetColumns() < 1 || grid.GetRows() < 1) std::abort();
        const int cells = grid.GetColumns() * grid.GetRows();
        for (int n = 1; n <= cells && n <= 4096; ++n) {
            const RECT r = grid.GetCellRect(n);
            if (r.right <= r.left || r.bottom <= r.top) std::abort();
            // A cell's corner lies in that cell, unless past the picture.
            if (r.right <= picture.cx && r.bottom <= picture.cy && grid.CellAt(CPoint(r.left, r.top)) != n)
                std::abort();
        }
        for (int y = -1; y <= picture.cy && y < 600; y += 7)
            for (int x = -1; x <= picture.cx && x < 600; x += 7) {
                const int cell = grid.CellAt(CPoint(x, y));
                if (cell < 0 || cell > cells) std::abort();
            }
        if (SmallPicture(grid)) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = 64;
            info.bmiHeader.biHeight = 64;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            CDC dc;
            if (!dc.CreateCompatibleDC(nullptr)) std::abort();
            HBITMAP surface = CreateDIBSection(dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            HGDIOBJ old = SelectObject(dc.m_hDC, surface);
            grid.DrawGrid(&dc);
            SelectObject(dc.m_hDC, old);
            DeleteObject(surface);
        }
    }
    library.CloseResFile();
    return 0;
}
