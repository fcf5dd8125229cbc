// Packed 32-bit DIBs made in the test, as bitmap resources hold them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/types.h"

// pixel(x, y) gives 0x00RRGGBB, y counted from the top.
inline std::vector<BYTE> PackedDib32(int w, int h, const std::function<uint32_t(int x, int y)>& pixel) {
    std::vector<BYTE> dib(40 + static_cast<size_t>(w * h * 4), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) dib[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(w));
    put32(8, static_cast<uint32_t>(h));
    dib[12] = 1;
    dib[14] = 32;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put32(40 + static_cast<size_t>(((h - 1 - y) * w + x) * 4), pixel(x, y));
    return dib;
}
