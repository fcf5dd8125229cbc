/*
 * Turns lines, shapes, text and regions into pixels without touching a surface or choosing a
 * colour. Most functions return horizontal runs, each a row with a first x and an x one past the
 * last, and the drawing ones cut them to a limit rectangle. Wide strokes, polygons and glyphs are
 * painted by QPainter into a mask that is read back as runs, while rounded rectangles are computed
 * row by row. Thin lines are walked pixel by pixel through a callback and are not clipped here.
 */
#include "platform/gdi/raster.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi.h"

namespace qy::gdi {

namespace {

// Rasterises with QPainter (no antialiasing) into a coverage mask over the bounds, then reads the runs.
template <class Draw>
std::vector<Span> Rasterise(QRect bounds, const RECT& limit, Draw draw) {
    std::vector<Span> out;
    // RECT excludes its right and bottom edges but a QRect built from two corners includes them,
    // hence the -1.
    bounds = bounds.intersected(QRect(QPoint(limit.left, limit.top), QPoint(limit.right - 1, limit.bottom - 1)));
    if (bounds.isEmpty()) return out;
    // Large shapes go through the mask in bands of rows, so the mask stays small.
    const int bandRows = std::max(1, static_cast<int>((int64_t{1} << 22) / bounds.width()));
    // A shape 4096 pixels wide is handled 1024 rows at a time. draw runs once per band, so it must
    // paint the same whole shape on each call.
    for (int top = bounds.top(); top <= bounds.bottom(); top += bandRows) {
        const QRect band(bounds.left(), top, bounds.width(), std::min(bandRows, bounds.bottom() - top + 1));
        QImage mask(band.size(), QImage::Format_Alpha8);
        mask.fill(0);
        {
            // The inner scope ends the painter before the mask is read.
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing, false);
            // Lets draw work in surface coordinates whichever band is being painted.
            p.translate(-band.left(), -band.top());
            draw(p);
        }
        for (int y = 0; y < mask.height(); ++y) {
            const uchar* row = mask.constScanLine(y);
            int x = 0;
            while (x < mask.width()) {
                while (x < mask.width() && row[x] < 128) ++x;
                const int x0 = x;
                while (x < mask.width() && row[x] >= 128) ++x;
                // Mask values 0, 255, 255, 0 give x0 = 1 and x = 3, a run of two pixels, shifted
                // back to surface coordinates.
                if (x > x0) out.push_back(Span{y + band.top(), x0 + band.left(), x + band.left()});
            }
        }
    }
    return out;
}

// pts must not be empty; both callers return before that can happen.
QRect BoundsOf(const std::vector<POINT>& pts, int grow) {
    long l = LONG_MAX, t = LONG_MAX, r = LONG_MIN, b = LONG_MIN;
    for (const POINT& p : pts) {
        l = std::min<long>(l, p.x), t = std::min<long>(t, p.y);
        r = std::max<long>(r, p.x), b = std::max<long>(b, p.y);
    }
    l -= grow, t -= grow, r += grow + 1, b += grow + 1;
    // A quarter of the int range on each side keeps the width and height of the rectangle from
    // overflowing.
    l = std::clamp<long>(l, INT_MIN / 4, INT_MAX / 4), r = std::clamp<long>(r, INT_MIN / 4, INT_MAX / 4);
    t = std::clamp<long>(t, INT_MIN / 4, INT_MAX / 4), b = std::clamp<long>(b, INT_MIN / 4, INT_MAX / 4);
    return QRect(QPoint(int(l), int(t)), QPoint(int(r) - 1, int(b) - 1));
}

}  // namespace

// Lengths in pixels, alternately drawn and skipped; an empty list means a solid line.
std::vector<int> DashPattern(int penStyle) {
    switch (penStyle) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Walks from a up to but not including b, so joined segments do not visit the shared pixel twice.
// phase belongs to the caller and keeps counting, which carries the dashes on round corners. Gap
// pixels are reported too, with false, so the caller can paint the background there.
void WalkLine(POINT a, POINT b, const std::vector<int>& dash, int& phase,
              const std::function<void(int, int, bool)>& pixel) {
    int period = 0;
    for (int d : dash) period += d;
    auto on = [&]() {
        if (period == 0) return true;
        // With {18, 6} and phase 20, 18 is taken off and the remaining 2 falls in the second part,
        // a gap.
        int p = phase % period;
        for (size_t i = 0; i < dash.size(); ++i) {
            if (p < dash[i]) return i % 2 == 0;
            p -= dash[i];
        }
        return true;
    };
    long x = a.x, y = a.y;
    const long dx = std::labs(long(b.x) - a.x), dy = std::labs(long(b.y) - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    // Far-off lines are cut to a length no surface can show; the clip does the rest.
    const long steps = std::min(std::max(dx, dy), 1L << 17);
    // From (0, 0) to (4, 2) err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
    long err = (dx > dy ? dx : -dy) / 2;
    for (long i = 0; i < steps; ++i) {
        pixel(int(x), int(y), on());
        ++phase;
        // Both tests need the error as it was before either step changed it.
        const long e = err;
        if (e > -dx) err -= dy, x += sx;
        if (e < dy) err += dx, y += sy;
    }
}

std::vector<Span> WideStroke(const std::vector<POINT>& pts, bool closed, int width, const RECT& limit) {
    if (pts.empty()) return {};
    // Growing the bounds by the full width leaves room for the round caps and joins, which reach
    // half of it.
    return Rasterise(BoundsOf(pts, width), limit, [&](QPainter& p) {
        QPainterPath path;
        // The half pixel puts the stroke on pixel centres.
        path.moveTo(pts[0].x + 0.5, pts[0].y + 0.5);
        for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x + 0.5, pts[i].y + 0.5);
        if (closed) path.closeSubpath();
        QPen pen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.strokePath(path, pen);
        // A zero-length stroke still leaves a round dot.
        if (pts.size() == 1 || (pts.size() == 2 && pts[0].x == pts[1].x && pts[0].y == pts[1].y)) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(pts[0].x + 0.5, pts[0].y + 0.5), width / 2.0, width / 2.0);
        }
    });
}

std::vector<Span> PolygonFill(const std::vector<POINT>& pts, int fillMode, const RECT& limit) {
    if (pts.size() < 3) return {};
    return Rasterise(BoundsOf(pts, 1), limit, [&](QPainter& p) {
        QPainterPath path;
        path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        // Corners are taken as they are, without the half pixel of WideStroke, so the fill covers
        // the area between pixel edges.
        path.moveTo(pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x, pts[i].y);
        path.closeSubpath();
        p.fillPath(path, Qt::black);
    });
}

std::vector<Span> RoundRectFill(double l, double t, double r, double b, double rx, double ry, const RECT& limit) {
    std::vector<Span> out;
    if (r <= l || b <= t) return out;
    // Radii of half the size or more turn the shape into an ellipse.
    rx = std::clamp(rx, 0.0, (r - l) / 2);
    ry = std::clamp(ry, 0.0, (b - t) / 2);
    const int y0 = int(std::max<double>(std::floor(t), limit.top));
    const int y1 = int(std::min<double>(std::ceil(b), limit.bottom));
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        if (yc < t || yc >= b) continue;
        double left = l, right = r;
        double dy = 0;
        if (yc < t + ry) dy = t + ry - yc;
        else if (yc > b - ry) dy = yc - (b - ry);
        // In a 10 by 10 circle at the origin, row 0 has dy = 4.5 and k = 0.19, so dx is about
        // 2.18. The edges are about 2.82 and 7.18, and the run covers x 3 to 6.
        if (dy > 0 && ry > 0) {
            const double k = 1.0 - (dy / ry) * (dy / ry);
            if (k < 0) continue;
            const double dx = rx * std::sqrt(k);
            left = l + rx - dx;
            right = r - rx + dx;
        }
        // Pixel x counts when its centre x + 0.5 lies in [left, right).
        const double xa = std::ceil(left - 0.5), xb = std::ceil(right - 0.5);
        // The limit is applied while the values are still doubles, so a far-off edge cannot
        // overflow the cast to int.
        const int ca = int(std::max<double>(xa, limit.left)), cb = int(std::min<double>(xb, limit.right));
        if (ca < cb) out.push_back(Span{y, ca, cb});
    }
    return out;
}

std::vector<Span> TextSpans(const QFont& font, const QString& text, POINT origin, const RECT& limit) {
    const QFontMetrics fm(font);
    // Italic and bold glyphs may reach past their advance; the cell is widened to hold them.
    const QRect bounds(origin.x - fm.height(), origin.y, fm.horizontalAdvance(text) + 3 * fm.height(), fm.height());
    return Rasterise(bounds, limit, [&](QPainter& p) {
        p.setFont(font);
        p.setPen(Qt::black);
        // origin is the top left of the text cell, but Qt draws from the baseline, so the ascent
        // is added.
        p.drawText(QPointF(origin.x, origin.y + fm.ascent()), text);
    });
}

std::vector<Span> ToSpans(const Region& rgn) {
    std::vector<Span> out;
    // Gives one run per row of each rectangle, so rectangles side by side yield separate runs.
    for (const RECT& r : rgn.Rects())
        for (int y = r.top; y < r.bottom; ++y) out.push_back(Span{y, r.left, r.right});
    return out;
}

std::vector<Span> Subtract(const std::vector<Span>& a, const std::vector<Span>& b) {
    return ToSpans(Region::Combine(Region::FromSpans(a), Region::FromSpans(b), RGN_DIFF));
}

}  // namespace qy::gdi
