/*
 * Implements the control bars of a frame window: a base that joins a bar to its frame and can
 * float it in a small popup, a toolbar that draws and tracks its own buttons, and a status bar
 * made of text panes. On idle, OnUpdateCmdUI walks the buttons or panes with a small CCmdUI
 * adapter, whose calls change state bits and repaint when something differs. In the other
 * direction, the mouse handlers hit-test the toolbar's rectangles and turn a completed click into
 * WM_COMMAND for the owning frame. The toolbar's m_rects runs parallel to m_buttons, so a change
 * of width, kind or visibility must be followed by Layout.
 */
#include "platform/framework/bars.h"

#include <QToolTip>
#include <algorithm>
#include <cstring>

#include "platform/base/text_codec.h"
#include "platform/framework/afx_text.h"
#include "platform/framework/frames.h"
#include "platform/user/resources.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    QY_ON_WM(WM_IDLEUPDATECMDUI, t->OnIdleUpdateCmdUI();)
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    QY_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDown)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Draws a one-pixel border. The top and left lines stop one pixel short, so the two shared corners
// belong to the bottom-right colour: for a 10 by 10 rectangle at 0,0 the top line covers x 0 to 8
// and the right line covers x 9 over the full height. Light then shadow looks raised; swapping the
// two looks sunken.
void Edge(CDC& dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    dc.FillSolidRect(r.left, r.top, r.right - r.left - 1, 1, topLeft);
    dc.FillSolidRect(r.left, r.top, 1, r.bottom - r.top - 1, topLeft);
    dc.FillSolidRect(r.right - 1, r.top, 1, r.bottom - r.top, bottomRight);
    dc.FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, bottomRight);
}

// The small frame floating bars live in: closing it hides its bar.
class CMiniFrame : public CWnd {
public:
    explicit CMiniFrame(CControlBar* bar) : m_bar(bar) {}
    // Not owned. QyDestroyFloatingFrame sets it to null before destroying this window, so OnClose
    // has to cope with null.
    CControlBar* m_bar;

protected:
    // The base handler is not called, so closing only hides: the window and the bar's m_hWndFloat
    // stay valid and the bar can be shown again in the same place.
    afx_msg void OnClose() {
        if (m_bar && m_bar->m_pDockSite) m_bar->m_pDockSite->ShowControlBar(m_bar, FALSE, FALSE);
        else ShowWindow(SW_HIDE);
    }
    // QyFloatAt creates this object with new and keeps only its window handle, so the object frees
    // itself once its window is gone.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMiniFrame, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

LPCSTR BarClass() {
    // With CS_DBLCLKS the second press of a quick pair arrives as WM_LBUTTONDBLCLK. The toolbar's
    // message map sends that to OnLButtonDown as well, otherwise every second fast click would be
    // lost.
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

// Update handlers act on a toolbar button's state.
class CToolCmdUI : public CCmdUI {
public:
    // m_pOther and m_nIndex are set by CToolBar::OnUpdateCmdUI before each update. This runs on
    // every idle pass, so the button is repainted only when its state byte really changed.
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        BYTE& state = bar->m_buttons[m_nIndex].state;
        const BYTE before = state;
        state = on ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED);
        // A button disabled while it is held down must not stay drawn as pressed.
        if (!on) state &= ~TBSTATE_PRESSED;
        if (state != before) bar->InvalidateRect(&bar->m_rects[m_nIndex], FALSE);
    }
    void SetCheck(int check) override {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        auto& button = bar->m_buttons[m_nIndex];
        const BYTE before = button.state;
        // Any call, even with 0, turns the button into a checkbox for good, and from then on
        // OnLButtonUp toggles it on a click. Every non-zero value, 2 included, shows as checked.
        button.style |= TBBS_CHECKBOX;
        button.state = check ? (button.state | TBSTATE_CHECKED) : (button.state & ~TBSTATE_CHECKED);
        if (button.state != before) bar->InvalidateRect(&bar->m_rects[m_nIndex], FALSE);
    }
    // Buttons show images only, so text meant for a menu item of the same command is dropped.
    void SetText(LPCSTR) override {}
};

// Update handlers set a status pane's text, or blank it when disabled.
class CStatusCmdUI : public CCmdUI {
public:
    // The pane's text is kept while disabled; OnPaint merely skips it, so enabling brings the same
    // text back. SetPaneStyle ignores an unchanged style, which keeps idle passes from repainting.
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        style = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
    }
    // A checked pane is shown by a raised edge instead of the usual sunken one.
    void SetCheck(int check) override {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        style = check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
    }
    void SetText(LPCSTR text) override {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text);
    }
};

// ---- CControlBar ---------------------------------------------------------------------------------

CControlBar::CControlBar() = default;

// The bar leaves its frame first, while it is still whole, then drops the small frame, then its
// own window. The handle is tested last because a bar window still inside the small frame is
// destroyed along with it.
CControlBar::~CControlBar() {
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    QyDestroyFloatingFrame();
    if (m_hWnd) DestroyWindow();
}

// Splits the style in two: the CBRS_ bits go to m_dwStyle and the rest to the window. They share
// one DWORD, so bits left in would be read as window styles. The window starts with an empty
// rectangle and gets its size from the frame's layout. Without any frame the call still succeeds,
// but the bar is registered nowhere.
BOOL CControlBar::CreateBar(LPCSTR className, DWORD style, CWnd* parent, UINT id) {
    m_dwStyle = style & CBRS_ALL;
    m_bShown = (style & WS_VISIBLE) != 0;
    RECT r{0, 0, 0, 0};
    if (!CWnd::Create(className, nullptr, (style & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS, r, parent, id)) return FALSE;
    CFrameWnd* frame = parent && parent->IsFrameWnd() ? reinterpret_cast<CFrameWnd*>(parent) : GetParentFrame();
    if (frame) {
        frame->AddControlBar(this);
        frame->RecalcLayout();
    }
    return TRUE;
}

// Deliberately empty: the bar object outlives its window, unlike CMiniFrame, which deletes itself
// here.
void CControlBar::PostNcDestroy() {}

// The window can go while the object lives on, so the bar is taken out of its frame here as well
// as in the destructor.
void CControlBar::OnDestroy() {
    if (m_pDockSite) {
        CFrameWnd* site = m_pDockSite;
        site->RemoveControlBar(this);
    }
    CWnd::OnDestroy();
}

// The base has no size of its own; the toolbar and the status bar override this.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return CSize(0, 0); }

// Replaces the style rather than adding to it, but the floating bit is kept from the current state
// and ignored in the argument. Passing CBRS_FLOATING to a docked bar therefore leaves it docked.
void CControlBar::SetBarStyle(DWORD style) {
    m_dwStyle = (m_dwStyle & CBRS_FLOATING) | (style & ~CBRS_FLOATING & CBRS_ALL);
    if (m_pDockSite) m_pDockSite->RecalcLayout();
}

// Only records the permitted sides; bits that are not alignment bits are dropped and nothing
// moves.
void CControlBar::EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY; }

// SW_SHOWNA shows without activating, so the keyboard focus stays put. The small frame follows its
// bar, otherwise an empty popup would remain on screen.
void CControlBar::QySetShown(BOOL shown) {
    m_bShown = shown;
    ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    if (m_hWndFloat) ::ShowWindow(m_hWndFloat, shown ? SW_SHOWNA : SW_HIDE);
}

// Puts the bar into its small frame with the frame's outer corner at the given screen point. An
// existing small frame is reused, so calling again with the present corner just resizes it, as
// TB_AUTOSIZE does. CBRS_FLOATING is not set here, though QyDestroyFloatingFrame clears it.
void CControlBar::QyFloatAt(CFrameWnd* site, POINT screen) {
    // Horizontal unless the style has vertical bits and no horizontal ones; a style with neither
    // also floats horizontally.
    const CSize size = CalcFixedLayout(FALSE, (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || !(m_dwStyle & CBRS_ORIENT_VERT));
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Starts as the client size and is widened to the outer size. Left and top can become
    // negative, so only differences are used later: with 3-pixel borders, a client 100 wide gives
    // -3 to 103, a width of 106.
    RECT outer{0, 0, size.cx, size.cy};
    ::AdjustWindowRectEx(&outer, style, FALSE, WS_EX_TOOLWINDOW);
    if (!m_hWndFloat) {
        auto* mini = new CMiniFrame(this);
        CString title;
        GetWindowText(title);
        // The small frame never takes the activation, so the keyboard stays with the frame the bar works for.
        if (!mini->CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, BarClass(), title, style, screen.x, screen.y,
                            outer.right - outer.left, outer.bottom - outer.top, site->m_hWnd, nullptr))
            return;
        // Stored only after creation succeeded; on failure the bar keeps its parent and position.
        m_hWndFloat = mini->m_hWnd;
    }
    // Wide enough for its whole title, however few buttons the bar has.
    const int width = std::max<int>(outer.right - outer.left, QyCaptionFitWidth(m_hWndFloat));
    ::MoveWindow(m_hWndFloat, screen.x, screen.y, width, outer.bottom - outer.top, TRUE);
    ::SetParent(m_hWnd, m_hWndFloat);
    ::MoveWindow(m_hWnd, 0, 0, size.cx, size.cy, TRUE);
    // Shown last, when parent and size are final; a bar marked hidden is moved but stays hidden.
    ShowWindow(m_bShown ? SW_SHOWNA : SW_HIDE);
    ::ShowWindow(m_hWndFloat, m_bShown ? SW_SHOWNA : SW_HIDE);
}

// Does nothing for a bar without a small frame, so the destructor can call it unconditionally.
void CControlBar::QyDestroyFloatingFrame() {
    if (!m_hWndFloat) return;
    // The member is cleared before anything is destroyed, so a nested call during the destruction
    // returns at once. The bar's window must be moved out first, because destroying a window
    // destroys its children too.
    HWND mini = m_hWndFloat;
    m_hWndFloat = nullptr;
    m_dwStyle &= ~CBRS_FLOATING;
    // The bar leaves the small frame before it goes.
    if (m_hWnd && ::GetParent(m_hWnd) == mini && m_pDockSite && m_pDockSite->m_hWnd) ::SetParent(m_hWnd, m_pDockSite->m_hWnd);
    // Cuts the way back, so a late message to the small frame cannot reach the bar.
    if (auto* frame = static_cast<CMiniFrame*>(CWnd::FromHandlePermanent(mini))) frame->m_bar = nullptr;
    if (::IsWindow(mini)) ::DestroyWindow(mini);
}

int CControlBar::OnMouseActivate(CWnd* topLevel, UINT hit, UINT message) {
    if (!IsFloating()) return CWnd::OnMouseActivate(topLevel, hit, message);
    // A click on a floating bar activates the frame the bar works for, which keeps the keyboard.
    HWND top = m_hWnd;
    // For a popup, GetParent returns the owner, so the climb goes from the small frame on to the
    // frame that owns it and ends at the outermost window.
    for (HWND up = ::GetParent(top); up; up = ::GetParent(top)) top = up;
    if (::GetActiveWindow() != top) ::SetActiveWindow(top);
    // MA_NOACTIVATE refuses the activation but still lets the mouse message through, so the same
    // click also presses the button.
    return MA_NOACTIVATE;
}

// A hidden bar is skipped; its state catches up on the first idle pass after it is shown.
void CControlBar::OnIdleUpdateCmdUI() {
    if (!m_bShown) return;
    CFrameWnd* target = m_pDockSite;
    if (!target) target = GetParentFrame();
    if (target) OnUpdateCmdUI(target, TRUE);
}

// ---- CToolBar ------------------------------------------------------------------------------------

CToolBar::CToolBar() = default;

// The bar owns the bitmap given to SetBitmap and must be the one to delete it.
CToolBar::~CToolBar() {
    if (m_hbmImages) ::DeleteObject(m_hbmImages);
}

// The borders are set before CreateBar, because creation already makes the frame recalculate its
// layout and they are part of the bar's size.
BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    m_cyTopBorder = m_cyBottomBorder = 3;
    return CreateBar(BarClass(), style, parent, id);
}

BOOL CToolBar::LoadToolBar(UINT id) { return LoadToolBar(MAKEINTRESOURCE(id)); }

// Fails when the resource has no toolbar layout, but not when only the bitmap is missing: the
// buttons then work with blank faces. Each button is 7 pixels larger than its image, leaving room
// for the edges and the pressed shift, so a 16 by 15 image gives a 23 by 22 button.
BOOL CToolBar::LoadToolBar(LPCSTR name) {
    const QyToolbarSpec* layout = QyFindToolbar(AfxGetResourceHandle(), QyResName(name));
    if (!layout) return FALSE;
    SetSizes(SIZE{layout->buttonWidth + 7, layout->buttonHeight + 7}, SIZE{layout->buttonWidth, layout->buttonHeight});
    if (!SetButtons(layout->commands.data(), static_cast<int>(layout->commands.size()))) return FALSE;
    HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), name);
    return !bitmap || SetBitmap(bitmap);
}

// Here a missing bitmap is a failure, and the present images stay in use.
BOOL CToolBar::LoadBitmap(UINT id) {
    HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    return bitmap && SetBitmap(bitmap);
}

// Takes over the handle and deletes the previous one, except when the same handle is set again,
// which would otherwise destroy the bitmap in use.
BOOL CToolBar::SetBitmap(HBITMAP bitmap) {
    if (m_hbmImages && m_hbmImages != bitmap) ::DeleteObject(m_hbmImages);
    m_hbmImages = bitmap;
    Invalidate(FALSE);
    return TRUE;
}

// Replaces all buttons; a negative count changes nothing. With null ids it makes that many buttons
// with id 0, to be filled in through SetButtonInfo.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    if (count < 0) return FALSE;
    m_buttons.clear();
    // Counts images only, as separators take none from the bitmap: for button, separator, button
    // the two buttons use images 0 and 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button b;
        b.id = ids ? ids[i] : 0;
        if (ids && b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
            b.image = 8;  // a separator's width
        } else {
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    m_nCount = count;
    Layout();
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    m_sizeButton = button;
    m_sizeImage = image;
    Layout();
}

// Rebuilds m_rects, one entry for each button and in the same order. With a left border of 6,
// buttons 23 wide and a separator of 8, the sequence button, separator, button occupies 6 to 29,
// 29 to 37 and 37 to 60.
void CToolBar::Layout() {
    m_rects.assign(m_buttons.size(), RECT{});
    const bool vert = (m_dwStyle & CBRS_ORIENT_VERT) && !(m_dwStyle & CBRS_ORIENT_HORZ);
    int pos = vert ? m_cyTopBorder : m_cxLeftBorder;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const bool sep = m_buttons[i].style & TBBS_SEPARATOR;
        // For a separator the image field holds its extent along the bar, not an image number.
        const int extent = sep ? m_buttons[i].image : (vert ? m_sizeButton.cy : m_sizeButton.cx);
        // A hidden button gets an empty rectangle and takes no room, but keeps its entry so the
        // indexes still match.
        if (m_buttons[i].state & TBSTATE_HIDDEN) {
            m_rects[i] = RECT{pos, 0, pos, 0};
            continue;
        }
        m_rects[i] = vert ? RECT{m_cxLeftBorder, pos, m_cxLeftBorder + m_sizeButton.cx, pos + extent}
                          : RECT{pos, m_cyTopBorder, pos + extent, m_cyTopBorder + m_sizeButton.cy};
        pos += extent;
    }
    if (m_hWnd) Invalidate(FALSE);
}

// Measures the bar for the asked orientation. Layout reads the orientation from m_dwStyle, so the
// style is swapped for that call and then restored, while m_rects stays laid out for the
// orientation asked for.
CSize CToolBar::CalcFixedLayout(BOOL, BOOL horz) {
    const DWORD before = m_dwStyle;
    m_dwStyle = (m_dwStyle & ~CBRS_ORIENT_ANY) | (horz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    Layout();
    m_dwStyle = before;
    int extent = horz ? m_cxLeftBorder : m_cyTopBorder;
    // The furthest end of any button gives the length; with no buttons only the borders remain.
    // Buttons ending at 60 and a right border of 6 give 66.
    for (const RECT& r : m_rects) extent = std::max(extent, static_cast<int>(horz ? r.right : r.bottom));
    extent += horz ? m_cxRightBorder : m_cyBottomBorder;
    // A fixed height, when set, replaces the computed thickness, and for a vertical bar it is used
    // as the width.
    const int thick = m_nFixedHeight ? m_nFixedHeight
                                     : (horz ? m_sizeButton.cy + m_cyTopBorder + m_cyBottomBorder
                                             : m_sizeButton.cx + m_cxLeftBorder + m_cxRightBorder);
    return horz ? CSize(extent, thick) : CSize(thick, extent);
}

// Separators are passed over, since they share one id and are not commands. Hidden buttons are
// found, which TB_HIDEBUTTON needs to show them again. With duplicate ids the first wins.
int CToolBar::CommandToIndex(UINT id) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id && !(m_buttons[i].style & TBBS_SEPARATOR)) return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int index) const {
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<size_t>(index)].id : 0;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
    *rect = index >= 0 && index < static_cast<int>(m_rects.size()) ? m_rects[static_cast<size_t>(index)] : RECT{};
}

// Combines the stored style with the state bits. Enabled is stored as a set bit but reported the
// other way round, as TBBS_DISABLED when it is missing.
UINT CToolBar::GetButtonStyle(int index) const {
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return 0;
    const Button& b = m_buttons[static_cast<size_t>(index)];
    UINT style = b.style;
    if (b.state & TBSTATE_CHECKED) style |= TBBS_CHECKED;
    if (b.state & TBSTATE_PRESSED) style |= TBBS_PRESSED;
    if (!(b.state & TBSTATE_ENABLED)) style |= TBBS_DISABLED;
    return style;
}

// The reverse of GetButtonStyle. Only the separator and checkbox bits are stored as style; the
// rest becomes state. Hidden has no counterpart in the style passed in, so it is carried over from
// the old state.
void CToolBar::SetButtonStyle(int index, UINT style) {
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    b.style = style & (TBBS_SEPARATOR | TBBS_CHECKBOX);
    b.state = static_cast<BYTE>((style & TBBS_CHECKED ? TBSTATE_CHECKED : 0) | (style & TBBS_PRESSED ? TBSTATE_PRESSED : 0) |
                                (style & TBBS_DISABLED ? 0 : TBSTATE_ENABLED) | (b.state & TBSTATE_HIDDEN));
    Invalidate(FALSE);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
    id = GetItemID(index);
    style = GetButtonStyle(index);
    image = index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<size_t>(index)].image : 0;
}

// Layout runs last because the new style may turn a button into a separator, or the image value
// may be a new separator width: TBBS_SEPARATOR with image 120 leaves a gap of 120 pixels.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    m_buttons[static_cast<size_t>(index)].id = id;
    m_buttons[static_cast<size_t>(index)].image = image;
    SetButtonStyle(index, style);
    Layout();
}

// 0 means either that no such button exists or that it has no state bit set.
BYTE CToolBar::QyButtonState(UINT id) const {
    const int i = CommandToIndex(id);
    return i < 0 ? 0 : m_buttons[static_cast<size_t>(i)].state;
}

// Answers the toolbar messages that code sends straight to the window. The index is looked up from
// wParam for every message, but it means something only in the cases that take a command id;
// TB_AUTOSIZE and the default case ignore it.
LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = CommandToIndex(static_cast<UINT>(wParam));
    // The low word of lParam switches the flag on or off: TB_ENABLEBUTTON with 0 there disables.
    // An unknown id returns FALSE and changes nothing.
    auto setFlag = [&](BYTE flag) -> LRESULT {
        if (index < 0) return FALSE;
        BYTE& state = m_buttons[static_cast<size_t>(index)].state;
        state = LOWORD(lParam) ? (state | flag) : (state & ~flag);
        // Hiding or showing shifts the buttons after it, so the rectangles must be rebuilt before
        // one is used for repainting.
        if (flag == TBSTATE_HIDDEN) Layout();
        InvalidateRect(&m_rects[static_cast<size_t>(index)], FALSE);
        return TRUE;
    };
    auto hasFlag = [&](BYTE flag) -> LRESULT {
        return index >= 0 && (m_buttons[static_cast<size_t>(index)].state & flag) ? TRUE : FALSE;
    };
    switch (message) {
    case TB_PRESSBUTTON: return setFlag(TBSTATE_PRESSED);
    case TB_CHECKBUTTON: return setFlag(TBSTATE_CHECKED);
    case TB_ENABLEBUTTON: return setFlag(TBSTATE_ENABLED);
    case TB_HIDEBUTTON: return setFlag(TBSTATE_HIDDEN);
    case TB_ISBUTTONPRESSED: return hasFlag(TBSTATE_PRESSED);
    case TB_ISBUTTONCHECKED: return hasFlag(TBSTATE_CHECKED);
    case TB_ISBUTTONENABLED: return hasFlag(TBSTATE_ENABLED);
    case TB_GETSTATE: return index < 0 ? -1 : m_buttons[static_cast<size_t>(index)].state;
    case TB_SETSTATE:
        if (index < 0) return FALSE;
        // Replaces the whole state, the hidden bit included, hence the new layout.
        m_buttons[static_cast<size_t>(index)].state = static_cast<BYTE>(LOWORD(lParam));
        Layout();
        return TRUE;
    case TB_AUTOSIZE:
        Layout();
        // A floating bar's small frame grows or shrinks with its buttons, where it stands.
        if (IsFloating() && m_hWndFloat && m_pDockSite) {
            RECT at;
            ::GetWindowRect(m_hWndFloat, &at);
            QyFloatAt(m_pDockSite, POINT{at.left, at.top});
        } else if (m_pDockSite) {
            m_pDockSite->RecalcLayout();
        }
        return 0;
    default: return CControlBar::WindowProc(message, wParam, lParam);
    }
}

// Disabled buttons count as hits so that their tooltips still appear; OnLButtonDown checks the
// enabled bit itself.
int CToolBar::HitTest(POINT pt) const {
    for (size_t i = 0; i < m_rects.size(); ++i)
        if (!(m_buttons[i].style & TBBS_SEPARATOR) && !(m_buttons[i].state & TBSTATE_HIDDEN) && ::PtInRect(&m_rects[i], pt))
            return static_cast<int>(i);
    return -1;
}

void CToolBar::OnPaint() {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), light = ::GetSysColor(COLOR_BTNHIGHLIGHT),
                   shadow = ::GetSysColor(COLOR_BTNSHADOW);
    dc.FillSolidRect(&client, face);
    HDC images = m_hbmImages ? ::CreateCompatibleDC(dc.m_hDC) : nullptr;
    // The old object is kept because a bitmap still selected into a device context cannot be
    // deleted; it is put back at the end so SetBitmap can free the images later.
    HGDIOBJ old = images ? ::SelectObject(images, m_hbmImages) : nullptr;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        const RECT& r = m_rects[i];
        if (b.state & TBSTATE_HIDDEN) continue;
        if (b.style & TBBS_SEPARATOR) {
            // A separator is a groove of two one-pixel lines, shadow beside light, in the middle
            // of its space.
            const int x = (r.left + r.right) / 2;
            dc.FillSolidRect(x - 1, r.top + 2, 1, r.bottom - r.top - 4, shadow);
            dc.FillSolidRect(x, r.top + 2, 1, r.bottom - r.top - 4, light);
            continue;
        }
        // Checked and pressed look alike: sunken edge, with the image moved one pixel right and
        // down.
        const bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        if (down) Edge(dc, r, shadow, light);
        else if (static_cast<int>(i) == m_nHover && (m_dwStyle & CBRS_FLYBY)) Edge(dc, r, light, shadow);
        else Edge(dc, r, light, shadow);
        if (images) {
            // Centres the image: 16 in a button 23 wide leaves 7, so it starts 3 pixels in, or 4
            // when down. The source is a single horizontal strip, where image 3 at that width
            // begins at x 48.
            const int x = r.left + (r.right - r.left - m_sizeImage.cx) / 2 + (down ? 1 : 0);
            const int y = r.top + (r.bottom - r.top - m_sizeImage.cy) / 2 + (down ? 1 : 0);
            ::BitBlt(dc.m_hDC, x, y, m_sizeImage.cx, m_sizeImage.cy, images, b.image * m_sizeImage.cx, 0, SRCCOPY);
            if (!(b.state & TBSTATE_ENABLED)) {
                // Disabled: the image shows through a face-coloured screen.
                for (int yy = y; yy < y + m_sizeImage.cy; ++yy)
                    for (int xx = x + (yy & 1); xx < x + m_sizeImage.cx; xx += 2) dc.SetPixel(xx, yy, face);
            }
        }
    }
    if (images) {
        ::SelectObject(images, old);
        ::DeleteDC(images);
    }
}

// The capture makes sure that moves and the release arrive even when the pointer leaves the bar;
// without it a button could stay pressed.
void CToolBar::OnLButtonDown(UINT, CPoint pt) {
    const int i = HitTest(pt);
    if (i < 0 || !(m_buttons[static_cast<size_t>(i)].state & TBSTATE_ENABLED)) return;
    m_nTracking = i;
    m_buttons[static_cast<size_t>(i)].state |= TBSTATE_PRESSED;
    InvalidateRect(&m_rects[static_cast<size_t>(i)], FALSE);
    SetCapture();
}

// While a press is tracked, only that button reacts: it looks pressed with the pointer over it and
// released when the pointer is off it, showing whether letting go would fire.
void CToolBar::OnMouseMove(UINT, CPoint pt) {
    const int i = HitTest(pt);
    if (m_nTracking >= 0) {
        BYTE& state = m_buttons[static_cast<size_t>(m_nTracking)].state;
        const BYTE before = state;
        state = i == m_nTracking ? (state | TBSTATE_PRESSED) : (state & ~TBSTATE_PRESSED);
        if (state != before) InvalidateRect(&m_rects[static_cast<size_t>(m_nTracking)], FALSE);
    }
    // The tooltip is handled only when the button under the pointer changes, not on every move.
    // Between buttons the index is -1 and the tip is hidden.
    if (i != m_nHover) {
        m_nHover = i;
        if ((m_dwStyle & CBRS_TOOLTIPS) && i >= 0) {
            const CString tip = QyToolTipText(i);
            POINT screen = pt;
            ClientToScreen(&screen);
            if (!tip.IsEmpty()) QToolTip::showText(QPoint(screen.x, screen.y + 20), ToQString(tip));
        } else {
            QToolTip::hideText();
        }
    }
}

// Finishes a press started by OnLButtonDown. Tracking, capture and the pressed look are all
// cleared before the command goes out, because its handler may open a dialog or change the
// buttons.
void CToolBar::OnLButtonUp(UINT, CPoint pt) {
    if (m_nTracking < 0) return;
    const int i = m_nTracking;
    m_nTracking = -1;
    ReleaseCapture();
    Button& b = m_buttons[static_cast<size_t>(i)];
    b.state &= ~TBSTATE_PRESSED;
    InvalidateRect(&m_rects[static_cast<size_t>(i)], FALSE);
    // Releasing away from the pressed button cancels the click.
    if (HitTest(pt) != i) return;
    // Toggled before the command is sent, so its handler already sees the new state.
    if (b.style & TBBS_CHECKBOX) b.state ^= TBSTATE_CHECKED;
    // The command goes to the frame that owns the bar, as a menu's would.
    CWnd* owner = m_pDockSite ? static_cast<CWnd*>(reinterpret_cast<CWnd*>(m_pDockSite)) : GetParent();
    // Nothing of the button is touched after this call, since the handler may have rebuilt
    // m_buttons and left the reference dangling.
    if (owner) owner->SendMessage(WM_COMMAND, MAKEWPARAM(b.id, 0), 0);
}

// Asks for the text with the notification a tooltip control would send, so handlers written for
// TTN_NEEDTEXT work here. The owner is asked only when the bar gave neither a buffer text nor a
// pointer.
CString CToolBar::QyToolTipText(int index) {
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return CString();
    TOOLTIPTEXTA info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = m_buttons[static_cast<size_t>(index)].id;
    info.hdr.code = static_cast<UINT>(TTN_NEEDTEXTA);
    // The bar itself may answer (a toolbar class of the program's), else the frame that owns it.
    SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    CWnd* owner = m_pDockSite ? reinterpret_cast<CWnd*>(m_pDockSite) : GetParent();
    if (owner && !info.szText[0] && !info.lpszText) owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // A handler may fill the buffer to its last byte, so the end is forced before it is read as a
    // string.
    info.szText[sizeof info.szText - 1] = 0;
    if (info.lpszText && info.lpszText != info.szText) return CString(info.lpszText);
    return CString(info.szText);
}

// One adapter serves all buttons; its index and id are set anew for each, and DoUpdate works back
// through its Enable and SetCheck.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHndler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].style & TBBS_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_buttons[i].id;
        state.DoUpdate(reinterpret_cast<CCmdTarget*>(target), disableIfNoHndler);
    }
}

// ---- CStatusBar ----------------------------------------------------------------------------------

CStatusBar::CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateBar(BarClass(), style, parent, id); }

// Each indicator's string is both its first text and the measure of its width. SetPaneText does
// not resize later, so the string should be as wide as the longest text the pane will show.
// Separators become stretching panes without a border, and one in first place starts with the idle
// message.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    m_panes.clear();
    HDC screen = ::GetDC(m_hWnd);
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids ? ids[i] : 0;
        if (p.id == ID_SEPARATOR) {
            p.style = SBPS_STRETCH | SBPS_NOBORDERS;
            if (i == 0) p.text = QyLoadFrameworkString(AFX_IDS_IDLEMESSAGE);
        } else {
            p.text = QyLoadFrameworkString(p.id);
            SIZE extent{};
            ::GetTextExtentPoint32(screen, p.text, p.text.GetLength(), &extent);
            p.width = extent.cx;
        }
        m_panes.push_back(p);
    }
    ::ReleaseDC(m_hWnd, screen);
    m_nCount = count;
    Invalidate(FALSE);
    return TRUE;
}

// Unchanged text succeeds without a repaint, which avoids flicker when it is set on every idle
// pass. With update FALSE the text is stored but shows only at the next paint.
BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return FALSE;
    CString& now = m_panes[static_cast<size_t>(index)].text;
    if (now == CString(text)) return TRUE;
    now = text;
    if (update) {
        RECT r;
        GetItemRect(index, &r);
        InvalidateRect(&r, FALSE);
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].text : CString();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) {
        id = style = 0;
        width = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

// Repaints the whole bar, since a new width or style can move the other panes too.
void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    Pane& p = m_panes[static_cast<size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    Invalidate(FALSE);
}

UINT CStatusBar::GetPaneStyle(int index) const {
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].style : 0;
}

// Idle updates come through here for each indicator, so an equal style returns before causing a
// repaint.
void CStatusBar::SetPaneStyle(int index, UINT style) {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    if (m_panes[static_cast<size_t>(index)].style == style) return;
    m_panes[static_cast<size_t>(index)].style = style;
    Invalidate(FALSE);
}

// Unlike the toolbar's search, this one also finds separators, so ID_SEPARATOR yields the first
// message pane.
int CStatusBar::CommandToIndex(UINT id) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].id : 0;
}

// Pane positions are not stored but worked out from the client area on each call. A bad index or a
// bar without a window leaves the rectangle empty.
void CStatusBar::GetItemRect(int index, LPRECT rect) const {
    *rect = RECT{};
    if (index < 0 || index >= static_cast<int>(m_panes.size()) || !m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    constexpr int kGap = 2, kPad = 6;
    // Fixed panes from the right; the stretching pane takes what is left.
    int fixed = 0, stretchers = 0;
    for (const Pane& p : m_panes) {
        if (p.style & SBPS_STRETCH) ++stretchers;
        else fixed += p.width + kPad + kGap;
    }
    // For a client 400 wide, no side borders, one stretching pane and fixed widths of 30 and 40,
    // the fixed panes need 38 + 48 = 86 and the room is 314. The panes then lie at 0 to 314, 314
    // to 350 and 352 to 398. When the window is too narrow the room stops at 0 and the fixed panes
    // run past the right edge.
    const int room = std::max(0, static_cast<int>(client.right) - m_cxLeftBorder - m_cxRightBorder - fixed);
    int x = m_cxLeftBorder;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        // Several stretching panes share the room equally; a remainder of the division stays
        // unused.
        const int w = (p.style & SBPS_STRETCH) ? (stretchers ? room / stretchers : 0) : p.width + kPad;
        if (static_cast<int>(i) == index) {
            *rect = RECT{x, m_cyTopBorder, x + w, client.bottom - m_cyBottomBorder};
            return;
        }
        x += w + ((p.style & SBPS_STRETCH) ? 0 : kGap);
    }
}

// Only the height is measured, from the font of the device context: text 16 high gives 20 plus the
// borders. The width is a fixed large number that does not depend on the panes.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) {
    HDC screen = ::GetDC(m_hWnd);
    TEXTMETRIC tm{};
    ::GetTextMetrics(screen, &tm);
    ::ReleaseDC(m_hWnd, screen);
    return CSize(32767, tm.tmHeight + 4 + m_cyTopBorder + m_cyBottomBorder);
}

// Fixed panes sit against the right edge and move with it, so their old places have to be redrawn
// as well.
void CStatusBar::OnSize(UINT type, int cx, int cy) {
    CControlBar::OnSize(type, cx, cy);
    Invalidate(FALSE);
}

void CStatusBar::OnPaint() {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        RECT r;
        GetItemRect(static_cast<int>(i), &r);
        const Pane& p = m_panes[i];
        // Panes are sunken by default, raised with SBPS_POPOUT and without an edge with
        // SBPS_NOBORDERS.
        if (!(p.style & SBPS_NOBORDERS)) {
            if (p.style & SBPS_POPOUT) Edge(dc, r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
            else Edge(dc, r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        // A disabled pane keeps its edge and loses only its text, so the bar's layout does not
        // jump.
        if (p.style & SBPS_DISABLED) continue;
        RECT text = r;
        ::InflateRect(&text, -3, -1);
        // DT_NOPREFIX shows an ampersand, for example in a file name, as it is instead of
        // underlining the next letter.
        dc.DrawText(p.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHndler) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    for (size_t i = 0; i < m_panes.size(); ++i) {
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[i].id;
        // The message pane is the program's to fill; only indicators ask their handlers.
        if (state.m_nID == ID_SEPARATOR) continue;
        state.DoUpdate(reinterpret_cast<CCmdTarget*>(target), disableIfNoHndler);
    }
}
