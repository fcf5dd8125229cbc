// The window object behind an HWND. Only the window layer itself includes this.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/geometry.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/window.h"

class QWidget;
struct HWND__ {};


namespace qy::user {

// Makes the Qt widget of a window class that Qt draws itself (edit boxes, list boxes); such windows
// have no backing surface.
using WidgetFactory = std::function<QWidget*(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)>;

struct WindowClass {
    CString name;
    WNDCLASS wc{};
    WidgetFactory widgetFactory;
};

class WindowWidget;

struct Window : HWND__ {
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;  // child windows only
    Window* owner = nullptr;   // top-level windows only
    std::vector<Window*> children;  // z-order, top first
    UINT_PTR id = 0;           // child windows: the control id
    HMENU menu = nullptr;      // top-level windows: the menu bar
    HINSTANCE instance = nullptr;
    CString text;
    RECT rect{};               // child: parent's client coordinates; top-level: screen
    RECT normalRect{};         // the restored rectangle while minimised or maximised
    int showState = SW_SHOWNORMAL;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    LONG_PTR userData = 0;
    std::vector<BYTE> extraBytes;
    HFONT font = nullptr;
    HICON icons[2] = {nullptr, nullptr};  // ICON_SMALL, ICON_BIG
    bool destroying = false;
    bool created = false;

    // Qt side. The widget covers the whole window rectangle, non-client area included.
    QPointer<QWidget> widget;
    WindowWidget* ownWidget = nullptr;  // set when the widget is ours (it paints from the surface)

    // Painting.
    std::unique_ptr<qy::gdi::Surface> surface;  // window-sized, top-down
    std::unique_ptr<qy::gdi::Region> update;    // client coordinates
    bool erasePending = false;
    bool ncPending = false;
    bool beganPaint = false;
    struct OpenDC {
        HDC hdc;
        bool client;
    };
    std::vector<OpenDC> openDCs;  // GetDC, GetWindowDC and BeginPaint DCs, retargeted when the surface changes
    HDC ownDC = nullptr;          // CS_OWNDC/CS_CLASSDC

    HWND Handle() { return this; }
    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// nullptr for a handle that is not a live window.
Window* FromHandle(HWND hwnd);
// Every live window in creation order.
const std::vector<Window*>& AllWindows();
// Top-level windows, top of the z-order first.
std::vector<Window*>& TopLevels();

// Offsets and sizes of the non-client area: client = window rect deflated by these.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;
    int captionTop = 0, captionHeight = 0;  // below the border
    int menuTop = 0, menuHeight = 0;
};
Frame FrameOf(DWORD style, DWORD exStyle, bool hasMenu);
Frame FrameOf(const Window* w);
// The client rectangle in window coordinates (0, 0 at the window's top-left corner).
RECT ClientInWindow(const Window* w);
// Screen position of the window's top-left corner and of its client area's.
POINT WindowScreenOrigin(const Window* w);
POINT ClientScreenOrigin(const Window* w);
// The window-relative widget geometry follows the window rectangle.
void SyncWidgetGeometry(Window* w);
void SyncWidgetVisibility(Window* w);
// Visible itself and every ancestor.
bool IsReallyVisible(const Window* w);
Window* TopLevelOf(Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);

// The window text for Qt (titles, captions).
QString WindowTextForQt(const Window* w);
// Draws our own frame: borders, caption, client edge (the default WM_NCPAINT).
void DefaultNcPaint(Window* w);

// False on the offscreen platform, which has no window stack and no mouse grab.
bool HasWindowSystem();
// Puts a top-level window in front of the other windows of its kind (topmost or not), with the windows
// it owns in front of it.
void BringTopLevelForward(Window* w);
// The active window going out of view or away hands the activation to its owner, as the system does, else
// to the frontmost other window in view.
void PassActivationOn(Window* w);
// Raises a top-level window's widget, then those of the windows it owns, where the platform has a window
// stack.
void RaiseTopLevelWidget(Window* w, int depth = 0);

// Rebuilds the Qt menu bar of a top-level window from its menu (menu.cpp).
void RebuildMenuBar(Window* w);

// Registers a class whose windows are Qt widgets (controls); the window procedure still gets messages.
ATOM RegisterWidgetClass(const WNDCLASS& wc, WidgetFactory factory);

// Hooks the layer's parts call on a window's life.
void OnWindowDestroyed(Window* w);   // input, timers, queue, clipboard, paint forget it
void OnWindowResized(Window* w);     // the backing surface follows the size
// A window far larger than any screen keeps a backing surface (and, at the top level, a Qt window)
// of bounded memory: its top-left part, which DCs clip to and the widget shows, the rest staying
// white. 512 MB of pixels leaves room for the frame around the largest picture the program holds.
// The widest keeps a few rows.
constexpr int64_t kMaxBackingPixels = int64_t{1} << 27;
constexpr int64_t kMaxBackingSide = int64_t{1} << 17;
SIZE BackingSizeFor(int64_t width, int64_t height);
// Called while the window is being created, before any message; the class library attaches here.
using CreationHook = std::function<void(HWND hwnd)>;
void SetCreationHook(CreationHook hook);
// Called for each window as it is destroyed, before WM_NCDESTROY.
void AddDestroyListener(void (*listener)(HWND hwnd));

}  // namespace qy::user
