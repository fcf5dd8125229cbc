#include "platform/user/cwnd.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/text_codec.h"
#include "platform/user/drop.h"
#include "platform/user/menu.h"
#include "platform/user/message_internal.h"
#include "platform/user/window_impl.h"

namespace {

struct WndMaps {
    std::unordered_map<HWND, CWnd*> permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
};

WndMaps& Maps() {
    static WndMaps* m = new WndMaps;
    return *m;
}

thread_local CWnd* t_creating = nullptr;
thread_local std::vector<MSG> t_current;

void InstallHooks() {
    static bool done = false;
    if (done) return;
    done = true;
    qy::user::SetCreationHook([](HWND h) { QyAttachCreating(h); });
    qy::user::AddDestroyListener([](HWND h) { Maps().temporary.erase(h); });
}

}  // namespace

void QyAttachCreating(HWND hwnd) {
    CWnd* w = t_creating;
    if (!w) return;
    t_creating = nullptr;
    w->Attach(hwnd);
    w->m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWL_WNDPROC));
    ::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&QyCWndProc));
}

LRESULT QyCWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandlePermanent(hwnd);
    if (!w) return ::DefWindowProc(hwnd, message, wParam, lParam);
    t_current.push_back(MSG{hwnd, message, wParam, lParam, 0, POINT{0, 0}, 0});
    const LRESULT r = w->WindowProc(message, wParam, lParam);
    t_current.pop_back();
    // The object is told the window is gone even when its own WM_NCDESTROY handler forgot the base.
    if (message == WM_NCDESTROY) {
        if (CWnd* still = CWnd::FromHandlePermanent(hwnd)) {
            still->Detach();
            still->PostNcDestroy();
        }
    }
    return r;
}

// CCmdTarget.

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const QyMsgMap* CCmdTarget::GetThisMessageMap() {
    static const QyMsgMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const QyMsgMap map = {nullptr, entries};
    return &map;
}

const QyMsgMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const QyMsgMapEntry* CCmdTarget::FindCommandEntry(const QyMsgMapEntry* e, UINT nID, int nCode) {
    const bool notify = HIWORD(static_cast<DWORD>(nCode)) == WM_NOTIFY;
    const UINT message = notify ? static_cast<UINT>(WM_NOTIFY) : static_cast<UINT>(WM_COMMAND);
    const int code = notify ? static_cast<int>(static_cast<short>(LOWORD(static_cast<DWORD>(nCode)))) : nCode;
    for (; e->thunk; ++e) {
        if (e->message != message) continue;
        const int entryCode = notify ? static_cast<int>(static_cast<short>(e->code)) : e->code;
        if (entryCode == code && nID >= e->id && nID <= e->lastId) return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    for (const QyMsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const QyMsgMapEntry* e = map->entries; (e = FindCommandEntry(e, nID, nCode)) != nullptr; ++e) {
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = e;
                return TRUE;
            }
            QyMsgArgs a{WM_COMMAND, 0, 0, nID, nCode, pExtra, 0};
            if (e->thunk(this, a)) return TRUE;
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() { QyBeginWaitCursor(); }
void CCmdTarget::EndWaitCursor() { QyEndWaitCursor(); }
void CCmdTarget::RestoreWaitCursor() { QyRestoreWaitCursor(); }

// CCmdUI.

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        if (!m_pSubMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // Focus leaves a control that is about to be disabled.
            if (CWnd* parent = m_pOther->GetParent()) parent->SetFocus();
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (!m_pSubMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        m_pOther->SendMessage(0x00F1 /* BM_SETCHECK */, static_cast<WPARAM>(nCheck), 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        // The key an item shows belongs to the menu: a new text without one keeps the item's key.
        CString text(lpszText);
        if (text.Find('\t') < 0) {
            CString old;
            m_pMenu->GetMenuString(m_nIndex, old, MF_BYPOSITION);
            if (const int tab = old.Find('\t'); tab >= 0) text += old.Mid(tab);
        }
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void QyUpdateMenuCmdUI(CMenu* menu, CCmdTarget* target, BOOL bDisableIfNoHndler) {
    if (!menu || !target) return;
    CCmdUI state;
    state.m_pMenu = menu;
    state.m_nIndexMax = menu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = menu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0) continue;  // separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A pop-up item follows its first command.
            state.m_pSubMenu = menu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu) continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
            state.DoUpdate(target, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            state.DoUpdate(target, bDisableIfNoHndler && state.m_nID < 0xF000);
        }
        // Handlers may have added or removed items.
        const UINT count = menu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && menu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

// CWnd.

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() { InstallHooks(); }

CWnd::~CWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this) {
        HWND h = m_hWnd;
        // Messages of the destruction go to the window's own procedure, not to this dying object.
        ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper ? m_pfnSuper : &::DefWindowProc));
        Detach();
        ::DestroyWindow(h);
    } else if (m_hWnd) {
        Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto it = Maps().permanent.find(hwnd);
    return it == Maps().permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    InstallHooks();
    auto& slot = Maps().temporary[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd) return FALSE;
    m_hWnd = hwnd;
    Maps().permanent[hwnd] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto it = Maps().permanent.find(h);
        if (it != Maps().permanent.end() && it->second == this) Maps().permanent.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!::IsWindow(hwnd) || FromHandlePermanent(hwnd) || !Attach(hwnd)) return FALSE;
    m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWL_WNDPROC));
    ::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&QyCWndProc));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd) return nullptr;
    ::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper ? m_pfnSuper : &::DefWindowProc));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU nIDorHMenu, LPVOID param) {
    InstallHooks();
    CREATESTRUCT cs{param, nullptr, nIDorHMenu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                    className, exStyle};
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    CWnd* outer = t_creating;
    t_creating = this;
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                              cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (t_creating == this) t_creating = outer;
    return h != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& r, CWnd* parent,
                    UINT nID, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                  LPVOID param) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, nID, param);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return TRUE;
        if (h == stop) break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r)) return FALSE;
        *result = r;
        return TRUE;
    }
    // The coloured-control messages all reach the one WM_CTLCOLOR handler, with their kind.
    UINT lookFor = message;
    UINT kind = 0;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookFor = WM_CTLCOLOR;
        kind = message - WM_CTLCOLORMSGBOX;
    }
    for (const QyMsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const QyMsgMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->message != lookFor || lookFor == WM_COMMAND || lookFor == WM_NOTIFY) continue;
            QyMsgArgs a{message, wParam, lParam, kind, 0, nullptr, 0};
            e->thunk(this, a);
            *result = a.result;
            return TRUE;
        }
    }
    return FALSE;
}

namespace {
// Asks the update handlers whether a command is enabled, without touching any menu.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};
}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int nCode = static_cast<short>(HIWORD(wParam));
    if (!control) {
        if (nID == 0) return FALSE;
        // Menus and accelerators do not run a command its update handler disabled.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    } else if (nID == 0) {
        return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    AFX_NOTIFY notify{result, hdr};
    return OnCmdMsg(static_cast<UINT>(hdr->idFrom), static_cast<int>(MAKELONG(hdr->code, WM_NOTIFY)), &notify, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

const MSG* CWnd::GetCurrentMessage() { return t_current.empty() ? nullptr : &t_current.back(); }

LRESULT CWnd::Default() {
    const MSG* m = GetCurrentMessage();
    if (!m) return 0;
    const MSG copy = *m;
    return DefWindowProc(copy.message, copy.wParam, copy.lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPerm) const {
    std::vector<HWND> kids;
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
    for (HWND c : kids) {
        if (!::IsWindow(c)) continue;
        if (onlyPerm) {
            if (CWnd* w = FromHandlePermanent(c)) w->SendMessage(message, wParam, lParam);
        } else {
            ::SendMessage(c, message, wParam, lParam);
        }
        if (deep && ::IsWindow(c)) {
            CWnd tmp;
            tmp.m_hWnd = c;
            tmp.SendMessageToDescendants(message, wParam, lParam, TRUE, onlyPerm);
            tmp.m_hWnd = nullptr;
        }
    }
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) const {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT me, around;
    GetWindowRect(&me);
    HWND other = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    if (!other && !(GetStyle() & WS_CHILD)) other = ::GetWindow(m_hWnd, GW_OWNER);
    if (other) {
        ::GetWindowRect(other, &around);
    } else {
        around = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    const int w = me.right - me.left, h = me.bottom - me.top;
    POINT p{around.left + (around.right - around.left - w) / 2, around.top + (around.bottom - around.top - h) / 2};
    if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &p);
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& text) const {
    const int n = GetWindowTextLength();
    const int got = ::GetWindowText(m_hWnd, text.GetBuffer(n), n + 1);
    text.ReleaseBuffer(got);
}

void CWnd::SetFont(CFont* font, BOOL redraw) const {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

namespace {
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
    const auto style = static_cast<DWORD>(::GetWindowLong(hwnd, index)), next = (style & ~remove) | add;
    if (style == next) return FALSE;
    ::SetWindowLong(hwnd, index, static_cast<LONG>(next));
    if (swpFlags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) const {
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) const {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    while (h && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
    return FromHandle(h);
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        // A frame is a CWnd with no other base, so the object's address is the frame's.
        if (w && w->IsFrameWnd()) return reinterpret_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPerm) const {
    std::vector<HWND> stack;
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT)) stack.push_back(c);
    for (size_t i = 0; i < stack.size(); ++i) {
        HWND c = stack[i];
        if (::GetDlgCtrlID(c) == id) {
            if (!onlyPerm) return FromHandle(c);
            if (CWnd* w = FromHandlePermanent(c)) return w;
        }
        for (HWND g = ::GetTopWindow(c); g; g = ::GetWindow(g, GW_HWNDNEXT)) stack.push_back(g);
    }
    return nullptr;
}

void CWnd::InvalidateRgn(CRgn* rgn, BOOL erase) const {
    ::InvalidateRgn(m_hWnd, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, erase);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* rgn, UINT flags) const {
    return ::RedrawWindow(m_hWnd, rect, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, flags);
}

CDC* CWnd::GetDC() const { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() const { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) const { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) const { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }

void CWnd::DragAcceptFiles(BOOL accept) const { ::DragAcceptFiles(m_hWnd, accept); }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) const { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() const { ::DrawMenuBar(m_hWnd); }

// The default handlers.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() {
    HWND h = m_hWnd;
    Default();
    if (FromHandlePermanent(h) == this) {
        Detach();
        PostNcDestroy();
    }
}
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnDestroyClipboard() { Default(); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    Default();
    if (!sysMenu) QyUpdateMenuCmdUI(popup, this, FALSE);
}
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSetFont(HFONT, BOOL) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, CString>* names =
        new std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, CString>;
    CString& name = (*names)[{classStyle, cursor, background, icon}];
    if (name.IsEmpty()) {
        name.Format("Qy:%x:%zx:%zx:%zx", classStyle, reinterpret_cast<size_t>(cursor), reinterpret_cast<size_t>(background),
                    reinterpret_cast<size_t>(icon));
        WNDCLASS wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = &::DefWindowProc;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        ::RegisterClass(&wc);
    }
    return name;
}

void QyIdleUpdateCmdUI(CWnd* mainWnd) {
    if (!mainWnd || !mainWnd->m_hWnd) return;
    mainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    mainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

// Window DCs.

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
