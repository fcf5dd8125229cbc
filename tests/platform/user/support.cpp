/*
 * Provides the recording window class and the Qt input used by the window tests. A message is
 * logged first, then offered to Handler(), and falls through to DefWindowProc if that is empty or
 * returns false. The log and the handler are shared by all test windows, so entries stay until
 * someone clears them.
 */
#include "support.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/user/window_impl.h"

namespace {

LRESULT TestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log().push_back(Recorded{h, m, w, l});
    LRESULT r = 0;
    // The handler's result counts only when it returns true; otherwise whatever it wrote to r is
    // dropped.
    if (Handler() && Handler()(h, m, w, l, &r)) return r;
    return DefWindowProc(h, m, w, l);
}

// The window class of the test windows, registered by the first window made.
void RegisterTestClass() {
    // A static initializer runs once, which matters because registering the same class name again
    // would fail.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "QyTestWnd";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
}

}  // namespace

std::vector<Recorded>& Log() {
    static std::vector<Recorded> log;
    return log;
}

std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& Handler() {
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> h;
    return h;
}

HWND MakeWindow(DWORD style, int x, int y, int w, int h, HWND parent, DWORD exStyle, UINT id) {
    RegisterTestClass();
    // For a child window the menu argument carries the control id, which is how GetDlgItem finds
    // it.
    return CreateWindowEx(exStyle, "QyTestWnd", "test", style, x, y, w, h, parent,
                          reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

std::vector<Recorded> Only(UINT message) {
    std::vector<Recorded> r;
    for (const Recorded& m : Log())
        if (m.message == message) r.push_back(m);
    return r;
}

std::vector<UINT> Messages(HWND hwnd) {
    std::vector<UINT> r;
    for (const Recorded& m : Log())
        if (m.hwnd == hwnd) r.push_back(m.message);
    return r;
}

void SendMouse(HWND hwnd, QEvent::Type type, Qt::MouseButton button, POINT p, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
    auto* w = qy::user::FromHandle(hwnd);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(w && w->widget);
    RECT r;
    GetWindowRect(hwnd, &r);
    // Window coordinates plus the window's screen origin: point (5, 5) of a window at (10, 20) is
    // (15, 25) on the screen.
    const QPointF local(p.x, p.y), global(r.left + p.x, r.top + p.y);
    QMouseEvent e(type, local, local, global, button, buttons, mods);
    QApplication::sendEvent(w->widget.data(), &e);
}

void SendKey(HWND hwnd, QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers mods, bool autoRepeat) {
    auto* w = qy::user::FromHandle(hwnd);
    ASSERT_TRUE(w && w->widget);
    QKeyEvent e(type, key, mods, text, autoRepeat);
    QApplication::sendEvent(w->widget.data(), &e);
}

void Pump() { QyPumpMessages(); }
