/*
 * Paints a group by mapping its child chain from the original rectangle into the bounds, and
 * stores, loads, clones and hit-tests that content. Painting, hit tests and storing walk the node
 * chain; the array of child graphics serves binding and cloning. Two flags record ownership: a
 * bound array and a synced chain are borrowed from the group node, while a clone's graphics and a
 * freshly loaded chain belong to this object. Load keeps its chain here until TakeLoadedChildren
 * hands it over. Whatever is owned must be deleted before its pointer or flag is overwritten.
 */
#include "objects/group_graphic.h"

#include <cmath>
#include <cstring>
#include <new>

#include "images/dib_surface.h"
#include "objects/coords.h"
#include "objects/group_node.h"

namespace {

// Draws the children of first, back to front, from the original rectangle o into d within clip.
void DrawChildren(CObjectNode* first, const RECT& o, const RECT* d, const RECT* clip, CDC* dc) {
    if (!first) return;
    const double sx = SpanScale(RectWidth(*d), RectWidth(o)), sy = SpanScale(RectHeight(*d), RectHeight(o));
    // The chain's first node is the frontmost one, so painting starts at the tail and follows the
    // previous links.
    for (CObjectNode* child = first->GetTail(); child; child = child->GetPrev()) {
        CGraphic* g = child->GetGraphic();
        if (!g) continue;
        const RECT t = MapScaledRect(g->GetRect(), o, *d, sx, sy);
        // The crop window goes through the same mapping as the bounds, so the visible part stays
        // aligned with the picture at any scale.
        RECT s = MapScaledRect(g->IsCropped() ? RECT(g->GetCropRect()) : RECT(g->GetRect()), o, *d, sx, sy);
        // A child cut away entirely is not drawn: an empty clip must not read as no clip.
        if (clip && !IntersectRect(&s, &s, clip)) continue;
        g->DrawClipped(&t, &s, dc);
    }
}

// On the heap, cleared: a block of pages of its own for each group would cost a mapping and a page
// fault apiece.
CGraphic** NewArray(int count) { return new (std::nothrow) CGraphic*[static_cast<size_t>(count)](); }

// Number of group Loads in progress. A nested group's record re-enters Load through its node, so
// this measures nesting depth and must return to its old value on every way out.
int g_nLoadDepth = 0;

}  // namespace

CGroupGraphic::CGroupGraphic() : CGraphic(GRAPHIC_GROUP) {}

CGroupGraphic::~CGroupGraphic() {
    // The owned graphics go while the array that lists them still exists; SetChildArray(0, FALSE)
    // then frees only the block.
    DeleteOwnedGraphics();
    SetChildArray(0, FALSE);
    DeleteLoadedChildren();
}

void CGroupGraphic::DeleteOwnedGraphics() {
    if (m_bOwnsGraphics)
        for (int i = 0; i < m_nChildren; ++i) {
            delete m_ppChildren[i];
            m_ppChildren[i] = nullptr;
        }
    m_bOwnsGraphics = FALSE;
}

void CGroupGraphic::DeleteLoadedChildren() {
    if (m_bOwnsChildren && m_pFirstChild) {
        m_pFirstChild->DeleteFollowing();
        delete m_pFirstChild;
    }
    m_bOwnsChildren = FALSE;
    m_pFirstChild = nullptr;
}

BOOL CGroupGraphic::SetChildArray(int count, BOOL deleteOld) {
    // This path deletes the entries without looking at m_bOwnsGraphics, so TRUE is only for an
    // array whose graphics are its own, not for one filled by BindChildren.
    if (deleteOld) {
        for (int i = 0; i < m_nChildren; ++i) {
            delete m_ppChildren[i];
            m_ppChildren[i] = nullptr;
        }
        m_bOwnsGraphics = FALSE;
    }
    if (count <= 0) {
        delete[] m_ppChildren;
        m_ppChildren = nullptr;
        m_nChildren = 0;
        return TRUE;
    }
    // A block of the right size is reused with its old entries still in it; callers overwrite
    // them.
    if (m_ppChildren && count == m_nChildren) return TRUE;
    CGraphic** block = NewArray(count);
    if (!block) return FALSE;
    if (m_ppChildren) {
        // Going from 3 to 5 entries keeps three and leaves the last two null. Going from 5 to 3
        // drops two pointers without deleting them, so owned graphics must be gone before a
        // shrink.
        std::memcpy(block, m_ppChildren, sizeof(CGraphic*) * size_t(std::min(count, m_nChildren)));
        delete[] m_ppChildren;
    }
    m_ppChildren = block;
    m_nChildren = count;
    return TRUE;
}

void CGroupGraphic::BindChildren(CGroupNode* group) {
    CObjectNode* first = group ? group->GetFirstChild() : nullptr;
    SetFirstChild(first);
    // This also clears m_bOwnsGraphics, so the pointers borrowed below are not deleted by a later
    // release.
    DeleteOwnedGraphics();
    const int count = first ? first->CountObjects() : 0;
    if (!SetChildArray(count, FALSE)) {
        SetChildArray(0, FALSE);
        return;
    }
    int i = 0;
    for (CObjectNode* child = first; child && i < m_nChildren; child = child->GetNext())
        if (child->IsObject()) m_ppChildren[i++] = child->GetGraphic();
}

void CGroupGraphic::SetFirstChild(CObjectNode* first) {
    // The early return matters after Load: the node passes back the very chain it took from here,
    // and that must not be deleted as a leftover.
    if (first == m_pFirstChild) return;
    DeleteLoadedChildren();
    m_pFirstChild = first;
}

CObjectNode* CGroupGraphic::TakeLoadedChildren() {
    // Only the ownership moves. The pointer stays as a borrowed one, so drawing goes on working
    // with the same chain.
    m_bOwnsChildren = FALSE;
    return m_pFirstChild;
}

void CGroupGraphic::ReleaseCache() {
    DeleteOwnedGraphics();
    SetChildArray(0, FALSE);
    DeleteLoadedChildren();
}

std::unique_ptr<CGraphic> CGroupGraphic::Clone() const {
    auto copy = std::make_unique<CGroupGraphic>();
    copy->CopyGroupFrom(this);
    return copy;
}

void CGroupGraphic::CopyGroupFrom(const CGroupGraphic* other) {
    if (other == this) return;
    DeleteOwnedGraphics();
    // The child chain is the truth when there is one; an unbound array may be out of date.
    int count = 0;
    if (other->m_pFirstChild) count = other->m_pFirstChild->CountObjects();
    else count = other->m_nChildren;
    if (SetChildArray(count, FALSE)) {
        int i = 0;
        if (other->m_pFirstChild) {
            for (CObjectNode* child = other->m_pFirstChild; child && i < m_nChildren; child = child->GetNext())
                if (child->IsObject()) {
                    CGraphic* g = child->GetGraphic();
                    m_ppChildren[i++] = g ? g->Clone().release() : nullptr;
                }
        } else {
            for (; i < m_nChildren; ++i) {
                const CGraphic* g = other->m_ppChildren[i];
                m_ppChildren[i] = g ? g->Clone().release() : nullptr;
            }
        }
        // A reused block can still hold borrowed pointers past the last clone. They must be null
        // before the array is marked as owned, or they would be deleted with it.
        for (; i < m_nChildren; ++i) m_ppChildren[i] = nullptr;
        m_bOwnsGraphics = TRUE;
    }
    CopyFrom(other);
}

// The region is the full bounds, including the gaps between children that HitTest lets through.
std::unique_ptr<CRgn> CGroupGraphic::CreateRegion() const { return AttachRegion(CreateRectRgnIndirect(&m_rect)); }

// No clip is opened for the group itself: the clip is intersected with each child's visible part
// instead. A null clip leaves each child limited by its own visible part alone.
void CGroupGraphic::DrawClipped(const RECT* bounds, const RECT* clip, CDC* dc) {
    DrawChildren(m_pFirstChild, m_rectOriginal, bounds, clip, dc);
}

BOOL CGroupGraphic::HitTest(const POINT* point) const {
    if (!CGraphic::HitTest(point)) return FALSE;
    const CRect v = GetVisibleRect();
    if (!v.PtInRect(*point)) return FALSE;
    // Only the pixel under the point matters: a one-pixel surface with the point at its origin
    // sees what the cell drawing would put there.
    CDibSurface surface;
    // Without a surface to draw on, the rectangle tests already passed decide, and the point
    // counts as a hit.
    if (surface.Create(1, 1, 32, FALSE) != 0) return TRUE;
    CDC* dc = surface.GetDC(nullptr);
    if (!dc) return TRUE;
    // Moving everything by the negated point brings the tested pixel to (0, 0). For the point
    // (120, 80), bounds of (100, 50, 200, 150) become (-20, -30, 80, 70).
    const RECT bounds = MovedRect(m_rect, -LONGLONG(point->x), -LONGLONG(point->y));
    const RECT visible = MovedRect(v, -LONGLONG(point->x), -LONGLONG(point->y));
    BOOL hit = FALSE;
    // Two backgrounds are needed because a child painting in the background's own colour leaves no
    // trace. A pure red child is missed on red but shows on black.
    for (COLORREF fill : {RGB(255, 0, 0), RGB(0, 0, 0)}) {
        surface.Fill(fill);
        DrawChildren(m_pFirstChild, m_rectOriginal, &bounds, &visible, dc);
        // GDI may still hold the drawing in its batch; it has to be carried out before the pixel
        // is read.
        GdiFlush();
        if (surface.GetPixel(0, 0) != fill) {
            hit = TRUE;
            break;
        }
    }
    surface.ReleaseDC();
    return hit;
}

// Must agree with what Store writes, since the buffer is sized from it: 56 base bytes, 4 for the
// child count, then the chain's records.
int CGroupGraphic::GetStoredSize() const {
    return GROUP_RECORD_SIZE + (m_pFirstChild ? m_pFirstChild->GetChainStoredSize() : 0);
}

int CGroupGraphic::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    writer.Int(m_pFirstChild ? m_pFirstChild->CountObjects() : 0);
    int written = writer.Written();
    if (m_pFirstChild) written += m_pFirstChild->StoreChain(buffer + written);
    return written;
}

int CGroupGraphic::Load(const BYTE* data, int length) {
    if (length < GROUP_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    CFieldReader reader(data, length);
    // The base fields are read into a temporary and the children into a local chain, so a bad
    // record leaves this graphic as it was.
    CGroupGraphic loaded;
    if (!loaded.ReadBase(reader)) return GRAPHIC_BAD_RECORD;
    const LONG count = reader.Int();
    if (!reader.Ok() || count < 0) return GRAPHIC_BAD_RECORD;
    // Depths 0 to 63 pass, which allows 64 groups inside one another; the next one is refused
    // before the counter is raised.
    if (g_nLoadDepth >= GROUP_MAX_NESTING) return GRAPHIC_BAD_RECORD;
    ++g_nLoadDepth;
    int offset = GROUP_RECORD_SIZE;
    // The last child was stored first: putting each record in front gives back the stored order.
    CObjectNode* first = nullptr;
    bool ok = true;
    for (LONG i = 0; i < count && ok; ++i) {
        std::unique_ptr<CObjectNode> node;
        // The kind word needs four bytes. With fewer left no node is made and the load fails, so
        // an exaggerated count ends when the data does.
        if (length - offset >= 4) {
            CFieldReader kind(data + offset, length - offset);
            node = CObjectNode::CreateByKind(kind.Int());
        }
        const int used = node ? node->Load(data + offset, length - offset) : NODE_BAD_RECORD;
        // A length of zero counts as a failure too, because the offset would not advance.
        if (used <= 0) {
            ok = false;
            break;
        }
        offset += used;
        CObjectNode* child = node.release();
        // Records stored as C, B, A are chained as C, then B-C, then A-B-C.
        child->SetNext(first);
        if (first) first->SetPrev(child);
        first = child;
    }
    --g_nLoadDepth;
    if (!ok) {
        if (first) {
            first->DeleteFollowing();
            delete first;
        }
        return GRAPHIC_BAD_RECORD;
    }
    // The old content is dropped only now that the whole record has been read. CopyFrom brings
    // over the base fields, and the new chain stays owned here until the node takes it.
    ReleaseCache();
    CopyFrom(&loaded);
    m_pFirstChild = first;
    m_bOwnsChildren = first != nullptr;
    return offset;
}
