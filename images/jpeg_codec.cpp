#include "images/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "images/dib_format.h"
#include "images/image_palette.h"
#include "images/regular_file.h"

namespace {

// The standard error manager with a way back to the loader.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf recovery;
    char* message;  // 200 bytes
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->recovery, 1);
}

// Our own refusals take the library's way out, so one recovery point cleans up after all.
[[noreturn]] void Refuse(JpegError* err, const char* message) {
    std::snprintf(err->message, JMSG_LENGTH_MAX, "%s", message);
    std::longjmp(err->recovery, 1);
}

void SetUpErrors(JpegError* err, char* message) {
    jpeg_std_error(&err->mgr);
    // Warnings stay the library's own: a file cut short gives the rows that arrived.
    err->mgr.error_exit = JpegErrorExit;
    err->message = message;
    message[0] = '\0';
}

}  // namespace

// Nothing with a destructor lives in these two functions' frames: the error exit jumps across them.
BOOL CJpegCodec::Load(LPCSTR path) {
    TakePath(path);
    FILE* file = dib::OpenRegularFile(m_strFileName);
    if (!file) return FALSE;

    jpeg_decompress_struct cinfo;
    JpegError err;
    SetUpErrors(&err, m_szMessage);
    cinfo.err = &err.mgr;
    if (setjmp(err.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        FreeImage();
        return FALSE;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // A few header bytes can claim a picture of gigabytes: refuse it before the library allocates.
    if (static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height > dib::kMaxPixels)
        Refuse(&err, "The picture is too large");
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (!grey) {
        // CMYK files cannot become RGB here: they fail cleanly instead of giving wrong colours.
        cinfo.out_color_space = JCS_RGB;
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 128;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 1 ||
        !Create(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                8 * cinfo.output_components, -1))
        Refuse(&err, "Not enough memory for the image");
    BYTE levels[256];
    for (int i = 0; i < 256; ++i) levels[i] = static_cast<BYTE>(i);
    const BOOL paletted = grey ? CreatePalette(256, levels, levels, levels)
                               : CreatePalette(cinfo.actual_number_of_colors, cinfo.colormap[0],
                                               cinfo.colormap[1], cinfo.colormap[2]);
    if (!paletted) Refuse(&err, "The palette cannot be made");
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    // The picture's top row is the last row in memory.
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = m_nHeight - 1 - static_cast<int>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, row, 1);
        std::memcpy(PixelRow(y), row[0], cinfo.output_width);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return TRUE;
}

BOOL CJpegCodec::Save(LPCSTR path) {
    TakePath(path);
    if (!m_pDib) return FALSE;
    FILE* file = std::fopen(m_strFileName, "wb");
    if (!file) return FALSE;

    jpeg_compress_struct cinfo;
    JpegError err;
    SetUpErrors(&err, m_szMessage);
    cinfo.err = &err.mgr;
    if (setjmp(err.recovery)) {
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
        return FALSE;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(m_nWidth);
    cinfo.image_height = static_cast<JDIMENSION>(m_nHeight);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, m_nQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(3 * m_nWidth), 1);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = m_nHeight - 1 - static_cast<int>(cinfo.next_scanline);
        JSAMPLE* out = row[0];
        for (int x = 0; x < m_nWidth; ++x) {
            BYTE r = 0, g = 0, b = 0;
            GetPixelRGB(x, y, &r, &g, &b);
            *out++ = r, *out++ = g, *out++ = b;
        }
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}
