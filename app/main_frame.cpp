/*
 * Runs the main window: it creates, docks and floats the toolbars, turns mouse presses into tool
 * changes and the end of Run mode, and takes library files dropped on it. Library buttons are
 * numbered from 1 through the ID_LIBRARY_FIRST range, and the tooltip handler turns an id back
 * into that number. BuildLibraryToolBar has to create the library bar before CreateControlBars
 * runs, because the latter floats it only if its window exists. ShowStartupBars then shows the
 * floating pieces and raises them over the frame. The application object is looked up again at
 * each use, and most work that needs it is skipped when there is none.
 */
#include "app/main_frame.h"

#include <cstring>
#include <vector>

#include "app/action_control.h"
#include "app/qly_app.h"
#include "app/splash_dlg.h"
#include "app/view.h"
#include "images/dib_surface.h"
#include "platform/base/text_codec.h"
#include "platform/user/drop.h"
#include "resources/resource_ids.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"

namespace {

// Does nothing without an application or a splash window, so the bar builders can also run when no
// splash is up.
void ShowSplashStep(const char* text) {
    CQlyApp* app = QyGetApp();
    if (app && app->m_pSplash) app->m_pSplash->SetStep(text);
}

// The ids PressToolButton accepts; a button missing from this table never gets its pressed look
// from there.
constexpr UINT kToolButtons[] = {ID_TOOL_RECTANGLE,       ID_TOOL_CIRCLE, ID_TOOL_POLYGON,         ID_TOOL_SELECT,
                                  ID_TOOL_FREEHAND_POLYGON, ID_TOOL_ROUNDED_RECTANGLE, ID_TOOL_POLYGON_RESHAPE,
                                  ID_WINDOWS_RUN,           ID_TOOL_TEXT,   ID_TOOL_CROP,            ID_TOOL_LINE};
// The leading separator is the pane for message text; the key indicators follow it. SetIndicators
// is given the count 4, which has to change with this table.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr DWORD kBarStyles = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

}  // namespace

// Expects a bare file name: a dot in a folder name would cut the text too early. "button.old.lib"
// is cut to "button" and gets the button icon; a name that starts with a dot leaves an empty stem
// and gets the general icon.
UINT QyLibraryIconFor(const CString& fileName) {
    CString stem = fileName;
    if (const int dot = stem.Find('.'); dot >= 0) stem = stem.Left(dot);
    if (stem.CompareNoCase("Button") == 0) return IDI_BUTTON_LIBRARY;
    if (stem.CompareNoCase("Animation") == 0) return IDI_ANIMATION_LIBRARY;
    return IDI_LIBRARY;
}

// ---- Library toolbar ----

CLibraryToolBar::~CLibraryToolBar() = default;

// Answers tooltip requests for library buttons in both the ANSI and the wide form, since either
// may arrive; other notifications go to the base class.
BOOL CLibraryToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const UINT id = static_cast<UINT>(header->idFrom);
    if ((header->code == static_cast<UINT>(TTN_NEEDTEXTA) ||
         header->code == static_cast<UINT>(TTN_NEEDTEXTW)) &&
        id >= ID_LIBRARY_FIRST && id <= ID_LIBRARY_LAST) {
        CString name;
        // Undoes the numbering of BuildLibraryToolBar: ID_LIBRARY_FIRST gives library 1, the next
        // id gives 2. Without an application the name stays empty and so does the tip.
        if (CQlyApp* app = QyGetApp()) app->GetLibraryName(static_cast<int>(id - (ID_LIBRARY_FIRST - 1)), name);
        // The tip structure holds 80 characters, so at most 79 are copied and the last place is
        // left for the terminator; a name of 100 characters is cut to 79.
        const int length = name.GetLength() < 79 ? name.GetLength() : 79;
        if (header->code == static_cast<UINT>(TTN_NEEDTEXTA)) {
            auto* tip = reinterpret_cast<TOOLTIPTEXTA*>(lParam);
            std::memcpy(tip->szText, static_cast<LPCSTR>(name), static_cast<size_t>(length));
            tip->szText[length] = '\0';
            tip->lpszText = tip->szText;
            tip->hinst = nullptr;
        } else {
            auto* tip = reinterpret_cast<TOOLTIPTEXTW*>(lParam);
            // Windows-1252 bytes below 0x80 are themselves; the rest go through the code page.
            const QString wide = ToQString(name.Left(length));
            // The converted text has a length of its own, so it is limited again before the copy.
            const int count = wide.size() < 79 ? static_cast<int>(wide.size()) : 79;
            for (int i = 0; i < count; ++i) tip->szText[i] = wide[i].unicode();
            tip->szText[count] = 0;
            tip->lpszText = tip->szText;
            tip->hinst = nullptr;
        }
        *result = 0;
        return TRUE;
    }
    return CToolBar::OnNotify(wParam, lParam, result);
}

// ---- Document area ----

BEGIN_MESSAGE_MAP(CDocumentArea, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CDocumentArea::OnLButtonDown(UINT, CPoint) {
    if (CQlyApp* app = QyGetApp()) app->OnToolSelect();
    // Passes the press on to the window procedure that was in place before subclassing, so the MDI
    // client still handles it.
    Default();
}

// ---- Main frame ----

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_COMMAND(ID_WINDOWS_MAIN_TOOLBAR, OnWindowsMainToolbar)
    ON_COMMAND(ID_WINDOWS_OBJECT_TOOLBAR, OnWindowsObjectToolbar)
    ON_COMMAND(ID_WINDOWS_LIBRARY_TOOLBAR, OnWindowsLibraryToolbar)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewToolbar)
    ON_UPDATE_COMMAND_UI(ID_WINDOWS_MAIN_TOOLBAR, OnUpdateWindowsMainToolbar)
    ON_UPDATE_COMMAND_UI(ID_WINDOWS_OBJECT_TOOLBAR, OnUpdateWindowsObjectToolbar)
    ON_UPDATE_COMMAND_UI(ID_WINDOWS_LIBRARY_TOOLBAR, OnUpdateWindowsLibraryToolbar)
    ON_WM_DROPFILES()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCRBUTTONDOWN()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

// The frame owns the strip that BuildLibraryToolBar leaves here; deleting null is harmless if none
// was built.
CMainFrame::~CMainFrame() { delete m_pLibraryStrip; }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.x = 45;
    cs.y = 45;
    // With a full-screen client width of 1920 the frame is 1820 wide and ends at 1865, leaving a
    // margin of 55 on the right against 45 on the left.
    cs.cx = GetSystemMetrics(SM_CXFULLSCREEN) - 100;
    cs.cy = GetSystemMetrics(SM_CYFULLSCREEN) - 100;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

// Sees presses before they are dispatched, so those aimed at toolbars and other child windows
// count too. The message is never swallowed: it goes on to the base class.
BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    const UINT m = msg->message;
    const bool press = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_NCLBUTTONDOWN ||
                       m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN;
    if (press && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        // The view a press lands on (its input boxes included) deals with it itself.
        CQlyDoc* pressed = nullptr;
        // Climbs from the pressed window to the frame and stops at the first view that yields a
        // document. A press on a toolbar or the grey area finds none and passes null.
        for (HWND h = msg->hwnd; h && h != m_hWnd && !pressed; h = ::GetParent(h))
            if (auto* view = DYNAMIC_DOWNCAST(CQlyView, CWnd::FromHandlePermanent(h))) pressed = view->GetQlyDocument();
        if (CQlyApp* app = QyGetApp()) app->EndRunModeExcept(pressed);
    }
    return CMDIFrameWnd::PreTranslateMessage(msg);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    m_pPalette = nullptr;
    // The base class creates the MDI client, so its handle can be subclassed only after this call
    // succeeds; returning -1 abandons the window.
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    m_wndDocumentArea.SubclassWindow(m_hWndMDIClient);
    return 0;
}

// Also called by OnPaletteChanged, so the current message tells which of the two cases is running.
BOOL CMainFrame::OnQueryNewPalette() {
    if (!m_pPalette) return FALSE;
    CClientDC dc(this);
    const MSG* message = GetCurrentMessage();
    // For WM_PALETTECHANGED the palette is realized as a background one, so this window does not
    // take colours back from the one that has just claimed them.
    CPalette* old = dc.SelectPalette(m_pPalette, message && message->message == WM_PALETTECHANGED);
    const UINT changed = dc.RealizePalette();
    dc.SelectPalette(old, TRUE);
    // No entry was mapped differently, so the pixels on screen still fit and no repaint is needed.
    if (changed == 0) return FALSE;
    Invalidate(TRUE);
    return TRUE;
}

void CMainFrame::OnPaletteChanged(CWnd* focusWnd) {
    // A change caused by this frame or one of its children is ignored; answering it would set off
    // another change.
    if (focusWnd == this || (focusWnd && IsChild(focusWnd))) return;
    OnQueryNewPalette();
}

void CMainFrame::ToggleBar(CControlBar& bar) {
    ShowControlBar(&bar, !bar.QyIsShown(), FALSE);
}

// A bar whose window was never created shows as unchecked; the handle is tested before its state
// is asked for.
void CMainFrame::CheckBar(CCmdUI* ui, CControlBar& bar) {
    ui->SetCheck(bar.GetSafeHwnd() && bar.QyIsShown());
}

void CMainFrame::OnLButtonDown(UINT, CPoint) {
    if (CQlyApp* app = QyGetApp()) app->OnToolSelect();
    Default();
}

// Default has to follow the tool change, or the caption and borders would no longer drag, size or
// close the window.
void CMainFrame::OnNcLButtonDown(UINT, CPoint) {
    if (CQlyApp* app = QyGetApp()) app->OnToolSelect();
    Default();
}

void CMainFrame::OnNcRButtonDown(UINT, CPoint) {
    if (CQlyApp* app = QyGetApp()) app->OnToolSelect();
    Default();
}

void CMainFrame::OnDropFiles(HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    CQlyApp* app = QyGetApp();
    if (count > 0 && app) {
        HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        for (UINT i = 0; i < count; ++i) {
            const CString path = DragQueryPath(drop, i);
            if (CQlyApp::IsLibraryPath(path)) app->AddLibraryOnce(path);
        }
        SetCursor(old);
    }
    // Reached for an empty drop and without an application as well, since the drop handle has to
    // be released in each case.
    DragFinish(drop);
}

// Ids outside kToolButtons are ignored, as are calls made before the main bar has a window. The
// low word of the message's last argument carries the pressed state.
void CMainFrame::PressToolButton(UINT id, BOOL pressed) {
    for (UINT tool : kToolButtons) {
        if (tool != id) continue;
        if (m_wndMainBar.GetSafeHwnd()) m_wndMainBar.SendMessage(TB_PRESSBUTTON, id, MAKELONG(pressed, 0));
        return;
    }
}

// Docks bar on the side where leftOf is docked. The layout is recalculated first because a freshly
// docked bar has no correct window rectangle until then. The rectangle, shifted by one pixel,
// overlaps leftOf, so that bar joins its row instead of opening a new one.
void CMainFrame::DockControlBarLeftOf(CControlBar* bar, CControlBar* leftOf) {
    RecalcLayout(TRUE);
    CRect rect;
    leftOf->GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    const DWORD style = leftOf->GetBarStyle();
    UINT dockBar = AFX_IDW_DOCKBAR_TOP;
    if (style & CBRS_ALIGN_TOP) dockBar = AFX_IDW_DOCKBAR_TOP;
    else if (style & CBRS_ALIGN_BOTTOM) dockBar = AFX_IDW_DOCKBAR_BOTTOM;
    else if (style & CBRS_ALIGN_LEFT) dockBar = AFX_IDW_DOCKBAR_LEFT;
    else if (style & CBRS_ALIGN_RIGHT) dockBar = AFX_IDW_DOCKBAR_RIGHT;
    DockControlBar(bar, dockBar, &rect);
}

// Returns -1 at the first bar that fails, leaving m_bBarsCreated unset, and 0 once all are placed.
// The library bar and the Action Control are positioned only if they already have windows.
int CMainFrame::CreateControlBars() {
    ShowSplashStep("Creating Main Toolbar");
    if (!m_wndMainBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndMainBar.LoadToolBar(IDR_MAIN_TOOLBAR))
        return -1;
    ShowSplashStep("Creating Object Toolbar");
    if (!m_wndObjectBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndObjectBar.LoadToolBar(IDR_OBJECT_TOOLBAR))
        return -1;
    ShowSplashStep("Creating Command Toolbar");
    if (!m_wndCommandBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndCommandBar.LoadToolBar(IDR_COMMAND_TOOLBAR))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, 4))
        return -1;

    m_wndCommandBar.SetWindowText("Command Toolbar");
    m_wndMainBar.SetWindowText("Main Toolbar");
    m_wndObjectBar.SetWindowText("Object Toolbar");
    for (CToolBar* bar : {&m_wndCommandBar, &m_wndMainBar, &m_wndObjectBar}) {
        bar->SetBarStyle(bar->GetBarStyle() | kBarStyles);
        bar->EnableDocking(CBRS_ALIGN_ANY);
    }
    // The frame has to accept docking, as does each bar above, before the DockControlBar calls
    // further down.
    EnableDocking(CBRS_ALIGN_ANY);

    CRect frame;
    GetWindowRect(&frame);
    // Screen coordinates: a frame at 45, 45 puts the Action Control at 485, 117.
    m_ptActionControl = {frame.left + 440, frame.top + 72};
    CActionControl* actionControl = nullptr;
    if (CQlyApp* app = QyGetApp(); app && app->m_pActionControl && app->m_pActionControl->GetSafeHwnd())
        actionControl = app->m_pActionControl;
    // The first document window opens at the document area's top left: the Library toolbar floats
    // clear of it, beside the Action Control.
    int actionControlWidth = 0;
    if (actionControl) {
        CRect placed;
        actionControl->GetWindowRect(&placed);
        actionControlWidth = placed.Width();
    }
    // With the Action Control at x 485 and 200 wide, the library bar floats at 693; without the
    // control the width counts as 0 and it floats at 493.
    m_ptLibraryFloat = {m_ptActionControl.x + actionControlWidth + 8, frame.top + 72};

    ShowSplashStep("Docking Toolbars");
    // Each bar is placed against the one docked before it, so the order of these three calls sets
    // the order in the row.
    DockControlBar(&m_wndCommandBar);
    DockControlBarLeftOf(&m_wndMainBar, &m_wndCommandBar);
    DockControlBarLeftOf(&m_wndObjectBar, &m_wndMainBar);
    if (m_wndLibraryBar.GetSafeHwnd()) FloatControlBar(&m_wndLibraryBar, m_ptLibraryFloat, CBRS_ALIGN_TOP);
    if (actionControl) actionControl->MoveTo(m_ptActionControl.x, m_ptActionControl.y);
    m_bBarsCreated = TRUE;
    return 0;
}

void CMainFrame::ShowStartupBars() {
    if (CQlyApp* app = QyGetApp(); app && app->m_pActionControl && app->m_pActionControl->GetSafeHwnd())
        app->m_pActionControl->ShowWindow(SW_SHOW);
    if (m_wndLibraryBar.GetSafeHwnd()) ShowControlBar(&m_wndLibraryBar, TRUE, FALSE);
    // Comes last so that both windows are already shown when they are raised.
    RaiseOwnedWindows();
}

void CMainFrame::RaiseOwnedWindows() {
    // Owned windows stay above their owner; where no window manager sees to it, they are raised.
    constexpr UINT kRaise = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (HWND floating = m_wndLibraryBar.GetSafeHwnd() ? m_wndLibraryBar.QyFloatingFrame() : nullptr)
        ::SetWindowPos(floating, HWND_TOP, 0, 0, 0, 0, kRaise);
    // Raised after the toolbar, so the Action Control ends up on top where the two overlap.
    if (CQlyApp* app = QyGetApp(); app && app->m_pActionControl && app->m_pActionControl->GetSafeHwnd())
        ::SetWindowPos(app->m_pActionControl->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, kRaise);
}

// Pass TRUE for create the first time and FALSE to refill the existing bar. A null list gives a
// bar without buttons. Returns -1 if the bar has no window or the strip cannot be made.
int CMainFrame::BuildLibraryToolBar(CResFileList* libraries, BOOL create) {
    ShowSplashStep("Creating Library Toolbar");
    if (create) {
        if (!m_wndLibraryBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
            !m_wndLibraryBar.LoadToolBar(IDR_LIBRARY_TOOLBAR))
            return -1;
        m_wndLibraryBar.SetWindowText("Library Toolbar");
        m_wndLibraryBar.SetBarStyle(m_wndLibraryBar.GetBarStyle() | kBarStyles);
        m_wndLibraryBar.EnableDocking(CBRS_ALIGN_ANY);
    }
    if (!m_wndLibraryBar.GetSafeHwnd()) return -1;

    const int count = libraries ? libraries->GetCount() : 0;
    auto* strip = new CDibSurface;
    // One 16-pixel cell per library and one spare, so the width is never 0: three libraries give
    // 64 by 16, none gives 16 by 16.
    if (strip->Create((count + 1) * 16, 16, 32, FALSE) != 0) {
        delete strip;
        return -1;
    }
    strip->Fill(0x00FFFFFF);
    CDC* dc = strip->GetDC(nullptr);
    std::vector<UINT> buttons;
    for (int n = 1; n <= count; ++n) {
        CResFile* library = libraries->GetAt(n);
        // A missing entry still gets a cell and a button, which keeps the later cells in step with
        // their library numbers.
        const UINT icon = library ? QyLibraryIconFor(PathFileName(library->GetFilePath())) : IDI_LIBRARY;
        // At the slot's size, so each button shows its whole icon rather than a corner of the large one.
        if (dc)
            DrawIconEx(dc->GetSafeHdc(), 16 * (n - 1), 0, LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(icon)), 16, 16,
                       0, nullptr, DI_NORMAL);
        buttons.push_back(ID_LIBRARY_FIRST + static_cast<UINT>(n - 1));
        // Separators go only between buttons and use up no image, so three libraries give five
        // entries while the icons stay in cells 0 to 2.
        if (n < count) buttons.push_back(ID_SEPARATOR);
    }
    if (dc) strip->ReleaseDC();

    // The bar deletes the bitmap it is given, so it gets a copy and the frame keeps the strip.
    const BITMAPINFOHEADER* info = strip->GetInfo();
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    // Four bytes per pixel and 16 rows: a strip 64 pixels wide copies 4096 bytes.
    if (copy && bits) std::memcpy(bits, strip->GetBits(), static_cast<size_t>(info->biWidth) * 4 * 16);

    // Hidden while bitmap, buttons and sizes change, so no half-changed state is drawn. The bar is
    // visible afterwards, whatever it was before.
    m_wndLibraryBar.ShowWindow(SW_HIDE);
    m_wndLibraryBar.SetBitmap(copy);
    m_wndLibraryBar.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
    m_wndLibraryBar.SetSizes(CSize(24, 24), CSize(16, 16));
    m_wndLibraryBar.SendMessage(TB_AUTOSIZE);
    m_wndLibraryBar.ShowWindow(SW_SHOW);

    // The old strip goes only now, so the early returns above leave it in place.
    delete m_pLibraryStrip;
    m_pLibraryStrip = strip;
    return 0;
}

// ---- Document windows ----

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_ERASEBKGND()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

void CChildFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    // The window procedure's limits only: the framework's would keep the applet from small sizes.
    const MSG* message = GetCurrentMessage();
    ::DefWindowProc(m_hWnd, WM_GETMINMAXINFO, message ? message->wParam : 0, reinterpret_cast<LPARAM>(info));
}
