// CGroupNode: the node of a group. It owns a front-to-back chain of child nodes (which may hold
// further groups) and a CGroupGraphic that draws and stores them. Without children it behaves as a
// plain node.
#pragma once

#include "objects/group_graphic.h"
#include "objects/object_node.h"

class CGroupNode : public CObjectNode {
public:
    CGroupNode();
    ~CGroupNode() override;

    CObjectNode* GetFirstChild() const { return m_pFirstChild; }
    // Takes the node and puts it at the front of the child list.
    void AddChild(CObjectNode* node);
    // The union of the children's visible rectangles becomes the bounds and the original rectangle.
    void FitToChildren();
    // Brings the children's rectangles in line with where the group now draws them.
    void RescaleChildren();

    // The node becomes a plain object for good: kind 0, the children deleted.
    void ReplaceGraphic(std::unique_ptr<CGraphic> graphic) override;
    // The other group's children are cloned as they are, in their order.
    void CopyFrom(const CObjectNode* other) override;
    // A group only when there are children to carry.
    std::unique_ptr<CObjectNode> Clone() const override;
    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) override;
    int GetStoredSize() override;
    void DrawInRect(const RECT* target, CDC* dc) override;
    void Draw(CDC* dc) override;
    void Rotate(int degrees, const POINT* centre) override;
    // A group's look is its shapes': every child takes the pen, brush or fill, at any depth.
    void SetPen(const LOGPEN* pen) override;
    void SetBrush(const LOGBRUSH* brush) override;
    void SetFillColor(COLORREF color) override;
    // Splices the children into the list where the group was and deletes the group node; nothing
    // for a group at the front of a chain (there is always a head before a list's objects).
    void Ungroup() override;
    // A group graphic hands its child graphics on to the children.
    void SetGraphic(std::unique_ptr<CGraphic> graphic) override;
    CGraphic* GetGraphic() override;

protected:
    int ConfirmDetachOwn(const CString* verb) override;
    int RenumberOwn(int id) override;
    void MoveCellsOwn(CResFile* source, CResFile* destination) override;
    void BindImagesOwn(CResFile* container) override;
    BOOL HoldsGraphic(const CGraphic* graphic) override;
    void FlipAbout(int command, const POINT* axis) override;
    void FlipInPlace(int command) override;
    BOOL AcceptsRecord(int kind, CGraphic* graphic) const override;

private:
    CGroupGraphic* GroupGraphic() const;
    // Keeps the group graphic's first child the same as the node's.
    void SyncGraphic();
    void DeleteChildren();
    // The flip of a group: in place its content mirrors about its own centre and its rectangle stays;
    // about an axis (a group inside a flipped group) rectangle and content mirror about that axis.
    void FlipContent(int command, const POINT* axis);

    CObjectNode* m_pFirstChild = nullptr;
};
