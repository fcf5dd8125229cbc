/*
 * Turns Qt mouse, key, geometry and activation events into Win32 messages, and implements the
 * focus, capture, activation, key state and cursor calls that programs make in return. Both sides
 * share one InputState, whose handles are checked on reading because windows can die at any time.
 * Mouse and key messages are queued with EnqueueInput, while hit tests, activation and focus
 * changes are sent at once. A sent message can run code that destroys windows, so handles are
 * looked up again afterwards before their Window is used.
 */
#include "platform/user/input.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/text_codec.h"
#include "platform/user/icon_impl.h"
#include "platform/user/message_internal.h"
#include "platform/user/paint.h"
#include "platform/user/resources.h"
#include "platform/user/window_widget.h"

namespace qy::user {
namespace {

// The one input state of the whole program. Window handles here may be stale, so they are read
// through Live or compared by value, not dereferenced.
struct InputState {
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND cursorWindow = nullptr;  // the window whose widget shows the cursor
    HCURSOR cursor = nullptr;
    POINT cursorPos{0, 0};
    // Below zero the cursor is hidden; ShowCursor moves it by one each call.
    int showCount = 0;
    // By virtual key code: bit 0x80 means held down, bit 0x01 is the toggle that flips with each
    // fresh press.
    std::array<BYTE, 256> keys{};
    // Set while SetActiveWindow and Qt activation call into each other, so that neither side
    // answers the other's call with a new one.
    bool activating = false;
    // The windows we asked Qt to activate that it has not reported yet; Qt may report them in any order.
    std::vector<HWND> requested;
    // The live icons and cursors; a handle not in here is refused before it is cast.
    std::unordered_set<const HICON__*> icons;
};

InputState& S() {
    static InputState* s = new InputState;
    return *s;
}

HWND Live(HWND h) { return FromHandle(h) ? h : nullptr; }

void SetKey(int vk, bool down, bool toggle) {
    // The mask keeps any vk inside the 256 entries.
    BYTE& k = S().keys[static_cast<size_t>(vk & 0xFF)];
    if (down && toggle) k ^= 0x01;
    k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
}

// Takes the modifiers from Qt's event rather than from counted presses, so a key released while
// another program had the keyboard does not stay down. The toggle bits are left alone.
void SyncModifiers(Qt::KeyboardModifiers m) {
    SetKey(VK_SHIFT, (m & Qt::ShiftModifier) != 0, false);
    SetKey(VK_CONTROL, (m & Qt::ControlModifier) != 0, false);
    SetKey(VK_MENU, (m & Qt::AltModifier) != 0, false);
}

void SyncButtons(Qt::MouseButtons b) {
    SetKey(VK_LBUTTON, (b & Qt::LeftButton) != 0, false);
    SetKey(VK_RBUTTON, (b & Qt::RightButton) != 0, false);
    SetKey(VK_MBUTTON, (b & Qt::MiddleButton) != 0, false);
}

// Gives the virtual key of a Qt key, or 0 when there is none. Qt names the symbol typed, so both
// symbols of one key lead to the same code, by the US layout: ';' and ':' both give VK_OEM_1. The
// keypad flag separates keys that share a symbol: 5 gives VK_NUMPAD0 + 5 on the keypad and '5'
// elsewhere.
int VkFromQt(int key, Qt::KeyboardModifiers mods) {
    const bool keypad = (mods & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    // Shifted digits go back to their digit key: '*' off the keypad is Shift+8, so it gives '8'.
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
    }
}

// The Windows-1252 character a key press makes, or -1.
int CharFromQt(int vk, const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool ctrl = (m & Qt::ControlModifier) != 0, alt = (m & Qt::AltModifier) != 0;
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: break;
    }
    // Ctrl with a letter makes a control character, Ctrl+A 1 and Ctrl+Z 26, and with other keys
    // none. Ctrl and Alt together go on to the text, since AltGr types characters that way.
    if (ctrl && !alt) return (vk >= 'A' && vk <= 'Z') ? vk - 'A' + 1 : -1;
    const QString text = e->text();
    // Alt may leave the event without text, so the letter is made from the key: Alt+F gives 70 +
    // 32 = 102, 'f', and with Shift 70, 'F'.
    if (text.isEmpty()) return alt && vk >= 'A' && vk <= 'Z' ? vk + ((m & Qt::ShiftModifier) ? 0 : 32) : -1;
    const CString c = CStringFromQString(text.left(1));
    // The cast to BYTE keeps characters above 127 positive; as a signed char, 0xE9 would come out
    // negative and be taken for no character.
    const int ch = c.IsEmpty() ? -1 : static_cast<BYTE>(c[0]);
    return ch < 32 || ch == 127 ? -1 : ch;
}

// Shows the current cursor on the widget of the window last given the pointer or the capture. A
// null or destroyed cursor hides the pointer, just as a negative show count does.
void ApplyCursor() {
    HWND h = Live(S().cursorWindow);
    Window* w = FromHandle(h);
    if (!w || !w->widget) return;
    IconObject* c = IconFromHandle(S().cursor);
    if (S().showCount < 0 || !c)
        w->widget->setCursor(Qt::BlankCursor);
    else
        w->widget->setCursor(c->ToQCursor());
}

// Input reaches a window only while it and every window it sits in are enabled.
bool EnabledWithItsParents(HWND h) {
    for (Window* w = FromHandle(h); w; w = w->parent)
        if (w->style & WS_DISABLED) return false;
    return true;
}

// The button-down message of a Qt button; 0 for the buttons that have none.
UINT ButtonDownMessage(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN;
    case Qt::RightButton: return WM_RBUTTONDOWN;
    case Qt::MiddleButton: return WM_MBUTTONDOWN;
    default: return 0;
    }
}

// Qt is asked to activate w's widget; its late report of that is known as our own request.
void RequestQtActivation(Window* w) {
    // Recorded before Qt is asked, so that a report arriving from inside activateWindow already
    // finds the request.
    S().requested.push_back(w->Handle());
    RaiseTopLevelWidget(w);
    w->widget->activateWindow();
}

// A button goes down on h: WM_MOUSEACTIVATE, then the top-level window is activated unless the answer
// says not to. False when the press is eaten or h is gone.
bool MouseActivate(HWND h, LRESULT hit, UINT message) {
    // A press starts afresh: requests still open would make ActivatedFromQt ignore the activation
    // that this click brings.
    S().requested.clear();
    Window* top = TopLevelOf(FromHandle(h));
    const HWND topHandle = top ? top->Handle() : nullptr;
    const LRESULT ma =
        SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle), MAKELPARAM(hit, message));
    if (!IsWindow(h)) return false;
    // The handler may have destroyed the top-level window, so it is looked up again from its
    // handle.
    top = FromHandle(topHandle);
    if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT && top && !(top->exStyle & WS_EX_NOACTIVATE) &&
        GetActiveWindow() != topHandle)
        SetActiveWindow(topHandle);
    // Activating and eating are separate answers: MA_ACTIVATEANDEAT activates but gives false,
    // MA_NOACTIVATE leaves activation alone but gives true.
    return ma != MA_ACTIVATEANDEAT && ma != MA_NOACTIVATEANDEAT && IsWindow(h);
}

}  // namespace

// Does the activation and focus part of a press on a control. False means the press goes no
// further: a parent is disabled, the answer to WM_MOUSEACTIVATE eats it, or a handler destroyed
// the control. A control that is itself disabled gives true at once, with no activation or focus
// change.
bool ControlPressFromQt(HWND control, Qt::MouseButton button, bool takesFocus) {
    if (!IsWindowEnabled(control)) return true;
    // The window it sits in is disabled (a modal dialog is up): the click goes nowhere.
    if (!EnabledWithItsParents(control)) return false;
    const UINT down = ButtonDownMessage(button);
    // A button without a message of its own is announced as the left one, so it still activates.
    if (!MouseActivate(control, HTCLIENT, down ? down : WM_LBUTTONDOWN)) return false;
    // Activation hands the keyboard to what the window last had focused; the control clicked takes it
    // back, as an edit or a button does on its own button-down.
    if (takesFocus && GetFocus() != control) SetFocus(control);
    return IsWindow(control);
}

// Finds the window a mouse event belongs to and queues its message. With a capture the message
// goes straight there; otherwise the window under the pointer is hit tested, activated on a press
// and asked for its cursor first, and any of these steps can end the delivery.
void DeliverMouse(Window* w, QMouseEvent* e, bool doubleClick) {
    HWND h = w->Handle();
    const POINT origin = WindowScreenOrigin(w);
    // Rounds down rather than towards zero: -0.5 becomes -1, outside the widget, where a plain
    // cast would give 0, inside it.
    const POINT screen{origin.x + static_cast<LONG>(std::floor(e->position().x())),
                       origin.y + static_cast<LONG>(std::floor(e->position().y()))};
    // Position, buttons and modifiers are recorded before any return below, so they stay current
    // even when no message is queued.
    S().cursorPos = screen;
    SyncButtons(e->buttons());
    SyncModifiers(e->modifiers());

    UINT message = WM_MOUSEMOVE;
    if (e->type() != QEvent::MouseMove) {
        const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
        const UINT base = ButtonDownMessage(e->button());
        if (!base) return;
        // Each button has three messages in a row: down, up, double-click. The left one has 0x201,
        // 0x202 and 0x203.
        message = press ? base : base + 1;
        // A class without CS_DBLCLKS gets the second press as an ordinary button-down.
        if (doubleClick) message = (w->cls->wc.style & CS_DBLCLKS) ? base + 2 : base;
    }
    WPARAM flags = 0;
    if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;

    MSG m{};
    m.time = GetTickCount();
    m.pt = screen;
    HWND capture = Live(S().capture);
    if (capture) {
        // The capture window takes every mouse message, wherever the pointer is.
        POINT c = screen;
        ScreenToClient(capture, &c);
        m.hwnd = capture;
        m.message = message;
        // No hit test, activation or WM_SETCURSOR here. The client coordinates may be negative
        // when the pointer is left of or above the capture window.
        m.wParam = flags;
        m.lParam = MAKELPARAM(c.x, c.y);
        EnqueueInput(m);
        return;
    }
    // Qt keeps sending to the widget a button went down on; without capture the window under the
    // pointer is the one that hears of it.
    {
        RECT wr;
        GetWindowRect(h, &wr);
        if (!PtInRect(&wr, screen)) {
            HWND under = WindowFromPoint(screen);
            if (!under) return;
            h = under;
        }
    }
    if (!EnabledWithItsParents(h)) return;
    const LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (!IsWindow(h) || hit == HTTRANSPARENT || hit == HTNOWHERE) return;
    // Counting from WM_LBUTTONDOWN, remainder 1 is a release: WM_RBUTTONUP is 0x205 - 0x201 = 4,
    // and 4 % 3 = 1. Down and double-click both count as presses.
    const bool press = message != WM_MOUSEMOVE && (message - WM_LBUTTONDOWN) % 3 != 1;
    if (press && !MouseActivate(h, hit, message)) return;
    // Set before WM_SETCURSOR, so that a SetCursor call in the handler reaches this window's
    // widget.
    S().cursorWindow = h;
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, message));
    if (!IsWindow(h)) return;
    m.hwnd = h;
    if (hit == HTCLIENT) {
        POINT c = screen;
        ScreenToClient(h, &c);
        m.message = message;
        m.wParam = flags;
        m.lParam = MAKELPARAM(c.x, c.y);
    } else {
        // The non-client messages run in the same order as the client ones: WM_LBUTTONDOWN, 0x201
        // - 0x200 + 0xA0, gives 0xA1, WM_NCLBUTTONDOWN. They carry the hit code and screen
        // coordinates instead of key flags and client coordinates.
        m.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(screen.x, screen.y);
    }
    EnqueueInput(m);
}

// Queues a key message to the focus window, else to the active window, else to w. The character is
// worked out here, while the Qt event exists, and travels with the message.
void DeliverKey(Window* w, QKeyEvent* e, bool down) {
    const int vk = VkFromQt(e->key(), e->modifiers());
    const int ch = down ? CharFromQt(vk, e) : -1;
    // A character without a known key still goes through, with a key code of 0.
    if (!vk && ch < 0) return;
    // Auto-repeat does not toggle, so holding Caps Lock flips it once.
    if (vk) SetKey(vk, down, down && !e->isAutoRepeat());
    // For Shift, Ctrl and Alt themselves the event's modifier flags are left out, so they cannot
    // overwrite the state just set for that key.
    if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) SyncModifiers(e->modifiers());
    HWND target = Live(S().focus);
    bool sysKey = false;
    if (!target) {
        target = Live(S().active);
        // With no focus window, the active window gets its keys as system keys.
        sysKey = target != nullptr;
    }
    if (!target) target = w->Handle();
    const bool alt = (e->modifiers() & Qt::AltModifier) != 0, ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    // Alt with Ctrl is how AltGr arrives, so that pair stays an ordinary key.
    if ((alt && !ctrl) || vk == VK_F1 + 9 /* F10 */) sysKey = true;
    MSG m{};
    m.hwnd = target;
    m.message = down ? (sysKey ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sysKey ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = static_cast<WPARAM>(vk);
    // The low word is a repeat count of 1. Bit 29 is Alt, bit 30 says the key was down before and
    // bit 31 that it is going up; a release without Alt gives 0xC0000001.
    DWORD lp = 1;
    if (alt) lp |= 1u << 29;
    if (down && e->isAutoRepeat()) lp |= 1u << 30;
    if (!down) lp |= 3u << 30;
    m.lParam = static_cast<LPARAM>(static_cast<DWORD>(lp));
    m.time = GetTickCount();
    m.pt = S().cursorPos;
    // Bit 16 marks that a character is present: 'A' travels as 0x10041, and 0 means none.
    m.lPrivate = ch >= 0 ? (0x10000u | static_cast<DWORD>(ch)) : 0;
    EnqueueInput(m);
}

// Takes over a position or size that Qt reports for a top-level window, holds it to the tracking
// limits and passes it on through SetWindowPos.
void TopLevelGeometryFromQt(Window* w, const QRect& g) {
    // RECT edges are exclusive, so the width is added to the left edge: left 10 and width 100 give
    // right 110, while QRect::right() would say 109.
    RECT r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    // An unchanged rectangle is mostly the echo of our own move; stopping here keeps the two sides
    // from answering each other.
    if (std::memcmp(&r, &w->rect, sizeof r) == 0) return;
    HWND h = w->Handle();
    // The user sizes within the window's tracking limits.
    if ((r.right - r.left) != (w->rect.right - w->rect.left) || (r.bottom - r.top) != (w->rect.bottom - w->rect.top)) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
        SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(w = FromHandle(h))) return;
        // std::clamp needs a lower limit no greater than the upper, so the minimum wins when a
        // program sets them crossed: minimum 200 and maximum 100 give 200. The left and top edges
        // stay where they are.
        r.right = r.left + std::clamp<LONG>(r.right - r.left, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        r.bottom = r.top + std::clamp<LONG>(r.bottom - r.top, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    }
    // The user moved or sized the window: the program hears of it as from SetWindowPos.
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The limits or a handler may have changed the rectangle, so the widget is brought back in
    // line with the window.
    if ((w = FromHandle(h))) SyncWidgetGeometry(w);
}

void ActivatedFromQt(Window* w, bool active) {
    InputState& s = S();
    if (!active || s.activating || (w->exStyle & WS_EX_NOACTIVATE)) return;
    HWND h = w->Handle();
    // Qt reports our own requests late; only an activation we did not ask for comes from the user.
    if (!s.requested.empty()) {
        // While any request is open, each report counts as an answer to one, even if it names
        // another window; only the matching entries are removed.
        s.requested.erase(std::remove(s.requested.begin(), s.requested.end(), h), s.requested.end());
        return;
    }
    // A click into a disabled window does not make it active: the window that is (the dialog that
    // disabled it) comes back in front with its keyboard, once Qt has done with its own activation.
    if (w->style & WS_DISABLED) {
        // The timer holds no window pointer. It looks up the active window when it fires, since
        // that may have changed or gone by then.
        QTimer::singleShot(0, [] {
            Window* active = FromHandle(Live(S().active));
            if (!active || (active->style & WS_DISABLED) || !active->widget || !active->widget->isVisible() ||
                active->widget->isActiveWindow())
                return;
            RequestQtActivation(active);
        });
        return;
    }
    if (Live(s.active) != h) {
        // Keeps SetActiveWindow from asking Qt for the activation that Qt has just reported.
        s.activating = true;
        SetActiveWindow(h);
        s.activating = false;
    }
}

// Removes a window from the input state. Its open requests go too, since one that is never
// answered would make ActivatedFromQt keep ignoring the user's activations.
void ForgetWindowInput(Window* w) {
    HWND h = w->Handle();
    InputState& s = S();
    if (s.capture == h) s.capture = nullptr;
    if (s.cursorWindow == h) s.cursorWindow = nullptr;
    if (s.active == h) s.active = nullptr;
    s.requested.erase(std::remove(s.requested.begin(), s.requested.end(), h), s.requested.end());
    if (s.focus && (s.focus == h)) {
        // The focus moves to the parent of a destroyed child.
        s.focus = nullptr;
        if (w->parent && !w->parent->destroying) SetFocus(w->parent->Handle());
    }
}

// The standard id decides first, then the picture. An id without a Qt shape here and without a
// picture shows the arrow.
QCursor IconObject::ToQCursor() const {
    switch (standardId) {
    case 32512: return QCursor(Qt::ArrowCursor);
    case 32513: return QCursor(Qt::IBeamCursor);
    case 32514: return QCursor(Qt::WaitCursor);
    case 32515: return QCursor(Qt::CrossCursor);
    case 32516: return QCursor(Qt::UpArrowCursor);
    case 32642: return QCursor(Qt::SizeFDiagCursor);
    case 32643: return QCursor(Qt::SizeBDiagCursor);
    case 32644: return QCursor(Qt::SizeHorCursor);
    case 32645: return QCursor(Qt::SizeVerCursor);
    case 32646: return QCursor(Qt::SizeAllCursor);
    case 32648: return QCursor(Qt::ForbiddenCursor);
    case 32649: return QCursor(Qt::PointingHandCursor);
    case 32650: return QCursor(Qt::BusyCursor);
    case 32651: return QCursor(Qt::WhatsThisCursor);
    default: break;
    }
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), hotspot.x, hotspot.y);
}

IconObject* IconFromHandle(HICON h) {
    return h && S().icons.count(h) ? static_cast<IconObject*>(h) : nullptr;
}

// The new object is registered at once and belongs to the handle until DestroyIcon. The picture is
// converted to ARGB32, the format IconObject promises its readers.
HICON CreateIconObject(const QImage& image, bool isCursor, POINT hotspot) {
    auto* o = new IconObject;
    o->isCursor = isCursor;
    o->image = image.convertToFormat(QImage::Format_ARGB32);
    o->hotspot = hotspot;
    S().icons.insert(o);
    return o;
}

namespace {
// Makes a standard cursor or icon on first use and keeps it, so the same id gives the same handle
// each time. Cursors and icons have separate tables because their ids overlap: 32512 is the arrow
// and also the application icon.
HICON StandardObject(UINT id, bool cursor) {
    static std::map<UINT, IconObject*>* cursors = new std::map<UINT, IconObject*>;
    static std::map<UINT, IconObject*>* icons = new std::map<UINT, IconObject*>;
    auto& table = cursor ? *cursors : *icons;
    // A reference to the table's slot, so the assignment below also stores the new object in the
    // table.
    IconObject*& o = table[id];
    if (!o) {
        o = new IconObject;
        o->isCursor = cursor;
        o->standardId = id;
        S().icons.insert(o);
    }
    return o;
}
}  // namespace

}  // namespace qy::user

using namespace qy::user;

// Gives the mouse to hwnd and returns the previous holder. An invalid handle changes nothing;
// releasing is left to ReleaseCapture.
HWND SetCapture(HWND hwnd) {
    InputState& s = S();
    HWND prev = Live(s.capture);
    Window* w = FromHandle(hwnd);
    if (!w) return prev;
    if (prev && prev != hwnd) {
        if (Window* p = FromHandle(prev); p && p->ownWidget && QWidget::mouseGrabber() == p->widget)
            p->widget->releaseMouse();
        SendMessage(prev, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
        if (!(w = FromHandle(hwnd))) return prev;
    }
    s.capture = hwnd;
    // Captured messages skip the step that sets the cursor window, so it is set here and SetCursor
    // works during a drag.
    s.cursorWindow = hwnd;
    // Qt's own grab is taken only by a visible window with its own widget on a real display;
    // otherwise only the recorded capture steers the messages.
    if (w->ownWidget && w->widget && w->widget->isVisible() && HasWindowSystem()) w->widget->grabMouse();
    return prev;
}

BOOL ReleaseCapture() {
    InputState& s = S();
    HWND prev = Live(s.capture);
    // Cleared before WM_CAPTURECHANGED is sent, so the handler sees no capture and may call
    // ReleaseCapture again without a second message.
    s.capture = nullptr;
    if (Window* p = FromHandle(prev)) {
        if (p->widget && QWidget::mouseGrabber() == p->widget) p->widget->releaseMouse();
        SendMessage(prev, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() { return Live(S().capture); }

// Moves the keyboard focus, activating the top-level window first if needed. The order is
// activation, WM_KILLFOCUS, the new state, then WM_SETFOCUS, so GetFocus still names the old
// window during WM_KILLFOCUS.
HWND SetFocus(HWND hwnd) {
    InputState& s = S();
    HWND prev = Live(s.focus);
    if (!hwnd) {
        s.focus = nullptr;
        if (prev) SendMessage(prev, WM_KILLFOCUS, 0, 0);
        return prev;
    }
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (prev == hwnd) return prev;
    Window* top = TopLevelOf(w);
    if (Live(s.active) != top->Handle()) {
        SetActiveWindow(top->Handle());
        // A WM_ACTIVATE handler often sets the focus itself, so the old focus is read again; if it
        // is already hwnd, nothing is left to do.
        prev = Live(s.focus);
        if (prev == hwnd || !(w = FromHandle(hwnd))) return prev;
    }
    if (prev) {
        SendMessage(prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        if (!(w = FromHandle(hwnd))) return prev;
    }
    s.focus = hwnd;
    if (w->widget && !w->widget->hasFocus()) w->widget->setFocus(Qt::OtherFocusReason);
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
    return prev;
}

HWND GetFocus() { return Live(S().focus); }

// Activates the top-level window that hwnd belongs to and returns the one active before. The old
// window hears of it first, then Qt is asked, then the new window is told.
HWND SetActiveWindow(HWND hwnd) {
    InputState& s = S();
    HWND prev = Live(s.active);
    Window* w = TopLevelOf(FromHandle(hwnd));
    if (!w) return prev;
    HWND h = w->Handle();
    if (prev == h) return prev;
    // Set before any message goes out, so a handler that calls SetFocus or SetActiveWindow for
    // this window does not start the activation over.
    s.active = h;
    BringTopLevelForward(w);
    if (prev) {
        SendMessage(prev, WM_NCACTIVATE, FALSE, 0);
        SendMessage(prev, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(prev)), reinterpret_cast<LPARAM>(h));
    }
    if (!IsWindow(h)) return prev;
    if (w->widget && w->widget->isVisible() && !s.activating) {
        s.activating = true;
        RequestQtActivation(w);
        s.activating = false;
    }
    // Palette windows get their say before the focus arrives.
    SendMessage(h, WM_QUERYNEWPALETTE, 0, 0);
    SendMessage(h, WM_NCACTIVATE, TRUE, 0);
    SendMessage(h, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(h)), reinterpret_cast<LPARAM>(prev));
    return prev;
}

HWND GetActiveWindow() { return Live(S().active); }
// The result says that the window still exists, not that it came to the front.
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd), IsWindow(hwnd); }
HWND GetForegroundWindow() { return GetActiveWindow(); }
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

SHORT GetKeyState(int vk) {
    const BYTE k = S().keys[static_cast<size_t>(vk & 0xFF)];
    // The high bits make the result negative while the key is down: held and toggled gives 0xFF81,
    // toggled alone gives 1.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    // Reports only whether the key is down; it reads the same table as GetKeyState and leaves out
    // the toggle.
    return static_cast<SHORT>((S().keys[static_cast<size_t>(vk & 0xFF)] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    std::copy(S().keys.begin(), S().keys.end(), state);
    return TRUE;
}

// Sets a key without a Qt event. A left or right modifier also sets the general one, so VK_LSHIFT
// shows up as VK_SHIFT, but not the other way round. Toggle bits stay as they are.
void QySetKeyState(int vk, bool down) {
    SetKey(vk, down, false);
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(VK_SHIFT, down, false);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(VK_CONTROL, down, false);
    if (vk == VK_LMENU || vk == VK_RMENU) SetKey(VK_MENU, down, false);
}

void QyResetKeyState() { S().keys.fill(0); }

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!instance && IS_INTRESOURCE(name)) {
        const UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
        // An id in this range without a Qt shape still gets a handle, which shows as the arrow.
        if (id >= 32512 && id <= 32651) return StandardObject(id, true);
        return nullptr;
    }
    return QyLoadResourceCursor(instance, name);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!instance && IS_INTRESOURCE(name)) {
        const UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
        if (id >= 32512 && id <= 32517) return StandardObject(id, false);
        return nullptr;
    }
    return QyLoadResourceIcon(instance, name);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR prev = S().cursor;
    S().cursor = cursor;
    ApplyCursor();
    return prev;
}

HCURSOR GetCursor() { return S().cursor; }

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    // A real display knows the pointer outside our windows too; offscreen, the last input tells.
    if (HasWindowSystem()) {
        const QPoint p = QCursor::pos();
        S().cursorPos = POINT{p.x(), p.y()};
    }
    *pt = S().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // Recorded as well as passed to Qt, so GetCursorPos gives it back where there is no real
    // display.
    S().cursorPos = POINT{x, y};
    QCursor::setPos(x, y);
    return TRUE;
}

int ShowCursor(BOOL show) {
    // A count, not a switch: two hides take it from 0 to -2, and one show, to -1, still leaves the
    // cursor hidden.
    S().showCount += show ? 1 : -1;
    ApplyCursor();
    return S().showCount;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL DestroyIcon(HICON icon) {
    IconObject* o = IconFromHandle(icon);
    // Standard and shared objects are handed out to many callers under one handle, so a single
    // caller cannot destroy them.
    if (!o || o->standardId || o->shared) return FALSE;
    S().icons.erase(o);
    // Keeps GetCursor from returning a handle whose object is gone.
    if (S().cursor == icon) S().cursor = nullptr;
    delete o;
    return TRUE;
}

namespace {
int g_waitDepth = 0;
}

void QyBeginWaitCursor() {
    // Qt stacks override cursors, so only the outermost call pushes one; nested calls just count.
    if (g_waitDepth++ == 0 && QGuiApplication::instance()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QyEndWaitCursor() {
    // An end without a begin is ignored, so the depth never falls below zero.
    if (g_waitDepth == 0) return;
    if (--g_waitDepth == 0 && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

void QyRestoreWaitCursor() {
    // Puts the wait cursor back if it was removed during a wait. The check for an existing
    // override avoids a second push, which the single restore in QyEndWaitCursor would leave
    // behind.
    if (g_waitDepth > 0 && QGuiApplication::instance() && !QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

int QyWaitCursorDepth() { return g_waitDepth; }

UINT QyStandardCursorId(HCURSOR cursor) {
    IconObject* o = IconFromHandle(cursor);
    // 0 stands both for an unknown handle and for a cursor that is not a standard one.
    return o ? o->standardId : 0;
}
