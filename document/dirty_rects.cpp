#include "document/dirty_rects.h"

#include <cstdint>

namespace {

int64_t Area(const RECT& r) { return int64_t(r.right - r.left) * int64_t(r.bottom - r.top); }

CRect Union(const RECT& a, const RECT& b) {
    return CRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                 a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
}

// On each axis the one that starts first reaches at least to the start of the other.
bool OverlapsOrTouches(const RECT& a, const RECT& b) {
    const bool x = a.left <= b.left ? a.right >= b.left : b.right >= a.left;
    const bool y = a.top <= b.top ? a.bottom >= b.top : b.bottom >= a.top;
    return x && y;
}

}  // namespace

void CDirtyRectList::Add(const RECT& rect) {
    CRect r(rect);
    for (;;) {
        if (r.top < 0) r.top = 0;
        r.left = r.left < 0 ? 0 : (r.left & ~3);
        r.right = r.right > INT32_MAX - 3 ? (INT32_MAX & ~3) : ((r.right + 3) & ~3);
        // Nothing of the applet to redraw: a rectangle wholly left of or above it, or one that wrapped.
        if (r.right <= r.left || r.bottom <= r.top) return;
        int i = 0;
        while (i < m_nCount && !OverlapsOrTouches(m_rc[i], r)) ++i;
        if (i == m_nCount) break;
        const CRect merged = Union(m_rc[i], r);
        for (int k = i + 1; k < m_nCount; ++k) m_rc[k - 1] = m_rc[k];
        --m_nCount;
        r = merged;
    }
    if (m_nCount < MAX_RECTS) {
        m_rc[m_nCount++] = r;
        return;
    }
    int best = 0;
    int64_t bestGrowth = 0;
    for (int i = 0; i < m_nCount; ++i) {
        const int64_t growth = Area(Union(m_rc[i], r)) - Area(m_rc[i]);
        if (i == 0 || growth < bestGrowth) best = i, bestGrowth = growth;
    }
    m_rc[best] = Union(m_rc[best], r);
}
