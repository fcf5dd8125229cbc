// Filled shapes: a pen and a fill selected around every drawing, and the outlines that use them.
#pragma once

#include <memory>

#include "objects/graphic.h"
#include "objects/pen_brush_selection.h"

class CBitmap;

enum : int {
    FILL_NONE = 0,
    FILL_SOLID = 1,
    FILL_PATTERN = 2,
};

constexpr int SHAPE_RECORD_SIZE = 92;
constexpr int ROUNDRECT_RECORD_SIZE = 100;

class CShapeGraphic : public CGraphic {
public:
    CShapeGraphic();
    explicit CShapeGraphic(const RECT& rect);
    ~CShapeGraphic() override;

    BOOL IsShape() const override { return TRUE; }
    BOOL AllowsActions() const override { return TRUE; }
    // The pen flag stays as it is.
    void SetPen(const LOGPEN* pen) override;
    // Turns on a solid fill of the colour; brush style and hatch stay.
    void SetFillColor(COLORREF color) override;
    // The fill kind stays as it is.
    void SetBrush(const LOGBRUSH* brush) override;
    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) const override;
    int GetStoredSize() const override { return SHAPE_RECORD_SIZE; }
    // The clip of the base, then the shape's pen and brush selected until EndClip.
    void BeginClip(const RECT* clip, CDC* dc) override;
    void EndClip(CDC* dc) override;
    std::unique_ptr<CGraphic> Clone() const override;

    // 0 also clears the pen's widths.
    void SetPenFlag(int flag);
    void SetLogPen(const LOGPEN* pen);
    void SetFillKind(int kind) { m_nFillKind = kind; }
    // With a bitmap the shape owns it and fills with it; with none the shape is not filled.
    void SetFillPattern(std::unique_ptr<CBitmap> pattern);
    void SetLogBrush(const LOGBRUSH* brush);
    BOOL HasPen() const { return m_bPen != 0; }
    BOOL HasFill() const { return m_nFillKind != 0; }
    int GetPenFlag() const { return m_bPen; }
    int GetFillKind() const { return m_nFillKind; }
    const LOGPEN& GetLogPen() const { return m_logpen; }
    const LOGBRUSH& GetLogBrush() const { return m_logbrush; }
    const CBitmap* GetFillPattern() const { return m_pPattern.get(); }
    // The base copy, pen and fill; the pattern is copied, not shared. False when that copy failed.
    BOOL CopyShapeFrom(const CShapeGraphic* other);

protected:
    CShapeGraphic(int type, const RECT& rect);
    explicit CShapeGraphic(int type);

    void ReadShape(CFieldReader& reader);
    void WriteShape(CFieldWriter& writer) const;

    int m_bPen = 0;
    LOGPEN m_logpen{};
    int m_nFillKind = FILL_NONE;
    LOGBRUSH m_logbrush{};
    std::unique_ptr<CBitmap> m_pPattern;
    CPenBrushSelection m_tools;  // only between BeginClip and EndClip
};

class CRectGraphic : public CShapeGraphic {
public:
    CRectGraphic() : CShapeGraphic(GRAPHIC_RECT) {}
    explicit CRectGraphic(const RECT& rect) : CShapeGraphic(GRAPHIC_RECT, rect) {}

    CString GetTypeName() const override { return "Rectangle"; }
    void DrawShape(const RECT* bounds, CDC* dc) override;
    std::unique_ptr<CGraphic> Clone() const override;
    BOOL CopyKindFrom(const CShapeGraphic* other) { return CopyShapeFrom(other); }

protected:
    explicit CRectGraphic(int type) : CShapeGraphic(type) {}
    CRectGraphic(int type, const RECT& rect) : CShapeGraphic(type, rect) {}
};

class CRoundRectGraphic : public CRectGraphic {
public:
    CRoundRectGraphic() : CRectGraphic(GRAPHIC_ROUNDRECT) {}
    CRoundRectGraphic(const RECT& rect, int cornerWidth, int cornerHeight)
        : CRectGraphic(GRAPHIC_ROUNDRECT, rect), m_nCornerWidth(cornerWidth), m_nCornerHeight(cornerHeight) {}

    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) const override;
    int GetStoredSize() const override { return ROUNDRECT_RECORD_SIZE; }
    std::unique_ptr<CRgn> CreateRegion() const override;
    CString GetTypeName() const override { return "RoundRect"; }
    void DrawShape(const RECT* bounds, CDC* dc) override;
    void DrawOutline(CDC* dc) override;
    BOOL HitTest(const POINT* point) const override;
    std::unique_ptr<CGraphic> Clone() const override;
    BOOL CopyRoundRectFrom(const CRoundRectGraphic* other);

    int GetCornerWidth() const { return m_nCornerWidth; }
    int GetCornerHeight() const { return m_nCornerHeight; }

private:
    int m_nCornerWidth = 16;
    int m_nCornerHeight = 16;
};

class CCircleGraphic : public CShapeGraphic {
public:
    CCircleGraphic() : CShapeGraphic(GRAPHIC_CIRCLE) {}
    explicit CCircleGraphic(const RECT& rect) : CShapeGraphic(GRAPHIC_CIRCLE, rect) {}

    std::unique_ptr<CRgn> CreateRegion() const override;
    CString GetTypeName() const override { return "Circle"; }
    void DrawShape(const RECT* bounds, CDC* dc) override;
    void DrawOutline(CDC* dc) override;
    BOOL HitTest(const POINT* point) const override;
    std::unique_ptr<CGraphic> Clone() const override;
    BOOL CopyKindFrom(const CShapeGraphic* other) { return CopyShapeFrom(other); }
};
