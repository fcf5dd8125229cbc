// Shapes whose outline is a list of points: the stored point list, polygons and lines (held in the
// frame of their original rectangle, mapped into the bounds to draw and test), and the open polyline
// shown while a motion path is edited (applet coordinates, never stored).
#pragma once

#include <vector>

#include "objects/shape_graphic.h"

constexpr int POINTLIST_RECORD_SIZE = SHAPE_RECORD_SIZE + 4;  // plus 8 bytes a point

class CPointListGraphic : public CShapeGraphic {
public:
    CPointListGraphic();
    ~CPointListGraphic() override;

    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) const override;
    int GetStoredSize() const override { return POINTLIST_RECORD_SIZE + 8 * m_nPoints; }
    std::unique_ptr<CGraphic> Clone() const override;
    // 1-based; an index out of range does nothing.
    void DeletePoint(int index) override;

    // Least and greatest x and y of the points; empty without points.
    void ComputePointBounds(RECT* out) const;
    int GetPointCount() const { return m_nPoints; }
    // 0-based; an index out of range does nothing.
    void SetPoint(int index, const POINT* point);
    void GetPoint(int index, POINT* out) const;
    // False when the block could not grow; the list is then unchanged.
    virtual BOOL AppendPoint(const POINT* point);
    BOOL CopyPointsFrom(const CPointListGraphic* other);

protected:
    explicit CPointListGraphic(int type);

    // Room for count points, contents kept; false (block unchanged) when it cannot grow.
    bool ReservePoints(int count);
    void RemovePoint(int index0);

    int m_nPoints = 0;
    POINT* m_pPoints = nullptr;  // whole pages of virtual memory
};

class CPolygonGraphic : public CPointListGraphic {
public:
    CPolygonGraphic();

    // Of the points brought into the bounds; none below three points.
    std::unique_ptr<CRgn> CreateRegion() const override;
    CString GetTypeName() const override { return "Polygon"; }
    void DrawShape(const RECT* bounds, CDC* dc) override;
    // With the Polygon Reshape tool a handle at every vertex, else the corner handles.
    void DrawHandles(CDC* dc, int tool) override;
    // The alternate fill of the points brought into the bounds, as the region has it.
    BOOL HitTest(const POINT* point) const override;
    BOOL IntersectsRegion(CRgn* region) const override;
    // With the Polygon Reshape tool the code is the 1-based number of the vertex.
    BOOL HitTestHandle(const POINT* point, int* outCode, int tool) const override;
    // Both mirror the points about the centre of the bounds; with an axis the bounds then mirror
    // about it, so that the shape lands on the axis's other side (a child of a flipped group).
    void FlipVertical(const POINT* axis) override;
    void FlipHorizontal(const POINT* axis) override;
    void Rotate90(int degrees, const POINT* centre) override;
    std::unique_ptr<CGraphic> Clone() const override;
    BOOL HasEditablePoints() const override { return TRUE; }
    // 1-based number of the edge under the point, 0 for none.
    int FindEdge(const POINT* point) const override;
    void InsertPoint(const POINT* point, int index) override;
    void DeletePoint(int index) override;
    void MovePoint(int index, const POINT* point) override;
    BOOL AppendPoint(const POINT* point) override;

    // Brings the points from the original rectangle into r; bounds and original become r.
    virtual void FitPointsToRect(const RECT* r);
    void ScalePointsTo(const RECT* r);
    void OffsetPointsTo(const RECT* r);
    BOOL CopyPolygonFrom(const CPolygonGraphic* other) { return CopyPointsFrom(other); }

protected:
    explicit CPolygonGraphic(int type);

    // The points as they appear when the original rectangle is brought into target.
    std::vector<POINT> MappedPoints(const RECT& target) const;
    // The rectangle the outline is drawn into: the bounds kept clear of a thick pen.
    RECT DrawingTarget(const RECT& bounds) const;
    // First edge (1-based) of pts within reach of the point; the closing edge is not one.
    static int FindEdgeIn(const std::vector<POINT>& pts, const POINT& point);
    static int FindVertexIn(const std::vector<POINT>& pts, const POINT& point);
    void DrawVertexHandles(CDC* dc, const std::vector<POINT>& pts, int penWidth) const;
    // Mirrors the points about the centre of the bounds.
    void FlipInPlace(bool horizontal);
    // After an edit: bounds and original rectangle become the points' bounds.
    void BoundsFromPoints();
    std::vector<POINT> HeldPoints() const { return std::vector<POINT>(m_pPoints, m_pPoints + m_nPoints); }
};

class CPathPolyline : public CPolygonGraphic {
public:
    CPathPolyline();

    // Drawn unclipped: an XOR overlay over the whole view, drawing it twice erases it.
    void Draw(CDC* dc) override;
    void DrawShape(const RECT* bounds, CDC* dc) override;
    void DrawHandles(CDC* dc, int tool) override;
    BOOL HitTest(const POINT* point) const override;
    BOOL HitTestHandle(const POINT* point, int* outCode, int tool) const override;
    int FindEdge(const POINT* point) const override;
    std::unique_ptr<CGraphic> Clone() const override;
    // The points are applet coordinates already.
    void FitPointsToRect(const RECT* /*r*/) override {}

    // Takes a block of whole pages (VirtualAlloc) holding count points; the old block is freed.
    void SetPoints(int count, POINT* points);
    // Hands the block and its count over, leaving the polyline without points or block.
    int DetachPoints(POINT** out);
    void OffsetPoints(const POINT* delta);
    // Bounds from the points; the view repaints them, 4 pixels wider, with erasing.
    void InvalidateBounds(CWnd* view);
};
