// Helpers of the window-layer tests: a recording window class and Qt input sent to a window's widget.
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <vector>

#include "platform/winapi.h"
#include "platform/user/widget_class.h"
#include "platform/user/window_impl.h"

struct Recorded {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Windows of class "QyTestWnd" record every message into Log() and then ask Handler(), if set, or
// DefWindowProc.
std::vector<Recorded>& Log();
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& Handler();
HWND MakeWindow(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD exStyle = 0, UINT id = 0);
// The messages of one kind in the log, in order.
std::vector<Recorded> Only(UINT message);
std::vector<UINT> Messages(HWND hwnd);

// Qt input at a point of the window (window coordinates, so the non-client area is reachable).
void SendMouse(HWND hwnd, QEvent::Type type, Qt::MouseButton button, POINT windowPt,
               Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
void SendKey(HWND hwnd, QEvent::Type type, int key, const QString& text = QString(),
             Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false);
// Dispatches everything queued.
void Pump();
