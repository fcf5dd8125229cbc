// Coordinate arithmetic that damaged records cannot push into undefined behaviour: sums run in 64
// bits and wrap back to 32 as the stored words would; scaled values are clamped.
#pragma once

#include <cmath>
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

inline LONGLONG RectWidth(const RECT& r) { return LONGLONG(r.right) - r.left; }
inline LONGLONG RectHeight(const RECT& r) { return LONGLONG(r.bottom) - r.top; }
// The centre by integer halving.
inline POINT RectCentre(const RECT& r) {
    return POINT{WrapLong(r.left + RectWidth(r) / 2), WrapLong(r.top + RectHeight(r) / 2)};
}

// How far a span of from pixels grows to reach to pixels; a span of nothing (a group of horizontal
// lines) keeps its content's size instead of dividing by zero.
// Computed in double, as the group's scaling is defined.
inline double SpanScale(LONGLONG to, LONGLONG from) {
    return from != 0 ? static_cast<double>(to) / static_cast<double>(from) : 1.0;
}

// r, given in the frame of from, mapped into to with the scales sx and sy, truncating toward zero.
inline RECT MapScaledRect(const RECT& r, const RECT& from, const RECT& to, double sx, double sy) {
    RECT t;
    t.left = WrapLong(to.left + LONGLONG(ClampLong(std::trunc(static_cast<double>(LONGLONG(r.left) - from.left) * sx))));
    t.top = WrapLong(to.top + LONGLONG(ClampLong(std::trunc(static_cast<double>(LONGLONG(r.top) - from.top) * sy))));
    t.right = WrapLong(t.left + LONGLONG(ClampLong(std::trunc(static_cast<double>(RectWidth(r)) * sx))));
    t.bottom = WrapLong(t.top + LONGLONG(ClampLong(std::trunc(static_cast<double>(RectHeight(r)) * sy))));
    return t;
}
