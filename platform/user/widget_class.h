// Window classes whose windows are Qt widgets that draw themselves (the controls): the class's window
// procedure still gets every message, and the widget stands where the window is.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/user/window.h"

// The factory makes the widget as a child of parent (nullptr for a top-level window).
using QyWidgetFactory = std::function<QWidget*(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)>;
ATOM QyRegisterWidgetClass(const WNDCLASS& wc, QyWidgetFactory factory);
// The Qt widget that stands for a window, or nullptr.
QWidget* QyWidgetOf(HWND hwnd);
