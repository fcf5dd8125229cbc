// The default answers of a window procedure.
#include <QIcon>
#include <QPixmap>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/icon_impl.h"
#include "platform/user/input.h"
#include "platform/user/message_internal.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_impl.h"

using namespace qy::user;

namespace {

void RedrawChildCaptions(Window* w) {
    for (Window* child : w->children) {
        if ((child->style & WS_CAPTION) == WS_CAPTION)
            RedrawWindow(child->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        RedrawChildCaptions(child);
    }
}

LRESULT HitTest(Window* w, POINT screen) {
    RECT wr;
    GetWindowRect(w->Handle(), &wr);
    if (!PtInRect(&wr, screen)) return HTNOWHERE;
    const POINT p{screen.x - wr.left, screen.y - wr.top};
    const RECT c = ClientInWindow(w);
    if (PtInRect(&c, p)) return HTCLIENT;
    const Frame f = FrameOf(w);
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (f.captionHeight && p.y >= f.captionTop && p.y < f.captionTop + f.captionHeight && p.x >= f.captionTop &&
        p.x < width - f.captionTop) {
        if ((w->style & WS_SYSMENU) && p.x >= width - f.captionTop - f.captionHeight) return HTCLOSE;
        return HTCAPTION;
    }
    if (f.menuHeight && p.y >= f.menuTop && p.y < f.menuTop + f.menuHeight) return HTMENU;
    if (w->style & WS_THICKFRAME) {
        const int b = GetSystemMetrics(SM_CXFRAME), corner = GetSystemMetrics(SM_CYCAPTION);
        const bool left = p.x < b, right = p.x >= width - b, top = p.y < b, bottom = p.y >= height - b;
        const bool nearLeft = p.x < corner, nearRight = p.x >= width - corner;
        const bool nearTop = p.y < corner, nearBottom = p.y >= height - corner;
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    return HTBORDER;
}

HBRUSH BrushFromClass(HBRUSH b) {
    const auto v = reinterpret_cast<uintptr_t>(b);
    // A class brush may name a system colour as COLOR_xxx + 1.
    if (v > 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));
    return b;
}

HCURSOR CursorForHit(LRESULT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return LoadCursor(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return LoadCursor(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return LoadCursor(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return LoadCursor(nullptr, IDC_SIZENESW);
    default: return LoadCursor(nullptr, IDC_ARROW);
    }
}

// Top-level windows move and size through the window manager where there is one.
bool StartSystemMove(Window* w, LRESULT hit) {
    QWidget* widget = w->widget;
    QWindow* window = widget && HasWindowSystem() ? widget->window()->windowHandle() : nullptr;
    if (!window || (w->style & WS_CHILD)) return false;
    if (hit == HTCAPTION) return window->startSystemMove();
    Qt::Edges e;
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) e |= Qt::LeftEdge;
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) e |= Qt::RightEdge;
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) e |= Qt::TopEdge;
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) e |= Qt::BottomEdge;
    return e && window->startSystemResize(e);
}

// Moves (HTCAPTION) or sizes (a border's hit code) the window while the left button stays down, as the
// system's move loop does: other messages go on being dispatched, Esc puts the window back.
void TrackMoveSize(HWND hwnd, LRESULT hit, POINT from) {
    Window* w = FromHandle(hwnd);
    if (!w || IsZoomed(hwnd)) return;
    RECT start;
    GetWindowRect(hwnd, &start);
    MINMAXINFO mmi{};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    mmi.ptMaxTrackSize = POINT{INT32_MAX / 2, INT32_MAX / 2};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    auto place = [&](RECT r) {
        if (Window* x = FromHandle(hwnd); x && x->parent) MapWindowPoints(nullptr, x->parent->Handle(), reinterpret_cast<LPPOINT>(&r), 2);
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    const bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    const bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    const bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    MSG m;
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        const BOOL got = GetMessage(&m, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            const int dx = m.pt.x - from.x, dy = m.pt.y - from.y;
            RECT r = start;
            if (hit == HTCAPTION) {
                OffsetRect(&r, dx, dy);
            } else {
                const int minW = mmi.ptMinTrackSize.x, minH = mmi.ptMinTrackSize.y;
                if (left) r.left = std::min<LONG>(start.left + dx, r.right - minW);
                if (right) r.right = std::max<LONG>(start.right + dx, r.left + minW);
                if (top) r.top = std::min<LONG>(start.top + dy, r.bottom - minH);
                if (bottom) r.bottom = std::max<LONG>(start.bottom + dy, r.top + minH);
            }
            place(r);
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            place(start);
            break;
        }
        // Other input is dropped; painting and timers go on.
        if ((m.message < WM_KEYFIRST || m.message > WM_KEYLAST) && (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        // A release that never reached us ends the loop too.
        if (GetKeyState(VK_LBUTTON) >= 0 && !PeekMessage(&m, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) break;
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// The title bar and task list show the big icon, else the small one, else the class's.
void ApplyWindowIcon(Window* w) {
    if (!w->widget || w->parent) return;
    HICON h = w->icons[ICON_BIG] ? w->icons[ICON_BIG] : w->icons[ICON_SMALL] ? w->icons[ICON_SMALL] : w->cls->wc.hIcon;
    IconObject* o = IconFromHandle(h);
    w->widget->setWindowIcon(o && !o->image.isNull() ? QIcon(QPixmap::fromImage(o->image)) : QIcon());
}

}  // namespace

HBRUSH GetSysColorBrush(int index) {
    static HBRUSH brushes[32] = {};
    if (index < 0 || index > 31) return nullptr;
    if (!brushes[index]) brushes[index] = CreateSolidBrush(GetSysColor(index));
    return brushes[index];
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) w->text = cs->lpszName;
        if (w->widget && !w->parent) w->widget->setWindowTitle(WindowTextForQt(w));
        ApplyWindowIcon(w);
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (w->widget && !w->parent) w->widget->setWindowTitle(WindowTextForQt(w));
        if ((w->style & WS_CAPTION) == WS_CAPTION) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return TRUE;
    case WM_GETTEXT: {
        const int max = static_cast<int>(wParam);
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (max <= 0 || !buffer) return 0;
        const int n = std::min(w->text.GetLength(), max - 1);
        std::memcpy(buffer, w->text.GetString(), static_cast<size_t>(n));
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return w->text.GetLength();
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
        const int which = wParam == ICON_SMALL ? ICON_SMALL : ICON_BIG;
        HICON old = w->icons[which];
        w->icons[which] = reinterpret_cast<HICON>(lParam);
        ApplyWindowIcon(w);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(w->icons[wParam == ICON_SMALL ? ICON_SMALL : ICON_BIG]);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH b = BrushFromClass(w->cls->wc.hbrBackground);
        if (!b) return 0;
        RECT c;
        GetClientRect(hwnd, &c);
        FillRect(reinterpret_cast<HDC>(wParam), &c, b);
        return 1;
    }
    case WM_NCPAINT: DefaultNcPaint(w); return 0;
    case WM_NCACTIVATE:
        if ((w->style & WS_CAPTION) == WS_CAPTION) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        // The document windows inside show the change in their captions too.
        if (!w->parent) RedrawChildCaptions(w);
        return TRUE;
    case WM_NCHITTEST: return HitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR: {
        // The parent may choose the cursor first.
        if (w->parent && SendMessage(w->parent->Handle(), WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (!(w = FromHandle(hwnd))) return FALSE;
        const auto hit = static_cast<SHORT>(LOWORD(lParam));
        if (hit == HTCLIENT) {
            if (w->cls->wc.hCursor) SetCursor(w->cls->wc.hCursor);
        } else {
            SetCursor(CursorForHit(hit));
        }
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            const LRESULT r = SendMessage(w->parent->Handle(), WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            Window* focus = FromHandle(GetFocus());
            if (!focus || !IsDescendant(w, focus)) SetFocus(hwnd);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCLOSE) {
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        } else if (wParam == HTCAPTION) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        } else if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT && (w->style & WS_THICKFRAME)) {
            // The size commands carry the edge as 1 (left) to 8 (bottom right).
            SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (wParam - HTLEFT + 1), lParam);
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX) && !(w->style & WS_CHILD))
            ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_MOVE:
        case SC_SIZE: {
            const LRESULT hit = (wParam & 0xFFF0) == SC_MOVE ? HTCAPTION : static_cast<LRESULT>((wParam & 0x0F) + HTLEFT - 1);
            if (!StartSystemMove(w, hit)) TrackMoveSize(hwnd, hit, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            break;
        }
        default: break;
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) return 0;
        if (!(wp->flags & SWP_NOSIZE)) {
            RECT c;
            GetClientRect(hwnd, &c);
            const WPARAM kind = IsZoomed(hwnd) ? SIZE_MAXIMIZED : IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(c.right, c.bottom));
        }
        if (!(wp->flags & SWP_NOMOVE) && IsWindow(hwnd)) {
            POINT p{0, 0};
            ClientToScreen(hwnd, &p);
            if (Window* x = FromHandle(hwnd); x && x->parent) ScreenToClient(x->parent->Handle(), &p);
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
        }
        return 0;
    }
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        if (w->parent) SendMessage(w->parent->Handle(), WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
    }
    case WM_GETMINMAXINFO:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
    case WM_PALETTEISCHANGING:
    default: return 0;
    }
}
