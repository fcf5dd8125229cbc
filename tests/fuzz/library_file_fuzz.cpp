// A library whose layout record, sheet and first cell come from the input: the layout is read and
// checked, the images decoded, and the cell drawn into the sheet as the library maker draws it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "images/dib_surface.h"
#include "library/library_file.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        std::string p = "/tmp/qy_fuzz_library_" + std::to_string(getpid()) + ".qyl";
        atexit([] { unlink(("/tmp/qy_fuzz_library_" + std::to_string(getpid()) + ".qyl").c_str()); });
        return p;
    }();
    // The first byte splits the rest: up to 28 bytes of layout, then the sheet, then the cell.
    if (size < 1) return 0;
    const size_t layoutSize = data[0] % 29;
    const uint8_t* rest = data + 1;
    size_t left = size - 1;
    const size_t layout = layoutSize < left ? layoutSize : left;
    const size_t sheetSize = (left - layout) / 2;

    CResFile library;
    if (!library.CreateResFile(path.c_str(), TRUE)) return 0;
    if (layout) library.WriteRecord(RT_GRID, QY_LIBRARY_GRID_ID, rest, static_cast<LONG>(layout));
    library.WriteRecord(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID, rest + layout, static_cast<LONG>(sheetSize));
    library.WriteRecord(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID + 1, rest + layout + sheetSize,
                        static_cast<LONG>(left - layout - sheetSize));

    QyLibraryLayout read;
    if (QyReadLibraryLayout(&library, &read) && !read.IsUsable()) __builtin_trap();
    std::unique_ptr<CDibSurface> sheet(QyReadImageRecord(&library, QY_LIBRARY_SHEET_ID));
    std::unique_ptr<CDibSurface> cell(QyReadImageRecord(&library, QY_LIBRARY_SHEET_ID + 1));
    if (sheet) {
        const int last = read.imageCount < 4 ? read.imageCount : 4;
        for (int n = 1; n <= last; ++n) QyDrawIntoCell(&library, sheet.get(), read, n, cell.get());
        read.CellAt(read.sheetWidth - 1, read.sheetHeight - 1);
    }
    library.CloseResFile();
    return 0;
}
