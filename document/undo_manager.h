// Single-level undo: the document keeps the step of its last recorded edit. Undo applies it, and
// the same step then offers Redo under the same name.
#pragma once

#include "platform/framework.h"

class CActionList;
class CCmdUI;
class CObjectNode;
class CQlyDoc;

class CUndoStep {
public:
    explicit CUndoStep(const char* name = nullptr);
    virtual ~CUndoStep() = default;
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;

    // From the document's current selection.
    virtual void Capture(CQlyDoc* /*doc*/) {}
    // Exchanges the held state with the document's: the same call undoes and redoes.
    virtual void Apply(CQlyDoc* /*doc*/) {}
    virtual BOOL CanUndo() const { return FALSE; }
    // "Undo <name>" or "Redo <name>", enabled as CanUndo says.
    virtual void UpdateMenu(CCmdUI* ui) const;

    void SetName(const char* name);
    const char* GetName() const { return m_szName; }
    BOOL IsUndo() const { return m_bUndo; }

protected:
    BOOL m_bUndo = FALSE;
    char m_szName[1024] = {};
};

class CUndoManager {
public:
    CUndoManager() = default;
    ~CUndoManager() { Clear(); }
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Every operation that unlinks, re-parents or deletes nodes without recording calls this, so no
    // step keeps pointers to nodes that are gone or moved.
    void Clear();
    // Applies the step; the document counts as changed afterwards.
    void Undo(CQlyDoc* doc);
    void UpdateUndoMenu(CCmdUI* ui) const;
    CUndoStep* GetStep() const { return m_pStep; }

    // The ones taking the selection do nothing at all without one.
    void RecordDelete(CQlyDoc* doc);
    void RecordOffset(CQlyDoc* doc, POINT delta);
    void RecordMove(CQlyDoc* doc, POINT delta);
    void RecordResize(CQlyDoc* doc);
    void RecordReorder(CQlyDoc* doc);
    void RecordAlign(CQlyDoc* doc);
    void RecordObjectChange(CQlyDoc* doc, const char* name);
    void RecordActionListChange(CQlyDoc* doc, CActionList* list);
    void RecordFillChange(CQlyDoc* doc);
    void RecordLineChange(CQlyDoc* doc);
    // offset nullptr: the objects stay where they are.
    void RecordAppletDetails(CQlyDoc* doc, const POINT* offset);
    void RecordAnimationChange(CQlyDoc* doc, CObjectNode* node);
    void RecordFontChange(CQlyDoc* doc);
    void RecordClipChange(CQlyDoc* doc);

private:
    // The common start of every recording; FALSE when the selection it needs is missing.
    BOOL Begin(CQlyDoc* doc, BOOL needsSelection, BOOL dirtiesFrame);
    void Replace(CUndoStep* step);

    CUndoStep* m_pStep = nullptr;
};
