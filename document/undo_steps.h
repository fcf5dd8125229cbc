// The undo steps. Each holds the part of the document's state its edit changes and swaps it with
// the current one on every Apply. Nodes are held by pointer to the live list's nodes, so a step is
// only valid while they live: the manager deletes it before anything else changes the list.
#pragma once

#include <memory>

#include "document/undo_manager.h"
#include "interactivity/action_list.h"
#include "objects/animation_settings.h"
#include "objects/graphic.h"
#include "platform/framework.h"

class CObjectNode;

// Selected nodes front to back, as every step gathers them.
class CSelectedNodes {
public:
    // FALSE (and no nodes) when the array cannot be had.
    BOOL Gather(CQlyDoc* doc);
    int Count() const { return m_nCount; }
    CObjectNode* operator[](int i) const { return m_pNodes[i]; }

private:
    std::unique_ptr<CObjectNode*[]> m_pNodes;
    int m_nCount = 0;
};

class COffsetStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    // Moves the selection by the delta as it records.
    virtual void CaptureWith(CQlyDoc* doc, POINT delta);
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return m_nodes.Count() != 0; }

protected:
    // The selection and the delta, nothing moved.
    void Hold(CQlyDoc* doc, POINT delta);

    POINT m_delta{};
    CSelectedNodes m_nodes;
};

class CRepositionStep : public COffsetStep {
public:
    using COffsetStep::COffsetStep;
    // The move has already happened.
    void CaptureWith(CQlyDoc* doc, POINT delta) override;
};

class CReorderStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    void Capture(CQlyDoc* doc) override;
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return m_nodes.Count() != 0; }

private:
    CSelectedNodes m_nodes;
    std::unique_ptr<CObjectNode*[]> m_pPrevs;  // the node in front of each
    std::unique_ptr<CObjectNode*[]> m_pSwap;
};

class CGeometryStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    void Capture(CQlyDoc* doc) override;
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return m_nodes.Count() != 0; }

private:
    CSelectedNodes m_nodes;
    std::unique_ptr<BOOL[]> m_pCropped;
    std::unique_ptr<RECT[]> m_pCropRects;
    std::unique_ptr<RECT[]> m_pRects;
};

class CDeleteStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    // Takes the selected nodes out of the list; the step owns them while the deletion stands.
    ~CDeleteStep() override;
    void Capture(CQlyDoc* doc) override;
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return m_nodes.Count() != 0; }

private:
    CSelectedNodes m_nodes;
    std::unique_ptr<CObjectNode*[]> m_pPrevs;
};

class CObjectSnapshotStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    ~CObjectSnapshotStep() override;
    void Capture(CQlyDoc* doc) override;
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return TRUE; }

private:
    // A flip or rotation leaves an animation one cell long; the step holds how long it was.
    struct CellCount {
        CObjectNode* node;
        int cells;
    };
    void CaptureCellCounts();

    CSelectedNodes m_nodes;
    std::unique_ptr<std::unique_ptr<CGraphic>[]> m_pGraphics;
    std::unique_ptr<CellCount[]> m_pCellCounts;
    int m_nCellCounts = 0;
};

class CFontChangeStep : public CObjectSnapshotStep {
public:
    using CObjectSnapshotStep::CObjectSnapshotStep;
    void Capture(CQlyDoc* doc) override;
    void Apply(CQlyDoc* doc) override;

private:
    LOGFONT m_lfFont{};
    COLORREF m_crText = 0;
};

class CActionListStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    ~CActionListStep() override;
    void CaptureWith(CQlyDoc* doc, CActionList* list);
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return m_pList && m_pSaved; }

private:
    std::unique_ptr<CActionList> m_pSaved;
    CActionList* m_pList = nullptr;
};

class CAnimationStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    ~CAnimationStep() override;
    void CaptureWith(CQlyDoc* doc, CObjectNode* node);
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return m_pNode != nullptr; }

private:
    std::unique_ptr<CAnimationSettings> m_pSaved;
    CObjectNode* m_pNode = nullptr;
};

class CAppletDetailsStep : public CUndoStep {
public:
    using CUndoStep::CUndoStep;
    // offset nullptr: 0, 0.
    void CaptureWith(CQlyDoc* doc, const POINT* offset);
    void Apply(CQlyDoc* doc) override;
    BOOL CanUndo() const override { return m_pstrURL != nullptr; }

private:
    POINT m_ptOffset{};
    std::unique_ptr<CString> m_pstrURL;
    LONG m_nAccess = 0;
    COLORREF m_crBackground = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    BOOL m_bJavaOnlyHtml = FALSE;
    BOOL m_bTransparent = FALSE;
    BOOL m_bSystemPalette = FALSE;
};
