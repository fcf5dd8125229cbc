// Mouse input as a person makes it: Qt events at a screen point, sent to the widget of the window
// under the pointer, then the window messages they became, dispatched.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "platform/framework.h"
#include "platform/user/widget_class.h"

inline void QtMouseAt(HWND hwnd, QEvent::Type type, POINT screen, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* widget = QyWidgetOf(hwnd);
    ASSERT_NE(widget, nullptr);
    RECT r{};
    GetWindowRect(hwnd, &r);
    QPoint local(screen.x - r.left, screen.y - r.top);
    // Qt gives a click to the innermost widget under it: an edit's viewport, not the edit.
    if (QWidget* inner = widget->childAt(local)) {
        local = inner->mapFrom(widget, local);
        widget = inner;
    }
    const QPointF at(local), global(screen.x, screen.y);
    QMouseEvent e(type, at, at, global, button, buttons, mods);
    QApplication::sendEvent(widget, &e);
    QyPumpMessages();
}

inline POINT ScreenOf(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

// A move to the point, then a left click there.
inline void QtClickAt(HWND hwnd, POINT screen) {
    QtMouseAt(hwnd, QEvent::MouseMove, screen);
    QtMouseAt(hwnd, QEvent::MouseButtonPress, screen, Qt::LeftButton, Qt::LeftButton);
    QtMouseAt(hwnd, QEvent::MouseButtonRelease, screen, Qt::LeftButton);
}
