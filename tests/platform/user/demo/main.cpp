// The sketch program on its own, for a look in a real window: xvfb-run build/dev/tests/user_demo
#include <QApplication>
#include <QTimer>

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
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    delete frame;
    return static_cast<int>(msg.wParam);
}
