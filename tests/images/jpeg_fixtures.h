// JPEG files made with libjpeg's compressor for the tests.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

// Writes a width x height JPEG; pixel(x, y) gives 0x00RRGGBB (y from the top), grey files take its
// low byte.
inline bool WriteJpeg(const std::string& path, int width, int height, bool grey,
                      const std::function<unsigned(int, int)>& pixel, int quality = 95) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = width;
    c.image_height = height;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(width * c.input_components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned p = pixel(x, y);
            if (grey) {
                row[x] = p & 0xff;
            } else {
                row[3 * x] = (p >> 16) & 0xff, row[3 * x + 1] = (p >> 8) & 0xff, row[3 * x + 2] = p & 0xff;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}

}  // namespace fixtures
