// The sketch program on its own, for a look in a real window: xvfb-run build/dev/tests/user_demo
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/user/widget_class.h"
#include "sketch.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto* frame = new CSketchFrame;
    frame->m_quitOnDestroy = TRUE;
    if (!frame->CreateFrame(60, 60, 480, 360)) return 1;
    // --seconds N closes the window after N seconds, for an unattended look.
    for (int i = 1; i + 1 < argc; ++i)
        if (QString(argv[i]) == "--seconds") {
            HWND h = frame->m_hWnd;
            QTimer::singleShot(QString(argv[i + 1]).toInt() * 1000, [h] { PostMessage(h, WM_CLOSE, 0, 0); });
        }
    // --script plays a little input through Qt, as a person would give it: a stroke, some keys and the
    // pop-up menu, which it closes again a second later.
    for (int i = 1; i < argc; ++i)
        if (QString(argv[i]) == "--script") {
            QWidget* view = QyWidgetOf(frame->m_view.m_hWnd);
            auto mouse = [view](QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held) {
                QMouseEvent e(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
                QApplication::sendEvent(view, &e);
            };
            QTimer::singleShot(500, [=] {
                mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(40, 60), Qt::LeftButton);
                mouse(QEvent::MouseMove, Qt::NoButton, QPoint(300, 200), Qt::LeftButton);
                mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(300, 200), Qt::NoButton);
                for (const char* c : {"h", "e", "l", "l", "o"}) {
                    QKeyEvent k(QEvent::KeyPress, Qt::Key_A + (c[0] - 'a'), Qt::NoModifier, c);
                    QApplication::sendEvent(view, &k);
                }
            });
            QTimer::singleShot(900, [=] { mouse(QEvent::MouseButtonRelease, Qt::RightButton, QPoint(320, 90), Qt::NoButton); });
            QTimer::singleShot(3000, [] {
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            });
        }
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    delete frame;
    return static_cast<int>(msg.wParam);
}
