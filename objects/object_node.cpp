/*
 * Implements the nodes of a doubly linked chain of drawn objects. A node owns a graphic, optional
 * animation settings and three action lists, and passes most drawing, geometry and hit tests on to
 * the graphic. Many methods work on a chain: they walk m_pNext towards the tail or m_pPrev towards
 * the head, so the node they are called on decides which nodes are reached. Painting runs backward
 * and hit testing forward: started from the tail and the head respectively, the node painted last,
 * on top, is the first one hit. Store and Load turn a node into a byte record and back, and
 * GetStoredSize tells how large a buffer Store needs.
 */
#include "objects/object_node.h"

#include <cmath>
#include <cstring>

#include "interactivity/action_list.h"
#include "interactivity/record_io.h"
#include "objects/animation_settings.h"
#include "objects/coords.h"
#include "objects/graphic.h"
#include "objects/group_node.h"

namespace {


// Writes the lowest byte first whatever the byte order of the machine: 0x01020304 becomes 04 03 02
// 01, and -2 becomes FE FF FF FF. The buffer needs four bytes free and no alignment.
void PutLong(BYTE* p, LONG value) {
    const DWORD v = static_cast<DWORD>(value);
    p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16), p[3] = BYTE(v >> 24);
}

// Inverse of PutLong. Each byte is widened to DWORD before the shift, so a top byte of 0x80 or
// more is not shifted into the sign bit of an int.
LONG GetLong(const BYTE* p) {
    return static_cast<LONG>(DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
}

// Action types whose animation rules differ.
enum : int { REQUEST_PATH = 0, REQUEST_PUSH_BUTTON = 2, REQUEST_TOGGLE = 4, REQUEST_MOVE = 9, REQUEST_SHOW = 16, REQUEST_HIDE = 17 };

// Milliseconds per cell for settings that SetCellCount has to create; settings that exist keep
// their own interval.
constexpr int DEFAULT_CELL_INTERVAL = 150;

}  // namespace

// The three action lists are created with the node, and other methods use them without a null
// check. The graphic and the animation settings stay null until they are set, so those are tested
// before use.
CObjectNode::CObjectNode()
    : m_strName("Untitled"),
      m_pLeaveList(std::make_unique<CActionList>()),
      m_pEnterList(std::make_unique<CActionList>()),
      m_pClickList(std::make_unique<CActionList>()) {}

// Frees the owned members but leaves the neighbours' links alone. A node still in a chain has to
// go through Unlink first, or its neighbours keep pointing at freed memory.
CObjectNode::~CObjectNode() = default;

// An unknown kind gives null, so a caller that takes the kind from stored data must test the
// result.
std::unique_ptr<CObjectNode> CObjectNode::CreateByKind(int kind) {
    switch (kind) {
    case NODE_KIND_OBJECT: return std::make_unique<CObjectNode>();
    case NODE_KIND_GROUP: return std::make_unique<CGroupNode>();
    default: return nullptr;
    }
}

// --- lookups

CObjectNode* CObjectNode::GetNthObject(int n) {
    // Positions count from 1 and only objects use one up, because --n is reached only after
    // IsObject. With n = 2 and the chain non-object, object, object, the third node is returned; n
    // = 0 finds nothing.
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->IsObject() && --n == 0) return node;
    return nullptr;
}

int CObjectNode::CountTextFields() {
    int count = 0;
    for (CObjectNode* node = this; node; node = node->m_pNext)
        count += node->m_pGraphic && node->m_pGraphic->GetType() == GRAPHIC_TEXTFIELD;
    return count;
}

CObjectNode* CObjectNode::GetNthTextField(int n) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_pGraphic && node->m_pGraphic->GetType() == GRAPHIC_TEXTFIELD && --n == 0) return node;
    return nullptr;
}

BOOL CObjectNode::AllowsActions() const { return m_pGraphic && m_pGraphic->AllowsActions(); }

// GetFont serves only as the test for a graphic that carries text; the font and colour it fills in
// are dropped.
CObjectNode* CObjectNode::HitTestText(const POINT* point) {
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        LOGFONT font;
        COLORREF color;
        CGraphic* g = node->m_pGraphic.get();
        if (g && g->GetFont(&font, &color) && g->HitTest(point)) return node;
    }
    return nullptr;
}

// Builds a separate chain of copies in the original order and returns its head, or null when
// nothing is selected. The caller owns every copy. From A, B, C with A and C selected comes a
// chain of two, the copy of A linked to the copy of C.
CObjectNode* CObjectNode::CloneSelected() {
    CObjectNode* first = nullptr;
    CObjectNode* last = nullptr;
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        if (!node->m_bSelected) continue;
        CObjectNode* copy = node->Clone().release();
        // Clone also copies the links, which still point at the original's neighbours. Both are
        // overwritten here so that the new chain never leads back into the old one.
        copy->m_pPrev = last;
        copy->m_pNext = nullptr;
        if (last) last->m_pNext = copy;
        else first = copy;
        last = copy;
    }
    return first;
}

// Moves a selected object only if its visible rect does not meet the frame at all; a partial
// overlap is left alone. The top left corner, not the middle, goes to the frame's centre: with the
// centre at (200, 150) and the corner at (1000, 50) the offset is (-800, 100).
void CObjectNode::BringSelectedInside(const RECT* frame) {
    for (CObjectNode* node = GetTail();; node = node->m_pPrev) {
        if (node->m_bSelected) {
            const CRect v = node->GetVisibleRect();
            RECT meet;
            // IntersectRect also reports no overlap when either rect is empty, so an object with
            // an empty visible rect is moved as well. The differences are taken in 64 bits, since
            // two far apart LONG values can overflow 32.
            if (!IntersectRect(&meet, &v, frame))
                node->Offset(WrapLong(LONGLONG(RectCentre(*frame).x) - v.left), WrapLong(LONGLONG(RectCentre(*frame).y) - v.top));
        }
        // Tested before the step back, so the walk ends at this node even if it has predecessors.
        if (node == this) break;
    }
}

int CObjectNode::StepSelectedCells(int dx, int dy) {
    int changed = 0;
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected && node->m_pGraphic) changed += node->m_pGraphic->StepLibraryCell(dx, dy) ? 1 : 0;
    return changed;
}

void CObjectNode::ResetResizeCarry() {
    if (m_pGraphic) m_pGraphic->ResetResizeCarry();
}

// --- graphic replacement, copying

void CObjectNode::ReplaceGraphic(std::unique_ptr<CGraphic> graphic) {
    // A null graphic leaves the node as it is, so this method cannot be used to take a graphic
    // away; SetGraphic can.
    if (!graphic) return;
    if (m_pGraphic) {
        const CRect old = m_pGraphic->GetRect();
        // The replacement takes over the old place, size and crop window, so the object stays put
        // on the page. Its original rect is its own, only moved to the old top left corner, so
        // RestoreOriginalSize later goes back to the new graphic's size.
        graphic->SetRect(&old);
        const RECT original = MovedRect(graphic->GetOriginalRect(), old.left, old.top);
        graphic->SetOriginalRect(&original);
        const CRect crop = m_pGraphic->GetCropRect();
        graphic->SetCropRect(&crop);
        graphic->SetCropped(m_pGraphic->IsCropped());
    }
    SetGraphic(std::move(graphic));
}

void CObjectNode::ClearCrop() {
    if (m_pGraphic) m_pGraphic->SetCropped(FALSE);
}

// An unselected node or one without a graphic answers 0, the value that lets ConfirmDetachSelected
// go on to the next node.
int CObjectNode::ConfirmDetachOwn(const CString* verb) {
    return m_bSelected && m_pGraphic ? m_pGraphic->ConfirmLibraryDetach(verb) : 0;
}

// The first nonzero answer ends the walk and is returned, so the nodes after it are not asked. 0
// means that the whole chain was passed without one.
int CObjectNode::ConfirmDetachSelected(const CString* verb) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (const int answer = node->ConfirmDetachOwn(verb)) return answer;
    return 0;
}

BOOL CObjectNode::GetSelectedFont(LOGFONT* font, COLORREF* color) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected && node->m_pGraphic && node->m_pGraphic->GetFont(font, color)) return TRUE;
    return FALSE;
}

// Applies the font to the selected graphics that have one and returns how many accepted it.
int CObjectNode::SetSelectedFont(const LOGFONT* font, COLORREF color, CWnd* view) {
    int changed = 0;
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        CGraphic* g = node->m_pGraphic.get();
        LOGFONT current;
        COLORREF currentColor;
        if (!node->m_bSelected || !g || !g->GetFont(&current, &currentColor)) continue;
        // Invalidated before the change as well as after it, because a new font can alter the area
        // the text covers and the old area has to be repainted too.
        g->Invalidate(view);
        if (g->SetFont(font, color, view)) {
            g->Invalidate(view);
            ++changed;
        }
    }
    return changed;
}

// Returns the id the next node should get; an unselected node hands the number through unused. The
// id must be set before SetDefaultName, which writes it into the name and so replaces whatever
// name the node had.
int CObjectNode::RenumberOwn(int id) {
    if (!m_bSelected) return id;
    m_nId = id;
    SetDefaultName();
    return id + 1;
}

// Numbers without gaps in chain order and returns the first unused id. With firstId 5 and the
// selection yes, no, yes, the nodes get 5 and 6 and the result is 7.
int CObjectNode::RenumberSelected(int firstId) {
    int id = firstId;
    for (CObjectNode* node = this; node; node = node->m_pNext) id = node->RenumberOwn(id);
    return id;
}

// Besides copying the cells to the destination, it strips the non-portable actions from the node's
// own lists. Run it on nodes meant for the other file, as the removal changes this node itself.
void CObjectNode::MoveCellsOwn(CResFile* source, CResFile* destination) {
    if (!m_bSelected) return;
    if (m_pGraphic) m_pGraphic->CopyCellsToStore(source, destination);
    m_pClickList->RemoveNonPortable();
    m_pEnterList->RemoveNonPortable();
    m_pLeaveList->RemoveNonPortable();
}

void CObjectNode::MoveSelectedCells(CResFile* source, CResFile* destination) {
    for (CObjectNode* node = this; node; node = node->m_pNext) node->MoveCellsOwn(source, destination);
}

void CObjectNode::BindImagesOwn(CResFile* container) {
    if (m_pGraphic) m_pGraphic->BindToContainer(container);
}

void CObjectNode::BindImagesTo(CResFile* container) {
    for (CObjectNode* node = this; node; node = node->m_pNext) node->BindImagesOwn(container);
}

// Copies contents, id, selection and even the chain links, so the copy points at the other node's
// neighbours while they do not point back. Relink it before walking from it or calling Unlink,
// which would alter those neighbours. A graphic or settings missing in the other node leave this
// node's own in place.
void CObjectNode::CopyFrom(const CObjectNode* other) {
    if (other == this) return;
    if (other->m_pGraphic) m_pGraphic = other->m_pGraphic->Clone();
    if (other->m_pAnimation) {
        auto settings = std::make_unique<CAnimationSettings>();
        if (settings->CopyFrom(other->m_pAnimation.get())) m_pAnimation = std::move(settings);
    }
    m_strName = other->m_strName;
    m_pClickList->CopyFrom(*other->m_pClickList);
    m_pEnterList->CopyFrom(*other->m_pEnterList);
    m_pLeaveList->CopyFrom(*other->m_pLeaveList);
    m_pPrev = other->m_pPrev;
    m_pNext = other->m_pNext;
    m_nId = other->m_nId;
    m_bSelected = other->m_bSelected;
}

std::unique_ptr<CObjectNode> CObjectNode::Clone() const {
    auto copy = std::make_unique<CObjectNode>();
    copy->CopyFrom(this);
    return copy;
}

// Compares identity, not content. A null argument matches a node that has no graphic, so
// FindByGraphic with null can return such a node.
BOOL CObjectNode::HoldsGraphic(const CGraphic* graphic) { return m_pGraphic.get() == graphic; }

CObjectNode* CObjectNode::FindByGraphic(const CGraphic* graphic) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->HoldsGraphic(graphic)) return node;
    return nullptr;
}

// --- animation

CObjectNode* CObjectNode::FirstSelectedAnimated() {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected && node->GetAnimatedCellCount() != 0) return node;
    return nullptr;
}

// Swaps the settings and hands the former ones back to the caller, for example to restore them
// later. Passing null takes the animation off the node.
std::unique_ptr<CAnimationSettings> CObjectNode::SetAnimation(std::unique_ptr<CAnimationSettings> settings) {
    std::swap(settings, m_pAnimation);
    return settings;
}

void CObjectNode::SetCellsAndInterval(int cells, int ms) {
    // Must come first: it creates the settings if there are none, and the next line uses
    // m_pAnimation without a test.
    SetCellCount(cells);
    m_pAnimation->SetInterval(ms);
}

// Takes over the points: they are released here, so the caller must not use or free them
// afterwards. With size 0 and MEM_RELEASE, VirtualFree needs the exact base address that
// VirtualAlloc returned, so neither a heap array nor a pointer into a block will do.
void CObjectNode::SetPath(int count, POINT* points) {
    EnsureAnimation(REQUEST_PATH);
    m_pAnimation->SetPath(count, points);
    if (points) VirtualFree(points, 0, MEM_RELEASE);
}

int CObjectNode::GetPath(POINT** out) const {
    *out = nullptr;
    if (!m_pAnimation) return 0;
    const int count = m_pAnimation->GetPath(out);
    // A negative count from the settings is reported as 0, so callers can use the result directly
    // as a loop limit.
    return count > 0 ? count : 0;
}

int CObjectNode::GetPathCount() const { return m_pAnimation ? m_pAnimation->GetPointCount() : 0; }

// Flips bit 0 of the flags and returns its state before the change, not after. Flags 5 become 4
// and the result is 1; the other bits are kept.
BOOL CObjectNode::ToggleBounce() {
    if (!m_pAnimation) return FALSE;
    const int flags = m_pAnimation->GetFlags();
    m_pAnimation->SetFlags(flags ^ 1);
    return flags & 1;
}

void CObjectNode::FlattenPath() {
    if (m_pAnimation) m_pAnimation->FlattenPath();
}

void CObjectNode::ReversePath() {
    if (m_pAnimation) m_pAnimation->ReversePath();
}

void CObjectNode::CenterPath() {
    if (!m_pAnimation) return;
    const CRect visible = GetVisibleRect();
    m_pAnimation->CenterPath(&visible);
}

// With drop set, settings that have just one cell are deleted once the path is gone, since neither
// cells nor a path remain to animate. GetAnimatedCellCount then gives 0 and DrawStillBackward
// draws the node again.
void CObjectNode::ClearPath(BOOL drop) {
    if (!m_pAnimation) return;
    m_pAnimation->ClearPath();
    if (drop && m_pAnimation->GetCellCount() == 1) m_pAnimation.reset();
}

void CObjectNode::SetCellCount(int cells) {
    if (!m_pAnimation) {
        m_pAnimation = std::make_unique<CAnimationSettings>();
        m_pAnimation->SetInterval(DEFAULT_CELL_INTERVAL);
    }
    m_pAnimation->SetCellCount(cells);
}

// Creates the settings if needed and fills in what the requested action type lacks. Values that
// already suffice are kept, so repeated calls do not undo the user's choices.
void CObjectNode::EnsureAnimation(int request) {
    if (!m_pAnimation) m_pAnimation = std::make_unique<CAnimationSettings>();
    CAnimationSettings& a = *m_pAnimation;
    // Raises but never lowers the cell count, and sets the interval only if it is not positive.
    // For atLeast(2, 50), 1 cell at 0 ms becomes 2 at 50, while 6 cells at 120 ms stay as they
    // are.
    auto atLeast = [&a](int cells, int interval) {
        if (a.GetCellCount() < cells) a.SetCellCount(cells);
        if (a.GetInterval() <= 0) a.SetInterval(interval);
    };
    switch (request) {
    case REQUEST_PATH:
        // The interval is set only together with the cell count; settings that already have a cell
        // keep theirs, whatever it is.
        if (a.GetCellCount() < 1) {
            a.SetCellCount(1);
            a.SetInterval(100);
        }
        break;
    case REQUEST_PUSH_BUTTON:
    case REQUEST_TOGGLE: atLeast(2, 50); break;
    case REQUEST_MOVE:
        atLeast(1, 34);
        // A default path is made only where there are no points, so an existing path survives a
        // change of action.
        if (a.GetPointCount() <= 0) {
            const CRect visible = GetVisibleRect();
            a.MakeDefaultPath(&visible);
        }
        break;
    case REQUEST_SHOW:
    case REQUEST_HIDE: atLeast(1, 34); break;
    default:
        // The two values are filled in separately: 4 cells with interval 0 keep the 4 cells and
        // get 85 ms.
        if (a.GetCellCount() == 0) a.SetCellCount(8);
        if (a.GetInterval() == 0) a.SetInterval(85);
        break;
    }
}

// Asks the graphic for its cells, whereas GetAnimatedCellCount asks the animation settings; the
// two counts can differ.
BOOL CObjectNode::HasSeveralCells() const { return IsObject() && m_pGraphic && m_pGraphic->GetCellCount() > 1; }

int CObjectNode::GetCellCount() const { return IsObject() && m_pGraphic ? m_pGraphic->GetCellCount() : 0; }

int CObjectNode::GetAnimatedCellCount() const { return IsObject() && m_pAnimation ? m_pAnimation->GetCellCount() : 0; }

BOOL CObjectNode::IsBouncing() const { return m_pAnimation ? m_pAnimation->IsBounce() : FALSE; }

// --- drawing

void CObjectNode::DrawStillBackward(CDC* dc) {
    // Covers this node and those before it, so start at the tail to draw the whole chain. Nodes
    // with animated cells are left out.
    for (CObjectNode* node = this; node; node = node->m_pPrev)
        if (node->IsObject() && node->GetAnimatedCellCount() == 0) node->Draw(dc);
}

void CObjectNode::DrawCell(CDC* dc, int cell, BOOL atOrigin) {
    if (m_pGraphic) m_pGraphic->DrawCell(dc, cell, atOrigin);
}

// Without a graphic neither output is written, so the caller should initialise both rects.
void CObjectNode::FitIntoRect(const RECT* target, RECT* outBounds, RECT* outVisible) const {
    if (m_pGraphic) m_pGraphic->FitIntoRect(target, outBounds, outVisible);
}

void CObjectNode::DrawInRect(const RECT* target, CDC* dc) {
    if (m_pGraphic) m_pGraphic->DrawInRect(target, dc);
}

void CObjectNode::PaintBackward(CDC* dc) {
    for (CObjectNode* node = this; node; node = node->m_pPrev) {
        const CRect r = node->GetInvalidRect();
        // Nodes whose invalid rect lies wholly outside the clipping region are skipped. A null dc
        // draws nothing.
        if (dc && dc->RectVisible(&r)) node->Draw(dc);
    }
}

void CObjectNode::Draw(CDC* dc) {
    if (m_pGraphic) m_pGraphic->Draw(dc);
}

// Walks towards the head and so has to start at the tail, unlike DrawSelectedOutlines, which walks
// towards the tail and starts at the head.
void CObjectNode::DrawSelectedHandles(CDC* dc, int tool) {
    for (CObjectNode* node = this; node; node = node->m_pPrev)
        if (node->m_bSelected) node->DrawHandles(dc, tool);
}

void CObjectNode::DrawHandles(CDC* dc, int tool) {
    if (m_pGraphic) m_pGraphic->DrawHandles(dc, tool);
}

void CObjectNode::DrawSelectedOutlines(CDC* dc) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected && node->m_pGraphic) node->m_pGraphic->DrawOutline(dc);
}

void CObjectNode::Invalidate(CWnd* view) {
    if (m_pGraphic) m_pGraphic->Invalidate(view);
}

void CObjectNode::InvalidateSelected(CWnd* view) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->Invalidate(view);
}

// --- colours, pens, fills, key colours

void CObjectNode::ClearKeyColorSelected() {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected && node->m_pGraphic) node->m_pGraphic->ClearKeyColor();
}

void CObjectNode::SetKeyColorSelected(COLORREF color) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->SetKeyColor(color);
}

void CObjectNode::SetKeyColor(COLORREF color) {
    if (m_pGraphic) m_pGraphic->SetKeyColor(color);
}

// The value without a graphic is 0xFFFFFFFF, which is no RGB colour because the high byte of an
// RGB value is 0.
COLORREF CObjectNode::GetKeyColor() const { return m_pGraphic ? m_pGraphic->GetKeyColor() : static_cast<COLORREF>(-1); }

BOOL CObjectNode::AnySelectedIsImage() {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected && node->m_pGraphic && node->m_pGraphic->IsImage()) return TRUE;
    return FALSE;
}

BOOL CObjectNode::HasKeyColor() const { return m_pGraphic && m_pGraphic->HasKeyColor(); }

void CObjectNode::SetPenSelected(const LOGPEN* pen) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->SetPen(pen);
}

void CObjectNode::SetPen(const LOGPEN* pen) {
    if (m_pGraphic) m_pGraphic->SetPen(pen);
}

void CObjectNode::SetBrushSelected(const LOGBRUSH* brush) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->SetBrush(brush);
}

void CObjectNode::SetBrush(const LOGBRUSH* brush) {
    if (m_pGraphic) m_pGraphic->SetBrush(brush);
}

void CObjectNode::SetFillColor(COLORREF color) {
    if (m_pGraphic) m_pGraphic->SetFillColor(color);
}

void CObjectNode::SetFillColorSelected(COLORREF color) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->SetFillColor(color);
}

// --- records

BOOL CObjectNode::AcceptsRecord(int kind, CGraphic* graphic) const {
    // A plain node may carry an empty group graphic (a childless group's copy), never children.
    const auto* group = dynamic_cast<CGroupGraphic*>(graphic);
    return kind == NODE_KIND_OBJECT && (!group || !group->GetFirstChild());
}

// Reads one record in the order kind, id, selected, name, click, enter and leave lists, graphic,
// animation flag and optional settings. Returns the bytes used, so the caller can find the next
// record, or NODE_BAD_RECORD. The chain links are not touched; linking the node is up to the
// caller.
int CObjectNode::Load(const BYTE* data, int length) {
    CRecordReader reader(data, length);
    LONG kind, id, selected;
    CString name;
    if (!reader.ReadLong(kind) || !reader.ReadLong(id) || !reader.ReadLong(selected) || !reader.ReadString(name))
        return NODE_BAD_RECORD;
    // Only objects are stored: a record of id 0 would vanish from the list unseen.
    if (id == 0) return NODE_BAD_RECORD;
    // Empty lists (a new node's always are) take the actions in place and are emptied again when the
    // record fails; a list holding actions is replaced only once the whole record has been read.
    std::unique_ptr<CActionList>* const owned[3] = {&m_pClickList, &m_pEnterList, &m_pLeaveList};
    std::unique_ptr<CActionList> fresh[3];
    CActionList* lists[3];
    for (int i = 0; i < 3; ++i) {
        if ((*owned[i])->GetCount() != 0) fresh[i] = std::make_unique<CActionList>();
        lists[i] = fresh[i] ? fresh[i].get() : owned[i]->get();
    }
    auto fail = [&] {
        for (int i = 0; i < 3; ++i)
            if (!fresh[i]) lists[i]->Clear();
        return NODE_BAD_RECORD;
    };
    for (CActionList* list : lists) {
        const int used = list->Read(reader.Here(), reader.Remaining());
        if (used < 0 || !reader.Skip(used)) return fail();
    }
    if (reader.Remaining() < 4) return fail();
    // Only peeks at the type number: the reader is not advanced, because the graphic's own Load
    // starts at the same four bytes.
    std::unique_ptr<CGraphic> graphic = CGraphic::CreateByType(GetLong(reader.Here()));
    if (!graphic) return fail();
    const int used = graphic->Load(reader.Here(), reader.Remaining());
    if (used < 0 || !reader.Skip(used) || !AcceptsRecord(kind, graphic.get())) return fail();
    LONG animated;
    if (!reader.ReadLong(animated)) return fail();
    std::unique_ptr<CAnimationSettings> settings;
    if (animated != 0) {
        settings = std::make_unique<CAnimationSettings>();
        const int read = settings->Load(reader.Here(), reader.Remaining());
        if (read < 0 || !reader.Skip(read)) return fail();
    }
    // Nothing from here on can fail. All checks lie above, so a bad record leaves the old id,
    // name, graphic and animation in place; a new step that can fail belongs before this point.
    m_nKind = kind;
    m_nId = id;
    m_bSelected = selected ? TRUE : FALSE;
    m_strName = name;
    for (int i = 0; i < 3; ++i)
        if (fresh[i]) *owned[i] = std::move(fresh[i]);
    m_pGraphic = std::move(graphic);
    m_pAnimation = std::move(settings);
    return reader.Used();
}

int CObjectNode::GetStoredSize() {
    if (!IsObject()) return 0;
    // The 20 bytes are five 4-byte numbers: kind, id, selected, name length and the animation
    // flag. The name "Untitled" makes it 28 before lists, graphic and settings. Any field added to
    // Store must be counted here, or Store writes past the buffer.
    int size = 20 + m_strName.GetLength() + m_pClickList->GetStoredSize() + m_pEnterList->GetStoredSize() +
               m_pLeaveList->GetStoredSize();
    if (m_pGraphic) size += m_pGraphic->GetStoredSize();
    if (m_pAnimation) size += m_pAnimation->GetStoredSize();
    return size;
}

// Does no bounds check: the buffer must hold at least GetStoredSize bytes. A node that is not an
// object writes nothing and returns 0, in step with its stored size.
int CObjectNode::Store(BYTE* buffer) {
    if (!IsObject()) return 0;
    BYTE* p = buffer;
    const int n = m_strName.GetLength();
    PutLong(p, m_nKind);
    PutLong(p + 4, m_nId);
    PutLong(p + 8, m_bSelected);
    PutLong(p + 12, n);
    std::memcpy(p + 16, m_strName.GetString(), size_t(n));
    p += 16 + n;
    // Click, enter, leave is the order in which Load reads the lists back; change both together.
    for (CActionList* list : {m_pClickList.get(), m_pEnterList.get(), m_pLeaveList.get()})
        p += list->Write(p, list->GetStoredSize());
    if (m_pGraphic) p += m_pGraphic->Store(p);
    // The flag is written even without settings, because Load uses it to decide whether settings
    // follow.
    PutLong(p, m_pAnimation ? 1 : 0);
    p += 4;
    if (m_pAnimation) p += m_pAnimation->Store(p);
    return static_cast<int>(p - buffer);
}

// Writes the records last node first, ending with this one, so a reader meets the tail's record
// before the head's. GetChainStoredSize, called on the same node, gives the size needed.
int CObjectNode::StoreChain(BYTE* buffer) {
    int written = 0;
    for (CObjectNode* node = GetTail();; node = node->m_pPrev) {
        written += node->Store(buffer + written);
        if (node == this) break;
    }
    return written;
}

int CObjectNode::GetChainStoredSize() {
    int size = 0;
    for (CObjectNode* node = this; node; node = node->m_pNext) size += node->GetStoredSize();
    return size;
}

// --- selection and hit tests

void CObjectNode::SelectInRegion(CRgn* region, CDC* dc, int tool) {
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        if (!node->IsObject() || !node->m_pGraphic) continue;
        const BOOL meets = node->m_pGraphic->IntersectsRegion(region) ? TRUE : FALSE;
        // Skips nodes whose state does not change: drawing their handles again would erase them.
        // The comparison works because both sides are exactly TRUE or FALSE, which is why
        // SetSelected and Load normalise the flag too.
        if (meets == node->m_bSelected) continue;
        node->m_bSelected = meets;
        node->DrawHandles(dc, tool);
    }
}

// Adds to start, so counts from several chains can be accumulated; pass 0 for a plain count.
int CObjectNode::CountSelected(int start) {
    for (CObjectNode* node = this; node; node = node->m_pNext) start += node->m_bSelected ? 1 : 0;
    return start;
}

void CObjectNode::SetSelected(BOOL selected) {
    // Nodes that are not objects ignore the call, so SetSelectedAll cannot select them.
    if (IsObject()) m_bSelected = selected ? TRUE : FALSE;
}

void CObjectNode::SetSelectedAll(BOOL selected) {
    for (CObjectNode* node = this; node; node = node->m_pNext) node->SetSelected(selected);
}

void CObjectNode::DeselectAll(CDC* dc, int tool) {
    for (CObjectNode* node = GetTail();; node = node->m_pPrev) {
        node->Deselect(dc, tool);
        if (node == this) break;
    }
}

void CObjectNode::Deselect(CDC* dc, int tool) {
    // Handles are drawn once on and once off; an unselected node has none to erase.
    if (!m_bSelected) return;
    SetSelected(FALSE);
    DrawHandles(dc, tool);
}

CObjectNode* CObjectNode::FirstSelectedBackward() {
    for (CObjectNode* node = this; node; node = node->m_pPrev)
        if (node->m_bSelected) return node;
    return nullptr;
}

CObjectNode* CObjectNode::FirstSelected() {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) return node;
    return nullptr;
}

// The first hit from this node on wins; call it on the head to get the topmost object.
CObjectNode* CObjectNode::HitTest(const POINT* point) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_pGraphic && node->m_pGraphic->HitTest(point)) return node;
    return nullptr;
}

CObjectNode* CObjectNode::HitTestHandle(const POINT* point, int* outCode, int tool) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_pGraphic && node->m_pGraphic->HitTestHandle(point, outCode, tool)) return node;
    return nullptr;
}

// Tries the handles of the whole chain before any body, so a handle wins even where another object
// lies in front of it. Code 0 goes with a hit on a body and with no hit at all.
CObjectNode* CObjectNode::HitTestHandleOrObject(const POINT* point, int* outCode, int tool) {
    if (CObjectNode* node = HitTestHandle(point, outCode, tool)) return node;
    *outCode = 0;
    return HitTest(point);
}

// --- ids, names, links, counting

int CObjectNode::PositionOfId(int id, int start) {
    // Counts objects only, from start + 1: with start 0 the first object is 1. Not found is 0,
    // which stays distinct as long as start is not negative.
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        if (!node->IsObject()) continue;
        ++start;
        if (node->m_nId == id) return start;
    }
    return 0;
}

int CObjectNode::CountObjects() {
    int count = 0;
    for (CObjectNode* node = this; node; node = node->m_pNext) count += node->IsObject() ? 1 : 0;
    return count;
}

// Hands the array's graphics to the objects in chain order, and the nodes then own them. Entries
// that were used become null; if there are fewer objects than entries, the rest still belong to
// the caller.
void CObjectNode::SetGraphicsFromArray(CGraphic** array, int count) {
    int i = 0;
    for (CObjectNode* node = this; node && i < count; node = node->m_pNext) {
        if (!node->IsObject()) continue;
        // A null entry uses up its place but leaves the object's present graphic alone.
        if (array[i]) node->SetGraphic(std::unique_ptr<CGraphic>(array[i]));
        array[i++] = nullptr;
    }
}

BOOL CObjectNode::GetName(CString* out) const {
    if (!IsObject()) return FALSE;
    *out = m_strName;
    return TRUE;
}

void CObjectNode::GetNameBuffer(char out[NODE_NAME_BUFFER]) const {
    out[0] = 0;
    if (!IsObject()) return;
    // Long names are cut to leave room for the terminating zero, so the result is always a valid C
    // string.
    const int n = std::min(m_strName.GetLength(), NODE_NAME_BUFFER - 1);
    std::memcpy(out, m_strName.GetString(), size_t(n));
    out[n] = 0;
}

void CObjectNode::SetDefaultName() {
    CString name = m_pGraphic ? m_pGraphic->GetTypeName() : CString();
    name.AppendFormat("%d", m_nId);
    m_strName = name;
}

void CObjectNode::InsertAfter(CObjectNode* pos) {
    // A position without a successor is refused, so a node only ever goes between two others and
    // the tail stays the tail. The node being inserted must not be in a chain, since its old
    // neighbours are not updated.
    if (!pos || !pos->m_pNext) return;
    m_pPrev = pos;
    m_pNext = pos->m_pNext;
    // pos->m_pNext is still needed here to reach the successor, so it is overwritten last.
    pos->m_pNext->m_pPrev = this;
    pos->m_pNext = this;
}

void CObjectNode::Unlink() {
    if (m_pPrev) m_pPrev->m_pNext = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
    m_pPrev = m_pNext = nullptr;
}

CObjectNode* CObjectNode::GetHead() {
    CObjectNode* node = this;
    while (node->m_pPrev) node = node->m_pPrev;
    return node;
}

CObjectNode* CObjectNode::GetTail() {
    CObjectNode* node = this;
    while (node->m_pNext) node = node->m_pNext;
    return node;
}

CObjectNode* CObjectNode::FindById(int id) {
    // Compares ids on all nodes, including those that are not objects, which PositionOfId leaves
    // out.
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_nId == id) return node;
    return nullptr;
}

void CObjectNode::SetGraphic(std::unique_ptr<CGraphic> graphic) { m_pGraphic = std::move(graphic); }

// Deletes every node after this one, from the tail back, reading each predecessor before its node
// is freed. This node survives as the new tail, and pointers to the others become invalid.
void CObjectNode::DeleteFollowing() {
    CObjectNode* node = GetTail();
    while (node != this) {
        CObjectNode* prev = node->m_pPrev;
        delete node;
        node = prev;
    }
    m_pNext = nullptr;
}

// --- geometry

void CObjectNode::SingleCellAfterTurn() {
    // Called after each rotation or flip of the graphic. It changes existing settings only and
    // never creates any.
    if (m_pAnimation) m_pAnimation->SetCellCount(1);
}

void CObjectNode::RotateAll(int degrees, const POINT* centre) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->IsObject()) node->Rotate(degrees, centre);
}

void CObjectNode::RotateSelected(int degrees, const POINT* centre) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->Rotate(degrees, centre);
}

void CObjectNode::Rotate(int degrees, const POINT* centre) {
    if (m_pGraphic) m_pGraphic->Rotate90(degrees, centre);
    SingleCellAfterTurn();
}

void CObjectNode::MirrorGraphic(int command, const POINT* axis) {
    if (!m_pGraphic) return;
    // Any command other than ID_FLIP_HORIZONTALLY flips vertically, so callers have to pass one of
    // the two flip commands.
    if (command == ID_FLIP_HORIZONTALLY) m_pGraphic->FlipHorizontal(axis);
    else m_pGraphic->FlipVertical(axis);
}

void CObjectNode::FlipAbout(int command, const POINT* axis) {
    MirrorGraphic(command, axis);
    SingleCellAfterTurn();
}

void CObjectNode::FlipInPlace(int command) { FlipAbout(command, nullptr); }

void CObjectNode::FlipAll(int command, const POINT* axis) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->IsObject()) node->FlipAbout(command, axis);
}

void CObjectNode::FlipSelected(int command) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->FlipInPlace(command);
}

void CObjectNode::InsertPoint(const POINT* point, int index) {
    if (m_pGraphic) m_pGraphic->InsertPoint(point, index);
}

int CObjectNode::FindEdge(const POINT* point) const { return m_pGraphic ? m_pGraphic->FindEdge(point) : 0; }

void CObjectNode::DeletePoint(int index) {
    if (m_pGraphic) m_pGraphic->DeletePoint(index);
}

BOOL CObjectNode::HasEditablePoints() const { return m_pGraphic && m_pGraphic->HasEditablePoints(); }

void CObjectNode::MovePoint(int index, const POINT* point) {
    if (m_pGraphic) m_pGraphic->MovePoint(index, point);
}

// Works from the tail back to this node. Children take the place of their group after prev and are
// not visited, so a group nested inside stays a group. If this node is itself ungrouped it is
// deleted, and the caller must not use it again.
void CObjectNode::UngroupSelected() {
    CObjectNode* node = GetTail();
    for (;;) {
        // Ungrouping deletes the node and puts its children where it was, after prev.
        CObjectNode* prev = node->m_pPrev;
        // Has to be noted before Ungroup, as the node may no longer exist afterwards.
        const bool last = node == this;
        if (node->m_bSelected) node->Ungroup();
        if (last || !prev) break;
        node = prev;
    }
}

void CObjectNode::UnionVisibleRects(RECT* acc) {
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        const CRect v = node->GetVisibleRect();
        // UnionRect ignores empty rects, so an empty acc can serve as the start and nodes without
        // extent add nothing.
        UnionRect(acc, acc, &v);
    }
}

void CObjectNode::SetCropped(BOOL cropped) {
    if (m_pGraphic) m_pGraphic->SetCropped(cropped);
}

BOOL CObjectNode::IsCropped() const { return m_pGraphic && m_pGraphic->IsCropped(); }

void CObjectNode::ZoomSelected(double factor) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->Zoom(factor);
}

// The factor is the share of the present size added on each side: 0.15 of a width of 100 adds 15
// left and 15 right, giving 130. A negative factor shrinks. Truncation goes towards zero, so a
// width of 105 gives 15 or -15, not -16.
void CObjectNode::Zoom(double factor) {
    if (!m_pGraphic) return;
    const RECT b = m_pGraphic->GetRect();
    // In double, as the zoom steps are given: 0.15 of 100 is 15, not the 14.99... of a wider type.
    const LONGLONG dx = ClampLong(std::trunc(factor * static_cast<double>(RectWidth(b))));
    const LONGLONG dy = ClampLong(std::trunc(factor * static_cast<double>(RectHeight(b))));
    MoveBoundsKeepingCrop(GrownRect(b, dx, dy, dx, dy));
}

// Gives the graphic the bounds n and scales the crop window with them. Bounds 0 to 100 with a
// window 20 to 60, moved to 10 to 210, put the left edge at 10 + 20 * 200 / 100 = 50 and the right
// at 50 + 80 = 130. Callers must have checked that there is a graphic.
void CObjectNode::MoveBoundsKeepingCrop(const RECT& n) {
    const RECT b = m_pGraphic->GetRect();
    if (m_pGraphic->IsCropped()) {
        const RECT k = m_pGraphic->GetCropRect();
        const LONGLONG bw = RectWidth(b), bh = RectHeight(b), nw = RectWidth(n), nh = RectHeight(n);
        // Without an extent there is no proportion to keep; the window stays where it is.
        RECT mapped = k;
        if (bw != 0 && bh != 0) {
            // Products of two 33-bit spans: wider than 64 bits for a damaged record.
            auto share = [](LONGLONG part, LONGLONG to, LONGLONG from) {
                return static_cast<LONGLONG>(static_cast<__int128>(part) * to / from);
            };
            mapped.left = WrapLong(n.left + share(LONGLONG(k.left) - b.left, nw, bw));
            mapped.top = WrapLong(n.top + share(LONGLONG(k.top) - b.top, nh, bh));
            // The right edge comes from the scaled width, not from mapping k.right, so rounding of
            // the left edge does not change the window's width.
            mapped.right = WrapLong(mapped.left + share(RectWidth(k), nw, bw));
            mapped.bottom = WrapLong(mapped.top + share(RectHeight(k), nh, bh));
        }
        RECT inside;
        // Keeps the window within the new bounds; if the two do not meet, IntersectRect leaves an
        // empty rect.
        IntersectRect(&inside, &mapped, &n);
        m_pGraphic->SetCropRect(&inside);
    }
    m_pGraphic->SetRect(&n);
}

void CObjectNode::RestoreOriginalSizeSelected() {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->m_bSelected) node->RestoreOriginalSize();
}

void CObjectNode::RestoreOriginalSize() {
    if (!m_pGraphic) return;
    // The crop window goes with the bounds: left behind, it would leave the object unseen but hittable.
    MoveBoundsKeepingCrop(m_pGraphic->GetOriginalRect());
}

void CObjectNode::UnionSelectedRects(RECT* acc) {
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        if (!node->m_bSelected) continue;
        const CRect v = node->GetVisibleRect();
        UnionRect(acc, acc, &v);
    }
}

void CObjectNode::SetOriginalRect(const RECT* rect) {
    if (m_pGraphic) m_pGraphic->SetOriginalRect(rect);
}

void CObjectNode::SetCropRect(const RECT* rect) {
    if (m_pGraphic) m_pGraphic->SetCropRect(rect);
}

void CObjectNode::SetRect(const RECT* rect) {
    if (m_pGraphic) m_pGraphic->SetRect(rect);
}

CRect CObjectNode::GetOriginalRect() const { return m_pGraphic ? m_pGraphic->GetOriginalRect() : CRect(); }
CRect CObjectNode::GetVisibleRect() const { return m_pGraphic ? m_pGraphic->GetVisibleRect() : CRect(); }
CRect CObjectNode::GetCropRect() const { return m_pGraphic ? m_pGraphic->GetCropRect() : CRect(); }
CRect CObjectNode::GetRect() const { return m_pGraphic ? m_pGraphic->GetRect() : CRect(); }
CRect CObjectNode::GetInvalidRect() const { return m_pGraphic ? m_pGraphic->GetInvalidRect() : CRect(); }

// Lines up the visible rects, so for cropped objects the crop counts and not the full bounds. A
// reference left of 10 and an object left of 35 give dx = -25. An unknown command moves nothing.
void CObjectNode::AlignSelected(const RECT* reference, int command) {
    const RECT& r = *reference;
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        if (!node->m_bSelected) continue;
        const RECT v = node->GetVisibleRect();
        LONGLONG dx = 0, dy = 0;
        switch (command) {
        case ID_ALIGN_LEFT_EDGES: dx = LONGLONG(r.left) - v.left; break;
        case ID_ALIGN_RIGHT_EDGES: dx = LONGLONG(r.right) - v.right; break;
        case ID_ALIGN_TOP_EDGES: dy = LONGLONG(r.top) - v.top; break;
        case ID_ALIGN_BOTTOM_EDGES: dy = LONGLONG(r.bottom) - v.bottom; break;
        // Horizontal centres share one horizontal line, so the objects move up or down; the
        // vertical case below moves them sideways.
        case ID_ALIGN_HORIZONTAL_CENTERS: dy = LONGLONG(RectCentre(r).y) - RectCentre(v).y; break;
        case ID_ALIGN_VERTICAL_CENTERS: dx = LONGLONG(RectCentre(r).x) - RectCentre(v).x; break;
        default: break;
        }
        node->Offset(WrapLong(dx), WrapLong(dy));
    }
}

void CObjectNode::OffsetAll(int dx, int dy) {
    for (CObjectNode* node = this; node; node = node->m_pNext)
        if (node->IsObject()) node->Offset(dx, dy);
}

void CObjectNode::OffsetBy(const POINT* delta) {
    if (m_pGraphic) m_pGraphic->Offset(delta);
}

void CObjectNode::Offset(int dx, int dy) {
    const POINT delta{dx, dy};
    OffsetBy(&delta);
}

namespace {

// Runs op on every selected node from first on; whether there was one.
template <class Op>
BOOL ForSelected(CObjectNode* first, Op op) {
    BOOL any = FALSE;
    for (CObjectNode* node = first; node; node = node->GetNext()) {
        if (!node->IsSelected()) continue;
        any = TRUE;
        // A selected node without a graphic is skipped here but has already counted, so TRUE means
        // that something was selected, not that anything changed.
        if (CGraphic* g = node->GetGraphic()) op(g);
    }
    return any;
}

}  // namespace

BOOL CObjectNode::OffsetSelected(const POINT* delta) {
    return ForSelected(this, [delta](CGraphic* g) { g->Offset(delta); });
}

BOOL CObjectNode::InflateSelected(const RECT* delta) {
    return ForSelected(this, [delta](CGraphic* g) { g->Inflate(delta); });
}

void CObjectNode::Inflate(const RECT* delta) {
    if (m_pGraphic) m_pGraphic->Inflate(delta);
}

// Each selected graphic gets the same handle and width change and works out its own new rect, so
// one drag resizes the whole selection.
BOOL CObjectNode::ResizeSelected(int handle, int widthDelta) {
    return ForSelected(this, [=](CGraphic* g) { g->ResizeByHandle(handle, widthDelta); });
}

BOOL CObjectNode::MoveCropSelected(const POINT* delta) {
    return ForSelected(this, [delta](CGraphic* g) { g->MoveCrop(delta); });
}

BOOL CObjectNode::InflateCropSelected(const RECT* delta) {
    return ForSelected(this, [delta](CGraphic* g) { g->InflateCrop(delta); });
}

BOOL CObjectNode::ResizeCropSelected(int handle, int widthDelta) {
    return ForSelected(this, [=](CGraphic* g) { g->ResizeCropByHandle(handle, widthDelta); });
}
