#include "document/animation_player.h"

#include <cstring>
#include <new>

#include "document/qly_doc.h"
#include "images/masked_sprite.h"
#include "objects/animation_settings.h"
#include "objects/coords.h"
#include "objects/object_node.h"

namespace {

// The most the pre-rendered cells of one player may take; real animations take a few megabytes.
constexpr LONGLONG kMaxRingBytes = LONGLONG(1) << 30;

}  // namespace

void CAnimationPlayer::Init() {
    m_pNext = nullptr;
    m_bPlaying = FALSE;
    m_nObjectId = m_nWhileId = 0;
    m_pCell = m_pFirstCell = nullptr;
    m_ptPos = POINT{0, 0};
    m_rcCell = RECT{0, 0, 0, 0};
    m_ptOffset = POINT{0, 0};
    m_dwStartTime = m_dwLastStep = 0;
    m_nCountdown = m_nLoops = m_nDuration = m_nPathIndex = 0;
    m_nFlags = m_nPathFlags = 0;
    m_bPaused = FALSE;
    m_nCells = m_nInterval = m_nPoints = 0;
    m_pPoints = nullptr;
}

int CAnimationPlayer::Build(CObjectNode* node, const CAnimationSettings* settings) {
    Release();
    if (!node || !settings) return 1;
    // A damaged object can span more than a cell can hold; the sums then run in 64 bits.
    const RECT visible = node->GetVisibleRect();
    const LONGLONG width = RectWidth(visible), height = RectHeight(visible);
    if (width <= 0 || height <= 0 || width != WrapLong(width) || height != WrapLong(height)) return 1;
    // Every cell is rendered in advance; a count that no memory holds is a cell that cannot be made.
    const int cells = settings->GetCellCount() > 0 ? settings->GetCellCount() : 1;
    if (width * height > kMaxRingBytes / 4 / cells) return 1;
    const POINT centre{WrapLong((LONGLONG(visible.left) + visible.right) / 2),
                       WrapLong((LONGLONG(visible.top) + visible.bottom) / 2)};
    m_rcCell = RECT{0, 0, WrapLong(width), WrapLong(height)};
    m_ptPos = centre;
    m_ptOffset = POINT{WrapLong(LONGLONG(centre.x) - visible.left), WrapLong(LONGLONG(centre.y) - visible.top)};
    m_nObjectId = node->GetId();

    const int points = settings->GetPointCount() > 0 && settings->GetPoints() ? settings->GetPointCount() : 0;
    const int held = points > 0 ? points : 1;
    m_pPoints = new (std::nothrow) POINT[static_cast<size_t>(held)];
    if (!m_pPoints) return 1;
    if (points > 0) std::memcpy(m_pPoints, settings->GetPoints(), sizeof(POINT) * size_t(points));
    else m_pPoints[0] = centre;
    m_nPoints = held;

    m_nPathFlags = settings->GetFlags();
    m_nCells = cells;
    m_nInterval = settings->GetInterval();
    m_nFlags = FLAG_VISIBLE;

    const COLORREF background = node->HasKeyColor() ? node->GetKeyColor() : 0xFFFFFF;
    CMaskedSprite* last = nullptr;
    for (int i = 1; i <= m_nCells; ++i) {
        auto* cell = new CMaskedSprite;
        if (cell->Create(i, &m_rcCell) != 0) {
            delete cell;
            if (last) last->m_pNext = m_pFirstCell;
            return 1;
        }
        cell->Render(node, background);
        if (last) last->m_pNext = cell;
        else m_pFirstCell = cell;
        last = cell;
    }
    last->m_pNext = m_pFirstCell;
    m_pCell = m_pFirstCell;
    return 0;
}

void CAnimationPlayer::Release() {
    delete[] m_pPoints;
    m_pPoints = nullptr;
    m_nPoints = 0;
    CMaskedSprite* cell = m_pFirstCell;
    while (cell) {
        CMaskedSprite* next = cell->m_pNext;
        delete cell;
        cell = next == m_pFirstCell ? nullptr : next;
    }
    m_pCell = m_pFirstCell = nullptr;
}

void CAnimationPlayer::FreeChain(CAnimationPlayer* first) {
    if (!first) return;
    FreeChain(first->m_pNext);
    delete first;
}

void CAnimationPlayer::Append(CAnimationPlayer* player) {
    CAnimationPlayer* last = this;
    while (last->m_pNext) last = last->m_pNext;
    last->m_pNext = player;
}

CAnimationPlayer* CAnimationPlayer::Find(int objectId) {
    for (CAnimationPlayer* p = this; p; p = p->m_pNext)
        if (p->m_nObjectId == objectId) return p;
    return nullptr;
}

void CAnimationPlayer::StepAll(DWORD tick, CQlyDoc* doc) {
    for (CAnimationPlayer* p = this; p; p = p->m_pNext) p->Step(tick, doc);
}

void CAnimationPlayer::DrawAll(CDC* dc, const RECT* clip, CQlyDoc* doc) {
    for (CAnimationPlayer* p = this; p; p = p->m_pNext) p->Draw(dc, clip, doc);
}

CRect CAnimationPlayer::GetDrawnRect() const {
    // Path points come from the document and may lie anywhere: the rectangle wraps as stored words would.
    return CRect(MovedRect(m_rcCell, LONGLONG(m_ptPos.x) - m_ptOffset.x, LONGLONG(m_ptPos.y) - m_ptOffset.y));
}

int CAnimationPlayer::GetCellIndex() const {
    int index = 0;
    for (const CMaskedSprite* c = m_pFirstCell; c && c != m_pCell; c = c->m_pNext) {
        ++index;
        if (c->m_pNext == m_pFirstCell) return -1;
    }
    return index;
}

void CAnimationPlayer::MoveTo(int index) {
    // A path edited under a running player cannot take it outside its points.
    if (index < 0) index = 0;
    if (index >= m_nPoints) index = m_nPoints - 1;
    m_ptPos = m_pPoints[index];
    m_nPathIndex = Backwards() ? index - 1 : index + 1;
}

int CAnimationPlayer::TurnAtLastPoint() {
    if (!Bouncing()) return 0;
    SetBackwards(TRUE);
    return m_nPoints - 2;
}

void CAnimationPlayer::FreeMove(CQlyDoc* doc) {
    if (m_nPoints <= 1) return;
    MarkRedraw();
    if (doc) doc->AddPlayerRect(this);
    int i = m_nPathIndex;
    if (i >= m_nPoints) {
        i = TurnAtLastPoint();
    } else if (i < 0) {
        SetBackwards(FALSE);
        i = Bouncing() ? 0 : m_nPoints - 1;
    }
    MoveTo(i);
}

BOOL CAnimationPlayer::CountedMove(CQlyDoc* doc) {
    if (doc) doc->AddPlayerRect(this);
    MarkRedraw();
    int i = m_nPathIndex;
    if (i >= m_nPoints || i < 0) {
        if (--m_nLoops <= 0) {
            m_nLoops = 0;
            m_bPlaying = FALSE;
            return FALSE;
        }
        if (i >= m_nPoints) {
            i = TurnAtLastPoint();
        } else {
            SetBackwards(FALSE);
            i = Bouncing() ? 1 : m_nPoints - 1;
        }
    }
    MoveTo(i);
    return TRUE;
}

void CAnimationPlayer::StepOnce(CQlyDoc* doc) {
    if (m_pCell) m_pCell = m_pCell->m_pNext;
    MarkRedraw();
    FreeMove(doc);
}

void CAnimationPlayer::MoveCell(int cells) {
    if (!m_pCell || m_nCells <= 0) return;
    int forward = cells % m_nCells;
    if (forward < 0) forward += m_nCells;
    while (forward-- > 0) m_pCell = m_pCell->m_pNext;
    MarkRedraw();
}

void CAnimationPlayer::Step(DWORD tick, CQlyDoc* doc) {
    if (m_bPlaying) {
        if (m_nDuration > 0) {
            if (tick - m_dwStartTime >= DWORD(m_nDuration)) {
                m_bPlaying = FALSE;
            } else if (tick - m_dwLastStep >= DWORD(m_nInterval)) {
                m_dwLastStep = tick;
                StepOnce(doc);
            }
        } else if (m_nLoops == 0) {
            m_bPlaying = FALSE;
        } else if (tick - m_dwLastStep >= DWORD(m_nInterval)) {
            m_dwLastStep = tick;
            CMaskedSprite* old = m_pCell;
            if (m_pCell) m_pCell = m_pCell->m_pNext;
            if (m_pCell != old) {
                MarkRedraw();
                if (doc) doc->AddPlayerRect(this);
            }
            if (m_nLoops > 0) {
                // A single cell would never reach 0 from the count Start gives it.
                if (--m_nCountdown <= 0) {
                    m_nCountdown = m_nCells;
                    if (m_nPoints <= 1) --m_nLoops;
                }
                if (m_nPoints > 1) CountedMove(doc);
            } else if (m_nLoops == PLAYER_LOOP_FOREVER ||
                       ((m_nLoops == PLAYER_LOOP_WHILE_NOTE || m_nLoops == PLAYER_LOOP_WHILE_OBJECT) &&
                        CheckStartCondition(doc, m_nLoops, m_nWhileId))) {
                FreeMove(doc);
            } else {
                m_bPlaying = FALSE;
            }
        }
    }
    if (NeedsRedraw() && doc) doc->AddPlayerRect(this);
}

void CAnimationPlayer::Draw(CDC* dc, const RECT* clip, CQlyDoc* doc) {
    const CRect r = GetDrawnRect();
    const BOOL visible = (m_nFlags & FLAG_VISIBLE) != 0;
    if (visible && m_pCell && dc && clip && r.left < clip->right && r.right > clip->left && r.top < clip->bottom &&
        r.bottom > clip->top)
        m_pCell->DrawTransparent(dc, &r);
    if (!NeedsRedraw()) return;
    ClearRedraw();
    if (visible && doc) doc->AddDirtyRect(r);
}

void CAnimationPlayer::Start(int loops, int whileId, int duration) {
    m_nCountdown = m_nCells - 1;
    m_nLoops = loops;
    m_bPlaying = TRUE;
    m_nWhileId = whileId;
    m_nDuration = duration > 0 ? duration : 0;
    if (!m_bPaused) {
        m_nPathIndex = 0;
        SetBackwards(FALSE);
    }
    m_bPaused = FALSE;
    m_dwStartTime = m_dwLastStep = GetTickCount();
}

void CAnimationPlayer::Stop(int objectId, BOOL paused) {
    for (CAnimationPlayer* p = this; p; p = p->m_pNext) {
        if (objectId != 0 && p->m_nObjectId != objectId) continue;
        p->m_bPlaying = FALSE;
        p->m_bPaused = paused;
        if (objectId != 0) return;
    }
}

BOOL CAnimationPlayer::CheckStartCondition(CQlyDoc* doc, int loops, int whileId) {
    if (loops == PLAYER_LOOP_WHILE_NOTE) {
        CString note;
        if (doc) doc->GetStatusText(note);
        return !note.IsEmpty();
    }
    if (loops == PLAYER_LOOP_WHILE_OBJECT) {
        CAnimationPlayer* chain = doc ? doc->GetPlayers() : this;
        CAnimationPlayer* other = chain ? chain->Find(whileId) : nullptr;
        return other && other->m_bPlaying;
    }
    return TRUE;
}

BOOL CAnimationPlayer::IsPlaying(int objectId) {
    CAnimationPlayer* p = Find(objectId);
    return p ? p->m_bPlaying : FALSE;
}

int CAnimationPlayer::IsVisible(int objectId) {
    CAnimationPlayer* p = Find(objectId);
    return p ? (p->m_nFlags & FLAG_VISIBLE) : -1;
}

BOOL CAnimationPlayer::HitTest(POINT point) const {
    return (m_nFlags & FLAG_VISIBLE) && GetDrawnRect().PtInRect(point);
}

void CAnimationPlayer::SetVisible(BOOL visible) {
    m_nFlags = visible ? (m_nFlags | FLAG_VISIBLE) : (m_nFlags & ~FLAG_VISIBLE);
    MarkRedraw();
}
