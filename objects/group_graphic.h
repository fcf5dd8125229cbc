// CGroupGraphic: the graphic of a group node. It draws the group's children scaled from its original
// rectangle into its bounds and carries their node records inside its own record.
#pragma once

#include <memory>

#include "objects/graphic.h"

class CGroupNode;
class CObjectNode;

constexpr int GROUP_RECORD_SIZE = 60;  // plus the children's node records
// Deeper nesting than this in a record is taken for damage: reading it would recurse without end.
constexpr int GROUP_MAX_NESTING = 64;

class CGroupGraphic : public CGraphic {
public:
    CGroupGraphic();
    ~CGroupGraphic() override;

    BOOL AllowsActions() const override { return TRUE; }
    // The children's records come back as a chain that the group node takes (TakeLoadedChildren).
    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) const override;
    int GetStoredSize() const override;
    std::unique_ptr<CRgn> CreateRegion() const override;
    CString GetTypeName() const override { return "Group"; }
    // Draws the children, back to front, scaled from the original rectangle into bounds.
    void DrawClipped(const RECT* bounds, const RECT* clip, CDC* dc) override;
    // Only where a child paints: clicks between the children fall through.
    BOOL HitTest(const POINT* point) const override;
    // Forgets the children and the array; graphics the array still owns are deleted.
    void ReleaseCache() override;
    std::unique_ptr<CGraphic> Clone() const override;
    // Clones of the other's child graphics into an array of its own, then the base copy; the
    // first child is not copied.
    void CopyGroupFrom(const CGroupGraphic* other);

    // Resizes the array to count entries, keeping what fits; with deleteOld set its graphics go
    // first. FALSE (array unchanged) when no block can be had.
    BOOL SetChildArray(int count, BOOL deleteOld);
    // The group's children and their graphics, which the child nodes keep owning.
    void BindChildren(CGroupNode* group);
    CGraphic** GetChildArray() const { return m_ppChildren; }
    int GetChildCount() const { return m_nChildren; }
    CObjectNode* GetFirstChild() const { return m_pFirstChild; }
    // The group node keeps this in step with its own child list.
    void SetFirstChild(CObjectNode* first);
    // The chain read by Load; the caller owns it from now on.
    CObjectNode* TakeLoadedChildren();

private:
    void DeleteOwnedGraphics();
    void DeleteLoadedChildren();

    CGraphic** m_ppChildren = nullptr;
    int m_nChildren = 0;
    CObjectNode* m_pFirstChild = nullptr;
    // A clone's array holds graphics of its own; a bound array only borrows the children's.
    BOOL m_bOwnsGraphics = FALSE;
    // Load's chain belongs here until the group node takes it.
    BOOL m_bOwnsChildren = FALSE;
};
