// Turns primitives into spans of covered pixels (surface coordinates), each pixel at most once.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/region.h"

class QFont;
class QString;

namespace qy::gdi {

// The on/off run lengths of a width-1 styled pen; empty for solid.
std::vector<int> DashPattern(int penStyle);

// Walks a width-1 line from a to b, leaving out b, and tells each pixel whether the dash is on.
// phase carries the dash position from one segment to the next.
void WalkLine(POINT a, POINT b, const std::vector<int>& dash, int& phase,
              const std::function<void(int x, int y, bool on)>& pixel);

// The shape rasterisers below only produce pixels inside limit (the caller's clip box), so a shape far
// larger than any surface costs no more than the part that can show.

// A wide stroke (round caps and joins) through the points, closed or open.
std::vector<Span> WideStroke(const std::vector<POINT>& pts, bool closed, int width, const RECT& limit);

// The interior of a polygon; fillMode ALTERNATE or WINDING.
std::vector<Span> PolygonFill(const std::vector<POINT>& pts, int fillMode, const RECT& limit);

// Pixels whose centres lie inside the rectangle [l, r) x [t, b) with elliptic corners of radii rx, ry;
// rx = (r - l) / 2 and ry = (b - t) / 2 give an ellipse.
std::vector<Span> RoundRectFill(double l, double t, double r, double b, double rx, double ry, const RECT& limit);

// The glyph pixels of one line of text whose cell has its top-left corner at origin.
std::vector<Span> TextSpans(const QFont& font, const QString& text, POINT origin, const RECT& limit);

std::vector<Span> ToSpans(const Region& rgn);
// Spans of a minus spans of b.
std::vector<Span> Subtract(const std::vector<Span>& a, const std::vector<Span>& b);

}  // namespace qy::gdi
