// Any bytes as a GIF file, decoded image after image until the decoder reports anything but success.
#include <cstdint>

#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Screens of many megapixels only cost time: the surface is made before any pixel is read.
    if (size >= 10 && static_cast<int64_t>(data[6] | data[7] << 8) * (data[8] | data[9] << 8) > (1 << 18)) return 0;
    const char* path = InputAsFile(data, size);
    if (!path) return 0;

    CGifDecoder decoder(path);
    for (int image = 1; image <= 8; ++image) {
        if (decoder.Decode(image) != 0) break;
        if (CDibSurface* s = decoder.GetSurface()) {
            // Read every pixel back so that a wrong size or stride shows.
            SIZE sz;
            s->GetSize(&sz);
            volatile DWORD sum = 0;
            const auto* bits = static_cast<const DWORD*>(s->GetBits());
            for (int64_t i = 0; i < static_cast<int64_t>(sz.cx) * sz.cy; ++i) sum = sum + bits[i];
        }
        (void)decoder.GetTransparentColorRef();
    }
    return 0;
}
