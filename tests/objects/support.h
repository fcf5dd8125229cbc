// Shared by the object tests: readable rectangles, record words, and a small 32-bit surface.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/framework.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/canvas.h"

inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const POINT& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// The little-endian int32 words of a stored record.
inline std::vector<LONG> Words(const std::vector<BYTE>& bytes) {
    std::vector<LONG> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<LONG>(DWORD(bytes[4 * i]) | DWORD(bytes[4 * i + 1]) << 8 |
                                     DWORD(bytes[4 * i + 2]) << 16 | DWORD(bytes[4 * i + 3]) << 24);
    return words;
}
inline std::vector<BYTE> Bytes(const std::vector<LONG>& words) {
    std::vector<BYTE> bytes;
    for (LONG w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(static_cast<DWORD>(w) >> (8 * i)));
    return bytes;
}

// Stores a graphic-like object into a buffer of exactly its stored size.
template <class T>
std::vector<BYTE> Stored(const T& object) {
    std::vector<BYTE> buffer(static_cast<size_t>(object.GetStoredSize()));
    EXPECT_EQ(object.Store(buffer.data()), object.GetStoredSize());
    return buffer;
}

// A canvas with a device-context object over it.
struct Surface : Canvas {
    CDC cdc;
    explicit Surface(int width, int height, uint32_t fill = 0xFFFFFF) : Canvas(width, height, fill) {
        cdc.Attach(dc);
    }
    ~Surface() { cdc.Detach(); }  // the canvas deletes its own DC
    CDC* Dc() { return &cdc; }
};
