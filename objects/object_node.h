// CObjectNode: one element of a document's object list, wrapping one graphic with its name, id,
// selection, animation settings and the three event action lists. The document keeps its objects
// between two end nodes of id 0; walks start on one end and cover the chain from there.
#pragma once

#include <memory>

#include "platform/framework.h"

class CActionList;
class CAnimationSettings;
class CGifWriter;
class CGraphic;
class CResFile;
class CRgn;

enum : int {
    NODE_KIND_OBJECT = 0,
    NODE_KIND_GROUP = 1,
};

// What Load returns for a node record that is short, of an unknown kind or holds an unknown graphic.
constexpr int NODE_BAD_RECORD = -1;
constexpr int NODE_NAME_BUFFER = 32;

class CObjectNode : public CObject {
public:
    CObjectNode();
    // Leaves the neighbours alone: unlinking is the caller's business.
    ~CObjectNode() override;

    // Kind 0 a plain node, 1 a group node, anything else none.
    static std::unique_ptr<CObjectNode> CreateByKind(int kind);

    int GetKind() const { return m_nKind; }
    // An object is a node with an id; the two end nodes have none.
    BOOL IsObject() const { return m_nId != 0; }
    CActionList* GetClickList() const { return m_pClickList.get(); }
    CActionList* GetEnterList() const { return m_pEnterList.get(); }
    CActionList* GetLeaveList() const { return m_pLeaveList.get(); }

    // --- lookups from here on (through the next links)
    CObjectNode* GetNthObject(int n);
    int CountTextFields();
    CObjectNode* GetNthTextField(int n);
    BOOL AllowsActions() const;
    CObjectNode* HitTestText(const POINT* point);
    // Clones of the selected nodes, linked in list order; the caller owns the new chain.
    CObjectNode* CloneSelected();
    void BringSelectedInside(const RECT* frame);
    int StepSelectedCells(int dx, int dy);
    void ResetResizeCarry();

    // --- graphic replacement, copying
    // The new graphic takes the old one's place, crop window and cropped flag; its original
    // rectangle is given with its top-left at (0, 0).
    virtual void ReplaceGraphic(std::unique_ptr<CGraphic> graphic);
    void ClearCrop();
    // The first non-zero answer of a selected node; 0 when none.
    int ConfirmDetachSelected(const CString* verb);
    BOOL GetSelectedFont(LOGFONT* font, COLORREF* color);
    int SetSelectedFont(const LOGFONT* font, COLORREF color, CWnd* view);
    // Selected nodes (group children first) get ids from firstId on and their default names;
    // returns the id after the last one given out.
    int RenumberSelected(int firstId);
    void MoveSelectedCells(CResFile* source, CResFile* destination);
    // The document's own images of these nodes (group children too) that have no container yet take
    // the document's, as they would find it at their first draw.
    void BindImagesTo(CResFile* container);
    // Graphic, settings, name, lists, links, id and selection of the other node; the kind stays
    // the one of this node's class.
    virtual void CopyFrom(const CObjectNode* other);
    virtual std::unique_ptr<CObjectNode> Clone() const;
    CObjectNode* FindByGraphic(const CGraphic* graphic);

    // --- animation
    CObjectNode* FirstSelectedAnimated();
    // Takes the given settings (or none) and hands the previous ones back to the caller.
    std::unique_ptr<CAnimationSettings> SetAnimation(std::unique_ptr<CAnimationSettings> settings);
    CAnimationSettings* GetAnimation() const { return m_pAnimation.get(); }
    void SetCellsAndInterval(int cells, int ms);
    // Copies count points into the settings (made when missing) and frees the caller's block.
    void SetPath(int count, POINT* points);
    // A new copy of the path that the caller frees; 0 without settings or path.
    int GetPath(POINT** out) const;
    int GetPathCount() const;
    // The previous bounce bit; 0 without settings.
    BOOL ToggleBounce();
    void FlattenPath();
    void ReversePath();
    void CenterPath();
    // With drop set, settings left with a single cell go as well.
    void ClearPath(BOOL drop);
    void SetCellCount(int cells);
    // Settings fit for the action type about to animate the object (0: a path is being set).
    void EnsureAnimation(int request);
    BOOL HasSeveralCells() const;
    int GetCellCount() const;
    // 0: the object is drawn still, not by a player.
    int GetAnimatedCellCount() const;
    BOOL IsBouncing() const;

    // --- drawing
    void DrawStillBackward(CDC* dc);
    // Draws cell number cell (1 = the first) of the node's graphic; with atOrigin the graphic's
    // visible part lands at (0, 0).
    virtual void DrawCell(CDC* dc, int cell, BOOL atOrigin);
    void FitIntoRect(const RECT* target, RECT* outBounds, RECT* outVisible) const;
    virtual void DrawInRect(const RECT* target, CDC* dc);
    // Back to front, every node whose invalid rectangle the DC can show.
    void PaintBackward(CDC* dc);
    virtual void Draw(CDC* dc);
    // Back to front over the selected nodes; the document starts it on the tail.
    void DrawSelectedHandles(CDC* dc, int tool);
    void DrawHandles(CDC* dc, int tool);
    void DrawSelectedOutlines(CDC* dc);
    void Invalidate(CWnd* view);
    void InvalidateSelected(CWnd* view);

    // --- colours, pens, fills, key colours
    void ClearKeyColorSelected();
    void SetKeyColorSelected(COLORREF color);
    void SetKeyColor(COLORREF color);
    COLORREF GetKeyColor() const;
    BOOL AnySelectedIsImage();
    BOOL HasKeyColor() const;
    void SetPenSelected(const LOGPEN* pen);
    virtual void SetPen(const LOGPEN* pen);
    void SetBrushSelected(const LOGBRUSH* brush);
    virtual void SetBrush(const LOGBRUSH* brush);
    virtual void SetFillColor(COLORREF color);
    void SetFillColorSelected(COLORREF color);

    // --- GIF export of the selected objects, one file each, named after the object
    // From this node on: 0 done, else the first failure of ExportToGif, with the path of the file that
    // failed in *failedPath when given. Two different names that make the same file name get files of
    // their own: the later one's name gains " (2)", " (3)"...
    int ExportSelectionToGif(const CString& folder, CGifWriter* writer, CString* failedPath = nullptr);
    // This object at its visible size into the folder, as fileName + ".gif"; the parts it does not draw
    // are transparent. 0, -108 when its picture cannot be made, -36 when the name leads to something
    // other than a plain file, or the writer's result.
    int ExportToGif(CString folder, CGifWriter* writer, const CString& fileName);

    // --- records
    // Bytes read, or NODE_BAD_RECORD (the node is then unchanged).
    virtual int Load(const BYTE* data, int length);
    // Bytes written (0 for an end node); the buffer holds GetStoredSize() bytes.
    virtual int Store(BYTE* buffer);
    // The records of the rest of the chain first, this node's last; GetChainStoredSize() bytes.
    int StoreChain(BYTE* buffer);
    virtual int GetStoredSize();
    int GetChainStoredSize();

    // --- selection and hit tests
    // Objects meeting the region become selected, the others unselected; each change draws the
    // node's handles once (XOR), so they appear or vanish.
    void SelectInRegion(CRgn* region, CDC* dc, int tool);
    int CountSelected(int start);
    BOOL IsSelected() const { return m_bSelected; }
    // Refused for end nodes.
    void SetSelected(BOOL selected);
    void SetSelectedAll(BOOL selected);
    void DeselectAll(CDC* dc, int tool);
    // Erases the handles of a node that was selected.
    void Deselect(CDC* dc, int tool);
    CObjectNode* FirstSelectedBackward();
    CObjectNode* FirstSelected();
    CObjectNode* HitTest(const POINT* point);
    CObjectNode* HitTestHandle(const POINT* point, int* outCode, int tool);
    // The node with a handle at the point, its code in outCode; else the node under the point, code 0.
    CObjectNode* HitTestHandleOrObject(const POINT* point, int* outCode, int tool);

    // --- ids, names, links, counting
    // The count of objects from start at the object with the id; 0 when there is none.
    int PositionOfId(int id, int start);
    int CountObjects();
    // Each object takes the next of count graphics; the array gives up the ones taken.
    void SetGraphicsFromArray(CGraphic** array, int count);
    CString* GetNamePtr() { return &m_strName; }
    // FALSE for an end node.
    BOOL GetName(CString* out) const;
    // At most 31 bytes of the name and a terminating zero; empty for an end node.
    void GetNameBuffer(char out[NODE_NAME_BUFFER]) const;
    void SetName(const CString& name) { m_strName = name; }
    // The graphic's type name followed by the id.
    void SetDefaultName();
    int GetId() const { return m_nId; }
    void SetId(int id) { m_nId = id; }
    // Between pos and its next node; nothing when pos is none or has no next node.
    void InsertAfter(CObjectNode* pos);
    void Unlink();
    CObjectNode* GetPrev() const { return m_pPrev; }
    CObjectNode* GetNext() const { return m_pNext; }
    CObjectNode* GetHead();
    CObjectNode* GetTail();
    void SetPrev(CObjectNode* node) { m_pPrev = node; }
    void SetNext(CObjectNode* node) { m_pNext = node; }
    CObjectNode* FindById(int id);
    // Deletes the old graphic.
    virtual void SetGraphic(std::unique_ptr<CGraphic> graphic);
    virtual CGraphic* GetGraphic() { return m_pGraphic.get(); }
    // Deletes every node after this one, the furthest first.
    void DeleteFollowing();

    // --- geometry
    void RotateAll(int degrees, const POINT* centre);
    void RotateSelected(int degrees, const POINT* centre);
    // Animated objects keep animating with a single cell.
    virtual void Rotate(int degrees, const POINT* centre);
    // Every object from here on is mirrored about the axis (32821 horizontally, else vertically).
    void FlipAll(int command, const POINT* axis);
    // Every selected node is mirrored in place.
    void FlipSelected(int command);
    void InsertPoint(const POINT* point, int index);
    int FindEdge(const POINT* point) const;
    void DeletePoint(int index);
    BOOL HasEditablePoints() const;
    void MovePoint(int index, const POINT* point);
    // A group with children gives them back to the list in its place and deletes itself.
    virtual void Ungroup() {}
    // From the end of the chain back to this node, so the list stays consistent.
    void UngroupSelected();
    void UnionVisibleRects(RECT* acc);
    void SetCropped(BOOL cropped);
    BOOL IsCropped() const;
    void ZoomSelected(double factor);
    // Grows (or with a negative factor shrinks) the bounds by the factor on every side.
    void Zoom(double factor);
    void RestoreOriginalSizeSelected();
    void RestoreOriginalSize();
    void UnionSelectedRects(RECT* acc);
    void SetOriginalRect(const RECT* rect);
    void SetCropRect(const RECT* rect);
    void SetRect(const RECT* rect);
    CRect GetOriginalRect() const;
    CRect GetVisibleRect() const;
    CRect GetCropRect() const;
    CRect GetRect() const;
    CRect GetInvalidRect() const;
    void AlignSelected(const RECT* reference, int command);
    void OffsetAll(int dx, int dy);
    void OffsetBy(const POINT* delta);
    void Offset(int dx, int dy);
    // Each returns whether any node from here on was selected.
    BOOL OffsetSelected(const POINT* delta);
    BOOL InflateSelected(const RECT* delta);
    void Inflate(const RECT* delta);
    BOOL ResizeSelected(int handle, int widthDelta);
    BOOL MoveCropSelected(const POINT* delta);
    BOOL InflateCropSelected(const RECT* delta);
    BOOL ResizeCropSelected(int handle, int widthDelta);

protected:
    // This node's own part of the walks that groups extend.
    virtual int ConfirmDetachOwn(const CString* verb);
    virtual int RenumberOwn(int id);
    virtual void MoveCellsOwn(CResFile* source, CResFile* destination);
    virtual void BindImagesOwn(CResFile* container);
    virtual BOOL HoldsGraphic(const CGraphic* graphic);
    virtual void FlipAbout(int command, const POINT* axis);
    virtual void FlipInPlace(int command);
    // Whether a record's kind and graphic suit this node's class.
    virtual BOOL AcceptsRecord(int kind, CGraphic* graphic) const;
    // A flip or rotation leaves an animated object with one cell.
    void SingleCellAfterTurn();
    // New bounds; a crop window keeps its place and share of them.
    void MoveBoundsKeepingCrop(const RECT& bounds);
    void MirrorGraphic(int command, const POINT* axis);

    std::unique_ptr<CGraphic> m_pGraphic;
    int m_nKind = NODE_KIND_OBJECT;
    BOOL m_bSelected = FALSE;
    CObjectNode* m_pPrev = nullptr;
    CObjectNode* m_pNext = nullptr;
    CString m_strName;
    std::unique_ptr<CAnimationSettings> m_pAnimation;
    int m_nId = 0;
    std::unique_ptr<CActionList> m_pLeaveList;
    std::unique_ptr<CActionList> m_pEnterList;
    std::unique_ptr<CActionList> m_pClickList;
};
