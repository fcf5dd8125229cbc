// Coordinate arithmetic that damaged records cannot push into undefined behaviour: sums run in 64
// bits and wrap back to 32 as the stored words would; scaled values are clamped.
#pragma once

#include <limits>

#include "platform/winapi.h"

inline LONG WrapLong(LONGLONG v) { return static_cast<LONG>(v); }

inline bool FitsLong(long double v) {
    return v >= std::numeric_limits<LONG>::min() && v <= std::numeric_limits<LONG>::max();
}

inline LONG ClampLong(long double v) {
    if (v <= std::numeric_limits<LONG>::min()) return std::numeric_limits<LONG>::min();
    if (v >= std::numeric_limits<LONG>::max()) return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(v);
}

// r grown by l to the left, t upwards, r to the right and b downwards (negative values shrink).
inline RECT GrownRect(const RECT& r, LONGLONG l, LONGLONG t, LONGLONG rr, LONGLONG b) {
    return RECT{WrapLong(r.left - l), WrapLong(r.top - t), WrapLong(r.right + rr), WrapLong(r.bottom + b)};
}
inline RECT GrownRect(const RECT& r, const RECT& d) { return GrownRect(r, d.left, d.top, d.right, d.bottom); }
inline RECT MovedRect(const RECT& r, LONGLONG dx, LONGLONG dy) { return GrownRect(r, -dx, -dy, dx, dy); }
