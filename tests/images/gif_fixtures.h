// GIF files made byte by byte by the tests, with pixel data in plain (uncompressing) LZW codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/images/bmp_fixtures.h"

namespace fixtures {

// Packs codes least significant bit first and cuts the bytes into sub-blocks of at most blockSize.
inline Bytes PlainLzw(int minCodeSize, const std::vector<uint8_t>& indexes, int blockSize = 255,
                      bool withEnd = true) {
    const int clear = 1 << minCodeSize, width = minCodeSize + 1;
    // Few enough codes between clears that the decoder's table never makes the code size grow.
    const int perClear = clear > 3 ? clear - 2 : 1;
    std::vector<int> codes;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % perClear == 0) codes.push_back(clear);
        codes.push_back(indexes[i]);
    }
    if (withEnd) codes.push_back(clear + 1);
    Bytes data;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= static_cast<uint32_t>(c) << bits;
        bits += width;
        while (bits >= 8) {
            data.push_back(acc & 0xff);
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) data.push_back(acc & 0xff);
    Bytes out;
    for (size_t at = 0; at < data.size(); at += blockSize) {
        const size_t n = std::min<size_t>(blockSize, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + at, data.begin() + at + n);
    }
    out.push_back(0);
    return out;
}

inline void PutTable(Bytes& b, const std::vector<DWORD>& colors) {
    for (DWORD c : colors) {
        b.push_back((c >> 16) & 0xff);
        b.push_back((c >> 8) & 0xff);
        b.push_back(c & 0xff);
    }
}

// The flags' size bits for a table of n entries (n a power of two from 2 to 256).
inline int TableBits(size_t n) {
    int bits = 0;
    while ((2u << bits) < n) ++bits;
    return bits;
}

class GifBuilder {
public:
    GifBuilder(int width, int height, const std::vector<DWORD>& global, const char* signature = "GIF89a") {
        m_b.insert(m_b.end(), signature, signature + 6);
        Put16(m_b, width);
        Put16(m_b, height);
        m_b.push_back(global.empty() ? 0 : 0x80 | TableBits(global.size()));
        m_b.push_back(0);
        m_b.push_back(0);
        PutTable(m_b, global);
    }
    GifBuilder& Control(int flags, int delay, int index) {
        m_b.insert(m_b.end(), {0x21, 0xF9, 0x04, static_cast<uint8_t>(flags)});
        Put16(m_b, delay);
        m_b.push_back(static_cast<uint8_t>(index));
        m_b.push_back(0);
        return *this;
    }
    GifBuilder& Comment(const std::string& text) {
        m_b.insert(m_b.end(), {0x21, 0xFE, static_cast<uint8_t>(text.size())});
        m_b.insert(m_b.end(), text.begin(), text.end());
        m_b.push_back(0);
        return *this;
    }
    // indexes in stream order (pass order for an interlaced image).
    GifBuilder& Image(int left, int top, int width, int height, const std::vector<uint8_t>& indexes,
                      const std::vector<DWORD>& local = {}, bool interlaced = false, int minCodeSize = 8,
                      int blockSize = 255) {
        m_b.push_back(0x2C);
        Put16(m_b, left);
        Put16(m_b, top);
        Put16(m_b, width);
        Put16(m_b, height);
        m_b.push_back((local.empty() ? 0 : 0x80 | TableBits(local.size())) | (interlaced ? 0x40 : 0));
        PutTable(m_b, local);
        m_b.push_back(static_cast<uint8_t>(minCodeSize));
        const Bytes data = PlainLzw(minCodeSize, indexes, blockSize);
        m_b.insert(m_b.end(), data.begin(), data.end());
        return *this;
    }
    GifBuilder& Raw(const Bytes& bytes) {
        m_b.insert(m_b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes Trailer() {
        m_b.push_back(0x3B);
        return m_b;
    }
    Bytes Unfinished() const { return m_b; }

private:
    Bytes m_b;
};

}  // namespace fixtures
