/*
 * Stores a pixel set as rectangles sorted by top and then left, and does set arithmetic on it.
 * Spans and combined regions are both reduced to sorted runs for one stretch of rows, which
 * AppendBand adds to the result from top to bottom. Band finds the rectangles covering a row by
 * binary search, and Contains and Combine read regions through it. The search and the comparison
 * in operator== both depend on this sorted, merged form, so new code that fills m_rects has to
 * keep it.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/gdi.h"

namespace qy::gdi {

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Callers must pass bands from top to bottom, with runs sorted, disjoint and not touching. Equal
// neighbours merge: after the band [0, 1) with run (2, 5), adding [1, 2) with the same run leaves
// the single rectangle {2, 0, 5, 2}.
void AppendBand(std::vector<RECT>& out, int top, int bottom, const Runs& runs) {
    if (runs.empty() || top >= bottom) return;
    // Joins the band above when it ends here with the very same runs.
    if (!out.empty() && out.back().bottom == top) {
        const int prevTop = out.back().top;
        size_t first = out.size();
        while (first > 0 && out[first - 1].top == prevTop) --first;
        if (out.size() - first == runs.size()) {
            bool same = true;
            for (size_t i = 0; i < runs.size() && same; ++i)
                same = out[first + i].left == runs[i].first && out[first + i].right == runs[i].second;
            if (same) {
                // The whole band grows together, since Band recognises its members by their shared
                // top and searches by bottom.
                for (size_t i = first; i < out.size(); ++i) out[i].bottom = bottom;
                return;
            }
        }
    }
    for (const auto& r : runs) out.push_back(RECT{r.first, top, r.second, bottom});
}

void RunsAt(const Region& rgn, int y, Runs& out) {
    out.clear();
    auto [first, last] = rgn.Band(y);
    for (const RECT* r = first; r != last; ++r) out.emplace_back(r->left, r->right);
}

// With a and b both false the result is false in every mode, so gaps outside both regions are
// never filled. RGN_COPY falls to the default.
bool Keep(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Cuts the row at every run edge and decides piece by piece. For RGN_DIFF with a = (0, 10) and b =
// (4, 6), the edges 0, 4, 6, 10 give pieces of which the first and last are kept: (0, 4) and (6,
// 10).
void CombineRuns(const Runs& a, const Runs& b, int mode, Runs& out) {
    out.clear();
    std::vector<int> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (const auto& r : a) xs.insert(xs.end(), {r.first, r.second});
    for (const auto& r : b) xs.insert(xs.end(), {r.first, r.second});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const int x0 = xs[i], x1 = xs[i + 1];
        while (ia < a.size() && a[ia].second <= x0) ++ia;
        while (ib < b.size() && b[ib].second <= x0) ++ib;
        // Testing x0 alone is enough: every run edge is in xs, so no run starts or ends inside
        // [x0, x1).
        const bool inA = ia < a.size() && a[ia].first <= x0;
        const bool inB = ib < b.size() && b[ib].first <= x0;
        if (!Keep(mode, inA, inB)) continue;
        // Kept pieces that touch are joined, so (0, 4) OR (4, 8) comes out as (0, 8) and equal
        // sets get equal runs.
        if (!out.empty() && out.back().second == x0)
            out.back().second = x1;
        else
            out.emplace_back(x0, x1);
    }
}

}  // namespace

namespace {

// Far enough for any drawing, near enough that offsets and sizes never overflow.
LONG Clamp(int64_t v) {
    constexpr int64_t limit = int64_t{1} << 30;
    return static_cast<LONG>(v < -limit ? -limit : v > limit ? limit : v);
}

}  // namespace

// An inverted or empty rectangle stores nothing. Clamping comes before the test, so one lying
// wholly beyond the limit collapses and is dropped too.
Region::Region(const RECT& r) {
    const RECT c{Clamp(r.left), Clamp(r.top), Clamp(r.right), Clamp(r.bottom)};
    if (c.left < c.right && c.top < c.bottom) m_rects.push_back(c);
}

Region Region::FromSpans(std::vector<Span> spans) {
    // The order by row and then by left edge lets the loop below build each row in a single pass.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    Region out;
    Runs runs;
    size_t i = 0;
    while (i < spans.size()) {
        const int y = spans[i].y;
        runs.clear();
        for (; i < spans.size() && spans[i].y == y; ++i) {
            const Span& s = spans[i];
            if (s.x0 >= s.x1) continue;
            // Touching spans join as well as overlapping ones: [1, 4), [4, 6) and [5, 9) in one
            // row become (1, 9).
            if (!runs.empty() && s.x0 <= runs.back().second)
                runs.back().second = std::max(runs.back().second, s.x1);
            else
                runs.emplace_back(s.x0, s.x1);
        }
        // Each row is offered as a band one pixel high, and AppendBand merges it with an equal row
        // above. A row holding only empty spans adds nothing.
        AppendBand(out.m_rects, y, y + 1, runs);
    }
    return out;
}

int Region::Kind() const {
    if (m_rects.empty()) return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Box() const {
    if (m_rects.empty()) return RECT{0, 0, 0, 0};
    // Band order gives top and bottom directly from the first and last rectangles; left and right
    // need the scan.
    RECT box{m_rects.front().left, m_rects.front().top, m_rects.front().right, m_rects.back().bottom};
    for (const RECT& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    return box;
}

// The pointers refer into m_rects and go stale when it changes. For bands [0, 2) and [5, 8), row 3
// finds the second band by its bottom, but its top lies below the row, so the result is an empty
// range.
std::pair<const RECT*, const RECT*> Region::Band(int y) const {
    const RECT* begin = m_rects.data();
    const RECT* end = begin + m_rects.size();
    // Bands are sorted and disjoint, so bottoms never decrease.
    const RECT* first = std::upper_bound(begin, end, y, [](int v, const RECT& r) { return v < r.bottom; });
    if (first == end || first->top > y) return {end, end};
    const RECT* last = first;
    while (last != end && last->top == first->top) ++last;
    return {first, last};
}

bool Region::Contains(int x, int y) const {
    auto [first, last] = Band(y);
    for (const RECT* r = first; r != last; ++r)
        if (x >= r->left && x < r->right) return true;
    return false;
}

bool Region::Intersects(const RECT& rc) const {
    if (rc.left >= rc.right || rc.top >= rc.bottom) return false;
    for (const RECT& r : m_rects)
        if (r.left < rc.right && rc.left < r.right && r.top < rc.bottom && rc.top < r.bottom) return true;
    return false;
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects)
        r = RECT{Clamp(int64_t{r.left} + dx), Clamp(int64_t{r.top} + dy), Clamp(int64_t{r.right} + dx),
                 Clamp(int64_t{r.bottom} + dy)};
    // Rectangles pressed together at the limit may have become empty.
    std::erase_if(m_rects, [](const RECT& r) { return r.left >= r.right || r.top >= r.bottom; });
}

// Comparing lists compares pixel sets only because equal neighbouring bands and touching runs have
// been merged.
bool Region::operator==(const Region& o) const {
    if (m_rects.size() != o.m_rects.size()) return false;
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const RECT &a = m_rects[i], &b = o.m_rects[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
    }
    return true;
}

// Builds its result apart from a and b. Taking {2, 3, 5, 6} out of {0, 0, 10, 10} cuts the rows at
// 0, 3, 6 and 10 and yields four rectangles: one above, two beside the hole and one below.
Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    // Clipping to a rectangle inside a rectangular clip is the common case: one band at most.
    if (mode == RGN_AND && a.m_rects.size() <= 1 && b.m_rects.size() <= 1) {
        Region out;
        if (a.IsEmpty() || b.IsEmpty()) return out;
        const RECT &p = a.m_rects.front(), &q = b.m_rects.front();
        const RECT r{std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right),
                     std::min(p.bottom, q.bottom)};
        if (r.left < r.right && r.top < r.bottom) out.m_rects.push_back(r);
        return out;
    }
    std::vector<int> ys;
    ys.reserve((a.m_rects.size() + b.m_rects.size()) * 2);
    for (const RECT& r : a.m_rects) ys.insert(ys.end(), {r.top, r.bottom});
    for (const RECT& r : b.m_rects) ys.insert(ys.end(), {r.top, r.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    Runs ra, rb, rc;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        // No rectangle starts or ends between two neighbouring cuts, so the runs of the first row
        // hold for the whole slab.
        RunsAt(a, ys[i], ra);
        RunsAt(b, ys[i], rb);
        CombineRuns(ra, rb, mode, rc);
        AppendBand(out.m_rects, ys[i], ys[i + 1], rc);
    }
    return out;
}

}  // namespace qy::gdi
