/*
 * Drives file drops through the message queue and reads them back with the HDROP queries. A drop
 * starts as a Qt event on the window's widget or as a QyDropFiles call, waits in the queue as
 * WM_DROPFILES, and reaches the handler when Pump runs. The handle in wParam answers queries until
 * DragFinish is called or its window is destroyed with the message still pending.
 */
#include "fixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

using DropTest = UserTest;

TEST_F(DropTest, ThreeDroppedFilesArriveInOrder) {
    // The library maker's window takes files from its creation on.
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, WS_EX_ACCEPTFILES);
    EXPECT_TRUE(QyWidgetOf(h)->acceptDrops());
    std::vector<std::string> got;
    POINT where{};
    BOOL inside = FALSE;
    Handler() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_DROPFILES) return false;
        auto drop = reinterpret_cast<HDROP>(w);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            char buf[MAX_PATH];
            DragQueryFile(drop, i, buf, MAX_PATH);
            got.push_back(buf);
        }
        // The point has to be read before DragFinish, which ends the life of the handle.
        inside = DragQueryPoint(drop, &where);
        DragFinish(drop);
        *r = 0;
        return true;
    };
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/b.qly"), QUrl::fromLocalFile("/tmp/a.gif"),
                  QUrl::fromLocalFile("/tmp/c.wav")});
    QDropEvent e(QPointF(12, 34), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    // Straight to the widget: without a drag in progress Qt's own delivery drops the event.
    static_cast<QObject*>(qy::user::FromHandle(h)->widget.data())->event(&e);
    EXPECT_TRUE(got.empty());  // posted
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"/tmp/b.qly", "/tmp/a.gif", "/tmp/c.wav"}));
    EXPECT_TRUE(inside);
    EXPECT_EQ(where.x, 12);
    EXPECT_EQ(where.y, 34);
}

TEST_F(DropTest, QueriesCutLongPathsAndRefuseBadIndexes) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HDROP kept = nullptr;
    Handler() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        // Keeps the handle without finishing it, so the queries after Pump still have a drop to
        // read.
        if (m == WM_DROPFILES) kept = reinterpret_cast<HDROP>(w);
        return false;
    };
    // The window is 100 wide, so x = 200 lies outside it and DragQueryPoint must return FALSE.
    QyDropFiles(h, {"/a/long/path.qyl"}, POINT{200, 5});
    Pump();
    ASSERT_TRUE(kept);
    char small[6];
    // Six bytes hold five characters and the terminator, and the result counts only the
    // characters. Without a buffer the full length comes back, 16 here.
    EXPECT_EQ(DragQueryFile(kept, 0, small, sizeof small), 5u);
    EXPECT_STREQ(small, "/a/lo");
    EXPECT_EQ(DragQueryFile(kept, 0, nullptr, 0), 16u);
    EXPECT_EQ(DragQueryFile(kept, 1, small, sizeof small), 0u);
    POINT p;
    EXPECT_FALSE(DragQueryPoint(kept, &p));  // outside the client area
    DragFinish(kept);
    EXPECT_EQ(DragQueryFile(kept, 0xFFFFFFFF, nullptr, 0), 0u);
}

}  // namespace

namespace {

using DropLifeTest = UserTest;

TEST_F(DropLifeTest, ADropForAWindowThatIsGoneIsFinished) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    QyDropFiles(h, {"/tmp/x.bmp"}, POINT{1, 1});
    MSG m;
    // PM_NOREMOVE leaves the message queued, so DestroyWindow still finds the drop undelivered.
    ASSERT_TRUE(PeekMessage(&m, h, WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE));
    const auto drop = reinterpret_cast<HDROP>(m.wParam);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 1u);
    DestroyWindow(h);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u);
}

}  // namespace
