// The invisible graphic of the object list's two end nodes: never drawn, hit, stored or moved.
#pragma once

#include "objects/graphic.h"

class CSentinelGraphic : public CGraphic {
public:
    CSentinelGraphic() : CGraphic(GRAPHIC_SENTINEL) {}

    BOOL IsImage() const override { return FALSE; }
    // Never stored: nothing is written, matching the size of 0.
    int Store(BYTE* /*buffer*/) const override { return 0; }
    int GetStoredSize() const override { return 0; }
    int GetCellCount() const override { return 0; }
    void DrawInRect(const RECT* /*target*/, CDC* /*dc*/) override {}
    std::unique_ptr<CRgn> CreateRegion() const override { return nullptr; }
    BOOL IntersectsRegion(CRgn* /*region*/) const override { return FALSE; }
    void Draw(CDC* /*dc*/) override {}
    void DrawOutline(CDC* /*dc*/) override {}
    void DrawHandles(CDC* /*dc*/, int /*tool*/) override {}
    BOOL HitTest(const POINT* /*point*/) const override { return FALSE; }
    BOOL IsCropped() const override { return FALSE; }
    void FlipVertical(const POINT* /*axis*/) override {}
    void FlipHorizontal(const POINT* /*axis*/) override {}
    void Rotate90(int /*degrees*/, const POINT* /*centre*/) override {}
    void Offset(const POINT* /*delta*/) override {}
    void Inflate(const RECT* /*delta*/) override {}
    void Invalidate(CWnd* /*view*/) override {}
    std::unique_ptr<CGraphic> Clone() const override {
        auto copy = std::make_unique<CSentinelGraphic>();
        copy->CopySentinelFrom(this);
        return copy;
    }
    void CopySentinelFrom(const CSentinelGraphic* other) { CopyFrom(other); }
};
