/*
 * Keeps a growable array of points and draws, hit-tests, edits and stores shapes made from it. A
 * polygon holds its points in the frame of m_rectOriginal and maps a copy into m_rect whenever it
 * draws or tests, so resizing changes only the rectangle. Edits that need real positions first
 * fold the mapping into the points with FitPointsToRect, then change them and rebuild both
 * rectangles. The path polyline skips the mapping: its points are already in drawing coordinates,
 * and m_rect is merely recomputed from them. Vertex and edge numbers handed out by the searches
 * start at 1, with 0 for no match.
 */
#include "objects/point_list_graphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/framework.h"
#include "images/utilities.h"
#include "objects/coords.h"
#include "objects/xor_outline_scope.h"

namespace {

// How far from an edge a point may lie and still be on it, in pixels.
constexpr double kEdgeReach = 2.0;


// The differences are taken in 64 bits because subtracting two LONGs can overflow a LONG; WrapLong
// narrows the sum again.
void OffsetInto(POINT* pts, int n, const RECT& from, const RECT& to) {
    const LONGLONG dx = LONGLONG(to.left) - from.left, dy = LONGLONG(to.top) - from.top;
    for (int i = 0; i < n; ++i) pts[i] = POINT{WrapLong(pts[i].x + dx), WrapLong(pts[i].y + dy)};
}

// Each coordinate rounded half up (truncation of x + 0.5); zero extents count as 1.
void ScaleInto(POINT* pts, int n, const RECT& from, const RECT& to) {
    // For a width going from 0..100 to 50..250 the factor is 2, so x = 30 gives 30 * 2 + 50 + 0.5
    // = 110.5, stored as 110. With a source width of 0 every point on the left edge has offset 0
    // and lands on to.left, whatever the factor.
    const LONGLONG ow = LONGLONG(from.right) - from.left, oh = LONGLONG(from.bottom) - from.top;
    const LONGLONG tw = LONGLONG(to.right) - to.left, th = LONGLONG(to.bottom) - to.top;
    const double sx = static_cast<double>(static_cast<long double>(tw ? tw : 1) / (ow ? ow : 1));
    const double sy = static_cast<double>(static_cast<long double>(th ? th : 1) / (oh ? oh : 1));
    for (int i = 0; i < n; ++i) {
        const long double x = (static_cast<long double>(pts[i].x) - from.left) * sx + to.left + 0.5L;
        const long double y = (static_cast<long double>(pts[i].y) - from.top) * sy + to.top + 0.5L;
        pts[i] = POINT{ClampLong(std::trunc(x)), ClampLong(std::trunc(y))};
    }
}

// Brings points held in the frame of from into to: moved when the sizes agree, else scaled.
void MapInto(POINT* pts, int n, const RECT& from, const RECT& to) {
    // Equal rectangles leave the points untouched, and equal sizes need whole-number moves only,
    // so neither case goes through floating point.
    if (EqualRect(&from, &to)) return;
    if (LONGLONG(from.right) - from.left == LONGLONG(to.right) - to.left &&
        LONGLONG(from.bottom) - from.top == LONGLONG(to.bottom) - to.top)
        OffsetInto(pts, n, from, to);
    else
        ScaleInto(pts, n, from, to);
}

// Projects p onto the line and clamps the position t to the segment, so beyond an end the distance
// is to that end point. For a = (0, 0), b = (10, 0), p = (13, 4), t is 1.3, clamped to 1, and the
// result is hypot(3, 4) = 5. A segment of zero length uses t = 0, the distance to a.
double DistanceToSegment(const POINT& p, const POINT& a, const POINT& b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double px = double(p.x) - a.x, py = double(p.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

// The columns [first, last) of row y that the polygon's alternate fill covers, judged at the
// pixel centres as its region is. Worked out per row: rasterising the whole region of a large
// polygon costs time in proportion to its area, which a hit test or a rubber band cannot wait for.
std::vector<std::pair<LONGLONG, LONGLONG>> FillSpans(const std::vector<POINT>& pts, LONG y) {
    std::vector<double> crossings;
    const double yc = double(y) + 0.5;
    // j trails i and starts on the last point, so the closing edge is included.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const double ay = pts[j].y, by = pts[i].y;
        // Only edges with ends on opposite sides of the row's centre line count. This drops
        // horizontal edges, so the division below never has a zero divisor, and a closed outline
        // gives an even number of crossings.
        if ((ay > yc) == (by > yc)) continue;
        crossings.push_back(pts[j].x + (yc - ay) * (double(pts[i].x) - pts[j].x) / (by - ay));
    }
    std::sort(crossings.begin(), crossings.end());
    std::vector<std::pair<LONGLONG, LONGLONG>> spans;
    // Sorted crossings taken in pairs are the inside stretches of the alternate rule. Crossings at
    // 2.0 and 5.0 give first = 2 and last = 5, which covers columns 2, 3 and 4.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        // A centre exactly on a crossing belongs to the span on its left.
        const LONGLONG first = LONGLONG(std::floor(crossings[k] - 0.5)) + 1;
        const LONGLONG last = LONGLONG(std::floor(crossings[k + 1] - 0.5)) + 1;
        // A stretch between two pixel centres covers no column: 2.6 to 3.4 gives first = last = 3
        // and is dropped.
        if (first < last) spans.emplace_back(first, last);
    }
    return spans;
}

}  // namespace

// --- point list

CPointListGraphic::CPointListGraphic() : CPointListGraphic(GRAPHIC_POINTLIST) {}

CPointListGraphic::CPointListGraphic(int type) : CShapeGraphic(type) { ReservePoints(1); }

CPointListGraphic::~CPointListGraphic() {
    // MEM_RELEASE requires a size of 0 and frees the whole block.
    if (m_pPoints) VirtualFree(m_pPoints, 0, MEM_RELEASE);
}

// Makes room for count points, at least one, without changing m_nPoints; callers raise the count
// themselves. On failure m_pPoints keeps its value.
bool CPointListGraphic::ReservePoints(int count) {
    const SIZE_T bytes = sizeof(POINT) * static_cast<SIZE_T>(std::max(count, 1));
    void* block = GrowVirtualBlock(m_pPoints, bytes, TRUE);
    if (!block) return false;
    m_pPoints = static_cast<POINT*>(block);
    return true;
}

// The type, the count and the memory are settled before the first member is read, so a record
// refused here leaves the base fields and the point count as they were. The count is checked
// against the rest of the record before memory is reserved for it.
int CPointListGraphic::Load(const BYTE* data, int length) {
    if (length < POINTLIST_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    CFieldReader head(data, length);
    if (head.Int() != m_nType) return GRAPHIC_BAD_RECORD;
    CFieldReader countField(data + SHAPE_RECORD_SIZE, length - SHAPE_RECORD_SIZE);
    const LONG count = countField.Int();
    if (!countField.Holds(count, sizeof(POINT)) || !ReservePoints(count)) return GRAPHIC_BAD_RECORD;

    CFieldReader reader(data, length);
    ReadBase(reader);
    ReadShape(reader);
    // Steps over the count, already read through countField.
    reader.Int();
    for (int i = 0; i < count; ++i) {
        m_pPoints[i].x = reader.Int();
        m_pPoints[i].y = reader.Int();
    }
    m_nPoints = count;
    // Each point takes two 4-byte fields, so three points add 24 bytes to the fixed part.
    return POINTLIST_RECORD_SIZE + 8 * count;
}

// The field order must match Load: base, shape, count, then x and y of each point. The caller
// provides a buffer large enough for all of it.
int CPointListGraphic::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    WriteShape(writer);
    writer.Int(m_nPoints);
    for (int i = 0; i < m_nPoints; ++i) {
        writer.Int(m_pPoints[i].x);
        writer.Int(m_pPoints[i].y);
    }
    return writer.Written();
}

// Right and bottom are the greatest coordinates themselves, not one past them: (3, 7) and (10, 2)
// give {3, 2, 10, 7}, and a single point gives a rectangle of no size.
void CPointListGraphic::ComputePointBounds(RECT* out) const {
    if (m_nPoints <= 0) {
        SetRectEmpty(out);
        return;
    }
    RECT r{m_pPoints[0].x, m_pPoints[0].y, m_pPoints[0].x, m_pPoints[0].y};
    for (int i = 1; i < m_nPoints; ++i) {
        r.left = std::min(r.left, m_pPoints[i].x);
        r.top = std::min(r.top, m_pPoints[i].y);
        r.right = std::max(r.right, m_pPoints[i].x);
        r.bottom = std::max(r.bottom, m_pPoints[i].y);
    }
    *out = r;
}

void CPointListGraphic::SetPoint(int index, const POINT* point) {
    if (index >= 0 && index < m_nPoints) m_pPoints[index] = *point;
}

// An index out of range leaves *out unchanged, so the caller should set it beforehand.
void CPointListGraphic::GetPoint(int index, POINT* out) const {
    if (index >= 0 && index < m_nPoints) *out = m_pPoints[index];
}

BOOL CPointListGraphic::AppendPoint(const POINT* point) {
    // The test for the largest int keeps m_nPoints + 1 from overflowing.
    if (m_nPoints == std::numeric_limits<int>::max() || !ReservePoints(m_nPoints + 1)) return FALSE;
    m_pPoints[m_nPoints++] = *point;
    return TRUE;
}

// Takes a zero-based index and does not check it; callers make sure it names an existing point.
// Removing the last point moves zero bytes, and the block keeps its size.
void CPointListGraphic::RemovePoint(int index0) {
    std::memmove(m_pPoints + index0, m_pPoints + index0 + 1, sizeof(POINT) * size_t(m_nPoints - index0 - 1));
    --m_nPoints;
}

// The index counts from 1, like the vertex codes of FindVertexIn.
void CPointListGraphic::DeletePoint(int index) {
    if (index >= 1 && index <= m_nPoints) RemovePoint(index - 1);
}

// Room is reserved first, so running out of memory leaves this object unchanged. After that the
// points are copied even if CopyShapeFrom reports failure, which is passed on as the result.
BOOL CPointListGraphic::CopyPointsFrom(const CPointListGraphic* other) {
    if (!ReservePoints(other->m_nPoints)) return FALSE;
    const BOOL shapeCopied = CopyShapeFrom(other);
    if (other->m_nPoints > 0) std::memcpy(m_pPoints, other->m_pPoints, sizeof(POINT) * size_t(other->m_nPoints));
    m_nPoints = other->m_nPoints;
    return shapeCopied;
}

std::unique_ptr<CGraphic> CPointListGraphic::Clone() const {
    auto copy = std::make_unique<CPointListGraphic>();
    copy->CopyPointsFrom(this);
    return copy;
}

// --- polygon

CPolygonGraphic::CPolygonGraphic() : CPolygonGraphic(GRAPHIC_POLYGON) {}

CPolygonGraphic::CPolygonGraphic(int type) : CPointListGraphic(type) {
    // Empty and inverted, so that the first point replaces it.
    SetRect(1000, 1000, -1000, -1000);
    SetOriginalRect(1000, 1000, -1000, -1000);
}

std::unique_ptr<CGraphic> CPolygonGraphic::Clone() const {
    auto copy = std::make_unique<CPolygonGraphic>();
    copy->CopyPolygonFrom(this);
    return copy;
}

// Moves the points only; both rectangles stay, unlike in FitPointsToRect, so the caller has to
// bring m_rectOriginal into line.
void CPolygonGraphic::ScalePointsTo(const RECT* r) { ScaleInto(m_pPoints, m_nPoints, m_rectOriginal, *r); }

void CPolygonGraphic::OffsetPointsTo(const RECT* r) { OffsetInto(m_pPoints, m_nPoints, m_rectOriginal, *r); }

// Makes the current mapping permanent. With both rectangles equal to r, later mapping into m_rect
// changes nothing until the bounds move again. The rounding is permanent too, so points squeezed
// into a narrow rectangle do not regain their shape when it is widened.
void CPolygonGraphic::FitPointsToRect(const RECT* r) {
    MapInto(m_pPoints, m_nPoints, m_rectOriginal, *r);
    m_rect = *r;
    m_rectOriginal = *r;
}

// Works on a copy, so repeated resizing always starts from the held points and rounding errors do
// not add up.
std::vector<POINT> CPolygonGraphic::MappedPoints(const RECT& target) const {
    std::vector<POINT> pts = HeldPoints();
    MapInto(pts.data(), m_nPoints, m_rectOriginal, target);
    return pts;
}

RECT CPolygonGraphic::DrawingTarget(const RECT& bounds) const {
    // Half the pen width, rounded up, is kept free on each side: a width of 3 gives (3 + 1) / 2 =
    // 2.
    const LONGLONG dx = std::max<LONGLONG>(0, (LONGLONG(m_logpen.lopnWidth.x) + 1) / 2);
    const LONGLONG dy = std::max<LONGLONG>(0, (LONGLONG(m_logpen.lopnWidth.y) + 1) / 2);
    // An axis too thin to keep a thick pen clear of its edges keeps the bounds' own pixels, so that
    // horizontal and vertical lines stay inside their clip.
    auto axis = [](LONG lo, LONG hi, LONGLONG d, LONG* outLo, LONG* outHi) {
        // With d = 2, an axis from 10 to 50 becomes 12 to 48. From 10 to 13 the remaining extent
        // would be 3 - 4 = -1, so the axis becomes 10 to 12, the last pixel inside the bounds.
        const LONGLONG extent = LONGLONG(hi) - lo;
        if (extent - 2 * d >= 1) {
            *outLo = WrapLong(lo + d);
            *outHi = WrapLong(hi - d);
        } else {
            *outLo = lo;
            *outHi = extent >= 1 ? WrapLong(LONGLONG(hi) - 1) : lo;
        }
    };
    RECT t;
    axis(bounds.left, bounds.right, dx, &t.left, &t.right);
    axis(bounds.top, bounds.bottom, dy, &t.top, &t.bottom);
    return t;
}

void CPolygonGraphic::DrawShape(const RECT* bounds, CDC* dc) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!hdc || m_nPoints < 2) return;
    const std::vector<POINT> pts = MappedPoints(DrawingTarget(*bounds));
    Polygon(hdc, pts.data(), m_nPoints);
}

std::unique_ptr<CRgn> CPolygonGraphic::CreateRegion() const {
    // The region of the polygon where it is now: its points brought into the bounds.
    if (m_nPoints < 3) return nullptr;
    const std::vector<POINT> pts = MappedPoints(m_rect);
    // ALTERNATE is the rule FillSpans reproduces by pairing crossings; changing one without the
    // other would make the region and the hit test disagree.
    return AttachRegion(CreatePolygonRgn(pts.data(), m_nPoints, ALTERNATE));
}

BOOL CPolygonGraphic::HitTest(const POINT* point) const {
    if (!CGraphic::HitTest(point)) return FALSE;
    // Fewer than three points make no region: the bounds' test alone decides.
    if (m_nPoints < 3) return TRUE;
    // Only the row of the point is worked out, after the cheap bounds test has passed.
    for (const auto& span : FillSpans(MappedPoints(m_rect), point->y))
        if (span.first <= point->x && point->x < span.second) return TRUE;
    return FALSE;
}

BOOL CPolygonGraphic::IntersectsRegion(CRgn* region) const {
    // The tests go from cheap to costly: the visible rectangle, then the overlap of the two
    // bounding boxes, then single rows of the fill.
    HRGN other = region ? static_cast<HRGN>(region->GetSafeHandle()) : nullptr;
    const CRect v = GetVisibleRect();
    if (!other || !RectInRegion(other, &v)) return FALSE;
    if (m_nPoints < 3) return TRUE;
    const std::vector<POINT> pts = MappedPoints(m_rect);
    RECT box, own;
    if (GetRgnBox(other, &box) == ERROR) return FALSE;
    own = RECT{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const POINT& p : pts) {
        own.left = std::min(own.left, p.x);
        own.top = std::min(own.top, p.y);
        own.right = std::max(own.right, p.x);
        own.bottom = std::max(own.bottom, p.y);
    }
    // Columns and rows up to the greatest coordinate can hold a pixel centre inside.
    own.right = ClampLong(own.right + 1.0);
    own.bottom = ClampLong(own.bottom + 1.0);
    // box becomes the overlap of both boxes, which limits the rows scanned below.
    if (!IntersectRect(&box, &box, &own)) return FALSE;
    for (LONG y = box.top; y < box.bottom; ++y)
        for (const auto& span : FillSpans(pts, y)) {
            const RECT piece{LONG(std::max<LONGLONG>(span.first, box.left)), y,
                             LONG(std::min<LONGLONG>(span.second, box.right)), y + 1};
            // The region need not be a rectangle, so each clipped one-row piece is tested against
            // it; the first hit ends the scan.
            if (piece.left < piece.right && RectInRegion(other, &piece)) return TRUE;
        }
    return FALSE;
}

int CPolygonGraphic::FindVertexIn(const std::vector<POINT>& pts, const POINT& point) {
    for (size_t i = 0; i < pts.size(); ++i) {
        // An empty rectangle contains no point, hence the growth. PtInRect leaves out right and
        // bottom, so a vertex at x = 10 is hit from 8 to 11. Where handles overlap, the earlier
        // vertex wins.
        const RECT r = GrownRect(RECT{pts[i].x, pts[i].y, pts[i].x, pts[i].y}, 2, 2, 2, 2);
        if (PtInRect(&r, point)) return static_cast<int>(i + 1);
    }
    return 0;
}

void CPolygonGraphic::DrawVertexHandles(CDC* dc, const std::vector<POINT>& pts, int penWidth) const {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!hdc || pts.empty()) return;
    CXorOutlineScope scope(dc, penWidth);
    for (const POINT& p : pts) {
        RECT r;
        GetHandleRect(&p, &r);
        Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    }
}

void CPolygonGraphic::DrawHandles(CDC* dc, int tool) {
    if (tool != ID_TOOL_POLYGON_RESHAPE) {
        CGraphic::DrawHandles(dc, tool);
        return;
    }
    // Handles sit on the mapped points, the same positions HitTestHandle searches, so what is seen
    // and what can be grabbed agree.
    DrawVertexHandles(dc, MappedPoints(m_rect), 3);
}

// While reshaping, the code is the vertex number from 1, which MovePoint and DeletePoint accept as
// it is. On a miss *outCode is not written.
BOOL CPolygonGraphic::HitTestHandle(const POINT* point, int* outCode, int tool) const {
    if (tool != ID_TOOL_POLYGON_RESHAPE) return CGraphic::HitTestHandle(point, outCode, tool);
    const int vertex = FindVertexIn(MappedPoints(m_rect), *point);
    if (!vertex) return FALSE;
    *outCode = vertex;
    return TRUE;
}

int CPolygonGraphic::FindEdgeIn(const std::vector<POINT>& pts, const POINT& point) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const POINT& p = pts[i];
        const POINT& q = pts[i + 1];
        // Within the edge's bounding box, edges included...
        if ((p.x > point.x && q.x > point.x) || (p.x < point.x && q.x < point.x)) continue;
        if ((p.y > point.y && q.y > point.y) || (p.y < point.y && q.y < point.y)) continue;
        // ...and close to the edge itself, not just anywhere in that box.
        if (DistanceToSegment(point, p, q) <= kEdgeReach) return static_cast<int>(i + 1);
    }
    return 0;
}

int CPolygonGraphic::FindEdge(const POINT* point) const {
    // The edges as drawn, so that a click on the visible outline finds them.
    return FindEdgeIn(MappedPoints(DrawingTarget(m_rect)), *point);
}

// Both rectangles are set alike, so the points just edited are in their own frame and need no
// mapping.
void CPolygonGraphic::BoundsFromPoints() {
    ComputePointBounds(&m_rect);
    m_rectOriginal = m_rect;
}

// The index is zero-based, unlike in DeletePoint and MovePoint; the new point takes that place,
// and an index at or past the end appends.
void CPolygonGraphic::InsertPoint(const POINT* point, int index) {
    if (index < 0) return;
    // The new point is in current coordinates, so the held ones must be brought there before they
    // are mixed.
    FitPointsToRect(&m_rect);
    if (index >= m_nPoints) {
        // The base version suffices, because BoundsFromPoints rebuilds the bounds afterwards.
        if (!CPointListGraphic::AppendPoint(point)) return;
    } else {
        if (!ReservePoints(m_nPoints + 1)) return;
        // The ranges overlap, which memmove allows; inserting at index 1 of three points shifts
        // two.
        std::memmove(m_pPoints + index + 1, m_pPoints + index, sizeof(POINT) * size_t(m_nPoints - index));
        m_pPoints[index] = *point;
        ++m_nPoints;
    }
    BoundsFromPoints();
}

void CPolygonGraphic::DeletePoint(int index) {
    if (index < 1 || index > m_nPoints) return;
    FitPointsToRect(&m_rect);
    RemovePoint(index - 1);
    // Recomputed from all the points, since losing an outer one can shrink the bounds. Without
    // points both rectangles become empty, and AppendPoint starts them anew.
    BoundsFromPoints();
}

void CPolygonGraphic::MovePoint(int index, const POINT* point) {
    if (index < 1) return;
    FitPointsToRect(&m_rect);
    // Any index past the end adds one point: with three points, both 4 and 9 create the fourth.
    if (index > m_nPoints) {
        if (!AppendPoint(point)) return;
    } else {
        m_pPoints[index - 1] = *point;
    }
    BoundsFromPoints();
}

// Stores the point without mapping it, so m_rect and m_rectOriginal have to agree beforehand. The
// bounds only grow: (5, 5) followed by (20, 3) gives {5, 3, 20, 5}.
BOOL CPolygonGraphic::AppendPoint(const POINT* point) {
    if (!CPointListGraphic::AppendPoint(point)) return FALSE;
    if (m_nPoints == 1) {
        ::SetRect(&m_rect, point->x, point->y, point->x, point->y);
    } else if (!PtInRect(&m_rect, *point)) {
        m_rect.right = std::max(m_rect.right, point->x);
        m_rect.left = std::min(m_rect.left, point->x);
        m_rect.bottom = std::max(m_rect.bottom, point->y);
        m_rect.top = std::min(m_rect.top, point->y);
    } else {
        return TRUE;
    }
    m_rectOriginal = m_rect;
    return TRUE;
}

void CPolygonGraphic::FlipInPlace(bool horizontal) {
    // A zero extent becomes one pixel before the points are folded in, so both rectangles share
    // the widened size.
    if (m_rect.right == m_rect.left) m_rect.right = WrapLong(LONGLONG(m_rect.left) + 1);
    if (m_rect.bottom == m_rect.top) m_rect.bottom = WrapLong(LONGLONG(m_rect.top) + 1);
    FitPointsToRect(&m_rect);
    const POINT c = BoundsCentre();
    for (int i = 0; i < m_nPoints; ++i) {
        LONG& v = horizontal ? m_pPoints[i].x : m_pPoints[i].y;
        // Mirrors about the centre c as 2c - v: with c = 20, a point at 12 goes to 28. The sum is
        // formed in 64 bits because doubling can overflow a LONG.
        v = WrapLong(2LL * (horizontal ? c.x : c.y) - v);
    }
}

// About an axis (inside a flipped group) the mirrored shape also moves to the other side of it.
void CPolygonGraphic::FlipHorizontal(const POINT* axis) {
    // Runs before the base class call, which may move the bounds whose centre the mirroring uses.
    FlipInPlace(true);
    CGraphic::FlipHorizontal(axis);
}

void CPolygonGraphic::FlipVertical(const POINT* axis) {
    FlipInPlace(false);
    CGraphic::FlipVertical(axis);
}

void CPolygonGraphic::Rotate90(int degrees, const POINT* centre) {
    FitPointsToRect(&m_rect);
    // The centre is fixed before the base class turns the bounds, so the rectangle and the points
    // turn about the same spot.
    const POINT c = centre ? *centre : BoundsCentre();
    CGraphic::Rotate90(degrees, &c);
    for (int i = 0; i < m_nPoints; ++i) m_pPoints[i] = RotatePoint(m_pPoints[i], degrees, c);
}

// --- motion-path polyline

CPathPolyline::CPathPolyline() : CPolygonGraphic(GRAPHIC_PATH_POLYLINE) {}

std::unique_ptr<CGraphic> CPathPolyline::Clone() const {
    auto copy = std::make_unique<CPathPolyline>();
    copy->CopyPolygonFrom(this);
    return copy;
}

void CPathPolyline::Draw(CDC* dc) {
    // SetPoints, DetachPoints and OffsetPoints leave m_rect alone, so it is brought up to date at
    // each draw.
    ComputePointBounds(&m_rect);
    DrawClipped(&m_rect, nullptr, dc);
}

void CPathPolyline::DrawShape(const RECT* /*bounds*/, CDC* dc) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!hdc || m_nPoints < 1) return;
    CXorOutlineScope scope(dc, 1);
    MoveToEx(hdc, m_pPoints[0].x, m_pPoints[0].y, nullptr);
    // LineTo leaves out its end pixel, so neighbouring segments do not both draw their joint. A
    // single point draws nothing.
    for (int i = 1; i < m_nPoints; ++i) LineTo(hdc, m_pPoints[i].x, m_pPoints[i].y);
}

void CPathPolyline::DrawHandles(CDC* dc, int /*tool*/) { DrawVertexHandles(dc, HeldPoints(), 1); }

BOOL CPathPolyline::HitTest(const POINT* point) const {
    RECT bounds;
    ComputePointBounds(&bounds);
    return PtInRect(&bounds, *point);
}

BOOL CPathPolyline::HitTestHandle(const POINT* point, int* outCode, int /*tool*/) const {
    const int vertex = FindVertexIn(HeldPoints(), *point);
    if (!vertex) return FALSE;
    *outCode = vertex;
    return TRUE;
}

int CPathPolyline::FindEdge(const POINT* point) const { return FindEdgeIn(HeldPoints(), *point); }

// Takes ownership of the block, which must come from VirtualAlloc because it is released with
// VirtualFree. Passing the block already held keeps it and only sets the count; null leaves the
// list empty.
void CPathPolyline::SetPoints(int count, POINT* points) {
    if (m_pPoints && m_pPoints != points) VirtualFree(m_pPoints, 0, MEM_RELEASE);
    m_pPoints = points;
    m_nPoints = points && count > 0 ? count : 0;
}

// Hands the block to the caller, who then has to free it with VirtualFree; clearing the pointer
// keeps the destructor from freeing it too.
int CPathPolyline::DetachPoints(POINT** out) {
    *out = m_pPoints;
    const int count = m_nPoints;
    m_pPoints = nullptr;
    m_nPoints = 0;
    return count;
}

// Updates m_rect even without a view. The margin takes in what is drawn around the points: {10,
// 10, 50, 40} invalidates {6, 6, 54, 44}.
void CPathPolyline::InvalidateBounds(CWnd* view) {
    ComputePointBounds(&m_rect);
    if (!view) return;
    const RECT r = GrownRect(m_rect, 4, 4, 4, 4);
    view->InvalidateRect(&r, TRUE);
}

// Nothing is repainted here: to refresh both places, call InvalidateBounds before the move and
// again after it.
void CPathPolyline::OffsetPoints(const POINT* delta) {
    for (int i = 0; i < m_nPoints; ++i)
        m_pPoints[i] = POINT{WrapLong(LONGLONG(m_pPoints[i].x) + delta->x), WrapLong(LONGLONG(m_pPoints[i].y) + delta->y)};
}
