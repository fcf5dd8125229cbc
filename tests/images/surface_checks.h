// Reading and checking the pixels of a 32-bit surface in tests.
#pragma once

#include <gtest/gtest.h>

#include "bmp_fixtures.h"
#include "images/dib_surface.h"

namespace fixtures {

// The stored 0x00RRGGBB pixel at (x, y), y from the top.
inline DWORD Stored(const CDibSurface& s, int x, int y) {
    SIZE size;
    s.GetSize(&size);
    const auto* bits = static_cast<const DWORD*>(s.GetBits());
    return bits[(size.cy - 1 - y) * s.GetInfo()->biWidth + x];
}

inline void SetStored(CDibSurface& s, int x, int y, DWORD v) {
    SIZE size;
    s.GetSize(&size);
    static_cast<DWORD*>(s.GetBits())[(size.cy - 1 - y) * s.GetInfo()->biWidth + x] = v;
}

// Every pixel of the surface against the picture; the first difference is reported.
inline void ExpectPicture(const CDibSurface& s, const Picture& p) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ASSERT_EQ(Stored(s, x, y), p.Color(x, y)) << "at " << x << "," << y;
}

}  // namespace fixtures
