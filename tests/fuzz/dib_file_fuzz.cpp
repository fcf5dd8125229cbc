// Any bytes as a .bmp/.dib file (ReadDibFile, then the BMP codec), as a JPEG file, and as a packed
// DIB from the clipboard or a record, each converted into a surface.
#include <cstdint>

#include "images/dib_file.h"
#include "images/dib_surface.h"
#include "images/image_file.h"
#include "images/packed_dib.h"
#include "input_file.h"

namespace {

void ConvertView(const CPackedDib& view) {
    SIZE size;
    view.GetSize(&size);
    if (!view.GetHeader() || static_cast<int64_t>(size.cx) * size.cy > (1 << 18)) return;
    CDibSurface s;
    if (s.Create(size.cx, size.cy, 32, TRUE) == 0)
        s.ConvertFromDib(view.GetHeader(), const_cast<CPackedDib&>(view).GetBits(FALSE), view.GetBitsSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputAsFile(data, size);
    if (!path) return 0;

    if (void* dib = ReadDibFile(path)) {
        ConvertView(CPackedDib(dib, GlobalSize(GlobalHandle(dib))));
        FreeDibBlock(dib);
    }
    for (int format : {CImageFile::formatBmp, CImageFile::formatJpeg}) {
        CImageFile image;
        if (!image.ReadFile(path, format)) continue;
        CDibSurface s;
        if (static_cast<int64_t>(image.GetWidth()) * image.GetHeight() <= (1 << 18) &&
            s.Create(image.GetWidth(), image.GetHeight(), 32, TRUE) == 0)
            s.ConvertFromDib(image.GetInfoHeader(), image.GetBits(), image.GetBitsSize());
    }
    ConvertView(CPackedDib(data, size));
    CDibSurface packed;
    packed.ReadPacked(data, size);
    return 0;
}
