/*
 * Implements the frame windows of a document application: single-document frames, the MDI frame
 * and its child windows. Creation runs from LoadFrame through Create to OnCreate, which makes the
 * client area and lays it out. Control bars register with the frame, and RecalcLayout carves their
 * space from the client rectangle before giving the rest to the pane. Commands go to the active
 * view first, then outward. The MDI frame and its children share m_children, whose front entry is
 * the active window; children join it in LoadFrame and leave it in OnDestroy. Frames live on the
 * heap and delete themselves in PostNcDestroy.
 */
#include "platform/framework/frames.h"

#include <algorithm>

#include "platform/framework/afx_text.h"
#include "platform/framework/app.h"
#include "platform/framework/bars.h"
#include "platform/framework/control_classes.h"
#include "platform/framework/message_box.h"
#include "platform/user/resources.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

// The ON_COMMAND_EX handlers return a BOOL: FALSE from OnBarCheck lets the command travel on to
// the next target.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    QY_ON_WM(WM_IDLEUPDATECMDUI, t->OnIdleUpdateCmdUI();)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, QyOnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, QyOnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, QyOnUpdateKeyIndicator)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, QyOnToolTipText)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
    ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
    ON_COMMAND(ID_NEXT_PANE, OnWindowNext)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

LPCSTR MdiClientClass() {
    // The function-local static registers the class on the first call; later calls reuse the name.
    static const LPCSTR name = QyRegisterPlainClass("MDICLIENT", COLOR_APPWORKSPACE);
    return name;
}

LPCSTR FrameClass(UINT idResource) {
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE),
                               QyLoadResourceIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(idResource)));
}

// Gives the dock bar id for a set of alignment bits, or 0 if none is set. With several bits set
// the first test wins, so top plus left gives the top side.
UINT SideOfAlign(DWORD align) {
    if (align & CBRS_ALIGN_TOP) return AFX_IDW_DOCKBAR_TOP;
    if (align & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
    if (align & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
    if (align & CBRS_ALIGN_RIGHT) return AFX_IDW_DOCKBAR_RIGHT;
    return 0;
}

// Inverse of SideOfAlign for a single side; an id that is not one of the four gives 0, which adds
// no bits when or-ed into a style.
DWORD AlignOfSide(UINT side) {
    switch (side) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return 0;
    }
}

bool Horizontal(UINT side) { return side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM; }

}  // namespace

// ---- CFrameWnd -----------------------------------------------------------------------------------

CFrameWnd::CFrameWnd() = default;

// The frame does not own its bars: it only clears their back pointers, so that a bar outliving the
// frame is not left pointing at it.
CFrameWnd::~CFrameWnd() {
    for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
    if (m_hMenuDefault && !::IsMenu(m_hMenuDefault)) m_hMenuDefault = nullptr;
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

// Turns the rectangle into position and size, keeps the title flags for the frame and passes the
// context on to OnCreate as the creation parameter.
BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, CCreateContext* context) {
    HMENU menu = menuName ? ::LoadMenu(nullptr, menuName) : nullptr;
    // Remembered so that the MDI frame can put this menu back when the active child has none of
    // its own.
    if (menu) m_hMenuDefault = menu;
    m_strTitle = windowName ? windowName : "";
    const int x = rect.left, y = rect.top;
    // With rectDefault the left edge is CW_USEDEFAULT, and subtracting it would overflow, so the
    // marker itself is passed as the size. An ordinary {10, 20, 210, 120} gives 200 by 100. The
    // height is decided by the left edge too.
    const int w = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    const int h = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    // The FWS bits mean something to this class, not to the window, so they are stored here and
    // masked out of the style given to CreateEx.
    m_frameStyle |= style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    m_pCreatingContext = context;
    const BOOL ok = CreateEx(exStyle, className, m_strTitle, style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS),
                             x, y, w, h, parent ? parent->m_hWnd : nullptr, menu, context);
    // Only touched on success: a failed creation can end in PostNcDestroy, which deletes this
    // object.
    if (ok) m_pCreatingContext = nullptr;
    return ok;
}

// Loads everything that shares one resource id: title, icon, menu and accelerators. After FALSE
// the caller must not use the frame, because it may have deleted itself.
BOOL CFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = idResource;
    CString full;
    // The title is the first part of the resource string, so "Editor\nDoc" gives "Editor". The
    // application name stands in when that part is empty or the string is absent.
    if (QyLoadString(idResource, full)) AfxExtractSubString(m_strTitle, full, 0);
    if (m_strTitle.IsEmpty() && AfxGetApp()) m_strTitle = AfxGetAppName();
    // A separate copy, because Create assigns m_strTitle from the pointer it receives, which
    // should not point into m_strTitle itself.
    const CString title = m_strTitle;
    // Set before Create, which only adds flags to m_frameStyle and would otherwise keep old ones.
    m_frameStyle = style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    if (!Create(FrameClass(idResource), title, style, rectDefault, parent, MAKEINTRESOURCE(idResource), 0, context))
        return FALSE;
    m_strTitle = title;
    m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(idResource));
    // Without a creation context the views get their first update here; with one, that is left to
    // InitialUpdateFrame.
    if (!context) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

// Returning -1 makes Windows abandon the creation and destroy the window. The client is made
// before the layout, so that RecalcLayout finds a pane to size.
int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context)) return -1;
    RecalcLayout();
    return 0;
}

// A frame without a view class is valid and simply starts with an empty client area; only a view
// that was asked for and could not be made counts as failure.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    auto* view = QyCreateAs<CWnd>(context->m_pNewViewClass);
    if (!view) return nullptr;
    // The view starts with the whole client area; the RecalcLayout at the end of OnCreate takes
    // off the space for the bars.
    RECT client;
    GetClientRect(&client);
    // A view that cannot be made has deleted itself.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, client, this, id, context)) return nullptr;
    return view;
}

// Records the new view before notifying anyone, so a handler that asks the frame for its active
// view already gets the new one. The old view is told first, then the new one. With notify FALSE
// only the pointer changes.
void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (view == old) return;
    m_pViewActive = view;
    if (!notify) return;
    if (old) old->OnActivateView(FALSE, view, old);
    if (view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    // -1 leaves the choice to the frame: a visible window keeps its state with SW_SHOW, a hidden
    // one is shown with SW_SHOWNORMAL.
    if (cmdShow == -1) cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(cmdShow);
    BringWindowToTop();
}

// Finishes a new frame once its document is ready: it picks an active view, updates the views,
// shows the window and then refreshes title and layout.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CView* view = GetActiveView();
    if (!view) {
        view = DYNAMIC_DOWNCAST(CView, GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        // No notification yet, since the frame may still be hidden; the OnActivateView call below
        // follows once it has been shown.
        if (view) SetActiveView(view, FALSE);
    }
    if (makeVisible) {
        // Sent before ActivateFrame, so the views have had their first update when they appear.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        const CWinApp* app = AfxGetApp();
        // The main window honours the show command the application was started with; other frames
        // pass -1 and let ActivateFrame decide.
        ActivateFrame(app && app->m_pMainWnd == this ? app->m_nCmdShow : -1);
        if (view) view->OnActivateView(TRUE, view, view);
    }
    (void)doc;
    OnUpdateFrameTitle(TRUE);
    RecalcLayout();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    if (!(m_frameStyle & FWS_ADDTOTITLE)) return;  // a frame that keeps its own title
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (m_frameStyle & FWS_ADDTOTITLE) && doc) UpdateFrameTitleForDocument(doc->GetTitle());
    else UpdateFrameTitleForDocument(nullptr);
}

// Joins frame title and document name. With m_strTitle "Editor" and document "a.txt", the prefix
// flag gives "a.txt - Editor" and its absence "Editor - a.txt". An empty frame title drops the
// dash, and a null or empty name leaves the frame title alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR docName) {
    CString text = m_strTitle;
    if ((m_frameStyle & FWS_ADDTOTITLE) && docName && *docName) {
        if (m_frameStyle & FWS_PREFIXTITLE) text = CString(docName) + (text.IsEmpty() ? "" : " - ") + text;
        else text = text + (text.IsEmpty() ? "" : " - ") + docName;
    }
    CString now;
    GetWindowText(now);
    // This runs on every idle update, so the caption is set only when it differs, which avoids
    // needless repainting.
    if (now != text) SetWindowText(text);
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // Keys typed into an owned window (a dialog, a tool window) are that window's, not commands of this frame.
    const bool ours = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    if (ours && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        // TranslateAccelerator sends the command to this frame itself; returning TRUE then keeps
        // the key from also being dispatched as input.
        if (HACCEL accel = GetDefaultAccelerator())
            if (::TranslateAccelerator(m_hWnd, accel, msg)) return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // View (and through it the document), then this frame; the top frame asks the application last.
    if (CView* view = GetActiveView())
        if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // A frame inside another frame stops here and lets the outer one go on, so the application is
    // asked once, after all windows have declined.
    if (!GetParentFrame())
        if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized window has no useful client area, so the bars and the pane keep their last
    // positions until it is restored.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

// Closes by role: the main window closes all documents, the last window on a document closes that
// document, and any other window just destroys itself.
void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // FALSE means that the documents may not be closed, so the frame stays open.
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        // PostNcDestroy clears m_pMainWnd before deleting the frame. Null here therefore means
        // that closing the documents already destroyed this object, and no member may be touched
        // any more.
        if (!app->m_pMainWnd) return;
    } else if (CDocument* doc = GetActiveDocument()) {
        if (!doc->CanCloseFrame(this)) return;
        // The last window of a document closes the document, which closes this window.
        bool other = false;
        // Looks for a view of the document that sits in some other frame.
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (doc->GetNextView(pos)->GetParentFrame() != this) other = true;
        if (!other) {
            // Closing the document takes this frame with it, so return at once and do not use the
            // object again.
            doc->OnCloseDocument();
            return;
        }
        // Another window still shows the document, so it stays open and is only told that this
        // frame is leaving.
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // Floating bars live in windows of their own, which go with the frame.
    for (CControlBar* bar : m_listControlBars) bar->QyDestroyFloatingFrame();
    CWnd::OnDestroy();
}

// Last call for the window, where the object frees itself; a frame must therefore be created with
// new. Losing the main window also ends the message loop.
void CFrameWnd::PostNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Cleared before the delete, because OnClose tests this pointer to learn whether the frame
        // still exists.
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}

void CFrameWnd::OnSetFocus(CWnd* old) {
    CView* view = m_pViewActive;
    // An MDI frame passes the focus on to the active child's view, as the MDI client does.
    if (CFrameWnd* active = GetActiveFrame(); !view && active && active != this) view = active->GetActiveView();
    if (view && view->m_hWnd) view->SetFocus();
    else CWnd::OnSetFocus(old);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // Bars refresh themselves on the same message; the frame keeps its title current.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::QyOnUpdateKeyIndicator(CCmdUI* ui) {
    // The message map sends only the three indicator ids here, so what is neither Caps Lock nor
    // Num Lock is Scroll Lock.
    const int vk = ui->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : ui->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state, so the indicator shows whether the lock is
    // on, not whether the key is held down.
    ui->Enable(::GetKeyState(vk) & 1);
}

// For "Open a file\nOpen" the tip is "Open". A zero id or a missing string gives an empty tip, and
// the notification still counts as handled.
BOOL CFrameWnd::QyOnToolTipText(UINT, NMHDR* hdr, LRESULT* result) {
    // The tip is the part of the command's string after its "\n".
    const UINT id = static_cast<UINT>(hdr->idFrom);
    CString full, tip;
    if (id && QyLoadString(id, full)) AfxExtractSubString(tip, full, 1, '\n');
    auto* info = reinterpret_cast<TOOLTIPTEXTA*>(hdr);
    // Leaves one byte for the terminator: szText holds 80 characters, so a tip of 100 is cut to
    // 79.
    const int n = std::min(tip.GetLength(), static_cast<int>(sizeof(info->szText)) - 1);
    std::memcpy(info->szText, tip.GetString(), static_cast<size_t>(n));
    info->szText[n] = 0;
    info->lpszText = info->szText;
    *result = 0;
    return TRUE;
}

// Toggles the bar whose control id equals the command id, so a View menu command needs no handler
// of its own if the two ids match.
BOOL CFrameWnd::OnBarCheck(UINT id) {
    CControlBar* bar = GetControlBar(id);
    if (!bar) return FALSE;
    ShowControlBar(bar, !bar->QyIsShown(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
    CControlBar* bar = GetControlBar(ui->m_nID);
    if (!bar) {
        // Without a bar of that id, the update goes on to a later target instead of ending here
        // with a wrong check mark.
        ui->ContinueRouting();
        return;
    }
    ui->SetCheck(bar->QyIsShown());
}

void CFrameWnd::EnableDocking(DWORD dockStyle) { m_dockStyle = dockStyle & CBRS_ALIGN_ANY; }

// Can be called repeatedly: a bar already listed is not added twice. DockControlBar and
// FloatControlBar both rely on this.
void CFrameWnd::AddControlBar(CControlBar* bar) {
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
        m_listControlBars.push_back(bar);
    bar->m_pDockSite = this;
}

// Forgets the bar completely: it leaves the list and its row, and a row left empty is dropped.
void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), bar),
                            m_listControlBars.end());
    for (DockedRow& row : m_rows) row.bars.erase(std::remove(row.bars.begin(), row.bars.end(), bar), row.bars.end());
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const DockedRow& r) { return r.bars.empty(); }),
                 m_rows.end());
    // The bar may already belong to another frame, whose pointer must not be cleared.
    if (bar->m_pDockSite == this) bar->m_pDockSite = nullptr;
    if (m_hWnd && !m_bInRecalcLayout) RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id) {
    for (CControlBar* bar : m_listControlBars)
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
    return nullptr;
}

// Returns 0 for a bar in no row, which LayoutBars reads as "not docked through DockControlBar".
UINT CFrameWnd::QyDockSideOf(const CControlBar* bar) const {
    for (const DockedRow& row : m_rows)
        if (std::find(row.bars.begin(), row.bars.end(), bar) != row.bars.end()) return row.side;
    return 0;
}

// Moves a bar into a row on one side of the frame, from wherever it was. A nonzero dockBarId is
// used as given; 0 picks the first side that both the frame and the bar allow. The optional
// rectangle, in screen coordinates, selects the row and the offset along it.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect) {
    if (!bar || !bar->m_hWnd) return;
    AddControlBar(bar);
    const DWORD allowed = m_dockStyle & bar->m_dwDockStyle;
    UINT side = dockBarId;
    if (!side) {
        // If the frame allows top and left, and the bar left and bottom, only left is common and
        // is chosen. Top is the fallback when nothing is common.
        for (UINT s : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
            if (allowed & AlignOfSide(s)) {
                side = s;
                break;
            }
        if (!side) side = AFX_IDW_DOCKBAR_TOP;
    }
    // Out of any row it was in, back into this frame.
    for (DockedRow& row : m_rows) row.bars.erase(std::remove(row.bars.begin(), row.bars.end(), bar), row.bars.end());
    // Empty rows go before a target row is looked up, because erasing from m_rows would leave a
    // pointer into it dangling.
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const DockedRow& r) { return r.bars.empty(); }),
                 m_rows.end());
    bar->QyDestroyFloatingFrame();
    if (::GetParent(bar->m_hWnd) != m_hWnd) ::SetParent(bar->m_hWnd, m_hWnd);
    // The style must agree with the row: the old side and the floating flag go, and the new side
    // comes in.
    bar->m_dwStyle = (bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | AlignOfSide(side);

    // A rectangle picks the row it falls in (by its top, or its left for side rows) and the offset.
    DockedRow* target = nullptr;
    int offset = 0;
    if (rect) {
        RECT r = *rect;
        ScreenToClient(&r);
        const bool horz = Horizontal(side);
        offset = horz ? r.left : r.top;
        // The position across the rows: the top edge for horizontal sides, the left edge for
        // vertical ones.
        const int across = horz ? r.top : r.left;
        for (DockedRow& row : m_rows) {
            if (row.side != side) continue;
            for (CControlBar* other : row.bars) {
                RECT o;
                other->GetWindowRect(&o);
                ScreenToClient(&o);
                const int lo = horz ? o.top : o.left, hi = horz ? o.bottom : o.right;
                // The range excludes its far end, so touching rows never both match. If a bar
                // covers y 0 to 26, a rectangle with top 10 and left 120 joins its row at offset
                // 120, while top 30 matches nothing there and starts a new row.
                if (across >= lo && across < hi) target = &row;
            }
            if (target) break;
        }
    }
    if (!target) {
        m_rows.push_back(DockedRow{side, {}});
        // Taken after push_back, which may move the rows. A new row comes last and so lies nearest
        // the pane among the rows on its side.
        target = &m_rows.back();
    }
    // Dropping the bar left of or above the frame gives a negative offset, which becomes 0.
    bar->m_nDockOffset = std::max(0, offset);
    // Keeps the row sorted by offset, which LayoutBars needs to place bars in one pass. An offset
    // of 120 goes between 0 and 200; equal offsets keep their order of arrival.
    auto at = std::find_if(target->bars.begin(), target->bars.end(),
                           [&](CControlBar* b) { return b->m_nDockOffset > bar->m_nDockOffset; });
    target->bars.insert(at, bar);
    bar->ShowWindow(bar->QyIsShown() ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

// Takes the bar out of its row and hands it to a window of its own at the given point. The final
// layout gives the freed space back to the pane.
void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style) {
    if (!bar || !bar->m_hWnd) return;
    AddControlBar(bar);
    for (DockedRow& row : m_rows) row.bars.erase(std::remove(row.bars.begin(), row.bars.end(), bar), row.bars.end());
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const DockedRow& r) { return r.bars.empty(); }),
                 m_rows.end());
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | (style & CBRS_ALIGN_ANY) | CBRS_FLOATING;
    bar->QyFloatAt(this, point);
    RecalcLayout();
}

// Changes only the shown flag. Row and offset are kept, so a bar shown again returns to its old
// place.
void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->m_hWnd) return;
    bar->QySetShown(show);
    RecalcLayout();
}

// Places the bars from the outside in, shrinking area as it goes; what is left on return is the
// space for the pane. Undocked bars come first in list order, so an earlier one gets the full
// width or height and later ones fit inside it.
void CFrameWnd::LayoutBars(RECT& area) {
    // Bars that are neither docked nor floating sit outermost on the side their style names.
    for (CControlBar* bar : m_listControlBars) {
        // Skips bars that are hidden, floating or hosted by another window, as well as docked
        // ones, which the second loop places.
        if (!bar->m_hWnd || !bar->QyIsShown() || bar->IsFloating() || QyDockSideOf(bar) ||
            ::GetParent(bar->m_hWnd) != m_hWnd)
            continue;
        const UINT side = SideOfAlign(bar->m_dwStyle);
        if (!side) continue;
        const bool horz = Horizontal(side);
        const CSize size = bar->CalcFixedLayout(TRUE, horz);
        // Starts as the whole remaining area and is then cut on one edge. In an area from 0 to
        // 300, a top bar 28 high takes 0 to 28 and a bottom bar 20 high takes 280 to 300, leaving
        // 28 to 280.
        RECT r = area;
        switch (side) {
        case AFX_IDW_DOCKBAR_TOP: r.bottom = r.top + size.cy; area.top = r.bottom; break;
        case AFX_IDW_DOCKBAR_BOTTOM: r.top = r.bottom - size.cy; area.bottom = r.top; break;
        case AFX_IDW_DOCKBAR_LEFT: r.right = r.left + size.cx; area.left = r.right; break;
        default: r.left = r.right - size.cx; area.right = r.left; break;
        }
        ::MoveWindow(bar->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    // Docked rows, in the order they were made, each as thick as its thickest bar.
    for (DockedRow& row : m_rows) {
        const bool horz = Horizontal(row.side);
        int thickness = 0;
        for (CControlBar* bar : row.bars)
            if (bar->QyIsShown()) {
                const CSize s = bar->CalcFixedLayout(FALSE, horz);
                thickness = std::max(thickness, static_cast<int>(horz ? s.cy : s.cx));
            }
        // A row whose bars are all hidden takes no space but stays in the list.
        if (thickness == 0) continue;
        int start = 0;
        switch (row.side) {
        case AFX_IDW_DOCKBAR_TOP: start = area.top; area.top += thickness; break;
        // On the bottom and right the area shrinks first, because the row starts at the new edge:
        // with bottom 280 and thickness 26 it runs from 254 to 280.
        case AFX_IDW_DOCKBAR_BOTTOM: area.bottom -= thickness; start = area.bottom; break;
        case AFX_IDW_DOCKBAR_LEFT: start = area.left; area.left += thickness; break;
        default: area.right -= thickness; start = area.right; break;
        }
        int along = horz ? area.left : area.top;
        const int origin = along;
        for (CControlBar* bar : row.bars) {
            if (!bar->QyIsShown()) continue;
            const CSize s = bar->CalcFixedLayout(FALSE, horz);
            // The offset is a minimum, not a fixed place. After a bar ending at 150, one with
            // offset 120 is pushed to 150, while one with offset 200 stays at 200 and leaves a
            // gap.
            along = std::max(along, origin + bar->m_nDockOffset);
            if (horz) ::MoveWindow(bar->m_hWnd, along, start, s.cx, thickness, TRUE);
            else ::MoveWindow(bar->m_hWnd, start, along, thickness, s.cy, TRUE);
            along += horz ? s.cx : s.cy;
        }
    }
}

// Moving windows can call back into the layout, so the flag turns a nested call into a no-op.
// Without a window there is nothing to arrange.
void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd || m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    RECT area;
    GetClientRect(&area);
    LayoutBars(area);
    // The pane is found by its control id: a view in a plain frame, the client window in an MDI
    // frame. Its size is clamped at zero for when the bars need more room than there is.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(pane, area.left, area.top, std::max(0L, static_cast<long>(area.right - area.left)),
                     std::max(0L, static_cast<long>(area.bottom - area.top)), TRUE);
    m_bInRecalcLayout = FALSE;
}

// ---- CMDIFrameWnd --------------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
    if (!CFrameWnd::LoadFrame(idResource, style, parent, context)) return FALSE;
    // Reads back the menu the window really has, which QyMenuForActiveChild uses when no child
    // brings its own.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

// The context is not used, since views belong to the child windows. Giving the client the first
// pane id is what makes the inherited RecalcLayout size it.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    RECT client;
    GetClientRect(&client);
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, MdiClientClass(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                       0, 0, client.right, client.bottom, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr,
                                       nullptr);
    return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::RecalcLayout(BOOL notify) { CFrameWnd::RecalcLayout(notify); }

// The order of m_children is the order of activation, so the active window is the front entry. The
// maximized pointer may be null; without a child it receives false.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    CMDIChildWnd* active = m_children.empty() ? nullptr : m_children.front();
    if (maximized) *maximized = active && (active->GetStyle() & WS_MAXIMIZE);
    return active;
}

namespace {

// The Window menu's list of document windows, as the MDI client keeps it: ids from here, one per window in
// the order they were made.
constexpr UINT kFirstWindowItem = 0xFF00;
// Nine entries keep each menu mnemonic a single digit, 1 to 9, with ids 0xFF00 to 0xFF08.
constexpr UINT kWindowItems = 9;

// m_children changes order with each activation, so the menu needs a stable order of its own. It
// comes from the window ids that CMDIChildWnd::LoadFrame hands out in rising order. The cut to
// nine follows the sort and so keeps the oldest windows.
std::vector<CMDIChildWnd*> WindowsInMadeOrder(const std::vector<CMDIChildWnd*>& children) {
    std::vector<CMDIChildWnd*> out;
    for (CMDIChildWnd* c : children)
        if (c && c->m_hWnd) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](CMDIChildWnd* a, CMDIChildWnd* b) {
        return ::GetWindowLongPtr(a->m_hWnd, GWL_ID) < ::GetWindowLongPtr(b->m_hWnd, GWL_ID);
    });
    if (out.size() > kWindowItems) out.resize(kWindowItems);
    return out;
}

// The last pop-up with a window arranging command is the Window menu.
HMENU WindowMenuOf(HMENU bar) {
    for (int i = ::GetMenuItemCount(bar) - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(bar, i);
        for (int j = 0; popup && j < ::GetMenuItemCount(popup); ++j) {
            const UINT id = ::GetMenuItemID(popup, j);
            if (id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ || id == ID_WINDOW_ARRANGE) return popup;
        }
    }
    return nullptr;
}

}  // namespace

// Puts up the menu of the active child, or the default one, and brings its list of windows up to
// date. It first compares what is shown with what is wanted, so calls that change nothing do not
// redraw the menu bar.
void CMDIFrameWnd::QyMenuForActiveChild() {
    CMDIChildWnd* active = MDIGetActive();
    HMENU wanted = active && active->m_hMenuShared ? active->m_hMenuShared : m_hMenuDefault;
    bool changed = ::GetMenu(m_hWnd) != wanted;
    if (changed) ::SetMenu(m_hWnd, wanted);
    HMENU windows = wanted ? WindowMenuOf(wanted) : nullptr;
    // The list as it should read, the active window checked.
    const std::vector<CMDIChildWnd*> list = WindowsInMadeOrder(m_children);
    std::vector<CString> texts;
    for (size_t n = 0; n < list.size(); ++n) {
        CString title;
        list[n]->GetWindowText(title);
        CString text;
        // The second window, titled "a.txt", reads "&2 a.txt".
        text.Format("&%d %s", static_cast<int>(n + 1), static_cast<LPCSTR>(title));
        texts.push_back(text);
    }
    if (windows) {
        std::vector<CString> shown;
        int checked = -1;
        for (int i = 0; i < ::GetMenuItemCount(windows); ++i) {
            const UINT id = ::GetMenuItemID(windows, i);
            if (id < kFirstWindowItem || id >= kFirstWindowItem + kWindowItems) continue;
            char buffer[300] = {};
            ::GetMenuString(windows, i, buffer, sizeof buffer, MF_BYPOSITION);
            // Counted among the window entries, not by menu position, so that it compares directly
            // with the index in list.
            if (::GetMenuState(windows, i, MF_BYPOSITION) & MF_CHECKED) checked = static_cast<int>(shown.size());
            shown.emplace_back(buffer);
        }
        const auto at = std::find(list.begin(), list.end(), active);
        // Stays -1 when no window is active or the active one lies beyond the ninth, so nothing is
        // checked.
        const int wantChecked = at == list.end() ? -1 : static_cast<int>(at - list.begin());
        if (shown != texts || checked != wantChecked) changed = true;
    }
    if (!changed) return;
    if (windows) {
        // Runs backwards, because deleting an entry shifts the positions of those after it.
        for (int i = ::GetMenuItemCount(windows) - 1; i >= 0; --i) {
            const UINT id = ::GetMenuItemID(windows, i);
            if (id >= kFirstWindowItem && id < kFirstWindowItem + kWindowItems) ::DeleteMenu(windows, i, MF_BYPOSITION);
        }
        // The separator the list brought goes with it.
        const int last = ::GetMenuItemCount(windows) - 1;
        if (last >= 0 && (::GetMenuState(windows, last, MF_BYPOSITION) & MF_SEPARATOR))
            ::DeleteMenu(windows, last, MF_BYPOSITION);
        if (!list.empty()) ::AppendMenu(windows, MF_SEPARATOR, 0, nullptr);
        for (size_t n = 0; n < list.size(); ++n)
            ::AppendMenu(windows, MF_STRING | (list[n] == active ? MF_CHECKED : MF_UNCHECKED),
                         kFirstWindowItem + n, texts[n]);
    }
    ::DrawMenuBar(m_hWnd);
}

// Makes a child the active one by moving it to the front of m_children and raising it. A window
// not in the list is ignored. If the child is already at the front, no activation messages are
// sent, but the menu and title are still refreshed.
void CMDIFrameWnd::MDIActivate(CWnd* window) {
    auto* child = static_cast<CMDIChildWnd*>(window);
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Read before the list is reordered, since the front entry is what defines the active window.
    CMDIChildWnd* old = MDIGetActive();
    m_children.erase(it);
    m_children.insert(m_children.begin(), child);
    ::SetWindowPos(child->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (old != child) {
        // Only the active document window's caption shows as active.
        if (old && old->m_hWnd) ::SendMessage(old->m_hWnd, WM_NCACTIVATE, FALSE, 0);
        ::SendMessage(child->m_hWnd, WM_NCACTIVATE, TRUE, 0);
        // Both windows get the same pair, the one losing activation and the one gaining it; each
        // can tell its part by comparing with its own handle. The old window hears first.
        if (old && old->m_hWnd) ::SendMessage(old->m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old->m_hWnd),
                                              reinterpret_cast<LPARAM>(child->m_hWnd));
        ::SendMessage(child->m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr),
                      reinterpret_cast<LPARAM>(child->m_hWnd));
        if (CView* view = child->GetActiveView()) view->OnActivateView(TRUE, view, view);
    }
    QyMenuForActiveChild();
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDINext() {
    if (m_children.size() < 2) return;
    // The active window goes to the back, the next comes forward.
    CMDIChildWnd* first = m_children.front();
    m_children.erase(m_children.begin());
    m_children.push_back(first);
    CMDIChildWnd* next = m_children.front();
    m_children.erase(m_children.begin());
    m_children.insert(m_children.begin(), next);
    MDIActivate(next);
}

void CMDIFrameWnd::MDICascade() {
    RECT client;
    ::GetClientRect(m_hWndMDIClient, &client);
    const int step = GetSystemMetrics(SM_CYCAPTION) + 4;
    const int w = client.right * 3 / 4, h = client.bottom * 3 / 4;
    int i = 0;
    // Runs from the back of the list, so the active window is placed last and furthest down. With
    // a step of 26 the third window lands at 52, 52.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it, ++i)
        (*it)->MoveWindow(i * step, i * step, w, h);
}

// With how equal to 1 the windows stand side by side at full height; otherwise they are stacked at
// full width. An empty list never reaches the division.
void CMDIFrameWnd::MDITile(int how) {
    RECT client;
    ::GetClientRect(m_hWndMDIClient, &client);
    const int n = static_cast<int>(m_children.size());
    for (int i = 0; i < n; ++i) {
        // Multiplying before dividing spreads the rounding: three windows in a width of 100 start
        // at 0, 33 and 66, each 33 wide.
        if (how == 1) m_children[static_cast<size_t>(i)]->MoveWindow(client.right * i / n, 0, client.right / n, client.bottom);
        else m_children[static_cast<size_t>(i)]->MoveWindow(0, client.bottom * i / n, client.right, client.bottom / n);
    }
}

void CMDIFrameWnd::OnWindowCascade() { MDICascade(); }
void CMDIFrameWnd::OnWindowTileHorz() { MDITile(0); }
void CMDIFrameWnd::OnWindowTileVert() { MDITile(1); }
void CMDIFrameWnd::OnWindowArrange() {}
void CMDIFrameWnd::OnWindowNext() { MDINext(); }
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* ui) { ui->Enable(!m_children.empty()); }

// Returns the frame itself when there is no child, so callers such as OnSetFocus must compare the
// result with this.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* active = MDIGetActive();
    return active ? static_cast<CFrameWnd*>(active) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    CMDIChildWnd* active = MDIGetActive();
    return active ? active->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    if (!(m_frameStyle & FWS_ADDTOTITLE)) return;
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    if (addToTitle && (m_frameStyle & FWS_ADDTOTITLE) && doc) UpdateFrameTitleForDocument(doc->GetTitle());
    else UpdateFrameTitleForDocument(nullptr);
}

// The active child's table comes first; the frame's own serves when there is no child or the child
// has no table.
HACCEL CMDIFrameWnd::GetDefaultAccelerator() {
    CMDIChildWnd* active = MDIGetActive();
    HACCEL accel = active ? active->GetDefaultAccelerator() : nullptr;
    return accel ? accel : m_hAccelTable;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Window list ids are resolved before normal routing, with the same ordering function that
    // built the menu, so id 0xFF02 is the third entry shown.
    if (nID >= kFirstWindowItem && nID < kFirstWindowItem + kWindowItems) {
        const std::vector<CMDIChildWnd*> list = WindowsInMadeOrder(m_children);
        const size_t n = nID - kFirstWindowItem;
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            // Ids past the end of the list are disabled; a command with such an id falls through
            // to normal routing.
            ui->Enable(n < list.size());
            ui->SetCheck(n < list.size() && list[n] == MDIGetActive());
            return TRUE;
        }
        if (nCode == CN_COMMAND && n < list.size()) {
            MDIActivate(list[n]);
            return TRUE;
        }
    }
    // The active child (its view, document and itself) before this frame and the application.
    if (CMDIChildWnd* active = MDIGetActive())
        if (active->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CMDIChildWnd --------------------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;

// Replaces the base version, because a child lives in the frame's client window and takes its menu
// and accelerators from the document template. After FALSE the caller must not use the object.
BOOL CMDIChildWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
    CWnd* main = parent ? parent : AfxGetMainWnd();
    m_pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, main);
    if (!m_pMDIFrame || !m_pMDIFrame->m_hWndMDIClient) {
        // No window exists yet, so PostNcDestroy will never run and the object has to free itself
        // here.
        delete this;
        return FALSE;
    }
    m_nIDHelp = idResource;
    m_frameStyle = style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    if (context && context->m_pNewDocTemplate)
        if (auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, context->m_pNewDocTemplate)) {
            // Borrowed from the template: the frame destructor destroys m_hAccelTable but not this
            // shared table.
            m_hMenuShared = multi->m_hMenuShared;
            m_hAccelTableShared = multi->m_hAccelTable;
        }
    RECT client;
    ::GetClientRect(m_pMDIFrame->m_hWndMDIClient, &client);
    const int step = GetSystemMetrics(SM_CYCAPTION) + 4;
    // New windows step down and right and start over after eight: with ten already open, the next
    // is placed two steps in.
    const int n = static_cast<int>(m_pMDIFrame->m_children.size()) % 8;
    // Created hidden, whatever the caller asked for; ActivateFrame shows it later.
    const DWORD childStyle = (style | WS_CHILD | WS_CLIPSIBLINGS) & ~(WS_VISIBLE | WS_POPUP | FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    m_pCreatingContext = context;
    if (!CreateEx(WS_EX_MDICHILD, FrameClass(idResource), "", childStyle, n * step, n * step,
                  std::max(100L, static_cast<long>(client.right * 3 / 4)),
                  std::max(80L, static_cast<long>(client.bottom * 3 / 4)), m_pMDIFrame->m_hWndMDIClient, nullptr, context))
        return FALSE;
    // Numbered in the order they were made, as the MDI client numbers its windows.
    LONG_PTR last = kFirstWindowItem - 1;
    // One more than the highest id in use, so the first child gets 0xFF00, and with 0xFF00 and
    // 0xFF02 open the next gets 0xFF03. Filling the gap would break the made order. Ids may pass
    // the menu range, as they serve only for sorting.
    for (CMDIChildWnd* c : m_pMDIFrame->m_children)
        if (c && c->m_hWnd) last = std::max(last, ::GetWindowLongPtr(c->m_hWnd, GWL_ID));
    ::SetWindowLongPtr(m_hWnd, GWL_ID, last + 1);
    // Joins at the back, so an already active window stays active until MDIActivate is called.
    m_pMDIFrame->m_children.push_back(this);
    return TRUE;
}

HACCEL CMDIChildWnd::GetDefaultAccelerator() { return m_hAccelTableShared ? m_hAccelTableShared : m_hAccelTable; }

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg) {
    // The child's accelerators send their commands to the MDI frame, which routes them back here.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_pMDIFrame)
        if (HACCEL accel = GetDefaultAccelerator())
            if (::TranslateAccelerator(m_pMDIFrame->m_hWnd, accel, msg)) return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CMDIChildWnd::ActivateFrame(int cmdShow) {
    if (cmdShow == -1) cmdShow = SW_SHOW;
    // SW_SHOWNORMAL would restore a maximized child to its normal size, so it is replaced by
    // SW_SHOW.
    ShowWindow(cmdShow == SW_SHOWNORMAL ? SW_SHOW : cmdShow);
    MDIActivate();
}

void CMDIChildWnd::MDIActivate() {
    if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }

// Maximizing is done by hand: remember the place, set the style bit that MDIGetActive reports, and
// fill the client window.
void CMDIChildWnd::MDIMaximize() {
    if (!m_pMDIFrame) return;
    // Converted from screen to client window coordinates, because MoveWindow in MDIRestore expects
    // positions relative to the parent.
    GetWindowRect(&m_rectRestore);
    ::ScreenToClient(m_pMDIFrame->m_hWndMDIClient, reinterpret_cast<POINT*>(&m_rectRestore.left));
    ::ScreenToClient(m_pMDIFrame->m_hWndMDIClient, reinterpret_cast<POINT*>(&m_rectRestore.right));
    RECT client;
    ::GetClientRect(m_pMDIFrame->m_hWndMDIClient, &client);
    ModifyStyle(0, WS_MAXIMIZE);
    MoveWindow(&client);
    m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::MDIRestore() {
    // m_rectRestore is filled only by MDIMaximize, so a window that is not maximized must not be
    // moved to it.
    if (!(GetStyle() & WS_MAXIMIZE)) return;
    ModifyStyle(WS_MAXIMIZE, 0);
    MoveWindow(&m_rectRestore);
    if (m_pMDIFrame) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

// A child's caption is the document title alone, not joined with the frame title as in the base
// class. Without a document it falls back to m_strTitle.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    if (m_frameStyle & FWS_ADDTOTITLE) {
        const CString text = addToTitle && doc ? doc->GetTitle() : m_strTitle;
        CString now;
        GetWindowText(now);
        if (now != text) {
            SetWindowText(text);
            // The Window menu lists it by its new name.
            if (m_pMDIFrame && m_pMDIFrame->m_hWnd) m_pMDIFrame->QyMenuForActiveChild();
        }
    }
    // The MDI frame's caption follows the active child, so changes in other children leave it
    // alone.
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameTitle(addToTitle);
}

int CMDIChildWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    MDIActivate();
    // Activates the window and still delivers the click, so one click both selects the child and
    // acts inside it.
    return MA_ACTIVATE;
}

BOOL CMDIChildWnd::DestroyWindow() { return CFrameWnd::DestroyWindow(); }

// Hands activation to another child, removes this one from the shared list and then refreshes the
// frame's menu and title, so neither can refer to a window that is going away. With the last child
// gone the default menu returns.
void CMDIChildWnd::OnDestroy() {
    if (CMDIFrameWnd* frame = m_pMDIFrame) {
        auto& list = frame->m_children;
        // Must be read before MDIActivate, which puts another window at the front.
        const bool wasActive = !list.empty() && list.front() == this;
        // The next document window comes forward while this one still exists, so it takes the active
        // caption and the keyboard from it.
        const auto next = std::find_if(list.begin(), list.end(), [this](CMDIChildWnd* c) { return c != this; });
        if (wasActive && next != list.end() && frame->m_hWnd) frame->MDIActivate(*next);
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (frame->m_hWnd) {
            frame->QyMenuForActiveChild();
            frame->OnUpdateFrameTitle(TRUE);
        }
    }
    CFrameWnd::OnDestroy();
}
