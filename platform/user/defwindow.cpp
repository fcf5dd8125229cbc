// The default answers of a window procedure.
#include <QIcon>
#include <QPixmap>
#include <QWindow>
#include <QWidget>
#include <algorithm>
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

void StartSystemMove(Window* w, LRESULT hit) {
    QWidget* widget = w->widget;
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    if (!window || (w->style & WS_CHILD)) return;
    if (hit == HTCAPTION) {
        window->startSystemMove();
        return;
    }
    Qt::Edges e;
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) e |= Qt::LeftEdge;
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) e |= Qt::RightEdge;
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) e |= Qt::TopEdge;
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) e |= Qt::BottomEdge;
    if (e) window->startSystemResize(e);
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
        } else {
            StartSystemMove(w, static_cast<LRESULT>(wParam));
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
