// The notes program in a real window: xvfb-run build/dev/tests/framework_demo [--seconds N] [file]
#include <QApplication>
#include <QTimer>

#include "notes.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    RegisterNotesResources();
    std::vector<char*> rest{argv[0]};
    int seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (QString(argv[i]) == "--seconds" && i + 1 < argc) seconds = QString(argv[++i]).toInt();
        else rest.push_back(argv[i]);
    }
    QySetCommandLine(static_cast<int>(rest.size()), rest.data());
    CNotesApp app;
    // --seconds N shows the modeless and the modal dialog, then closes the program after N seconds.
    if (seconds > 0)
        QTimer::singleShot(0, [seconds] {
            CWnd* main = AfxGetMainWnd();
            if (!main) return;
            main->SendMessage(WM_COMMAND, ID_NOTE_FIND);
            QTimer::singleShot(seconds * 500, [] {
                if (CWnd* w = AfxGetMainWnd()) w->PostMessage(WM_COMMAND, ID_NOTE_SETTINGS);
            });
            QTimer::singleShot(seconds * 1000, [] {
                // The modal dialog ends first, then the program, answering No to saving.
                QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
                if (HWND dialog = GetActiveWindow()) PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                if (CWnd* w = AfxGetMainWnd()) w->PostMessage(WM_CLOSE);
            });
        });
    return AfxWinMain();
}
