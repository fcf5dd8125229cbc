/*
 * Implements the steps as exchanges: capturing stores the old state, and each Apply puts the
 * stored state into the document, keeps the replaced state in its place and flips m_bUndo. Steps
 * that work on the selection gather it once and from then on use those node pointers, whatever is
 * selected later. Their parallel arrays share the index of the gathered nodes, and when an array
 * cannot be had the node set is emptied, so that Apply finds nothing to change. The delete step
 * differs in that it moves ownership of the nodes between itself and the list.
 */
#include "document/undo_steps.h"

#include <new>
#include <utility>

#include "document/applet_view.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "interactivity/action_list.h"
#include "objects/animation_settings.h"
#include "objects/graphic.h"
#include "objects/group_node.h"
#include "objects/object_node.h"

namespace {

// Zero-filled; nullptr when the memory cannot be had.
template <class T>
std::unique_ptr<T[]> NewArray(int count) {
    // At least one element is allocated, so an empty selection still gives a valid pointer and
    // nullptr means failure alone.
    return std::unique_ptr<T[]>(new (std::nothrow) T[count > 0 ? count : 1]());
}

CWnd* FirstView(CQlyDoc* doc) { return doc->GetFirstView(); }

// Takes the node and, inside a group, every node below it, whichever has animation settings.
template <class Take> void ForAnimatedWithin(CObjectNode* node, Take& take) {
    // The node comes before its children, and the order is the same on every walk of an unchanged
    // tree.
    if (node->GetAnimation()) take(node);
    if (auto* group = dynamic_cast<CGroupNode*>(node))
        for (CObjectNode* child = group->GetFirstChild(); child; child = child->GetNext())
            ForAnimatedWithin(child, take);
}

}  // namespace

BOOL CSelectedNodes::Gather(CQlyDoc* doc) {
    CObjectNode* head = doc->GetHead();
    const int count = head->CountSelected(0);
    m_pNodes = NewArray<CObjectNode*>(count);
    // Reset before the allocation is tested, so a failure leaves an empty set. An empty selection
    // is no failure: it returns TRUE with a count of 0.
    m_nCount = 0;
    if (!m_pNodes) return FALSE;
    // The search resumes at the node after each hit. The bound on m_nCount keeps writes inside the
    // array, which was sized by CountSelected.
    for (CObjectNode* node = head->FirstSelected(); node && m_nCount < count;
         node = node->GetNext() ? node->GetNext()->FirstSelected() : nullptr)
        m_pNodes[m_nCount++] = node;
    return TRUE;
}

// ---- offset and reposition

void COffsetStep::Hold(CQlyDoc* doc, POINT delta) {
    m_delta = delta;
    m_nodes.Gather(doc);
}

void COffsetStep::CaptureWith(CQlyDoc* doc, POINT delta) {
    // With no nodes gathered, CanUndo stays FALSE.
    if (delta.x == 0 && delta.y == 0) return;
    m_bUndo = TRUE;
    Hold(doc, delta);
    CObjectNode* head = doc->GetHead();
    CWnd* view = FirstView(doc);
    // Invalidated before and after the move, so both the old and the new place are repainted.
    head->InvalidateSelected(view);
    if (head->OffsetSelected(&m_delta)) {
        doc->SetFrameDirty(TRUE);
        head->InvalidateSelected(view);
    }
}

void COffsetStep::Apply(CQlyDoc* doc) {
    if (m_delta.x == 0 && m_delta.y == 0) return;
    // Negated before use, so the stored delta is the last one applied. Captured as (5, -3), it
    // becomes (-5, 3) for the undo and (5, -3) again for the redo.
    m_delta.x = -m_delta.x;
    m_delta.y = -m_delta.y;
    if (m_nodes.Count()) {
        doc->SetFrameDirty(TRUE);
        CWnd* view = FirstView(doc);
        for (int i = 0; i < m_nodes.Count(); ++i) {
            m_nodes[i]->Invalidate(view);
            m_nodes[i]->OffsetBy(&m_delta);
            m_nodes[i]->Invalidate(view);
        }
    }
    m_bUndo = !m_bUndo;
}

void CRepositionStep::CaptureWith(CQlyDoc* doc, POINT delta) {
    m_bUndo = TRUE;
    if (delta.x == 0 && delta.y == 0) return;
    // Holds without moving; the first Apply negates this delta and so takes the finished move
    // back.
    Hold(doc, delta);
}

// ---- reorder

void CReorderStep::Capture(CQlyDoc* doc) {
    m_bUndo = TRUE;
    if (!m_nodes.Gather(doc)) return;
    const int count = m_nodes.Count();
    m_pPrevs = NewArray<CObjectNode*>(count);
    m_pSwap = NewArray<CObjectNode*>(count);
    if (!m_pPrevs || !m_pSwap) {
        m_nodes = CSelectedNodes();
        return;
    }
    // The neighbours must be read while the old order still stands, so this runs before the
    // reorder.
    for (int i = 0; i < count; ++i) m_pPrevs[i] = m_nodes[i]->GetPrev();
}

void CReorderStep::Apply(CQlyDoc* doc) {
    const int count = m_nodes.Count();
    if (count) {
        CWnd* view = FirstView(doc);
        // All present neighbours are read before any node moves, since each move changes the
        // neighbours of others. Take X, A, B with B captured behind A and then moved behind X.
        // Apply notes X here, puts B back after A, and the swap below leaves X in m_pPrevs for the
        // redo.
        for (int i = 0; i < count; ++i) m_pSwap[i] = m_nodes[i]->GetPrev();
        // Front to back: a node whose saved neighbour is one of these finds it already in place.
        for (int i = 0; i < count; ++i) {
            m_nodes[i]->Unlink();
            m_nodes[i]->InsertAfter(m_pPrevs[i]);
            m_nodes[i]->Invalidate(view);
        }
        std::swap(m_pPrevs, m_pSwap);
        doc->SetFrameDirty(TRUE);
    }
    m_bUndo = !m_bUndo;
}

// ---- geometry: rectangles, crop windows and cropped flags

void CGeometryStep::Capture(CQlyDoc* doc) {
    m_bUndo = TRUE;
    if (!m_nodes.Gather(doc)) return;
    const int count = m_nodes.Count();
    m_pCropped = NewArray<BOOL>(count);
    m_pCropRects = NewArray<RECT>(count);
    m_pRects = NewArray<RECT>(count);
    // The three arrays are needed together, so a partial set counts as none.
    if (!m_pCropped || !m_pCropRects || !m_pRects) {
        m_nodes = CSelectedNodes();
        return;
    }
    for (int i = 0; i < count; ++i) {
        m_pRects[i] = m_nodes[i]->GetRect();
        m_pCropRects[i] = m_nodes[i]->GetCropRect();
        m_pCropped[i] = m_nodes[i]->IsCropped();
    }
}

void CGeometryStep::Apply(CQlyDoc* doc) {
    const int count = m_nodes.Count();
    if (count) {
        doc->SetFrameDirty(TRUE);
        CWnd* view = FirstView(doc);
        for (int i = 0; i < count; ++i) {
            CObjectNode* node = m_nodes[i];
            node->Invalidate(view);
            // Copies taken before the setters run, because they become the state the next Apply
            // puts back. A node widened from 10 to 20 gets 10 again, and the step then holds 20.
            const RECT rect = node->GetRect();
            const RECT crop = node->GetCropRect();
            const BOOL cropped = node->IsCropped();
            node->SetCropRect(&m_pCropRects[i]);
            node->SetRect(&m_pRects[i]);
            node->SetCropped(m_pCropped[i]);
            m_pRects[i] = rect;
            m_pCropRects[i] = crop;
            m_pCropped[i] = cropped;
            node->Invalidate(view);
        }
    }
    m_bUndo = !m_bUndo;
}

// ---- delete

CDeleteStep::~CDeleteStep() {
    // While the deletion stands the nodes are out of the list and nobody else holds them.
    if (m_bUndo)
        for (int i = 0; i < m_nodes.Count(); ++i) delete m_nodes[i];
}

void CDeleteStep::Capture(CQlyDoc* doc) {
    m_bUndo = TRUE;
    if (!m_nodes.Gather(doc)) return;
    const int count = m_nodes.Count();
    m_pPrevs = NewArray<CObjectNode*>(count);
    // Emptying the set also keeps the destructor, which sees m_bUndo TRUE, from deleting nodes
    // that are still linked.
    if (!m_pPrevs) {
        // Without somewhere to put them back, the nodes stay in the list.
        m_nodes = CSelectedNodes();
        return;
    }
    // Every neighbour is read before the first Unlink. With X, A, B and both A and B selected,
    // this saves X and A. Read after A had gone, B's neighbour would be X, and undo would rebuild
    // X, B, A.
    for (int i = 0; i < count; ++i) m_pPrevs[i] = m_nodes[i]->GetPrev();
    for (int i = 0; i < count; ++i) m_nodes[i]->Unlink();
}

void CDeleteStep::Apply(CQlyDoc* doc) {
    const int count = m_nodes.Count();
    CWnd* view = FirstView(doc);
    if (m_bUndo) {
        // Front to back, so a saved neighbour that was deleted too is back in the list before the
        // node behind it needs it.
        for (int i = 0; i < count; ++i) m_nodes[i]->InsertAfter(m_pPrevs[i]);
        doc->SetFrameDirty(TRUE);
        doc->GetHead()->InvalidateSelected(view);
    } else {
        doc->SetFrameDirty(TRUE);
        for (int i = 0; i < count; ++i) {
            // The saved neighbours are not read again for a redo; they still hold as long as the
            // list has not otherwise changed.
            m_nodes[i]->Unlink();
            m_nodes[i]->Invalidate(view);
        }
    }
    // This also passes ownership: TRUE means the step deletes the nodes, FALSE means they belong
    // to the list again.
    m_bUndo = !m_bUndo;
}

// ---- graphic snapshots

CObjectSnapshotStep::~CObjectSnapshotStep() = default;

void CObjectSnapshotStep::Capture(CQlyDoc* doc) {
    m_bUndo = TRUE;
    if (!m_nodes.Gather(doc)) return;
    const int count = m_nodes.Count();
    // The slots start out null, and a node without a graphic keeps its null slot.
    m_pGraphics.reset(new (std::nothrow) std::unique_ptr<CGraphic>[count > 0 ? count : 1]);
    if (!m_pGraphics) {
        m_nodes = CSelectedNodes();
        return;
    }
    for (int i = 0; i < count; ++i)
        if (CGraphic* graphic = m_nodes[i]->GetGraphic()) m_pGraphics[i] = graphic->Clone();
    CaptureCellCounts();
}

void CObjectSnapshotStep::CaptureCellCounts() {
    // One walk counts and a second one fills, so the array is sized exactly.
    int count = 0;
    auto counting = [&count](CObjectNode*) { ++count; };
    for (int i = 0; i < m_nodes.Count(); ++i)
        ForAnimatedWithin(m_nodes[i], counting);
    m_nCellCounts = 0;
    m_pCellCounts = count ? NewArray<CellCount>(count) : nullptr;
    // Without this array the step still restores the graphics, as m_nCellCounts stays 0.
    if (!m_pCellCounts) return;
    auto holding = [this](CObjectNode* node) {
        m_pCellCounts[m_nCellCounts++] = CellCount{node, node->GetAnimation()->GetCellCount()};
    };
    for (int i = 0; i < m_nodes.Count(); ++i)
        ForAnimatedWithin(m_nodes[i], holding);
}

void CObjectSnapshotStep::Apply(CQlyDoc* doc) {
    const int count = m_nodes.Count();
    if (count) {
        CWnd* view = FirstView(doc);
        for (int i = 0; i < count; ++i) {
            CObjectNode* node = m_nodes[i];
            CGraphic* current = node->GetGraphic();
            // The saved graphic is moved out first, because the next line reuses its slot. The
            // current one is cloned since SetGraphic replaces it in the node.
            std::unique_ptr<CGraphic> saved = std::move(m_pGraphics[i]);
            m_pGraphics[i] = current ? current->Clone() : nullptr;
            node->Invalidate(view);
            // With nothing saved, the node keeps the graphic it has.
            if (saved) node->SetGraphic(std::move(saved));
            node->Invalidate(view);
        }
        for (int i = 0; i < m_nCellCounts; ++i) {
            CellCount& held = m_pCellCounts[i];
            if (CAnimationSettings* animation = held.node->GetAnimation()) {
                // If an animation had 8 cells and the edit left 1, undo sets 8 and holds 1, and
                // redo sets 1 and holds 8.
                const int now = animation->GetCellCount();
                animation->SetCellCount(held.cells);
                held.cells = now;
            }
        }
        doc->SetFrameDirty(TRUE);
    }
    m_bUndo = !m_bUndo;
}

void CFontChangeStep::Capture(CQlyDoc* doc) {
    CObjectSnapshotStep::Capture(doc);
    // Stores the default font beside the graphics, so this must run before the new default is set.
    QyDocHost()->GetDefaultFont(&m_lfFont, &m_crText);
}

void CFontChangeStep::Apply(CQlyDoc* doc) {
    CObjectSnapshotStep::Apply(doc);
    LOGFONT font;
    COLORREF color;
    // The current default is read before it is overwritten, then held for the next Apply.
    QyDocHost()->GetDefaultFont(&font, &color);
    QyDocHost()->SetDefaultFont(&m_lfFont, m_crText);
    m_lfFont = font;
    m_crText = color;
}

// ---- action lists

CActionListStep::~CActionListStep() = default;

void CActionListStep::CaptureWith(CQlyDoc* doc, CActionList* list) {
    m_pList = list;
    // The list itself is only pointed to; the step owns just the copy. Without a list or a copy,
    // CanUndo is FALSE.
    if (list) m_pSaved = list->Clone();
    QyDocHost()->RefreshActionControl(doc);
    m_bUndo = TRUE;
}

void CActionListStep::Apply(CQlyDoc* doc) {
    if (m_pList && m_pSaved) {
        // The current contents are copied before Clear, and if that yields nothing the list is
        // left untouched.
        if (std::unique_ptr<CActionList> current = m_pList->Clone()) {
            m_pList->Clear();
            // The contents are replaced inside the same list object, so pointers to the list stay
            // valid.
            m_pList->CopyFrom(*m_pSaved);
            m_pSaved = std::move(current);
            QyDocHost()->RefreshActionControl(doc);
        }
    }
    m_bUndo = !m_bUndo;
}

// ---- animation settings

CAnimationStep::~CAnimationStep() = default;

void CAnimationStep::CaptureWith(CQlyDoc* /*doc*/, CObjectNode* node) {
    m_pNode = node;
    // A node without settings leaves m_pSaved null, so undoing the edit that first gave it some
    // takes them away again.
    if (node && node->GetAnimation()) {
        auto copy = std::make_unique<CAnimationSettings>();
        if (copy->CopyFrom(node->GetAnimation())) m_pSaved = std::move(copy);
    }
    m_bUndo = TRUE;
}

void CAnimationStep::Apply(CQlyDoc* doc) {
    if (m_pNode) {
        // SetAnimation hands back the settings it replaces, so this one call does the whole
        // exchange.
        m_pSaved = m_pNode->SetAnimation(std::move(m_pSaved));
        doc->SetFrameDirty(TRUE);
    }
    m_bUndo = !m_bUndo;
}

// ---- applet details

void CAppletDetailsStep::CaptureWith(CQlyDoc* doc, const POINT* offset) {
    m_nAccess = doc->GetAccess();
    // The string also marks the step as captured: CanUndo and Apply test this pointer, even when
    // the URL in it is empty.
    m_pstrURL = std::make_unique<CString>();
    if (m_nAccess > 0) *m_pstrURL = doc->GetURL();
    m_crBackground = doc->GetBackground();
    SIZE size;
    doc->GetAppletSize(&size);
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    m_bJavaOnlyHtml = doc->IsJavaOnlyHtml();
    m_bTransparent = doc->IsTransparent();
    m_bSystemPalette = doc->UsesSystemPalette();
    m_bUndo = TRUE;
    m_ptOffset = offset ? *offset : POINT{0, 0};
}

void CAppletDetailsStep::Apply(CQlyDoc* doc) {
    if (!m_pstrURL) return;
    // Everything current is read before the first setter, since the setters overwrite it and the
    // redo needs it.
    const LONG access = doc->GetAccess();
    const CString url = access > 0 ? doc->GetURL() : CString();
    const COLORREF background = doc->GetBackground();
    SIZE size;
    doc->GetAppletSize(&size);
    const BOOL javaOnly = doc->IsJavaOnlyHtml();
    const BOOL transparent = doc->IsTransparent();
    const BOOL systemPalette = doc->UsesSystemPalette();

    // The URL counts only with an access value above 0; otherwise an empty string goes along.
    const CString savedUrl = m_nAccess > 0 ? *m_pstrURL : CString();
    doc->SetAccess(m_nAccess, &savedUrl);
    doc->SetBackground(m_crBackground);
    doc->SetAppletSize(m_nWidth, m_nHeight);
    doc->SetJavaOnlyHtml(m_bJavaOnlyHtml);
    doc->SetTransparent(m_bTransparent);
    doc->SetSystemPalette(m_bSystemPalette);
    if (CAppletView* view = doc->GetAppletView()) view->InvalidateFrame();
    doc->SetFrameDirty(TRUE);

    m_nAccess = access;
    *m_pstrURL = url;
    m_crBackground = background;
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    m_bJavaOnlyHtml = javaOnly;
    m_bTransparent = transparent;
    m_bSystemPalette = systemPalette;
    if (m_ptOffset.x != 0 || m_ptOffset.y != 0) {
        // Used as given and negated afterwards, the reverse of COffsetStep. The caller therefore
        // passes the shift the undo needs: with (10, 0), undo moves all nodes by 10 and redo by
        // -10.
        doc->GetHead()->OffsetAll(m_ptOffset.x, m_ptOffset.y);
        m_ptOffset.x = -m_ptOffset.x;
        m_ptOffset.y = -m_ptOffset.y;
    }
    m_bUndo = !m_bUndo;
}
