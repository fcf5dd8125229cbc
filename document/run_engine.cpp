// Run mode: the applet plays inside its view. Still objects are painted once into the frame buffer,
// animated ones are drawn by their players into the Run buffer, and only the rectangles that changed
// are restored and copied to the view.
#include <cstdint>

#include "document/animation_player.h"
#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "interactivity/action_list.h"
#include "interactivity/named_value.h"
#include "objects/object_node.h"
#include "objects/text_field.h"
#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/media/sound.h"
#include "resources/resource_ids.h"
#include "storage/res_file.h"

namespace {

// Plays the applet in its view, from the switch into Run mode to the return to idle. Starting
// prepares a frame buffer with the still objects as backdrop, a Run buffer, a chain of players and
// the input boxes, then draws one full frame and runs the start list. After that, ticks render
// frames, while mouse and key handlers pick action lists, and those lists act on the players
// through the document. Changes collect in one shared list of dirty rectangles, which the next
// frame uses and empties. An action list can end Run mode, so code that goes on after one checks
// the mode again.
constexpr UINT_PTR RUN_TIMER_ID = 1105;
constexpr UINT RUN_TIMER_MS = 17;
constexpr DWORD FRAME_MS = 33;
constexpr DWORD NOTE_STEP_MS = 750;
const char RUNNING_SUFFIX[] = " - Applet Running...";

// Whether the tick has reached the time; a wrap of the tick count does not stall it.
bool Reached(DWORD tick, DWORD time) { return static_cast<int32_t>(tick - time) >= 0; }

// Edges that only touch do not overlap: spans 0 to 10 and 10 to 20 fail because 10 > 10 is false.
// This fits rectangles whose right and bottom edges lie outside them.
bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

}  // namespace

// --- starting and stopping

BOOL CQlyDoc::CreateRunBuffers() {
    SIZE size;
    GetAppletSize(&size);
    m_rcApplet = CRect(0, 0, size.cx, size.cy);
    if (size.cx < 1 || size.cy < 1) return FALSE;
    SIZE buffer;
    GetFrameBufferSize(&buffer);
    // A frame buffer that already has the applet's size is kept; its old content does not matter,
    // since StartRun paints it over completely.
    if (buffer.cx != size.cx || buffer.cy != size.cy) ReplaceFrameBuffer(size.cx, size.cy);
    if (!m_pFrameBuffer) return FALSE;
    delete m_pRunBuffer;
    m_pRunBuffer = new CDibSurface;
    if (m_pRunBuffer->Create(size.cx, size.cy, 32, TRUE) != 0) {
        delete m_pRunBuffer;
        m_pRunBuffer = nullptr;
        return FALSE;
    }
    CView* view = GetFirstView();
    CDC* viewDC = view ? view->GetDC() : nullptr;
    m_pRunDC = m_pRunBuffer->GetDC(viewDC);
    m_pFrameDC = m_pFrameBuffer->GetDC(viewDC);
    m_bFrameBlank = FALSE;
    if (viewDC) view->ReleaseDC(viewDC);
    return m_pRunDC && m_pFrameDC;
}

// Fills the background first and then draws from the tail of the object list towards the head, so
// objects nearer the head end up in front. The hit tests rely on the same order.
void CQlyDoc::PaintStillObjects(CDC* dc, const RECT& applet, COLORREF background) {
    dc->FillSolidRect(&applet, background);
    dc->SetBkColor(0xFFFFFF);
    m_pTail->DrawStillBackward(dc);
}

CAnimationPlayer* CQlyDoc::BuildPlayerChain() {
    CAnimationPlayer* chain = nullptr;
    // Back to front like the painting.
    for (CObjectNode* node = m_pTail; node; node = node->GetPrev()) {
        if (!node->IsObject() || node->GetAnimatedCellCount() == 0) continue;
        auto* player = new CAnimationPlayer;
        // An object whose player can't be built gets none. It then has animation cells but no
        // player, so IsUnder finds it nowhere and it takes no clicks.
        if (player->Build(node, node->GetAnimation()) != 0) {
            delete player;
            continue;
        }
        if (chain) chain->Append(player);
        else chain = player;
    }
    return chain;
}

std::vector<CObjectNode*> CQlyDoc::GetInputBoxFields() const {
    // From the last text field to the first.
    std::vector<CObjectNode*> fields;
    for (int n = m_pHead->CountTextFields(); n >= 1; --n) {
        CObjectNode* node = m_pHead->GetNthTextField(n);
        // Only nodes that really hold a CTextField pass, which is what makes the unchecked
        // static_cast in BuildInputBoxes valid.
        if (node && dynamic_cast<CTextField*>(node->GetGraphic())) fields.push_back(node);
    }
    return fields;
}

void CQlyDoc::StartRun() {
    if (m_nMode == MODE_RUN) return;
    EndInteraction();
    SetTitle(GetTitle() + RUNNING_SUFFIX);
    // The mode and the title suffix are set before anything can fail, so a failure below can use
    // StopRun to undo them like an ordinary stop.
    m_nMode = MODE_RUN;
    QyDocHost()->SetStatusTextId(IDS_APPLET_RUNNING);
    QyDocHost()->OnRunModeChanged(this, TRUE);
    BeginWaitCursor();
    if (!CreateRunBuffers()) {
        EndWaitCursor();
        StopRun();
        return;
    }
    // Values return to their initial state before the input boxes are built and before any start
    // action runs.
    if (m_pValues) m_pValues->ResetAllToInitial();
    // Due at once: the times are compared as differences, so a start time of 0 would be far in the
    // future for half of the tick count's range.
    m_dwNextFrameTime = m_dwNextStatusTime = GetTickCount();
    m_nActionObjectId = 0;
    m_dirty.Clear();
    m_bMouseInApplet = FALSE;
    m_pHoverNode = nullptr;
    m_nTrackedObjectId = 0;

    // Still objects once; the buffer then stays as it is until Run mode ends.
    PaintStillObjects(m_pFrameDC, m_rcApplet, m_crBackground);
    m_bFrameDirty = FALSE;
    m_pPlayers = BuildPlayerChain();
    BuildInputBoxes();

    // Objects hidden at start never appear.
    if (m_pStartList && m_pStartList->GetCount() > 0) m_pStartList->RunLeadingHides(this);
    // The whole applet counts as changed, so the first frame copies the complete backdrop to the
    // Run buffer and the view, not just the players' areas.
    m_dirty.Add(m_rcApplet);
    RenderRunFrame(0);
    EndWaitCursor();

    m_nActionObjectId = 0;
    RunActionList(m_pStartList);
    // The start list may already have ended Run mode. Setting the timer then would leave it
    // running in an idle document, as StopRun has already been through.
    if (m_nMode != MODE_RUN) return;
    if (CView* view = GetFirstView()) m_nRunTimer = static_cast<UINT>(view->SetTimer(RUN_TIMER_ID, RUN_TIMER_MS, nullptr));
}

// Frees what a run has built and clears the pointers into it. The DCs go back before the Run
// buffer is deleted; the frame buffer itself stays with the document and only gives up its DC.
void CQlyDoc::ReleaseRunState() {
    CAnimationPlayer::FreeChain(m_pPlayers);
    m_pPlayers = nullptr;
    m_pLastDirtyPlayer = nullptr;
    m_pHoverNode = nullptr;
    if (m_pRunDC && m_pRunBuffer) m_pRunBuffer->ReleaseDC();
    if (m_pFrameDC && m_pFrameBuffer) m_pFrameBuffer->ReleaseDC();
    m_pRunDC = m_pFrameDC = nullptr;
    delete m_pRunBuffer;
    m_pRunBuffer = nullptr;
}

void CQlyDoc::StopRun() {
    // The title the document had before: a new document's full path or its temporary name stays.
    const int suffix = int(sizeof RUNNING_SUFFIX - 1);
    // The length leaves out the terminating null, so 20 characters are cut: "Demo - Applet
    // Running..." becomes "Demo". If the title was changed during the run and lacks the suffix,
    // the file's name is used instead.
    if (GetTitle().Right(suffix) == RUNNING_SUFFIX) SetTitle(GetTitle().Left(GetTitle().GetLength() - suffix));
    else if (m_pDocumentFile) SetTitle(PathFileName(m_pDocumentFile->GetFilePath()));
    ReleaseRunState();
    PlaySoundA(nullptr, nullptr, SND_PURGE);
    DestroyInputBoxes();
    // The frame buffer still holds the backdrop of the run, so it is marked for repainting before
    // the view is drawn again.
    SetFrameDirty(TRUE);
    m_nMode = MODE_IDLE;
    CView* view = GetFirstView();
    if (view) {
        view->InvalidateRect(nullptr, TRUE);
        if (m_nRunTimer) view->KillTimer(m_nRunTimer);
        // A Sprite Track still holding the mouse lets go.
        if (m_nTrackedObjectId && ::GetCapture() == view->GetSafeHwnd()) ::ReleaseCapture();
    }
    m_nRunTimer = 0;
    // Cleared only after the capture check above, which needs the id to know that a sprite was
    // being tracked.
    m_nTrackedObjectId = 0;
    m_dirty.Clear();
    QyDocHost()->ResetToSelectTool();
    QyDocHost()->SetStatusTextId(AFX_IDS_IDLEMESSAGE);
    QyDocHost()->OnRunModeChanged(this, FALSE);
}

// --- frames

void CQlyDoc::RunTick() {
    if (m_nMode != MODE_RUN) return;
    const DWORD tick = GetTickCount();
    // Ticks may come more often than frames are due. After a frame at 1000 the next is due at
    // 1033: a tick at 1017 returns here, one at 1034 draws.
    if (!Reached(tick, m_dwNextFrameTime)) return;
    RenderRunFrame(tick);
    ScrollNote(tick);
    // Counted from this tick, not from the time the frame was due, so a late frame is not followed
    // by a burst of frames to catch up.
    m_dwNextFrameTime = tick + FRAME_MS;
}

// The order matters. Stepping the players collects the changed rectangles, restoring puts the
// backdrop back there, and only then are the players drawn and the result copied. Drawing without
// the restore would leave traces of earlier cells. Rectangles added between frames wait in the
// list and are handled here too.
void CQlyDoc::RenderRunFrame(DWORD tick) {
    if (m_nMode != MODE_RUN || !m_pRunDC) return;
    m_pLastDirtyPlayer = nullptr;
    if (m_pPlayers) m_pPlayers->StepAll(tick, this);
    RestoreDirtyRects();
    if (m_pPlayers) m_pPlayers->DrawAll(m_pRunDC, &m_rcApplet, this);
    BlitDirtyRects();
    m_dirty.Clear();
}

// Takes one character off the front of the status text at each step: "abc" becomes "bc", then "c",
// then the text is cleared.
void CQlyDoc::ScrollNote(DWORD tick) {
    if (!Reached(tick, m_dwNextStatusTime)) return;
    m_dwNextStatusTime = tick + NOTE_STEP_MS;
    CString note;
    GetStatusText(note);
    if (note.IsEmpty()) return;
    if (note.GetLength() < 2) {
        SetStatusText(nullptr, FALSE);
        return;
    }
    const CString rest = note.Mid(1);
    SetStatusText(&rest, FALSE);
}

void CQlyDoc::AddPlayerRect(CAnimationPlayer* player) {
    // Only the last player is remembered, which drops repeats in a row; the order A, B, A still
    // adds A twice. RenderRunFrame forgets it at the start of each frame.
    if (!player || player == m_pLastDirtyPlayer) return;
    m_pLastDirtyPlayer = player;
    const CRect r = player->GetDrawnRect();
    if (Overlaps(r, m_rcApplet)) m_dirty.Add(r);
}

void CQlyDoc::RestoreDirtyRects() {
    if (!m_pRunDC || !m_pFrameDC) return;
    for (int i = 0; i < m_dirty.GetCount(); ++i) {
        const CRect& r = m_dirty.Get(i);
        m_pRunDC->BitBlt(r.left, r.top, r.Width(), r.Height(), m_pFrameDC, r.left, r.top, SRCCOPY);
    }
}

void CQlyDoc::BlitDirtyRects() {
    if (m_dirty.GetCount() == 0 || !m_pRunDC) return;
    CView* view = GetFirstView();
    CDC* dc = view ? view->GetDC() : nullptr;
    if (!dc) return;
    for (int i = 0; i < m_dirty.GetCount(); ++i) {
        const CRect& r = m_dirty.Get(i);
        dc->BitBlt(r.left, r.top, r.Width(), r.Height(), m_pRunDC, r.left, r.top, SRCCOPY);
    }
    view->ReleaseDC(dc);
}

// --- lists and input

void CQlyDoc::RunActionList(CActionList* list) {
    CActionResult result;
    while (list && m_nMode == MODE_RUN) {
        const int code = list->Run(this, &result);
        if (code < 0 || code == ACTION_KEY_PRESSED) {
            StopRun();
            break;
        }
        if (code != ACTION_SEND_CLICK || m_nMode != MODE_RUN) break;
        const LONG id = result.m_nTargetId;
        CObjectNode* target = id > 0 ? m_pHead->FindById(static_cast<int>(id)) : nullptr;
        if (!target || !target->IsObject()) break;
        // A hidden player takes no sent click and ends the chain. An object without a player is
        // not held back by this check.
        if (CAnimationPlayer* player = FindPlayer(id); player && !(player->m_nFlags & CAnimationPlayer::FLAG_VISIBLE))
            break;
        list = target->GetClickList();
        m_nActionObjectId = id;
        // A key ends a chain of clicks, whichever window has the focus, so a cycle of clicks
        // can always be left.
        MSG msg;
        // The key is removed from the queue, so it ends only this chain and does not go on to
        // RunKeyPress, which would stop the applet.
        if (PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) break;
    }
    m_nActionObjectId = 0;
}

namespace {

// Under the point: the player's hit test, or for an object without one its visible rectangle
// when it has no animation cells.
bool IsUnder(CObjectNode* node, CAnimationPlayer* players, CPoint point) {
    if (CAnimationPlayer* player = players ? players->Find(node->GetId()) : nullptr) return player->HitTest(point);
    return node->GetAnimatedCellCount() == 0 && node->GetVisibleRect().PtInRect(point);
}

bool HasActions(const CActionList* list) { return list && list->GetCount() > 0; }

}  // namespace

// Searches from the head, which is painted last, so the frontmost match wins. Objects without
// click actions are passed over and do not shield those behind them. The match is left in
// m_nActionObjectId for the list that the caller runs next.
CActionList* CQlyDoc::HitTestClickable(CPoint point) {
    m_nActionObjectId = 0;
    for (CObjectNode* node = m_pHead->GetNext(); node; node = node->GetNext()) {
        if (!node->IsObject() || !HasActions(node->GetClickList()) || !IsUnder(node, m_pPlayers, point)) continue;
        m_nActionObjectId = node->GetId();
        return node->GetClickList();
    }
    return nullptr;
}

CObjectNode* CQlyDoc::HitTestEnterLeave(CPoint point) {
    for (CObjectNode* node = m_pHead->GetNext(); node; node = node->GetNext()) {
        if (!node->IsObject() || !(HasActions(node->GetEnterList()) || HasActions(node->GetLeaveList()))) continue;
        if (IsUnder(node, m_pPlayers, point)) return node;
    }
    return nullptr;
}

void CQlyDoc::RunLButtonDown(CPoint point) {
    if (m_nMode != MODE_RUN) return;
    // PtInRect leaves out the right and bottom edges: in an applet 300 wide, x = 299 is inside and
    // x = 300 stops the run.
    if (!m_rcApplet.PtInRect(point)) {
        StopRun();
        return;
    }
    // Stored before the list runs, because the list may start tracking a sprite and RunSpriteDrag
    // measures from this point.
    m_ptRunMouse = point;
    if (CActionList* list = HitTestClickable(point)) RunActionList(list);
}

// Turns mouse positions into enter and leave lists. On the way in, the applet's enter list comes
// first, then the leave list of the old object, then the enter list of the new one. On the way
// out, the applet's leave list runs before that of the object.
void CQlyDoc::RunMouseMove(CPoint point) {
    if (m_nMode != MODE_RUN) return;
    // Each list may end Run mode; what would follow it then stays undone.
    auto runAs = [this](CActionList* list, LONG id) {
        m_nActionObjectId = id;
        RunActionList(list);
        return m_nMode == MODE_RUN;
    };
    if (m_rcApplet.PtInRect(point)) {
        if (!m_bMouseInApplet) {
            m_bMouseInApplet = TRUE;
            if (!runAs(m_pEnterList, 0)) return;
        }
        CObjectNode* node = HitTestEnterLeave(point);
        if (node == m_pHoverNode) return;
        if (CObjectNode* old = m_pHoverNode) {
            m_pHoverNode = nullptr;
            if (!runAs(old->GetLeaveList(), old->GetId())) return;
        }
        if (node) {
            // Set before the list runs: if the list stops the applet, ReleaseRunState clears the
            // pointer, and setting it afterwards would bring it back.
            m_pHoverNode = node;
            runAs(node->GetEnterList(), node->GetId());
        }
        return;
    }
    if (!m_bMouseInApplet) return;
    m_bMouseInApplet = FALSE;
    if (!runAs(m_pLeaveList, 0)) return;
    if (CObjectNode* old = m_pHoverNode) {
        m_pHoverNode = nullptr;
        runAs(old->GetLeaveList(), old->GetId());
    }
}

void CQlyDoc::RunKeyPress(UINT, UINT) {
    if (m_nMode == MODE_RUN) StopRun();
}

void CQlyDoc::RunSpriteDrag(CPoint point) {
    if (m_nMode != MODE_RUN || !m_pPlayers) return;
    const int dx = point.x - m_ptRunMouse.x;
    if (dx == 0 || dx % 2 == 0) return;
    // Only the direction counts: a dx of -3 moves one cell back, just as -1 does.
    if (CAnimationPlayer* player = FindPlayer(m_nTrackedObjectId)) player->MoveCell(dx < 0 ? -1 : 1);
    m_ptRunMouse = point;
}

// --- input boxes: one edit control over each text field while the applet runs

void CQlyDoc::BuildInputBoxes() {
    // Clears any boxes still there, so that no field ends up with two edit controls.
    DestroyInputBoxes();
    for (CObjectNode* node : GetInputBoxFields()) {
        CInputBox* box = static_cast<CTextField*>(node->GetGraphic())->CreateInputBox(this, node->GetId());
        if (!box) continue;
        if (m_pInputBoxes) CInputBox::Append(m_pInputBoxes, box);
        else m_pInputBoxes = box;
    }
}

void CQlyDoc::DestroyInputBoxes() {
    if (!m_pInputBoxes) return;
    CInputBox::DestroyChain(m_pInputBoxes);
    delete m_pInputBoxes;
    m_pInputBoxes = nullptr;
}

// A value id refreshes the boxes for that value; 0 instead makes all boxes commit their content.
void CQlyDoc::RefreshInputBoxes(LONG valueId) {
    if (!m_pInputBoxes) return;
    if (valueId) m_pInputBoxes->Refresh(valueId);
    else m_pInputBoxes->CommitAll();
}

BOOL CQlyDoc::IsInputBoxWindow(CWnd* window) const {
    return m_pInputBoxes && m_pInputBoxes->ContainsWindow(window);
}

void CQlyDoc::PlaySoundFile(LPCSTR path, DWORD flags) {
    // A null or empty path stops the sound that is playing.
    if (!path || !*path) PlaySoundA(nullptr, nullptr, SND_PURGE);
    else PlaySoundA(path, nullptr, flags);
}

// --- what the actions ask

void CQlyDoc::GetStatusText(CString& out) const { QyDocHost()->GetStatusText(out); }

void CQlyDoc::SetStatusText(const CString* text, BOOL append) { QyDocHost()->SetStatusText(text, append); }

// An id of 0 or less finds no player, so the methods below that look one up do nothing or report
// none for it.
CAnimationPlayer* CQlyDoc::FindPlayer(LONG id) const {
    return m_pPlayers && id > 0 ? m_pPlayers->Find(static_cast<int>(id)) : nullptr;
}

BOOL CQlyDoc::HasPlayer(LONG id) const { return FindPlayer(id) != nullptr; }

BOOL CQlyDoc::IsPlayerPlaying(LONG id) const {
    CAnimationPlayer* player = FindPlayer(id);
    return player && player->m_bPlaying;
}

// Has three outcomes: -1 without a player, 0 when hidden, the nonzero flag when visible. It can't
// be tested as a plain truth value, since -1 would count as visible.
int CQlyDoc::IsPlayerVisible(LONG id) const {
    CAnimationPlayer* player = FindPlayer(id);
    return player ? (player->m_nFlags & CAnimationPlayer::FLAG_VISIBLE) : -1;
}

void CQlyDoc::SetPlayerVisible(LONG id, BOOL visible) {
    if (CAnimationPlayer* player = FindPlayer(id)) player->SetVisible(visible);
}

void CQlyDoc::MovePlayerCell(LONG id, int cells) {
    if (CAnimationPlayer* player = FindPlayer(id)) player->MoveCell(cells);
}

void CQlyDoc::StepPlayer(LONG id) {
    if (CAnimationPlayer* player = FindPlayer(id)) player->StepOnce(this);
}

BOOL CQlyDoc::CanStartPlayer(LONG loops, LONG whileId) const {
    // A temporary player serves only to evaluate the condition; the players of the running applet
    // are not touched.
    CAnimationPlayer check;
    return check.CheckStartCondition(const_cast<CQlyDoc*>(this), static_cast<int>(loops), static_cast<int>(whileId));
}

void CQlyDoc::StartPlayer(LONG id, LONG loops, LONG whileId, LONG duration) {
    if (CAnimationPlayer* player = FindPlayer(id))
        player->Start(static_cast<int>(loops), static_cast<int>(whileId), static_cast<int>(duration));
}

void CQlyDoc::StopPlayers(LONG id, BOOL paused) {
    if (m_pPlayers) m_pPlayers->Stop(static_cast<int>(id), paused);
}

void CQlyDoc::TrackSprite(LONG id) {
    CView* view = GetFirstView();
    if (!view || !FindPlayer(id)) return;
    // With the capture the view keeps getting mouse moves when the pointer leaves its window.
    // StopRun releases it if the track is still on.
    view->SetCapture();
    m_nTrackedObjectId = static_cast<int>(id);
}

// Looks at the queue without removing anything, so the key or click is still there for its normal
// handler.
BOOL CQlyDoc::IsInputPending() const {
    MSG msg;
    if (PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) return TRUE;
    const HWND view = GetFirstViewWindow();
    if (!view || !PeekMessage(&msg, view, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE)) return FALSE;
    // Only a click outside the applet, which ends Run mode once it is handled.
    const CPoint point(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    // The casts to short keep coordinates left of or above the view negative: 0xFFFB becomes -5,
    // which is outside, and not 65531.
    return !m_rcApplet.PtInRect(point);
}
