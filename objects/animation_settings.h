// How one object animates: cells to cycle through, frame interval, bounce, and its motion path.
#pragma once

#include "platform/winapi.h"

constexpr int ANIMATION_RECORD_SIZE = 20;  // plus 8 bytes a path point
constexpr int ANIMATION_BAD_RECORD = -1;
constexpr int DEFAULT_PATH_POINTS = 30;

class CAnimationSettings {
public:
    CAnimationSettings() = default;
    virtual ~CAnimationSettings();
    CAnimationSettings(const CAnimationSettings&) = delete;
    CAnimationSettings& operator=(const CAnimationSettings&) = delete;

    BOOL IsBounce() const { return m_nFlags & 1; }
    int GetFlags() const { return m_nFlags; }
    void SetFlags(int flags) { m_nFlags = flags; }
    int GetCellCount() const { return m_nCellCount; }
    void SetCellCount(int cells) { m_nCellCount = cells; }
    int GetInterval() const { return m_nInterval; }
    void SetInterval(int ms) { m_nInterval = ms; }
    int GetPointCount() const { return m_nPointCount; }
    const POINT* GetPoints() const { return m_pPoints; }

    // A copy of the path in a new block of whole pages that the caller frees (VirtualFree); the
    // count, 0 without a path (out untouched), -1 when no block could be had.
    int GetPath(POINT** out) const;
    // False (path unchanged) when no block could be had.
    BOOL SetPath(int count, const POINT* points);
    void ClearPath();
    // 30 points, 3 pixels apart to the right, from the rectangle's centre.
    BOOL MakeDefaultPath(const RECT* rect);
    // Moves the path so that its first point lands on the rectangle's centre (width rounded up to 8).
    void CenterPath(const RECT* rect);
    void ReversePath();
    // Spreads the points evenly along the line from the first point towards the last.
    void FlattenPath();
    // False (these settings unchanged) when no block could be had.
    BOOL CopyFrom(const CAnimationSettings* other);

    // Bytes written; the buffer holds GetStoredSize() bytes.
    int Store(BYTE* buffer) const;
    // Bytes read, or ANIMATION_BAD_RECORD (the settings are then unchanged).
    int Load(const BYTE* data, int length);
    int GetStoredSize() const { return ANIMATION_RECORD_SIZE + 8 * (m_nPointCount > 0 ? m_nPointCount : 0); }

private:
    // A block for count points, reusing the current one when the count is the same.
    POINT* BlockFor(int count);
    void TakeBlock(POINT* block, int count);

    int m_nFlags = 0;
    int m_nReserved = 0;
    int m_nCellCount = 0;
    int m_nInterval = 0;
    int m_nPointCount = 0;
    POINT* m_pPoints = nullptr;
};
