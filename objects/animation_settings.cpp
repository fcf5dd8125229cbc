/*
 * Keeps an object's motion path and animation numbers, edits the path in place, and turns it all
 * into a flat record and back. The points sit in one heap block that the object owns; its pointer
 * and count change together in TakeBlock. Calls that replace the path get a block first, fill it,
 * and hand it over last, so a failed allocation leaves the old path as it was.
 */
#include "objects/animation_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "objects/coords.h"
#include "objects/record_io.h"

namespace {

// The path lives on the heap: a document holds many short paths, and a block of pages of its own for
// each would cost a mapping and a page fault apiece.
POINT* NewBlock(int count) { return new (std::nothrow) POINT[static_cast<size_t>(count)]; }

void FreeBlock(POINT* block) { delete[] block; }

}  // namespace

CAnimationSettings::~CAnimationSettings() { FreeBlock(m_pPoints); }

POINT* CAnimationSettings::BlockFor(int count) {
    // The block handed back here is the live path itself, so a caller that fills it is already
    // overwriting the old points.
    if (m_pPoints && count == m_nPointCount) return m_pPoints;
    return NewBlock(count);
}

void CAnimationSettings::TakeBlock(POINT* block, int count) {
    // When BlockFor gave back the current block, freeing it here would leave the object holding a
    // dead pointer.
    if (block != m_pPoints) FreeBlock(m_pPoints);
    m_pPoints = block;
    m_nPointCount = count;
}

int CAnimationSettings::GetPath(POINT** out) const {
    if (m_nPointCount <= 0 || !m_pPoints) return 0;
    auto* copy = static_cast<POINT*>(VirtualAlloc(nullptr, sizeof(POINT) * size_t(m_nPointCount), MEM_COMMIT, PAGE_READWRITE));
    if (!copy) return -1;
    std::memcpy(copy, m_pPoints, sizeof(POINT) * size_t(m_nPointCount));
    *out = copy;
    return m_nPointCount;
}

BOOL CAnimationSettings::SetPath(int count, const POINT* points) {
    if (count <= 0 || !points) {
        ClearPath();
        return TRUE;
    }
    POINT* block = BlockFor(count);
    if (!block) return FALSE;
    // The source may be this object's own path, as when CopyFrom is given the object itself, so
    // the copy has to allow overlap. An old block of another size is freed only afterwards, in
    // TakeBlock.
    std::memmove(block, points, sizeof(POINT) * size_t(count));
    TakeBlock(block, count);
    return TRUE;
}

void CAnimationSettings::ClearPath() { TakeBlock(nullptr, 0); }

BOOL CAnimationSettings::MakeDefaultPath(const RECT* rect) {
    POINT* block = BlockFor(DEFAULT_PATH_POINTS);
    if (!block) return FALSE;
    const LONGLONG x = rect->left + (LONGLONG(rect->right) - rect->left) / 2;
    const LONGLONG y = rect->top + (LONGLONG(rect->bottom) - rect->top) / 2;
    // A rectangle from 0 to 100 gives x = 50, and the points run 50, 53 and so on up to 137.
    for (int i = 0; i < DEFAULT_PATH_POINTS; ++i) block[i] = POINT{WrapLong(x + 3 * i), WrapLong(y)};
    TakeBlock(block, DEFAULT_PATH_POINTS);
    return TRUE;
}

void CAnimationSettings::CenterPath(const RECT* rect) {
    if (m_nPointCount <= 0) return;
    const LONGLONG width = (LONGLONG(rect->right) - rect->left + 7) & ~LONGLONG(7);
    const LONGLONG height = LONGLONG(rect->bottom) - rect->top + 1;
    // For a rectangle at 0,0 of 100 by 50, width becomes 104 and height 51, so the first point
    // moves to 52,25. Both shifts are taken before the loop, which overwrites that point.
    const LONGLONG dx = rect->left + (width >> 1) - m_pPoints[0].x;
    const LONGLONG dy = rect->top + (height >> 1) - m_pPoints[0].y;
    for (int i = 0; i < m_nPointCount; ++i) m_pPoints[i] = POINT{WrapLong(m_pPoints[i].x + dx), WrapLong(m_pPoints[i].y + dy)};
}

void CAnimationSettings::ReversePath() {
    if (m_nPointCount >= 2) std::reverse(m_pPoints, m_pPoints + m_nPointCount);
}

void CAnimationSettings::FlattenPath() {
    const int n = m_nPointCount;
    if (n < 3) return;
    const POINT first = m_pPoints[0], last = m_pPoints[n - 1];
    // The step divides by the number of points, so the last one ends one step short of its place.
    const float dx = static_cast<float>((double(last.x) - first.x) / n);
    const float dy = static_cast<float>((double(last.y) - first.y) / n);
    long double ox = 0, oy = 0;
    // The offsets keep their fractions and only the sums are truncated: from 0 towards 10 with 4
    // points the step is 2.5 and x runs 0, 2, 5, 7.
    for (int i = 0; i < n; ++i) {
        m_pPoints[i] = POINT{WrapLong(static_cast<LONGLONG>(std::trunc(first.x + ox))),
                             WrapLong(static_cast<LONGLONG>(std::trunc(first.y + oy)))};
        ox += dx;
        oy += dy;
    }
}

BOOL CAnimationSettings::CopyFrom(const CAnimationSettings* other) {
    // The path goes first because it is the one step that can fail.
    if (!SetPath(other->m_nPointCount, other->m_pPoints)) return FALSE;
    m_nInterval = other->m_nInterval;
    m_nFlags = other->m_nFlags;
    m_nReserved = other->m_nReserved;
    m_nCellCount = other->m_nCellCount;
    return TRUE;
}

int CAnimationSettings::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    // Load reads the fields in this same order, which is not the order of the members.
    writer.Int(m_nInterval);
    writer.Int(m_nFlags);
    writer.Int(m_nReserved);
    writer.Int(m_nCellCount);
    const int count = m_nPointCount > 0 ? m_nPointCount : 0;
    writer.Int(count);
    for (int i = 0; i < count; ++i) {
        writer.Int(m_pPoints[i].x);
        writer.Int(m_pPoints[i].y);
    }
    return writer.Written();
}

int CAnimationSettings::Load(const BYTE* data, int length) {
    CFieldReader reader(data, length);
    const LONG interval = reader.Int();
    const LONG flags = reader.Int();
    const LONG reserved = reader.Int();
    const LONG cells = reader.Int();
    const LONG stored = reader.Int();
    if (!reader.Ok()) return ANIMATION_BAD_RECORD;
    // A count of 0 or less stands for no path.
    const int count = stored > 0 ? stored : 0;
    // Asked before allocating, so the stored count alone cannot decide how much memory is
    // requested.
    if (!reader.Holds(count, sizeof(POINT))) return ANIMATION_BAD_RECORD;
    POINT* block = nullptr;
    if (count > 0) {
        block = NewBlock(count);
        if (!block) return ANIMATION_BAD_RECORD;
        for (int i = 0; i < count; ++i) {
            block[i].x = reader.Int();
            block[i].y = reader.Int();
        }
    }
    TakeBlock(block, count);
    m_nInterval = interval;
    m_nFlags = flags;
    m_nReserved = reserved;
    m_nCellCount = cells;
    return ANIMATION_RECORD_SIZE + 8 * count;
}
