/*
 * Owns a group's child nodes as a linked chain and keeps the CGroupGraphic's borrowed view of that
 * chain in step. Changes to the chain go through SyncGraphic, while GetGraphic also refreshes the
 * array of child graphics. Resizing a group alters only its graphic's bounds; RescaleChildren
 * later writes the result into the children, which has to happen before they are turned, flipped
 * or released by Ungroup. Most operations fall back to CObjectNode when there are no children.
 */
#include "objects/group_node.h"

#include "objects/coords.h"


CGroupNode::CGroupNode() {
    m_nKind = NODE_KIND_GROUP;
    m_pGraphic = std::make_unique<CGroupGraphic>();
}

CGroupNode::~CGroupNode() {
    DeleteChildren();
    if (m_pGraphic) m_pGraphic->ReleaseCache();
}

// Null when the node holds no graphic or one of another kind, which is why callers test the
// result.
CGroupGraphic* CGroupNode::GroupGraphic() const { return dynamic_cast<CGroupGraphic*>(m_pGraphic.get()); }

void CGroupNode::SyncGraphic() {
    if (CGroupGraphic* g = GroupGraphic()) g->SetFirstChild(m_pFirstChild);
}

void CGroupNode::DeleteChildren() {
    // The graphic forgets the children before they go, so nothing of theirs is touched twice.
    if (CGroupGraphic* g = GroupGraphic()) g->ReleaseCache();
    if (m_pFirstChild) {
        m_pFirstChild->DeleteFollowing();
        delete m_pFirstChild;
        m_pFirstChild = nullptr;
    }
}

// The node becomes the front of the chain, so it is painted last, on top. Its links are
// overwritten, so it must already be out of any other list; the group deletes it from now on. The
// bounds are not adjusted here; FitToChildren does that.
void CGroupNode::AddChild(CObjectNode* node) {
    node->SetPrev(nullptr);
    node->SetNext(m_pFirstChild);
    if (m_pFirstChild) m_pFirstChild->SetPrev(node);
    m_pFirstChild = node;
    SyncGraphic();
}

void CGroupNode::FitToChildren() {
    if (!m_pFirstChild || !m_pGraphic) return;
    RECT acc{0, 0, 0, 0};
    m_pFirstChild->UnionVisibleRects(&acc);
    // Equal bounds and original rectangle mean a scale of one, so the children appear exactly
    // where they are.
    m_pGraphic->SetRect(&acc);
    m_pGraphic->SetOriginalRect(&acc);
}

// Makes a pending resize permanent. With an original span of 0 to 100 and bounds of 0 to 200, a
// child at 10 to 30 moves to 20 to 60. The original rectangle then becomes the bounds, so a second
// call finds a scale of one and does not enlarge the children again.
void CGroupNode::RescaleChildren() {
    if (!m_pGraphic) return;
    const RECT o = m_pGraphic->GetOriginalRect();
    const RECT g = m_pGraphic->GetRect();
    const RECT v = m_pGraphic->GetVisibleRect();
    const double sx = SpanScale(RectWidth(g), RectWidth(o)), sy = SpanScale(RectHeight(g), RectHeight(o));
    for (CObjectNode* child = m_pFirstChild; child; child = child->GetNext()) {
        const RECT bounds = MapScaledRect(child->GetRect(), o, g, sx, sy);
        RECT crop = child->IsCropped() ? MapScaledRect(child->GetCropRect(), o, g, sx, sy) : bounds;
        // What the group's crop window hides must stay hidden in the child. A child wholly outside
        // it ends with an empty crop rectangle.
        IntersectRect(&crop, &crop, &v);
        child->SetRect(&bounds);
        child->SetCropRect(&crop);
    }
    m_pGraphic->SetOriginalRect(&g);
}

void CGroupNode::ReplaceGraphic(std::unique_ptr<CGraphic> graphic) {
    // A null graphic is ignored and the group keeps its children; any other turns the node into a
    // plain object and deletes them.
    if (!graphic) return;
    m_nKind = NODE_KIND_OBJECT;
    DeleteChildren();
    CObjectNode::ReplaceGraphic(std::move(graphic));
}

void CGroupNode::CopyFrom(const CObjectNode* other) {
    if (other == this) return;
    DeleteChildren();
    CObjectNode::CopyFrom(other);
    // A source that is not a group gives null here, and the copy then has no children.
    const auto* group = dynamic_cast<const CGroupNode*>(other);
    CObjectNode* last = nullptr;
    for (CObjectNode* child = group ? group->m_pFirstChild : nullptr; child; child = child->GetNext()) {
        // Each clone is appended behind the last one, which keeps the front-to-back order, and its
        // links are set afresh so that none leads into the source's chain.
        CObjectNode* copy = child->Clone().release();
        copy->SetPrev(last);
        copy->SetNext(nullptr);
        if (last) last->SetNext(copy);
        else m_pFirstChild = copy;
        last = copy;
    }
    // The graphic's cloned child graphics are not needed: the cloned children carry their own.
    if (CGroupGraphic* g = GroupGraphic()) g->BindChildren(this);
}

std::unique_ptr<CObjectNode> CGroupNode::Clone() const {
    std::unique_ptr<CObjectNode> copy;
    // A group without children is cloned as a plain object node, so callers cannot count on
    // getting a CGroupNode back.
    if (m_pFirstChild) copy = std::make_unique<CGroupNode>();
    else copy = std::make_unique<CObjectNode>();
    copy->CopyFrom(this);
    return copy;
}

BOOL CGroupNode::AcceptsRecord(int kind, CGraphic* graphic) const {
    return kind == NODE_KIND_GROUP && dynamic_cast<CGroupGraphic*>(graphic) != nullptr;
}

int CGroupNode::Load(const BYTE* data, int length) {
    // The present children are set aside while the record is read. A failure puts them back; only
    // a success deletes them.
    CObjectNode* old = m_pFirstChild;
    m_pFirstChild = nullptr;
    const int used = CObjectNode::Load(data, length);
    if (used < 0) {
        m_pFirstChild = old;
        return used;
    }
    if (old) {
        old->DeleteFollowing();
        delete old;
    }
    // Ownership passes from the graphic to this node here; until then the graphic would delete the
    // chain itself.
    m_pFirstChild = GroupGraphic()->TakeLoadedChildren();
    return used;
}

int CGroupNode::Store(BYTE* buffer) {
    // Called for its side effect: it binds the current children to the graphic, whose Store writes
    // them from the chain.
    GetGraphic();
    return CObjectNode::Store(buffer);
}

int CGroupNode::GetStoredSize() {
    // The same binding as in Store, so that the size and the bytes written describe the same
    // children.
    GetGraphic();
    return CObjectNode::GetStoredSize();
}

void CGroupNode::DrawInRect(const RECT* target, CDC* dc) {
    // Painting follows the chain and not the array, so passing on the first child is enough and
    // the array need not be rebuilt.
    SyncGraphic();
    CObjectNode::DrawInRect(target, dc);
}

void CGroupNode::Draw(CDC* dc) {
    SyncGraphic();
    CObjectNode::Draw(dc);
}

void CGroupNode::Rotate(int degrees, const POINT* centre) {
    if (!m_pFirstChild) {
        CObjectNode::Rotate(degrees, centre);
        return;
    }
    // Children are turned by their own rectangles, so a pending resize has to reach them first.
    RescaleChildren();
    // One centre is fixed for the group and all its children; with a null centre passed on, they
    // would not share a pivot.
    const POINT c = centre ? *centre : RectCentre(m_pGraphic->GetRect());
    m_pGraphic->Rotate90(degrees, &c);
    // RotateAll walks the whole child chain itself.
    m_pFirstChild->RotateAll(degrees, &c);
    SingleCellAfterTurn();
}

// With children present only they take the pen, and the group's own graphic is left alone.
// SetBrush and SetFillColor work the same way.
void CGroupNode::SetPen(const LOGPEN* pen) {
    if (!m_pFirstChild) CObjectNode::SetPen(pen);
    for (CObjectNode* child = m_pFirstChild; child; child = child->GetNext())
        child->SetPen(pen);
}

void CGroupNode::SetBrush(const LOGBRUSH* brush) {
    if (!m_pFirstChild) CObjectNode::SetBrush(brush);
    for (CObjectNode* child = m_pFirstChild; child; child = child->GetNext())
        child->SetBrush(brush);
}

void CGroupNode::SetFillColor(COLORREF color) {
    if (!m_pFirstChild) CObjectNode::SetFillColor(color);
    for (CObjectNode* child = m_pFirstChild; child; child = child->GetNext())
        child->SetFillColor(color);
}

// Needs at least one child; FlipAbout and FlipInPlace check that before calling.
void CGroupNode::FlipContent(int command, const POINT* axis) {
    RescaleChildren();
    // The axis is fixed before anything moves, so the children mirror about the point that applied
    // to the group. In a group spanning 0 to 100, mirroring about 50 takes a child from 10 to 30
    // to 70 to 90.
    const POINT c = axis ? *axis : RectCentre(m_pGraphic->GetRect());
    MirrorGraphic(command, axis);
    // The children are placed from the original rectangle: it moves with the bounds.
    const RECT moved = m_pGraphic->GetRect();
    m_pGraphic->SetOriginalRect(&moved);
    // FlipAll walks the whole child chain itself.
    m_pFirstChild->FlipAll(command, &c);
    SingleCellAfterTurn();
}

void CGroupNode::FlipAbout(int command, const POINT* axis) {
    if (!m_pFirstChild) {
        CObjectNode::FlipAbout(command, axis);
        return;
    }
    FlipContent(command, axis);
}

void CGroupNode::FlipInPlace(int command) {
    if (!m_pFirstChild) {
        CObjectNode::FlipInPlace(command);
        return;
    }
    // A null axis stands for the centre of the group's bounds.
    FlipContent(command, nullptr);
}

void CGroupNode::Ungroup() {
    // Only inside a list, behind its head: with no node before it, whoever holds the chain's first
    // node would be left holding the deleted group.
    if (!m_pFirstChild || !GetPrev()) return;
    // Both neighbours are noted before Unlink, as the children are spliced in between them: P,
    // G(A, B), N becomes P, A, B, N.
    CObjectNode* prev = GetPrev();
    CObjectNode* next = GetNext();
    Unlink();
    // Once the group is gone nothing maps the children through its rectangles, so they need their
    // final positions now.
    RescaleChildren();
    CObjectNode* first = m_pFirstChild;
    CObjectNode* last = first->GetTail();
    first->SetPrev(prev);
    prev->SetNext(first);
    last->SetNext(next);
    if (next) next->SetPrev(last);
    // The children belong to the outer list now. Clearing the pointer here and in the graphic
    // keeps the destructor from deleting them.
    m_pFirstChild = nullptr;
    SyncGraphic();
    // The node must have been created with new, and the caller must not use it after this call.
    delete this;
}

void CGroupNode::SetGraphic(std::unique_ptr<CGraphic> graphic) {
    if (!m_pFirstChild) {
        CObjectNode::SetGraphic(std::move(graphic));
        SyncGraphic();
        return;
    }
    if (CGroupGraphic* old = GroupGraphic()) old->ReleaseCache();
    // The cast comes before the move, which empties the smart pointer. A null graphic gives null
    // as well and takes the path that deletes the children.
    auto* group = dynamic_cast<CGroupGraphic*>(graphic.get());
    if (!group) {
        // Any other kind of graphic leaves no place for the children.
        m_nKind = NODE_KIND_OBJECT;
        DeleteChildren();
        CObjectNode::SetGraphic(std::move(graphic));
        return;
    }
    CObjectNode::SetGraphic(std::move(graphic));
    // The array may hold fewer graphics than there are children, or none (an unbound copy).
    m_pFirstChild->SetGraphicsFromArray(group->GetChildArray(), group->GetChildCount());
    // Comes after the children have been served from the array, because it deletes any graphics
    // the array still owns.
    group->ReleaseCache();
    SyncGraphic();
}

CGraphic* CGroupNode::GetGraphic() {
    // Rebinding on each call keeps the array in line with the children, but an array pointer
    // fetched earlier may be stale afterwards.
    if (m_pFirstChild)
        if (CGroupGraphic* g = GroupGraphic()) g->BindChildren(this);
    return m_pGraphic.get();
}

int CGroupNode::ConfirmDetachOwn(const CString* verb) {
    if (m_bSelected && m_pFirstChild) {
        // The chain call works on selected nodes, so the group's selection is first spread to its
        // children, and it stays set on them. The first nonzero answer ends the questions before
        // the group's own is asked.
        m_pFirstChild->SetSelectedAll(TRUE);
        if (const int answer = m_pFirstChild->ConfirmDetachSelected(verb)) return answer;
    }
    return CObjectNode::ConfirmDetachOwn(verb);
}

int CGroupNode::RenumberOwn(int id) {
    if (m_bSelected && m_pFirstChild) {
        m_pFirstChild->SetSelectedAll(TRUE);
        // The value returned by the children is carried into the base call, so the group's own
        // turn comes after theirs.
        id = m_pFirstChild->RenumberSelected(id);
    }
    return CObjectNode::RenumberOwn(id);
}

void CGroupNode::MoveCellsOwn(CResFile* source, CResFile* destination) {
    if (m_bSelected && m_pFirstChild) {
        // The children are selected first here too, so that moving a selected group takes in its
        // whole content.
        m_pFirstChild->SetSelectedAll(TRUE);
        m_pFirstChild->MoveSelectedCells(source, destination);
    }
    CObjectNode::MoveCellsOwn(source, destination);
}

void CGroupNode::BindImagesOwn(CResFile* container) {
    // Unlike the selection-based operations above, this reaches the children whether or not the
    // group is selected.
    if (m_pFirstChild) m_pFirstChild->BindImagesTo(container);
    CObjectNode::BindImagesOwn(container);
}

BOOL CGroupNode::HoldsGraphic(const CGraphic* graphic) {
    // The children are searched first, so a graphic inside the group also counts as held by it.
    if (m_pFirstChild && m_pFirstChild->FindByGraphic(graphic)) return TRUE;
    return CObjectNode::HoldsGraphic(graphic);
}
