/*
 * Implements a sketch view and the frame that hosts it. Input handlers change the view's state
 * (strokes, typed text, marker, ticks, pasted picture) and invalidate; OnPaint rebuilds the
 * picture from that state, and only the rubber line is drawn directly. The frame creates the view
 * during its own creation, keeps it sized to the client area, hands it the focus and offers it
 * commands first, so menu bar, accelerators and pop-up menu end in the same handlers. Copy reads
 * the view's pixels back from its window, and paste turns such a block into a bitmap the view
 * owns.
 */
#include "sketch.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CSketchView, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CONTEXTMENU()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_WM_DESTROYCLIPBOARD()
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_SKETCH_CLEAR, OnClear)
ON_COMMAND(ID_SKETCH_TICKER, OnTicker)
ON_UPDATE_COMMAND_UI(ID_SKETCH_TICKER, OnUpdateTicker)
END_MESSAGE_MAP()

CSketchView::~CSketchView() {
    // The view owns m_pasted; OnEditPaste and OnClear also delete it when they replace or drop it.
    if (m_pasted) DeleteObject(m_pasted);
}

// Paints back to front: white ground, pasted picture, strokes, marker, text. Since it fills the
// ground itself, the handlers can call Invalidate(FALSE) and skip a separate erase.
void CSketchView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    dc.FillRect(&client, &white);
    if (m_pasted) {
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        HGDIOBJ old = SelectObject(mem.m_hDC, m_pasted);
        BitBlt(dc.m_hDC, 0, 0, m_pastedSize.cx, m_pastedSize.cy, mem.m_hDC, 0, 0, SRCCOPY);
        // A bitmap still selected into a DC cannot be deleted, so m_pasted is taken out before mem
        // goes away.
        SelectObject(mem.m_hDC, old);
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 160));
    CPen* oldPen = dc.SelectObject(&pen);
    for (const Stroke& s : m_strokes) {
        dc.MoveTo(s.from.x, s.from.y);
        dc.LineTo(s.to.x, s.to.y);
    }
    // pen is destroyed before dc, as locals go in reverse order, so it must be deselected here.
    dc.SelectObject(oldPen);
    CBrush red;
    red.CreateSolidBrush(RGB(200, 0, 0));
    // FillRect leaves out the right and bottom edges, so a marker at 20,20 covers pixels 16 to 23
    // both ways.
    CRect marker(m_marker.x - 4, m_marker.y - 4, m_marker.x + 4, m_marker.y + 4);
    dc.FillRect(&marker, &red);
    dc.SetBkMode(TRANSPARENT);
    const std::string line = "Typed: " + m_typed + "   ticks: " + std::to_string(m_ticks);
    dc.TextOut(6, client.bottom - 20, line.c_str(), static_cast<int>(line.size()));
}

// XOR with white inverts what is there, and a second identical call restores it: 0xFFFFFF becomes
// 0x000000, then 0xFFFFFF again. Every line drawn must therefore be erased with the same end
// points.
void CSketchView::XorLine(CPoint a, CPoint b) const {
    CClientDC dc(const_cast<CSketchView*>(this));
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&pen);
    const int rop = dc.SetROP2(R2_XORPEN);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    dc.SetROP2(rop);
    dc.SelectObject(old);
}

void CSketchView::OnLButtonDown(UINT, CPoint pt) {
    SetFocus();
    SetCapture();
    m_dragging = true;
    // Equal points make a line of no length, so the first erase in OnMouseMove changes nothing.
    m_start = m_last = pt;
}

void CSketchView::OnMouseMove(UINT, CPoint pt) {
    // The capture can pass to another window in mid-drag; moves that arrive after that are
    // ignored.
    if (!m_dragging || GetCapture() != this) return;
    // The old rubber line goes away by drawing it again.
    XorLine(m_start, m_last);
    m_last = pt;
    XorLine(m_start, m_last);
}

void CSketchView::OnLButtonUp(UINT, CPoint pt) {
    if (!m_dragging) return;
    // Removes the last rubber line before the stroke is stored; the stroke ends at the release
    // point, not at m_last.
    XorLine(m_start, m_last);
    m_dragging = false;
    ReleaseCapture();
    m_strokes.push_back(Stroke{m_start, pt});
    Invalidate(FALSE);
}

void CSketchView::OnContextMenu(CWnd*, CPoint pt) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "&Copy\tCtrl+C");
    menu.AppendMenu(MF_STRING, ID_EDIT_PASTE, "&Paste\tCtrl+V");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_SKETCH_TICKER, "&Ticker");
    menu.AppendMenu(MF_STRING, ID_SKETCH_CLEAR, "C&lear");
    // WM_CONTEXTMENU gives screen coordinates and TrackPopupMenu expects them, so pt needs no
    // conversion. The view is the owner and gets the chosen command.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CSketchView::OnChar(UINT ch, UINT, UINT) {
    if (ch == VK_BACK) {
        if (!m_typed.empty()) m_typed.pop_back();
    } else if (ch >= 32) {
        m_typed += static_cast<char>(ch);
    }
    Invalidate(FALSE);
}

void CSketchView::OnKeyDown(UINT key, UINT, UINT) {
    // A negative value means the key is down, so Shift+Right moves the marker from 20 to 30 and
    // Right alone to 21.
    const int step = GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
    switch (key) {
    case VK_LEFT: m_marker.x -= step; break;
    case VK_RIGHT: m_marker.x += step; break;
    case VK_UP: m_marker.y -= step; break;
    case VK_DOWN: m_marker.y += step; break;
    default: return;
    }
    Invalidate(FALSE);
}

void CSketchView::OnTimer(UINT_PTR id) {
    // The timer keeps running while the ticker is off; only the counting stops, so OnTicker just
    // flips a flag.
    if (id != SKETCH_TIMER || !m_ticker) return;
    ++m_ticks;
    CRect client;
    GetClientRect(&client);
    CRect line(0, client.bottom - 22, client.right, client.bottom);
    InvalidateRect(&line, FALSE);
}

// Returns a movable block that the caller owns: the header, then the rows bottom-up. A 300 by 200
// client area takes 40 + 300 * 200 * 4 = 240040 bytes.
HGLOBAL CSketchView::RenderDib() const {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    if (w <= 0 || h <= 0) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(BITMAPINFOHEADER) + static_cast<SIZE_T>(w) * h * 4);
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    // One test covers both failures, since locking a null block also gives null; a block that
    // exists but cannot be locked is freed.
    if (!p) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::memcpy(p, &info.bmiHeader, sizeof(BITMAPINFOHEADER));
    // The picture comes from the window's own DC, as a user sees it.
    CClientDC dc(const_cast<CSketchView*>(this));
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    HGDIOBJ old = SelectObject(mem.m_hDC, section);
    BitBlt(mem.m_hDC, 0, 0, w, h, dc.m_hDC, 0, 0, SRCCOPY);
    SelectObject(mem.m_hDC, old);
    std::memcpy(p + sizeof(BITMAPINFOHEADER), bits, static_cast<size_t>(w) * h * 4);
    DeleteObject(section);
    GlobalUnlock(block);
    return block;
}

void CSketchView::OnEditCopy() {
    if (!OpenClipboard(m_hWnd)) return;
    // Emptying makes this window the clipboard's owner and has to come before SetClipboardData.
    // Once the clipboard has taken the block it belongs to the system, so it is not freed here.
    EmptyClipboard();
    if (HGLOBAL dib = RenderDib()) SetClipboardData(CF_DIB, dib);
    CloseClipboard();
}

void CSketchView::OnEditPaste() {
    if (!OpenClipboard(m_hWnd)) return;
    // The clipboard keeps ownership of this handle; it is only locked, copied from and unlocked
    // before the clipboard closes.
    HANDLE dib = GetClipboardData(CF_DIB);
    const auto* p = dib ? static_cast<const BYTE*>(GlobalLock(dib)) : nullptr;
    const SIZE_T size = dib ? GlobalSize(dib) : 0;
    if (p && size >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER hdr;
        std::memcpy(&hdr, p, sizeof hdr);
        // A negative height marks a top-down picture: -200 means 200 rows. Widening before the
        // negation keeps the smallest 32-bit value from overflowing.
        const int64_t rows = hdr.biHeight < 0 ? -int64_t{hdr.biHeight} : hdr.biHeight;
        const int64_t need = int64_t{hdr.biSize} + int64_t{hdr.biWidth} * rows * 4;
        // Only 32-bit pictures whose rows are all there.
        if (hdr.biBitCount == 32 && hdr.biCompression == BI_RGB && hdr.biWidth > 0 && rows > 0 &&
            hdr.biSize >= sizeof hdr && need <= static_cast<int64_t>(size)) {
            // Reached only after the checks, so an unsuitable picture leaves the earlier one in
            // place.
            if (m_pasted) DeleteObject(m_pasted);
            BITMAPINFO info{};
            info.bmiHeader = hdr;
            // The source header may be longer than the 40 bytes copied, so the size is reset for
            // the copy, while the pixels are still read from hdr.biSize onward.
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            void* bits = nullptr;
            CClientDC dc(this);
            m_pasted = CreateDIBSection(dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (m_pasted && bits) std::memcpy(bits, p + hdr.biSize, static_cast<size_t>(hdr.biWidth) * rows * 4);
            m_pastedSize = CSize(hdr.biWidth, static_cast<int>(rows));
            Invalidate(FALSE);
        }
    }
    if (p) GlobalUnlock(dib);
    CloseClipboard();
}

void CSketchView::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(IsClipboardFormatAvailable(CF_DIB)); }

// OnEditCopy hands over finished data, so nothing is left to release when the clipboard is
// emptied.
void CSketchView::OnDestroyClipboard() {}

void CSketchView::OnClear() {
    m_strokes.clear();
    m_typed.clear();
    // Clearing the pointer keeps the destructor and the next paste from deleting the bitmap twice.
    if (m_pasted) DeleteObject(m_pasted), m_pasted = nullptr;
    Invalidate(TRUE);
}

void CSketchView::OnTicker() { m_ticker = !m_ticker; }
void CSketchView::OnUpdateTicker(CCmdUI* ui) { ui->SetCheck(m_ticker); }

BEGIN_MESSAGE_MAP(CSketchFrame, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CSketchFrame::~CSketchFrame() {
    if (m_accel) DestroyAcceleratorTable(m_accel);
}

BOOL CSketchFrame::CreateFrame(int x, int y, int width, int height) {
    HMENU bar = CreateMenu();
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, ID_EDIT_COPY, "&Copy\tCtrl+C");
    AppendMenu(edit, MF_STRING, ID_EDIT_PASTE, "&Paste\tCtrl+V");
    AppendMenu(edit, MF_SEPARATOR, 0, nullptr);
    AppendMenu(edit, MF_STRING, ID_SKETCH_TICKER, "&Ticker");
    AppendMenu(edit, MF_STRING, ID_SKETCH_CLEAR, "C&lear");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY}, {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE}};
    m_accel = CreateAcceleratorTable(keys, 2);
    // WM_CREATE is handled inside this call, so the view already exists when it succeeds. The
    // window takes over bar, and edit goes with it as its submenu.
    return CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW)), "Sketch",
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, x, y, width, height, nullptr, bar);
}

int CSketchFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_CROSS)), nullptr,
                         WS_CHILD | WS_VISIBLE, client, this, 0xE900))
        return -1;
    // Set on the view's window, so WM_TIMER goes to the view, four times a second.
    m_view.SetTimer(SKETCH_TIMER, 250, nullptr);
    return 0;
}

void CSketchFrame::OnSize(UINT, int cx, int cy) {
    // A size message may come before OnCreate has made the view, hence the handle test.
    if (m_view.m_hWnd) m_view.MoveWindow(0, 0, cx, cy);
}

void CSketchFrame::OnSetFocus(CWnd*) {
    if (m_view.m_hWnd) m_view.SetFocus();
}

void CSketchFrame::OnDestroy() {
    // Only a frame that is the whole program ends the message loop; elsewhere a stray WM_QUIT
    // would stop the host's loop.
    if (m_quitOnDestroy) PostQuitMessage(0);
}

void CSketchFrame::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    // Items without a handler are grayed, as frames do.
    if (!sysMenu) QyUpdateMenuCmdUI(popup, this, TRUE);
}

// TRUE tells the message loop that the key has become a command, so it is not translated into a
// character as well.
BOOL CSketchFrame::PreTranslateMessage(MSG* msg) { return m_accel && TranslateAccelerator(m_hWnd, m_accel, msg); }

BOOL CSketchFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    if (m_view.m_hWnd && m_view.OnCmdMsg(id, code, extra, info)) return TRUE;
    return CWnd::OnCmdMsg(id, code, extra, info);
}
