/*
 * Implements windows on top of Qt widgets: classes, creation and destruction, show state,
 * placement, z-order, coordinate mapping, and system metrics and colours. A Window's address is
 * its HWND, and FromHandle turns a handle back into a Window only while it is in the live set. The
 * topLevels list and each window's children list hold the z-order, front first; the Sync and Raise
 * functions carry that state over to Qt. Sending a message can run code that destroys the window,
 * which is why handles are looked up again after a send.
 */
#include "platform/user/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_set>

#include "platform/base/last_error.h"
#include "platform/base/text_codec.h"
#include "platform/user/input.h"
#include "platform/user/message_internal.h"
#include "platform/user/paint.h"
#include "platform/user/window_impl.h"
#include "platform/user/widget_class.h"
#include "platform/user/window_widget.h"

namespace qy::user {
namespace {

struct Registry {
    std::map<CString, std::unique_ptr<WindowClass>> classes;  // upper-cased name
    // Windows of every level in creation order, used to find owned windows and the users of a
    // class.
    std::vector<Window*> all;
    // The addresses of existing windows. A handle is tested against this set before it is read
    // through.
    std::unordered_set<const HWND__*> live;
    // Windows without a parent, front to back.
    std::vector<Window*> topLevels;
    CreationHook creationHook;
    std::vector<void (*)(HWND)> destroyListeners;
    int cascade = 0;
};

Registry& R() {
    static Registry* r = new Registry;  // lives to the end, windows may be destroyed late
    return *r;
}

// A null name becomes the empty key, which RegisterClass refuses to store, so a lookup by null
// finds nothing.
CString ClassKey(LPCSTR name) {
    CString key(name ? name : "");
    key.MakeUpper();
    return key;
}

// The class library's and the system's own classes, registered on first use.
LRESULT BuiltinProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Runs at the first class lookup. If the program registered one of these names before that, its
// class stays, because RegisterClass turns down the second one.
void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* name : {"QyWnd", "#32770", "Static"}) {
        WNDCLASS wc{};
        wc.lpszClassName = name;
        wc.lpfnWndProc = BuiltinProc;
        wc.style = CS_DBLCLKS;
        ::RegisterClass(&wc);
    }
}

const WindowClass* FindClass(LPCSTR name) {
    RegisterBuiltins();
    auto it = R().classes.find(ClassKey(name));
    return it == R().classes.end() ? nullptr : it->second.get();
}

// WM_SIZE carries the client size and WM_MOVE the client corner, relative to the parent's client
// area or the screen. A top-level window at (40, 40) with a sizing border of 4 and a caption of 19
// reports (44, 63).
void SendSizeAndMove(Window* w, bool sized, bool moved) {
    HWND h = w->Handle();
    RECT c;
    ::GetClientRect(h, &c);
    if (sized) {
        WPARAM kind = w->showState == SW_SHOWMINIMIZED ? SIZE_MINIMIZED
                      : w->showState == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED
                                                         : SIZE_RESTORED;
        SendMessage(h, WM_SIZE, kind, MAKELPARAM(c.right, c.bottom));
    }
    // The WM_SIZE handler may have destroyed or moved the window, so the position is read afresh
    // from the handle.
    if (moved && FromHandle(h)) {
        POINT p{0, 0};
        Window* cur = FromHandle(h);
        if (cur) {
            const RECT ci = ClientInWindow(cur);
            p = POINT{cur->rect.left + ci.left, cur->rect.top + ci.top};
            SendMessage(h, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
        }
    }
}

// Once the address leaves the live set, FromHandle answers nullptr for it, so this has to happen
// before the Window is deleted.
void RemoveFromTree(Window* w) {
    auto drop = [w](std::vector<Window*>& v) { v.erase(std::remove(v.begin(), v.end(), w), v.end()); };
    if (w->parent) drop(w->parent->children);
    drop(R().topLevels);
    drop(R().all);
    R().live.erase(w);
}

// Owned windows that lie behind their owner move directly in front of it, in their order, and so on down
// the chain; floating bars and palettes stay in sight over the frame that owns them.
void KeepOwnedAbove(Window* owner, int depth = 0) {
    auto& v = R().topLevels;
    // The depth limit ends the recursion should windows own each other in a ring. A window missing
    // from the list has no place to move others to.
    if (depth > 32 || std::find(v.begin(), v.end(), owner) == v.end()) return;
    std::vector<Window*> behind;
    // Only owned windows behind the owner move; those in front keep their places. With B and C
    // owned, the order A, owner, B, C becomes A, B, C, owner.
    for (auto it = std::find(v.begin(), v.end(), owner) + 1; it != v.end(); ++it)
        if ((*it)->owner == owner) behind.push_back(*it);
    for (Window* o : behind) v.erase(std::find(v.begin(), v.end(), o));
    v.insert(std::find(v.begin(), v.end(), owner), behind.begin(), behind.end());
    // The recursion reorders the list, so the loop walks a copy.
    const std::vector<Window*> snapshot = v;
    for (Window* o : snapshot)
        if (o->owner == owner) KeepOwnedAbove(o, depth + 1);
}

// Erasing first lets one function both add a new window and raise an old one. A topmost window
// goes to the very front, another one in front of the first that is not topmost: adding N to T1,
// T2, N1 gives T1, T2, N, N1.
void InsertTopLevel(Window* w) {
    auto& v = R().topLevels;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
    if (w->exStyle & WS_EX_TOPMOST) {
        v.insert(v.begin(), w);
    } else {
        auto it = std::find_if(v.begin(), v.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
        v.insert(it, w);
    }
    KeepOwnedAbove(w);
}

// First pass of destruction: WM_DESTROY goes to the parent before its children, and nothing is
// freed, so a handler still finds the children in place.
void SendDestroy(Window* w) {
    HWND h = w->Handle();
    SendMessage(h, WM_DESTROY, 0, 0);
    if (!FromHandle(h)) return;
    // Handles are copied because a WM_DESTROY handler may destroy siblings and change the children
    // list.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->Handle());
    for (HWND k : kids)
        if (Window* c = FromHandle(k)) {
            // With this mark, a DestroyWindow call on the child from its own handler returns at
            // once and does not start a second teardown.
            c->destroying = true;
            SendDestroy(c);
        }
}

// Second pass: children are freed before their parent, the reverse of the WM_DESTROY order. Each
// step looks the window up again, since a handler may have removed it.
void SendNcDestroyAndFree(HWND h) {
    Window* w = FromHandle(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->Handle());
    for (HWND k : kids) SendNcDestroyAndFree(k);
    w = FromHandle(h);
    if (!w) return;
    // Pending state is dropped while the handle is still live, so the destroy listeners can look
    // the window up.
    OnWindowDestroyed(w);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    w = FromHandle(h);
    if (!w) return;
    RemoveFromTree(w);
    // The widget outlives the Window until Qt deletes it, so the link between them is cut before
    // the delete below.
    if (w->ownWidget) w->ownWidget->Detach();
    if (QWidget* widget = w->widget) {
        // The widget may be delivering the very event that destroyed its window (a control's click),
        // so Qt deletes it once that is over; the message loops flush these deletions.
        widget->hide();
        widget->deleteLater();
    }
    delete w;
}

}  // namespace

// Only the address is looked up, so an old or foreign handle gives nullptr without being read.
Window* FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    return R().live.count(hwnd) ? static_cast<Window*>(hwnd) : nullptr;
}

const std::vector<Window*>& AllWindows() { return R().all; }
std::vector<Window*>& TopLevels() { return R().topLevels; }
void SetCreationHook(CreationHook hook) { R().creationHook = std::move(hook); }

// Works out how much the frame takes on each side and where the caption and menu bar start. A
// sizing border of 4, a caption of 19 and a menu of 19 give top 42, menuTop 23 and 4 on the other
// sides. ClientInWindow and AdjustWindowRectEx both build on this, so painting, hit tests and
// layout agree.
Frame FrameOf(DWORD style, DWORD exStyle, bool hasMenu) {
    Frame f;
    int border = 0;
    // One border kind wins: sizing, then dialog, then thin. WS_CAPTION contains the WS_DLGFRAME
    // bit, so a captioned window without a sizing border gets the dialog frame of 3.
    if (style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) border += GetSystemMetrics(SM_CXBORDER);
    f.left = f.right = f.bottom = f.top = border;
    // The client edge lies inside the caption and menu bar, so it is left out of their offset: a
    // sizing border with a client edge gives border 6 but outer 4.
    const int outer = border - ((exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; testing for either alone would give a
    // caption to windows that have just a border.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        f.captionTop = outer;
        f.captionHeight = (exStyle & WS_EX_TOOLWINDOW) ? 15 : GetSystemMetrics(SM_CYCAPTION);
        f.top += f.captionHeight;
    }
    if (hasMenu && !(style & WS_CHILD)) {
        f.menuTop = outer + f.captionHeight;
        f.menuHeight = GetSystemMetrics(SM_CYMENU);
        f.top += f.menuHeight;
    }
    return f;
}

Frame FrameOf(const Window* w) { return FrameOf(w->style, w->exStyle, w->menu != nullptr); }

// The client area in coordinates of the window's own corner. A window smaller than its frame gets
// an empty area, not a negative one: width 5 with borders of 4 gives left 4 and right 4.
RECT ClientInWindow(const Window* w) {
    const Frame f = FrameOf(w);
    const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    RECT r{f.left, f.top, std::max<int>(f.left, width - f.right), std::max<int>(f.top, height - f.bottom)};
    return r;
}

// A child's rect is relative to its parent's client area, so this and ClientScreenOrigin call each
// other up the chain until a top-level window, whose rect is in screen coordinates.
POINT WindowScreenOrigin(const Window* w) {
    POINT p{w->rect.left, w->rect.top};
    if (w->parent) {
        const POINT pc = ClientScreenOrigin(w->parent);
        p.x += pc.x, p.y += pc.y;
    }
    return p;
}

POINT ClientScreenOrigin(const Window* w) {
    POINT p = WindowScreenOrigin(w);
    const RECT c = ClientInWindow(w);
    return POINT{p.x + c.left, p.y + c.top};
}

// One hidden or minimized ancestor is enough to hide the window, whatever its own style says.
bool IsReallyVisible(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE) || w->showState == SW_SHOWMINIMIZED) return false;
    return true;
}

Window* TopLevelOf(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

// A window counts as its own descendant. EnableWindow relies on that for capture and focus;
// IsChild rules it out itself.
bool IsDescendant(const Window* ancestor, const Window* w) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

// Copies the window's rect to its widget. It must follow each change of the rect, since Qt does
// not read the rect itself.
void SyncWidgetGeometry(Window* w) {
    QWidget* widget = w->widget;
    if (!widget) return;
    // In 64 bits and within what Qt takes: a window's edges may lie near the ends of the 32-bit range.
    int64_t left = w->rect.left, top = w->rect.top;
    int64_t width = std::clamp<int64_t>(int64_t{w->rect.right} - w->rect.left, 0, QWIDGETSIZE_MAX);
    int64_t height = std::clamp<int64_t>(int64_t{w->rect.bottom} - w->rect.top, 0, QWIDGETSIZE_MAX);
    if (w->parent) {
        // A child's widget is placed from the corner of the parent's whole widget, frame included,
        // while its rect starts at the parent's client area; the frame offset makes up the
        // difference.
        const RECT pc = ClientInWindow(w->parent);
        left += pc.left;
        top += pc.top;
    } else if (width * height > kMaxBackingPixels) {
        // Qt keeps a buffer of its own for every top-level window.
        const SIZE shown = BackingSizeFor(width, height);
        width = shown.cx;
        height = shown.cy;
    }
    // Leaves room for the greatest widget size beyond the position, so left plus width cannot
    // overflow an int inside QRect.
    constexpr int64_t kReach = std::numeric_limits<int>::max() - QWIDGETSIZE_MAX;
    const QRect g(static_cast<int>(std::clamp(left, -kReach, kReach)), static_cast<int>(std::clamp(top, -kReach, kReach)),
                  static_cast<int>(width), static_cast<int>(height));
    if (widget->geometry() != g) widget->setGeometry(g);
    if (w->ownWidget) w->ownWidget->LayoutMenuBar();
}

namespace {
// A window system learns that a window belongs above its owner when the window appears; one that
// appeared while its owner was still hidden is shown again, or the owner would come up over it.
void ReshowOwnedWindows(Window* owner) {
    const std::vector<Window*> snapshot = R().topLevels;
    // Goes from back to front, so the frontmost owned window is shown last and ends up on top.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        Window* o = *it;
        if (o->owner != owner || !o->widget || !o->widget->isVisible() || o->widget->isMinimized()) continue;
        o->widget->hide();
        o->widget->show();
    }
}
}  // namespace

// Applies WS_VISIBLE and the minimized state to the widget. A maximized window takes the normal
// branch, because its rect already holds the maximized size.
void SyncWidgetVisibility(Window* w) {
    QWidget* widget = w->widget;
    if (!widget) return;
    const bool show = (w->style & WS_VISIBLE) != 0;
    if (!w->parent) {
        if (!show) {
            widget->hide();
        } else if (w->showState == SW_SHOWMINIMIZED) {
            widget->showMinimized();
        } else if (!widget->isVisible() || widget->isMinimized()) {
            // Read before showNormal, after which the widget counts as visible either way.
            const bool appears = !widget->isVisible();
            widget->showNormal();
            // showNormal may bring back a geometry that Qt remembered, so the window's own rect is
            // applied again.
            SyncWidgetGeometry(w);
            if (appears) ReshowOwnedWindows(w);
        }
    } else {
        widget->setVisible(show);
    }
}

bool HasWindowSystem() {
    // The answer is kept from the first call, so the QGuiApplication has to exist by then.
    static const bool has = QGuiApplication::platformName() != QLatin1String("offscreen");
    return has;
}

void BringTopLevelForward(Window* w) { InsertTopLevel(w); }

// Picks the next active window when w is hidden or destroyed: its owner if that can take
// activation, otherwise the frontmost top-level window that can. Without a candidate nothing is
// activated here.
void PassActivationOn(Window* w) {
    auto candidate = [w](Window* o) {
        return o && o != w && !o->destroying && IsReallyVisible(o) && !(o->style & WS_DISABLED) &&
               !(o->exStyle & WS_EX_NOACTIVATE);
    };
    Window* next = candidate(w->owner) ? w->owner : nullptr;
    for (auto it = TopLevels().begin(); !next && it != TopLevels().end(); ++it)
        if (candidate(*it)) next = *it;
    if (next) SetActiveWindow(next->Handle());
}

void RaiseTopLevelWidget(Window* w, int depth) {
    if (!HasWindowSystem() || !w->widget || depth > 32) return;
    w->widget->raise();
    // The owned windows in front of it, backmost first, so the stack matches the z-order.
    const std::vector<Window*> snapshot = R().topLevels;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if ((*it)->owner == w && IsReallyVisible(*it)) RaiseTopLevelWidget(*it, depth + 1);
}

QString WindowTextForQt(const Window* w) { return ToQString(w->text); }

void AddDestroyListener(void (*listener)(HWND)) { R().destroyListeners.push_back(listener); }

// Listeners run first, while the input, message and paint state of the window still exists.
void OnWindowDestroyed(Window* w) {
    for (auto* l : R().destroyListeners) l(w->Handle());
    ForgetWindowInput(w);
    ForgetWindowMessages(w);
    ForgetWindowPaint(w);
    ForgetWindowClipboard(w);
}

// The factory is attached only when registration succeeds, so a duplicate name leaves the existing
// class and its factory as they were.
ATOM RegisterWidgetClass(const WNDCLASS& wc, WidgetFactory factory) {
    ATOM a = ::RegisterClass(&wc);
    if (a) R().classes[ClassKey(wc.lpszClassName)]->widgetFactory = std::move(factory);
    return a;
}

}  // namespace qy::user

using namespace qy::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName) {
        SetLastError(87);  // ERROR_INVALID_PARAMETER
        return 0;
    }
    const CString key = ClassKey(wc->lpszClassName);
    if (R().classes.count(key)) {
        SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->wc = *wc;
    // The stored class points to its own copy of the name, so the caller's string need not outlive
    // the call.
    cls->wc.lpszClassName = cls->name;
    cls->wc.lpszMenuName = nullptr;
    R().classes[key] = std::move(cls);
    return static_cast<ATOM>(0xC000 + R().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    const CString key = ClassKey(className);
    auto it = R().classes.find(key);
    if (it == R().classes.end()) return FALSE;
    // Windows keep a plain pointer to their class, so erasing one that is in use would leave them
    // pointing at freed memory.
    for (Window* w : R().all)
        if (w->cls == it->second.get()) {
            SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
            return FALSE;
        }
    R().classes.erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, LPWNDCLASS out) {
    const WindowClass* cls = FindClass(className);
    if (!cls) {
        SetLastError(1411);  // ERROR_CLASS_DOES_NOT_EXIST
        return FALSE;
    }
    // out may be null when the caller just wants to know whether the class exists.
    if (out) *out = cls->wc;
    return TRUE;
}

// Builds the Window, enters it in the registry and the z-order, makes its widget, then sends the
// creation messages and shows it last. The result is nullptr when WM_NCCREATE answers 0, WM_CREATE
// answers -1, or a handler destroys the window on the way.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
    const WindowClass* cls = FindClass(className);
    if (!cls) {
        SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    Window* parent = FromHandle(parentHandle);
    if ((style & WS_CHILD) && !parent) {
        SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    auto* w = new Window;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // WS_VISIBLE is held back until the ShowWindow call at the end, which then sees a change from
    // hidden to visible and sends WM_SHOWWINDOW and paints.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->extraBytes.assign(static_cast<size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control id, as Win32 has it.
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
        // A child given as parent is replaced by its top-level window, so an owner is never itself
        // a child at this point.
        w->owner = TopLevelOf(parent);
        w->menu = menu;
        // A window that is neither pop-up nor child gets a caption even if it asked for none.
        // AdjustWindowRectEx adds the same bits so that its sizes match.
        if ((style & (WS_POPUP | WS_CHILD)) == 0) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
    }
    if (x == CW_USEDEFAULT) {
        if (!(style & (WS_POPUP | WS_CHILD))) {
            // Default positions step by 24 and start over after eight windows: 40, 64 and so on up
            // to 208, then 40 again.
            const int step = (R().cascade++ % 8) * 24;
            x = 40 + step, y = 40 + step;
        } else {
            x = 0, y = 0;
        }
    }
    if (width == CW_USEDEFAULT) {
        if (!(style & (WS_POPUP | WS_CHILD))) {
            // With the fallback screen of 1024 x 768 this gives 768 x 576.
            width = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
            height = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        } else {
            width = 0, height = 0;
        }
    }
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->normalRect = w->rect;

    // The handle must be live before the first message, or FromHandle would not find the window in
    // the handlers.
    R().all.push_back(w);
    R().live.insert(w);
    // An owned top-level window is its owner's sibling in the z-order, not its child.
    if (style & WS_CHILD)
        parent->children.push_back(w);  // new siblings go to the bottom, so tab order is creation order
    else
        InsertTopLevel(w);

    QWidget* parentWidget = parent ? parent->widget.data() : (w->owner ? w->owner->widget.data() : nullptr);
    // The members follow the CREATESTRUCT order, with height before width and y before x.
    CREATESTRUCT cs{param, instance, menu, parentHandle, height, width, y, x, static_cast<LONG>(style), windowName,
                    cls->name, exStyle};
    if (cls->widgetFactory) {
        w->widget = cls->widgetFactory(w, cs, parentWidget);
        if (w->widget) WindowWidget::WatchControl(w, w->widget);
    }
    // Also covers a factory that returned no widget: the window then gets the ordinary kind.
    if (!w->widget) {
        w->ownWidget = new WindowWidget(w, parentWidget);
        w->widget = w->ownWidget;
    }
    if (parent) {
        // A child made without WS_VISIBLE stays hidden when its parent is shown, as a hidden dialog control does.
        w->widget->hide();
        // Matches the children list, where a new sibling goes to the bottom.
        w->widget->lower();
    }
    if (exStyle & WS_EX_ACCEPTFILES) w->widget->setAcceptDrops(true);
    if (w->menu) RebuildMenuBar(w);
    SyncWidgetGeometry(w);

    HWND h = w;
    if (R().creationHook) {
        // A copy is called, so the hook may replace or clear itself while it runs.
        auto hook = R().creationHook;
        hook(h);
    }
    if (!(style & WS_CHILD) && ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME))) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
        SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    if (!FromHandle(h)) return nullptr;
    if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // The window is already in the registry and the tree, so a refusal goes through the full
        // DestroyWindow and not a plain delete.
        DestroyWindow(h);
        return nullptr;
    }
    if (!FromHandle(h)) return nullptr;
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    w = FromHandle(h);
    if (!w) return nullptr;
    w->created = true;
    OnWindowResized(w);
    // The first WM_SIZE and WM_MOVE follow WM_CREATE, so controls made there can be laid out in
    // response.
    SendSizeAndMove(w, true, true);
    if (!FromHandle(h)) return nullptr;
    if (parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parentHandle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(h));
    if (!FromHandle(h)) return nullptr;
    if (style & WS_VISIBLE) {
        // WS_MAXIMIZE wins when both state bits are set.
        int cmd = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
        ShowWindow(h, cmd);
    }
    return FromHandle(h) ? h : nullptr;
}

// Destroys owned windows first, hands on activation, hides the window, then runs two passes:
// WM_DESTROY through the whole tree, then WM_NCDESTROY and the freeing from the children up.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
        return FALSE;
    }
    // A call from within the teardown reports success and leaves the work to the outer call.
    if (w->destroying) return TRUE;
    w->destroying = true;
    if (!w->parent) {
        // Handles are collected first, because each destruction takes entries out of the list
        // being walked.
        std::vector<HWND> owned;
        for (Window* o : R().all)
            if (o->owner == w && !o->destroying) owned.push_back(o);
        for (HWND o : owned) DestroyWindow(o);
    }
    w = FromHandle(hwnd);
    if (!w) return TRUE;
    // Activation passes on while the window is still there; its handlers may destroy it, hence the
    // lookup that follows.
    if (!w->parent && GetActiveWindow() == hwnd) PassActivationOn(w);
    if (!(w = FromHandle(hwnd))) return TRUE;
    if (w->widget) w->widget->hide();
    w->style &= ~WS_VISIBLE;
    // A parent that is itself going away is not told about each of its children.
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && !w->parent->destroying)
        SendMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hwnd));
    if (!FromHandle(hwnd)) return TRUE;
    SendDestroy(w);
    SendNcDestroyAndFree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure falls back to the default one, so a subclassing caller may pass on what it
    // saved unchecked.
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && IsReallyVisible(w);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && w->showState == SW_SHOWMINIMIZED;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && w->showState == SW_SHOWMAXIMIZED;
}

// Changes visibility and show state, and returns whether WS_VISIBLE was set before. The order is
// WM_SHOWWINDOW, the new rect, the widget, WM_SIZE, repainting and activation last, with the
// handle looked up again between the steps that run handlers.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const int oldState = w->showState;
    bool show = true, activate = false;
    int state = w->showState;
    switch (cmd) {
    // The show state is kept while hidden, so a maximized window comes back maximized with
    // SW_SHOW.
    case SW_HIDE: show = false; break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: state = SW_SHOWNORMAL; activate = true; break;
    case SW_SHOW: activate = true; break;
    case SW_SHOWNA:
    // A minimized window is restored, a maximized one stays maximized, and neither is activated.
    case SW_SHOWNOACTIVATE: if (state == SW_SHOWMINIMIZED) state = SW_SHOWNORMAL; break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: state = SW_SHOWMINIMIZED; break;
    case SW_SHOWMAXIMIZED: state = SW_SHOWMAXIMIZED; activate = true; break;
    case SW_SHOWDEFAULT: activate = true; break;
    default: return wasVisible;
    }
    if (show != wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        if (!(w = FromHandle(hwnd))) return wasVisible;
    }
    if (state != oldState) {
        // Saved only on leaving the normal state. Going from maximized to minimized must not
        // overwrite it with the maximized rect.
        if (oldState == SW_SHOWNORMAL) w->normalRect = w->rect;
        if (state == SW_SHOWMAXIMIZED && !w->parent) {
            MINMAXINFO mmi{};
            // The whole screen is the proposal; the window procedure may change position and size
            // in WM_GETMINMAXINFO before they are used.
            mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            mmi.ptMaxTrackSize = mmi.ptMaxSize;
            mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
            SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            if (!(w = FromHandle(hwnd))) return wasVisible;
            w->rect = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                           mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        } else if (state == SW_SHOWMAXIMIZED && w->parent) {
            RECT pc;
            ::GetClientRect(w->parent, &pc);
            const Frame f = FrameOf(w);
            // The frame is pushed outside the parent's client area so that the child's client area
            // fills it. With a parent area of 600 x 400, a top of 23 and other sides of 4, the
            // rect is (-4, -23, 604, 404).
            w->rect = RECT{-f.left, -f.top, pc.right + f.right, pc.bottom + f.bottom};
        } else if (state == SW_SHOWNORMAL) {
            w->rect = w->normalRect;
        }
        w->showState = state;
    }
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    // Geometry goes before visibility, so the widget first appears at its new place.
    SyncWidgetGeometry(w);
    SyncWidgetVisibility(w);
    if (state != oldState) {
        OnWindowResized(w);
        SendSizeAndMove(w, true, false);
        if (!(w = FromHandle(hwnd))) return wasVisible;
    }
    // A window that comes into view is painted afresh, frame and children included.
    if (show && (!wasVisible || state != oldState))
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (!(w = FromHandle(hwnd))) return wasVisible;
    if (!w->parent && show && activate && !(w->exStyle & WS_EX_NOACTIVATE)) SetActiveWindow(hwnd);
    if (!show && !w->parent && GetActiveWindow() == hwnd) PassActivationOn(w);
    return wasVisible;
}

// Returns whether the window was disabled before. Nothing is sent when the state stays the same.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable == !wasDisabled) return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Only widgets made by a class factory are disabled in Qt; for the ordinary kind the
    // WS_DISABLED bit carries the state.
    if (w->widget && !w->ownWidget) w->widget->setEnabled(enable != 0);
    if (!enable) {
        // A disabled window or one of its descendants must not go on holding the mouse or the
        // keyboard.
        if (GetCapture() && IsDescendant(w, FromHandle(GetCapture()))) ReleaseCapture();
        if (GetFocus() && IsDescendant(w, FromHandle(GetFocus()))) SetFocus(nullptr);
    }
    SendMessage(hwnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Settles position, size and z-order first, then visibility, activation, repainting and the
// closing message. MoveWindow and SetWindowPlacement go through here as well.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = FromHandle(hwnd))) return FALSE;
    }
    // The WM_WINDOWPOSCHANGING handler may have edited wp, so from here its values count and not
    // the arguments.
    flags = wp.flags;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        const int width = r.right - r.left, height = r.bottom - r.top;
        r = RECT{wp.x, wp.y, wp.x + width, wp.y + height};
    }
    // Runs after the move, so the far edges are measured from the new corner: x 10 with cx 100
    // ends at 110. Negative sizes become 0.
    if (!(flags & SWP_NOSIZE)) r.right = r.left + std::max(0, wp.cx), r.bottom = r.top + std::max(0, wp.cy);
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                       (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    const RECT oldRect = w->rect;
    w->rect = r;
    if (!(flags & SWP_NOZORDER)) {
        if (w->parent) {
            // The list and the Qt stacking change together; if one moved alone, hit tests and what
            // is on screen would disagree.
            auto& v = w->parent->children;
            v.erase(std::remove(v.begin(), v.end(), w), v.end());
            if (wp.hwndInsertAfter == HWND_BOTTOM) {
                v.push_back(w);
                if (w->widget) w->widget->lower();
            } else if (Window* after = FromHandle(wp.hwndInsertAfter); after && after->parent == w->parent) {
                v.insert(std::find(v.begin(), v.end(), after) + 1, w);
                if (w->widget && after->widget) w->widget->stackUnder(after->widget);
            } else {
                // HWND_TOP, which is null, ends up here, as does a window that is not a sibling.
                v.insert(v.begin(), w);
                if (w->widget) w->widget->raise();
            }
        } else {
            // The topmost bit has to be settled before InsertTopLevel, which reads it to choose
            // the place.
            if (wp.hwndInsertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
            if (wp.hwndInsertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
            if (wp.hwndInsertAfter == HWND_BOTTOM) {
                auto& v = TopLevels();
                v.erase(std::remove(v.begin(), v.end(), w), v.end());
                v.push_back(w);
            } else {
                InsertTopLevel(w);
                if (w->widget && IsReallyVisible(w)) RaiseTopLevelWidget(w);
            }
            if (w->ownWidget) w->ownWidget->UpdateWindowFlags();
        }
    }
    SyncWidgetGeometry(w);
    if (sized) OnWindowResized(w);
    // Shown after the geometry is set, so the window appears where it was asked to be.
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (!(w = FromHandle(hwnd))) return TRUE;
    if (!(flags & SWP_NOACTIVATE) && !(w->exStyle & WS_EX_NOACTIVATE) && !w->parent && IsReallyVisible(w))
        SetActiveWindow(hwnd);
    if (!(w = FromHandle(hwnd))) return TRUE;
    if (sized && !(flags & SWP_NOREDRAW)) {
        const UINT cs = w->cls->wc.style;
        // With either redraw style the children are not excluded; without them the repaint is
        // limited to the window itself.
        if (cs & (CS_HREDRAW | CS_VREDRAW))
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        else
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
    }
    if (moved && w->parent && !(flags & SWP_NOREDRAW)) {
        // The old rect is in the parent's client coordinates, so it can be invalidated there
        // directly to repaint what the child uncovered.
        RECT old = oldRect;
        InvalidateRect(w->parent, &old, TRUE);
    }
    // Reports where the window was put, with SWP_NOMOVE or SWP_NOSIZE added for what did not
    // change. A pure z-order change sends no closing message.
    WINDOWPOS done{hwnd, wp.hwndInsertAfter, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   flags | (moved ? 0u : static_cast<UINT>(SWP_NOMOVE)) | (sized ? 0u : static_cast<UINT>(SWP_NOSIZE))};
    if (moved || sized) SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    const POINT o = WindowScreenOrigin(w);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    // Client coordinates start at the client area's own corner, so left and top are 0 and only the
    // size matters.
    const RECT c = ClientInWindow(w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = FromHandle(hwnd);
    if (!w || !pt) return FALSE;
    const POINT o = ClientScreenOrigin(w);
    pt->x += o.x, pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = FromHandle(hwnd);
    if (!w || !pt) return FALSE;
    const POINT o = ClientScreenOrigin(w);
    pt->x -= o.x, pt->y -= o.y;
    return TRUE;
}

// A null window on either side has the origin (0, 0) and so means the screen. From a client area
// at (44, 63) to the screen, each point moves by +44 and +63, and the same two offsets are packed
// into the result.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (Window* w = FromHandle(from)) a = ClientScreenOrigin(w);
    if (Window* w = FromHandle(to)) b = ClientScreenOrigin(w);
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) pts[i].x += dx, pts[i].y += dy;
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* p) {
    Window* w = FromHandle(hwnd);
    if (!w || !p) return FALSE;
    p->length = sizeof(WINDOWPLACEMENT);
    p->flags = 0;
    p->showCmd = !(w->style & WS_VISIBLE) ? SW_HIDE : static_cast<UINT>(w->showState);
    p->ptMinPosition = POINT{-1, -1};
    p->ptMaxPosition = POINT{-1, -1};
    // While minimized or maximized, the place to return to is the saved rect, not the current one.
    p->rcNormalPosition = w->showState == SW_SHOWNORMAL ? w->rect : w->normalRect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* p) {
    Window* w = FromHandle(hwnd);
    if (!w || !p) return FALSE;
    const RECT& r = p->rcNormalPosition;
    if (w->showState == SW_SHOWNORMAL) {
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Just remembered for now; ShowWindow uses it when the window goes back to normal.
        w->normalRect = r;
    }
    if (!FromHandle(hwnd)) return FALSE;
    // Comes after the placement, so that maximizing here saves the new rect as the normal one.
    ShowWindow(hwnd, static_cast<int>(p->showCmd));
    return TRUE;
}

// The reverse of ClientInWindow: grows a client rect by the frame. With a caption and a sizing
// border but no menu, (0, 0, 200, 100) becomes (-4, -23, 204, 104).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    if ((style & (WS_POPUP | WS_CHILD)) == 0) style |= WS_CAPTION;
    const Frame f = FrameOf(style, exStyle, menu != 0);
    rect->left -= f.left, rect->top -= f.top, rect->right += f.right, rect->bottom += f.bottom;
    return TRUE;
}

// Goes through WM_SETTEXT so that a window procedure can act on the text or refuse it; the two
// getters below use messages in the same way.
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!FromHandle(hwnd)) return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!FromHandle(hwnd) || !buffer || maxCount <= 0) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!FromHandle(hwnd)) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = FromHandle(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    // Gives the name as it was registered, not the upper-cased key, cut to leave room for the
    // terminator.
    const int n = std::min(w->cls->name.GetLength(), maxCount - 1);
    std::memcpy(buffer, w->cls->name.GetString(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

HWND GetParent(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    // A pop-up answers with its owner; an owned window without WS_POPUP answers nullptr, though
    // GetWindow with GW_OWNER still finds the owner.
    return w->parent ? w->parent : (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Moves the window between the children lists and the top-level list, and returns the former
// parent, or nullptr for a former top-level window. The numbers in rect stay, but now count from
// the new parent's client area or the screen.
HWND SetParent(HWND child, HWND newParent) {
    Window* w = FromHandle(child);
    if (!w) return nullptr;
    HWND old = w->parent ? w->parent : nullptr;
    Window* np = FromHandle(newParent);
    if (w->parent) {
        auto& v = w->parent->children;
        v.erase(std::remove(v.begin(), v.end(), w), v.end());
    } else {
        auto& v = TopLevels();
        v.erase(std::remove(v.begin(), v.end(), w), v.end());
    }
    w->parent = np;
    if (np) {
        // Goes in front of its new siblings, unlike a newly created child, which goes to the
        // bottom.
        np->children.insert(np->children.begin(), w);
        w->style |= WS_CHILD;
        if (w->widget) w->widget->setParent(np->widget, Qt::Widget);
    } else {
        w->style &= ~WS_CHILD;
        InsertTopLevel(w);
        if (w->widget) w->widget->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    }
    SyncWidgetGeometry(w);
    // Qt hides a widget when its parent changes, so visibility has to be applied again.
    SyncWidgetVisibility(w);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    // Both lists run front to back, so GW_HWNDNEXT is the window just behind and GW_HWNDPREV the
    // one just in front.
    const std::vector<Window*>& sibs = w->parent ? w->parent->children : TopLevels();
    auto it = std::find(sibs.begin(), sibs.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return sibs.empty() ? nullptr : sibs.front();
    case GW_HWNDLAST: return sibs.empty() ? nullptr : sibs.back();
    case GW_HWNDNEXT: return (it == sibs.end() || it + 1 == sibs.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == sibs.end() || it == sibs.begin()) ? nullptr : *(it - 1);
    case GW_OWNER: return w->owner;
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) return TopLevels().empty() ? nullptr : TopLevels().front();
    return GetWindow(hwnd, GW_CHILD);
}

// The desktop has no Window of its own; null stands for it, as GetTopWindow and MapWindowPoints
// take it.
HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = FromHandle(parent);
    Window* w = FromHandle(hwnd);
    return p && w && w != p && IsDescendant(p, w);
}

// Looks at direct children only; if an id occurs twice, the one nearer the front is returned.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = FromHandle(dialog);
    if (!w) return nullptr;
    for (Window* c : w->children)
        if (static_cast<int>(c->id) == id) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

namespace {
// The list runs front to back, so the first hit is the one on top. Right and bottom edges are
// outside: a child from 10 to 20 is hit at 19 but not at 20.
Window* ChildAt(Window* w, POINT client, bool skipHidden) {
    for (Window* c : w->children) {
        if (skipHidden && !(c->style & WS_VISIBLE)) continue;
        if (client.x >= c->rect.left && client.x < c->rect.right && client.y >= c->rect.top && client.y < c->rect.bottom)
            return c;
    }
    return nullptr;
}
}  // namespace

HWND ChildWindowFromPoint(HWND parent, POINT client) {
    Window* w = FromHandle(parent);
    if (!w) return nullptr;
    RECT c;
    ::GetClientRect(parent, &c);
    if (!::PtInRect(&c, client)) return nullptr;
    // Hidden children count here, unlike in WindowFromPoint. A point in the client area that hits
    // no child belongs to the parent.
    Window* child = ChildAt(w, client, false);
    return child ? child : w;
}

HWND WindowFromPoint(POINT screen) {
    for (Window* top : TopLevels()) {
        if (!IsReallyVisible(top)) continue;
        RECT r;
        ::GetWindowRect(top, &r);
        if (!::PtInRect(&r, screen)) continue;
        Window* w = top;
        // Goes down one level at a time, with the point converted to each window's client area,
        // until no visible child contains it.
        for (;;) {
            POINT p = screen;
            ::ScreenToClient(w, &p);
            Window* c = ChildAt(w, p, true);
            if (!c) break;
            w = c;
        }
        return w;
    }
    return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    // Works on a copy, since the callback may create, destroy or reorder windows; those gone by
    // their turn are skipped.
    std::vector<HWND> list(TopLevels().begin(), TopLevels().end());
    for (HWND h : list)
        if (FromHandle(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = FromHandle(parent);
    if (!w) return FALSE;
    std::vector<HWND> list;
    // Gathers the whole subtree before the first callback, each child followed by its own
    // descendants.
    std::function<void(Window*)> collect = [&](Window* p) {
        for (Window* c : p->children) {
            list.push_back(c);
            collect(c);
        }
    };
    collect(w);
    for (HWND h : list)
        if (FromHandle(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

// A null argument matches anything. The class is compared without case, the text exactly, and the
// frontmost match wins.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (Window* w : TopLevels()) {
        if (className && ClassKey(className) != ClassKey(w->cls->name)) continue;
        if (windowName && w->text != windowName) continue;
        return w;
    }
    return nullptr;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    default:
        // A non-negative index is a byte offset into the window's extra bytes, and the whole value
        // must fit: with 16 bytes and 8-byte values, 8 is the last good offset. The copy by memcpy
        // allows offsets that are not aligned.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extraBytes.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->extraBytes.data() + index, sizeof v);
            return v;
        }
        SetLastError(1413);  // ERROR_INVALID_INDEX
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    const LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_STYLE: {
        // These two bits are tied to the widget and the window tree, so they keep their values
        // here; ShowWindow and SetParent change them.
        const DWORD keep = WS_VISIBLE | WS_CHILD;
        w->style = (static_cast<DWORD>(value) & ~keep) | (w->style & keep);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        if (w->widget) w->widget->setAcceptDrops((w->exStyle & WS_EX_ACCEPTFILES) != 0);
        if (w->ownWidget) w->ownWidget->UpdateWindowFlags();
        break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_ID: w->id = static_cast<UINT_PTR>(value); break;
    default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extraBytes.size())
            std::memcpy(w->extraBytes.data() + index, &value, sizeof value);
        else
            SetLastError(1413);
        break;
    }
    return old;
}

int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a size of 1024 x 768 is assumed, so callers need no special case.
    const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect avail = screen ? screen->availableGeometry() : g;
    switch (index) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    case SM_CXFULLSCREEN: return avail.width();
    case SM_CYFULLSCREEN: return avail.height() - GetSystemMetrics(SM_CYCAPTION);
    // Includes the sizing border on both sides: an available width of 1000 gives 1008.
    case SM_CXMAXIMIZED: return avail.width() + 2 * GetSystemMetrics(SM_CXFRAME);
    case SM_CYMAXIMIZED: return avail.height() + 2 * GetSystemMetrics(SM_CYFRAME);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

DWORD GetSysColor(int index) {
    switch (index) {
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_WINDOW:
    case COLOR_MENU:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_3DDKSHADOW:
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_APPWORKSPACE:
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_SCROLLBAR:
    case COLOR_BTNFACE:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
    case COLOR_3DLIGHT:
    // An unknown index gets the button-face grey as well.
    default: return RGB(192, 192, 192);
    }
}

// The width goes in the low word and the height in the high word, the way QyMapDialogRect takes
// them apart.
LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

namespace {
int g_beeps = 0;
}
BOOL MessageBeep(UINT) {
    // Counted whether or not a sound is heard, so QyMessageBeepCount tells how often a beep was
    // asked for.
    ++g_beeps;
    QApplication::beep();
    return TRUE;
}
int QyMessageBeepCount() { return g_beeps; }

ATOM QyRegisterWidgetClass(const WNDCLASS& wc, QyWidgetFactory factory) {
    return qy::user::RegisterWidgetClass(wc, std::move(factory));
}

QWidget* QyWidgetOf(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    // A window whose widget Qt has already deleted is answered with nullptr, the same as an
    // unknown handle.
    return w ? w->widget.data() : nullptr;
}
