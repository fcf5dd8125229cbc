// Rectangle functions with the Windows rules, and the class library's CPoint, CSize and CRect.
#pragma once

#include "platform/base/types.h"

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT r);
BOOL CopyRect(LPRECT dst, LPCRECT src);
// TRUE for a null pointer as well.
BOOL IsRectEmpty(LPCRECT r);
BOOL EqualRect(LPCRECT a, LPCRECT b);
// Left and top edges count as inside, right and bottom edges as outside.
BOOL PtInRect(LPCRECT r, POINT pt);
BOOL OffsetRect(LPRECT r, int dx, int dy);
// Moves each side outward by the amount given, so the width changes by twice dx; negative amounts
// shrink the rectangle and can turn it inside out.
BOOL InflateRect(LPRECT r, int dx, int dy);
// An empty intersection gives the empty rectangle (0,0,0,0) and FALSE.
BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b);
// Empty inputs are ignored; both empty gives the empty rectangle and FALSE.
BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b);
// The result is a single rectangle, so a part of b that does not span a full side of a is not
// removed.
BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b);

// Declared early because CPoint's difference operator names CSize as its return type.
class CSize;
class CRect;

// Adds no fields to POINT. CRect::TopLeft and BottomRight view a pair of RECT fields as a CPoint,
// so a new field or a virtual function here would break them.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
    CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // Explicit, so that an integer is not silently taken for a packed pair of coordinates.
    explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}

    void Offset(int dx, int dy) { x += dx, y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    CPoint& operator+=(SIZE s) { Offset(s); return *this; }
    CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
    CPoint& operator+=(POINT p) { Offset(p); return *this; }
    CPoint& operator-=(POINT p) { Offset(-p.x, -p.y); return *this; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    // Adding two points gives a point, while subtracting one from another gives a CSize.
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // Defined after CSize, since returning one by value needs the complete type.
    inline CSize operator-(POINT p) const;
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(SIZE s) : SIZE(s) {}
    CSize(POINT p) : SIZE{p.x, p.y} {}

    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    CSize& operator+=(SIZE s) { cx += s.cx, cy += s.cy; return *this; }
    CSize& operator-=(SIZE s) { cx -= s.cx, cy -= s.cy; return *this; }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

// The point (10,7) minus (4,2) gives the size (6,5).
inline CSize CPoint::operator-(POINT p) const { return CSize(x - p.x, y - p.y); }

// Adds no state to RECT, and its conversions let it be passed straight to the global functions.
// Members that share a name with one of those call it with a leading ::, because the member name
// hides the global one.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // The pointer is read without a test, so it must not be null.
    CRect(LPCRECT r) : RECT(*r) {}
    // Point (2,3) with size (10,20) gives (2,3,12,23).
    CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative while left lies beyond right; call NormalizeRect first where a true width is
    // needed.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Returns a reference into the rectangle, so writing to it moves the corner. This relies on
    // left and top being neighbours in that order.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division rounds toward zero: 0 and 5 give 2, -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty: (5,5,5,9) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { *static_cast<RECT*>(this) = *r; }
    BOOL EqualRect(LPCRECT r) const { return ::EqualRect(this, r); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // Each side has its own amount, here and in the overload taking a rectangle, whose fields
    // serve as four amounts and not as a position.
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    void InflateRect(LPCRECT r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Swaps left/right and top/bottom where they are the wrong way round.
    void NormalizeRect();
    // Replaces this rectangle with the result, and either argument may be this rectangle itself.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != 0; }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    CRect& operator=(const RECT& r) { CopyRect(&r); return *this; }
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
    // Becomes (0,0,0,0) when the two do not overlap.
    CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
    // An empty operand adds nothing, so a union can be built up starting from a default CRect.
    CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator&(const RECT& o) const { CRect r; r.IntersectRect(this, &o); return r; }
    CRect operator|(const RECT& o) const { CRect r; r.UnionRect(this, &o); return r; }
};
