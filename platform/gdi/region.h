// A set of pixels kept as y-x banded rectangles: rows of equal spans form one band, bands never overlap.
#pragma once

#include <vector>

#include "platform/base/types.h"

namespace qy::gdi {

// One run of pixels in row y, x0 inclusive, x1 exclusive.
struct Span {
    int y;
    int x0;
    int x1;
};

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);
    // Spans in any order, overlaps allowed.
    static Region FromSpans(std::vector<Span> spans);

    bool IsEmpty() const { return m_rects.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    RECT Box() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    void Offset(int dx, int dy);
    const std::vector<RECT>& Rects() const { return m_rects; }
    bool operator==(const Region& o) const;

    // mode: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY (a).
    static Region Combine(const Region& a, const Region& b, int mode);
    Region Intersect(const RECT& r) const { return Combine(*this, Region(r), 1); }

    // The rectangles of the band holding row y, as [first, last).
    std::pair<const RECT*, const RECT*> Band(int y) const;

private:
    std::vector<RECT> m_rects;
};

}  // namespace qy::gdi
