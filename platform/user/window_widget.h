// The Qt widget of a window that paints itself: it shows the window's backing surface and turns Qt's
// input events into the window's messages.
#pragma once

#include <QWidget>

#include "platform/user/window_impl.h"

namespace qy::user {

class WindowWidget : public QWidget {
public:
    WindowWidget(Window* w, QWidget* parent);
    ~WindowWidget() override;

    // The window is gone; events are ignored from now on.
    void Detach() { m_window = nullptr; }
    void UpdateWindowFlags();
    // The menu bar widget, placed in the non-client menu area.
    void SetMenuBar(QWidget* bar);
    void LayoutMenuBar();
    // Qt widgets of control classes report focus changes through this filter.
    static void WatchControl(Window* w, QWidget* widget);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    Window* m_window;
    QWidget* m_menuBar = nullptr;
};

// Input entry points the widgets call (input.cpp).
void DeliverMouse(Window* w, QMouseEvent* e, bool doubleClick);
void DeliverKey(Window* w, QKeyEvent* e, bool down);
// A button went down on a control's own widget, before the control sees it: the control's window is
// mouse-activated as any other, and a control that a click focuses takes the keyboard. False when the
// press is to be eaten.
bool ControlPressFromQt(HWND control, Qt::MouseButton button, bool takesFocus);
// The window manager moved, resized, activated or closed a top-level window.
void TopLevelGeometryFromQt(Window* w, const QRect& geometry);
void ActivatedFromQt(Window* w, bool active);
// Dropped files arrive as WM_DROPFILES (drop.cpp).
void DeliverDrop(Window* w, QDropEvent* e);

}  // namespace qy::user
