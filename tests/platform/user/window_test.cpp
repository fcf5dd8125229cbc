/*
 * Exercises the life of windows on top of Qt widgets: creation, frames, moving, z-order,
 * activation, closing and destruction. The tests act either through Win32 calls or directly on the
 * Qt widget, as a user or window manager would, then compare the recorded messages with the state
 * that both sides report. Handler() lets a test refuse or answer single messages. Work that the
 * layer puts off, such as deleting a widget, shows only after Pump().
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "fixture.h"
#include "platform/user/widget_class.h"

namespace {

using WindowTest = UserTest;

TEST_F(WindowTest, CreationSendsItsMessagesInOrderAndMinusOneFromCreateRefuses) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 10, 20, 100, 50);
    ASSERT_TRUE(h);
    const std::vector<UINT> got = Messages(h);
    // Only the first four messages are compared, since a visible window gets more after them.
    // There must be at least four for the range to be valid.
    const std::vector<UINT> start(got.begin(), got.begin() + 4);
    EXPECT_EQ(start, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // A popup without a border has no frame, so its client size equals its window size.
    EXPECT_EQ(Only(WM_SIZE).front().lParam, MAKELPARAM(100, 50));
    EXPECT_TRUE(IsWindowVisible(h));

    // Set once the first window exists, so only the next creation is refused.
    Handler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE) return false;
        *r = -1;
        return true;
    };
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 10, 10), nullptr);
    // The refused window is torn down completely, and since the first one is still alive, the
    // single WM_NCDESTROY belongs to the refused one.
    EXPECT_EQ(Only(WM_NCDESTROY).size(), 1u);
}

TEST_F(WindowTest, FramesMakeTheClientAreaAndPointsMapThroughIt) {
    // Caption 19, thick frame 4 on each side.
    HWND top = Make(WS_OVERLAPPEDWINDOW, 100, 50, 300, 200);
    RECT wr, cr;
    GetWindowRect(top, &wr);
    GetClientRect(top, &cr);
    EXPECT_EQ(wr.left, 100);
    EXPECT_EQ(wr.top, 50);
    // Two frame sides of 4 take 8 from the width. The height also loses the caption: 200 - 8 - 19
    // = 173.
    EXPECT_EQ(cr.right, 300 - 8);
    EXPECT_EQ(cr.bottom, 200 - 8 - 19);

    HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 40, top, WS_EX_CLIENTEDGE, 7);
    GetClientRect(child, &cr);
    // The border takes 1 pixel and the client edge 2, so 3 on each side.
    EXPECT_EQ(cr.right, 50 - 6);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // A child is placed in its parent's client area, so the sum is the parent's position, its
    // frame, the child's offset and the child's own edge: 117. Downwards the caption is added,
    // which gives 86.
    EXPECT_EQ(p.x, 100 + 4 + 10 + 3);
    EXPECT_EQ(p.y, 50 + 4 + 19 + 10 + 3);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), top);

    // The way back: the client size found above has to give the 300 x 200 window again.
    RECT want{0, 0, 292, 173};
    AdjustWindowRectEx(&want, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(want.right - want.left, 300);
    EXPECT_EQ(want.bottom - want.top, 200);
}

TEST_F(WindowTest, MoveAndPlacementReportSizeAndKeepTheNormalRectangle) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    Log().clear();
    MoveWindow(h, 20, 30, 250, 120, TRUE);
    ASSERT_EQ(Only(WM_SIZE).size(), 1u);
    EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(250 - 8, 120 - 27));
    // A move alone sends no WM_SIZE.
    Log().clear();
    // The zero size is ignored because of SWP_NOSIZE.
    SetWindowPos(h, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(Only(WM_SIZE).empty());
    EXPECT_EQ(Only(WM_MOVE).size(), 1u);

    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    WINDOWPLACEMENT wp{};
    GetWindowPlacement(h, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // While minimized, the window still reports the rectangle it will return to: left 40 and width
    // 250, so right is 290.
    EXPECT_EQ(wp.rcNormalPosition.left, 40);
    EXPECT_EQ(wp.rcNormalPosition.right, 290);
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 40);

    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{5, 6, 105, 106};
    SetWindowPlacement(h, &wp);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 106);
}

TEST_F(WindowTest, TextIsCutToTheBufferAndEnumWindowsSeesTopLevelsOnly) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    Make(WS_CHILD, 0, 0, 5, 5, a);
    SetWindowText(a, "Quillory - one");
    char buf[9];
    // Nine bytes take eight characters and the terminator. A buffer length of 0 copies nothing,
    // while GetWindowTextLength gives the full 14 whatever was cut.
    EXPECT_EQ(GetWindowText(a, buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "Quillory");
    EXPECT_EQ(GetWindowText(a, buf, 0), 0);
    EXPECT_EQ(GetWindowTextLength(a), 14);

    std::vector<HWND> seen;
    // The lambda has to become a plain function pointer and so can't capture; the list travels
    // through the LPARAM instead. Returning TRUE keeps the enumeration going.
    EnumWindows([](HWND h, LPARAM l) {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    // Counted per window rather than by list size, as other top-level windows may be in the list.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), a), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), b), 1);
    for (HWND h : seen) EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & WS_CHILD, 0);
}

TEST_F(WindowTest, DestroyGoesParentFirstThenChildrenFirstAndTakesOwnedWindows) {
    HWND top = Make(WS_POPUP, 0, 0, 100, 100);
    HWND kid = Make(WS_CHILD, 0, 0, 10, 10, top);
    // A popup made with a parent is owned by it and not a child, so it's destroyed separately and
    // before the owner's own WM_DESTROY.
    HWND owned = Make(WS_POPUP, 0, 0, 10, 10, top);
    Log().clear();
    DestroyWindow(top);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Recorded& r : Log())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.push_back({r.hwnd, r.message});
    // The owned window is finished first. Then the parent hears WM_DESTROY ahead of its child, but
    // its WM_NCDESTROY comes last, when the child is gone.
    const std::vector<std::pair<HWND, UINT>> want{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY},
                                                  {kid, WM_DESTROY},   {kid, WM_NCDESTROY},   {top, WM_NCDESTROY}};
    EXPECT_EQ(order, want);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(kid));
    EXPECT_FALSE(IsWindow(owned));
    // Handles of destroyed windows are tolerated: sending gives 0 and posting fails.
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(kid, WM_USER, 0, 0));
}

TEST_F(WindowTest, OwnedWindowsStayInFrontOfTheirOwnerWhenItComesForward) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND palette = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner);
    HWND bar = Make(WS_POPUP | WS_VISIBLE, 70, 10, 50, 50, owner);
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    // Walks down the z-order from a and tells whether b comes somewhere behind it.
    auto before = [](HWND a, HWND b) {
        for (HWND h = GetWindow(a, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
            if (h == b) return true;
        return false;
    };
    // The unary plus turns both lambdas into the same function pointer type; as two different
    // closure types they couldn't share one list.
    for (auto bringForward : {+[](HWND h) { SetActiveWindow(h); },
                              +[](HWND h) { SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }}) {
        // Puts the other window in front again in each round, so the owner really has to come
        // forward.
        SetActiveWindow(other);
        bringForward(owner);
        // The owned windows also keep their order among themselves: from the front it is bar,
        // palette, owner, other.
        EXPECT_TRUE(before(bar, palette));
        EXPECT_TRUE(before(palette, owner));
        EXPECT_TRUE(before(owner, other));
    }
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++shows;
        // Returning false passes the event on, so counting doesn't change how the widget is shown.
        return false;
    }
};

TEST_F(WindowTest, AWindowShownBeforeItsOwnerAppearsAgainWhenTheOwnerDoes) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HWND bar = Make(WS_POPUP | WS_VISIBLE, 70, 10, 50, 50, owner, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
    QWidget* barWidget = QyWidgetOf(bar);
    ASSERT_TRUE(barWidget && barWidget->isVisible());
    ShowCounter counter;
    // Installed after the first showing, so the count covers only what the owner's showing causes.
    barWidget->installEventFilter(&counter);
    ShowWindow(owner, SW_SHOW);
    EXPECT_EQ(counter.shows, 1);
    EXPECT_TRUE(barWidget->isVisible());
    EXPECT_TRUE(IsWindowVisible(bar));
    // Once the owner is up, showing it again leaves its windows alone.
    ShowWindow(owner, SW_SHOW);
    EXPECT_EQ(counter.shows, 1);
    barWidget->removeEventFilter(&counter);
}

TEST_F(WindowTest, AnActiveOwnedWindowGoingAwayHandsTheActivationToItsOwner) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    HWND grid = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner);
    // Raises the other window above the owner without activating it. If activation simply went to
    // the next window in z-order, it would go there, and the checks below would fail.
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetActiveWindow(grid);
    ShowWindow(grid, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), owner);
    ShowWindow(grid, SW_SHOW);
    // An assertion, because destroying the grid tests nothing unless it is active again.
    ASSERT_EQ(GetActiveWindow(), grid);
    DestroyWindow(grid);
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(WindowTest, CloseFromQtAsksTheProgram) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    Handler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        return m == WM_CLOSE;  // refuses to close
    };
    auto* w = qy::user::FromHandle(h);
    w->widget->close();
    Pump();
    EXPECT_EQ(Only(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(IsWindow(h));
    // With no handler, WM_CLOSE reaches DefWindowProc, which destroys the window.
    Handler() = nullptr;
    w->widget->close();
    Pump();
    EXPECT_FALSE(IsWindow(h));
}

}  // namespace

namespace {

using WindowSizingTest = UserTest;

TEST_F(WindowSizingTest, TheUserSizesWithinTheTrackingLimits) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    Handler() = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m != WM_GETMINMAXINFO) return false;
        // The message passes a pointer to the limits, and the sender reads back what the procedure
        // wrote there.
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{150, 120};
        *r = 0;
        return true;
    };
    // As a window manager would: the widget is made smaller than the window allows.
    QWidget* widget = QyWidgetOf(h);
    widget->resize(90, 60);
    RECT r;
    GetWindowRect(h, &r);
    // The window and its widget must agree on the corrected size, or drawing and layout would use
    // different ones.
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 120);
    EXPECT_EQ(widget->width(), 150);
    // The program itself may go below them.
    MoveWindow(h, 10, 10, 100, 80, TRUE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 100);
}

}  // namespace

namespace {

using WidgetLifeTest = UserTest;

TEST_F(WidgetLifeTest, AWindowDestroyedFromItsOwnWidgetsEventIsSafeAndItsWidgetGoesLater) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // QPointer turns null when the widget is deleted, which makes the moment of deletion visible.
    QPointer<QWidget> widget = QyWidgetOf(h);
    // Destroyed while Qt is still delivering the event that led to it.
    Handler() = [](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT*) {
        // The mouse press leads to WM_SETCURSOR, so the window goes while its widget's event
        // handler is still running.
        if (m == WM_SETCURSOR) DestroyWindow(hwnd);
        return false;
    };
    SendMouse(h, QEvent::MouseButtonPress, Qt::LeftButton, POINT{5, 5}, Qt::LeftButton);
    EXPECT_FALSE(IsWindow(h));
    // The handle is dead at once, but the widget must live until Qt has returned from its event
    // handler; deleting it sooner would let Qt go on in freed memory. Pump() does the delayed
    // deletion.
    EXPECT_FALSE(widget.isNull());
    Pump();
    EXPECT_TRUE(widget.isNull());
}

}  // namespace

namespace {

using WindowIconTest = UserTest;

TEST_F(WindowIconTest, TheTitleBarShowsTheIconTheProgramSets) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(qRgb(0, 128, 0));
    QyAddIcon(QyProgramModule(), 151, img);
    HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(151));
    HWND h = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    EXPECT_TRUE(QyWidgetOf(h)->windowIcon().isNull());
    // WM_SETICON answers with the icon it replaces, and there was none.
    EXPECT_EQ(SendMessage(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessage(h, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_FALSE(QyWidgetOf(h)->windowIcon().isNull());
}

}  // namespace
