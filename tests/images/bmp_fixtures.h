// Small BMP files and DIB pixel rows made by the tests themselves.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/winapi.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// The test picture: w x h pixels, y from the top, colour (0x00RRGGBB) of index (x + 2y) mod n.
struct Picture {
    int width;
    int height;
    std::vector<DWORD> palette;  // 0x00RRGGBB

    int Index(int x, int y) const { return (x + 2 * y) % static_cast<int>(palette.size()); }
    DWORD Color(int x, int y) const { return palette[Index(x, y)]; }
};

inline Picture ColourPicture(int width, int height, int colors) {
    static const DWORD kColors[] = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080,
                                    0x123456, 0xABCDEF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x404040,
                                    0x010203, 0x7F7F00, 0x007F7F, 0xC0C0C0};
    Picture p{width, height, {}};
    for (int i = 0; i < colors; ++i) p.palette.push_back(kColors[i % 16]);
    return p;
}

inline uint32_t RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Stored rows of the picture at a depth; bottom-up unless topDown.
inline Bytes EncodeRows(const Picture& p, int bits, bool topDown) {
    const uint32_t stride = RowBytes(p.width, bits);
    Bytes out(stride * p.height, 0);
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = out.data() + stride * (topDown ? y : p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            const int i = p.Index(x, y);
            const DWORD c = p.Color(x, y);
            switch (bits) {
            case 1: row[x / 8] |= (i & 1) << (7 - x % 8); break;
            case 4: row[x / 2] |= (x & 1) ? i : i << 4; break;
            case 8: row[x] = static_cast<uint8_t>(i); break;
            case 16: {
                // 5-5-5
                const uint32_t v = ((c >> 19) & 0x1f) << 10 | ((c >> 11) & 0x1f) << 5 | ((c >> 3) & 0x1f);
                row[2 * x] = v & 0xff, row[2 * x + 1] = v >> 8;
                break;
            }
            case 24: row[3 * x] = c & 0xff, row[3 * x + 1] = (c >> 8) & 0xff, row[3 * x + 2] = c >> 16; break;
            case 32: std::memcpy(row + 4 * x, &c, 4); break;
            }
        }
    }
    return out;
}

// A BMP (or, without the file header, a DIB) file.
struct BmpFile {
    int headerSize = 40;  // 12, 40, 108 or 124
    bool fileHeader = true;
    int width = 0;
    int height = 0;  // negative: top-down
    int bits = 8;
    DWORD compression = BI_RGB;
    DWORD clrUsed = 0;
    DWORD sizeImage = 0;
    std::vector<DWORD> colors;  // 0x00RRGGBB
    bool hasMasks = false;
    DWORD masks[3] = {0, 0, 0};
    uint32_t gapBeforeBits = 0;  // bytes between the table and the bits, found through the offset
    Bytes pixels;

    Bytes Build() const {
        Bytes info;
        if (headerSize == 12) {
            Put32(info, 12);
            Put16(info, width), Put16(info, height), Put16(info, 1), Put16(info, bits);
        } else {
            Put32(info, headerSize);
            Put32(info, width), Put32(info, height), Put16(info, 1), Put16(info, bits);
            Put32(info, compression), Put32(info, sizeImage), Put32(info, 2835), Put32(info, 2835);
            Put32(info, clrUsed), Put32(info, 0);
            if (headerSize >= 52) {
                for (DWORD m : masks) Put32(info, m);
                while (info.size() < static_cast<size_t>(headerSize)) info.push_back(0);
            } else if (hasMasks) {
                for (DWORD m : masks) Put32(info, m);
            }
        }
        for (DWORD c : colors) {
            info.push_back(c & 0xff), info.push_back((c >> 8) & 0xff), info.push_back(c >> 16);
            if (headerSize != 12) info.push_back(0);
        }
        info.insert(info.end(), gapBeforeBits, 0xEE);
        Bytes out;
        if (fileHeader) {
            out.push_back('B'), out.push_back('M');
            Put32(out, 14 + info.size() + pixels.size());
            Put32(out, 0);
            Put32(out, 14 + info.size());
        }
        out.insert(out.end(), info.begin(), info.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
    std::string Text() const {
        Bytes b = Build();
        return std::string(b.begin(), b.end());
    }
};

// The picture as a bottom-up BMP file at a depth; at 8 bits or fewer with its palette as the colour
// table, and the table's count where that is short of full.
inline BmpFile PictureBmp(const Picture& p, int bits, int headerSize = 40) {
    BmpFile f;
    f.headerSize = headerSize;
    f.width = p.width, f.height = p.height, f.bits = bits;
    if (bits <= 8) {
        f.colors = p.palette;
        if (p.palette.size() < (1u << bits)) f.clrUsed = static_cast<DWORD>(p.palette.size());
    }
    f.pixels = EncodeRows(p, bits, false);
    return f;
}

// A packed DIB in memory: 40-byte header, table, bits.
inline Bytes PackedDib(int width, int height, int bits, DWORD compression, const std::vector<DWORD>& colors,
                       const Bytes& pixels, DWORD clrUsed = 0) {
    BmpFile f;
    f.fileHeader = false;
    f.width = width, f.height = height, f.bits = bits, f.compression = compression;
    f.colors = colors, f.clrUsed = clrUsed, f.pixels = pixels;
    return f.Build();
}

}  // namespace fixtures
