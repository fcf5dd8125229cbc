// The rectangles of the applet that changed in one Run-mode frame: at most ten, kept coarse so that
// neighbouring moves of one sprite coalesce and the copies stay aligned.
#pragma once

#include "platform/base/geometry.h"

class CDirtyRectList {
public:
    static constexpr int MAX_RECTS = 10;

    void Clear() { m_nCount = 0; }
    // Left and right snap outwards to multiples of four, a negative left or top becomes 0, and what is
    // then empty adds nothing; the new rectangle merges with every held one it overlaps or touches,
    // and into the cheapest one when ten are held.
    void Add(const RECT& rect);
    int GetCount() const { return m_nCount; }
    const CRect& Get(int i) const { return m_rc[i]; }

private:
    CRect m_rc[MAX_RECTS];
    int m_nCount = 0;
};
