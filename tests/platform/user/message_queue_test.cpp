#include <QEventLoop>
#include <QTimer>

#include "fixture.h"

namespace {

using MessageQueue = UserTest;

// What a message box's own loop does meanwhile: Qt's events, until the window has painted.
void RunQtModalUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    int turns = 0;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || ++turns > 100) loop.quit();
    });
    check.start(0);
    loop.exec();
}

TEST_F(MessageQueue, PeekFiltersByWindowAndRangeInOrder) {
    TestClock clock(500);
    HWND one = Make(WS_POPUP, 0, 0, 10, 10);
    HWND two = Make(WS_POPUP, 0, 0, 10, 10);
    HWND three = Make(WS_POPUP, 0, 0, 10, 10);
    HWND oneChild = Make(WS_CHILD, 0, 0, 5, 5, one);
    Pump();
    PostMessage(one, WM_LBUTTONDOWN, 1, 2);
    PostMessage(two, WM_KEYDOWN, 'A', 0);
    PostMessage(oneChild, WM_KEYDOWN, 'B', 0);
    PostMessage(nullptr, WM_USER + 5, 0, 0);

    MSG m{};
    // Without PM_REMOVE the message stays; a window filter takes the window's descendants too.
    ASSERT_TRUE(PeekMessage(&m, one, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, WPARAM('B'));
    EXPECT_EQ(m.time, 500u);
    ASSERT_TRUE(PeekMessage(&m, one, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(m.hwnd, oneChild);
    EXPECT_FALSE(PeekMessage(&m, one, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, three, 0, 0, PM_NOREMOVE));
    // (HWND)-1 takes only messages for no window.
    ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 5));

    // nullptr takes any window; 0..0 takes any number, oldest first.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.hwnd, two);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(m.lParam, 2);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 5));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, WindowsThatDoNotExistAreRefused) {
    HWND gone = Make(WS_POPUP, 0, 0, 10, 10);
    PostMessage(gone, WM_USER, 0, 0);
    DestroyWindow(gone);
    MSG m;
    // The destroyed window's messages went with it.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), 1400u);
    EXPECT_FALSE(PeekMessage(&m, gone, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueue, AModalQtLoopOpenedWhilePaintingLetsTheOtherWindowsPaint) {
    HWND asking = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    HWND behind = Make(WS_POPUP | WS_VISIBLE, 50, 0, 40, 40);
    Pump();
    bool behindPainted = false, paintedMeanwhile = false;
    Handler() = [&](HWND h, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        if (h == behind) behindPainted = true;
        // The asking window's painting puts a question up, as an image whose library is missing does.
        if (h == asking) {
            RunQtModalUntil([&] { return behindPainted; });
            paintedMeanwhile = behindPainted;
        }
        EndPaint(h, &ps);
        *result = 0;
        return true;
    };
    // Painting dispatched by the message loop, and painting asked for from inside its pumping of Qt.
    for (bool fromQt : {false, true}) {
        behindPainted = paintedMeanwhile = false;
        if (fromQt) {
            QTimer::singleShot(0, [&] {
                InvalidateRect(behind, nullptr, FALSE);
                UpdateWindow(asking);
            });
            InvalidateRect(asking, nullptr, FALSE);
            MSG m;
            PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
        } else {
            InvalidateRect(asking, nullptr, FALSE);
            InvalidateRect(behind, nullptr, FALSE);
            Pump();
        }
        EXPECT_TRUE(paintedMeanwhile) << fromQt;
    }
    Handler() = nullptr;
}

}  // namespace
