#include "fixture.h"
#include "platform/user/window_widget.h"

namespace {

using InputTest = UserTest;

TEST_F(InputTest, CaptureKeepsMouseMessagesWhileThePointerIsOutside) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    // Over the other window, and beyond a's own edge.
    SendMouse(b, QEvent::MouseMove, Qt::NoButton, POINT{10, 20}, Qt::LeftButton);
    SendMouse(a, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{150, -5});
    Pump();
    const auto moves = Only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, a);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(310, 20));
    EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    const auto ups = Only(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 150);
    EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), -5);
    EXPECT_TRUE(Only(WM_SETCURSOR).empty());

    ReleaseCapture();
    EXPECT_EQ(Only(WM_CAPTURECHANGED).size(), 1u);
    Log().clear();
    SendMouse(b, QEvent::MouseMove, Qt::NoButton, POINT{10, 20});
    Pump();
    ASSERT_EQ(Only(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Only(WM_MOUSEMOVE)[0].hwnd, b);
}

TEST_F(InputTest, ButtonsCarryModifierFlagsAndDoubleClicksNeedTheClassStyle) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SendMouse(h, QEvent::MouseButtonPress, Qt::LeftButton, POINT{5, 6}, Qt::LeftButton,
              Qt::ShiftModifier | Qt::ControlModifier);
    SendMouse(h, QEvent::MouseButtonDblClick, Qt::RightButton, POINT{5, 6}, Qt::RightButton);
    Pump();
    ASSERT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT | MK_CONTROL));
    EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(Only(WM_RBUTTONDBLCLK).size(), 1u);
    // The cursor is asked for with the hit code and the mouse message.
    ASSERT_FALSE(Only(WM_SETCURSOR).empty());
    EXPECT_EQ(Only(WM_SETCURSOR)[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(QyStandardCursorId(GetCursor()), 32512u);

    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hw, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        Log().push_back(Recorded{hw, m, w, l});
        return DefWindowProc(hw, m, w, l);
    };
    wc.lpszClassName = "QyNoDoubleClicks";
    RegisterClass(&wc);
    HWND plain = CreateWindowEx(0, "QyNoDoubleClicks", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    m_made.push_back(plain);
    Log().clear();
    SendMouse(plain, QEvent::MouseButtonDblClick, Qt::LeftButton, POINT{1, 1}, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(Only(WM_LBUTTONDBLCLK).empty());
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputTest, ClicksOnTheFrameAreNonClientMessages) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    // A click on the caption (the move loop ends with the release), then a right press on the border.
    SendMouse(h, QEvent::MouseButtonPress, Qt::LeftButton, POINT{60, 10}, Qt::LeftButton);
    SendMouse(h, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{60, 10});
    SendMouse(h, QEvent::MouseButtonPress, Qt::RightButton, POINT{1, 80}, Qt::RightButton);
    Pump();
    ASSERT_EQ(Only(WM_NCLBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_NCLBUTTONDOWN)[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(Only(WM_NCLBUTTONDOWN)[0].lParam, MAKELPARAM(110, 60));
    ASSERT_EQ(Only(WM_NCRBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_NCRBUTTONDOWN)[0].wParam, static_cast<WPARAM>(HTLEFT));
    EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, FocusMessagesNameTheOtherWindow) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(Only(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(Only(WM_KILLFOCUS)[0].hwnd, a);
    EXPECT_EQ(Only(WM_KILLFOCUS)[0].wParam, reinterpret_cast<WPARAM>(b));
    ASSERT_EQ(Only(WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(Only(WM_SETFOCUS)[0].hwnd, b);
    EXPECT_EQ(Only(WM_SETFOCUS)[0].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(GetFocus(), b);
    // Keys go to the focus window whichever widget Qt gave them to.
    Log().clear();
    SendKey(top, QEvent::KeyPress, Qt::Key_Right);
    Pump();
    ASSERT_EQ(Only(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_KEYDOWN)[0].hwnd, b);
    EXPECT_LT(GetKeyState(VK_RIGHT), 0);
    SendKey(top, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_GE(GetKeyState(VK_RIGHT), 0);
    // A destroyed focus window hands the focus to its parent.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(InputTest, AWindowThatNeverActivatesLeavesTheActiveWindowAndFocusAlone) {
    HWND work = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetActiveWindow(work);
    SetFocus(work);
    HWND note = Make(WS_POPUP, 200, 0, 100, 100, nullptr, WS_EX_NOACTIVATE);
    ShowWindow(note, SW_SHOW);
    SetWindowPos(note, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Log().clear();
    SendMouse(note, QEvent::MouseButtonPress, Qt::LeftButton, POINT{10, 10}, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(IsWindowVisible(note));
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);  // the click still arrives
    EXPECT_EQ(GetActiveWindow(), work);
    EXPECT_EQ(GetFocus(), work);
    EXPECT_TRUE(Only(WM_ACTIVATE).empty());
}

TEST_F(InputTest, QtReportingOurOwnActivationsLateAndOutOfOrderChangesNothing) {
    HWND palette = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND main = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    SetActiveWindow(palette);
    SetActiveWindow(main);
    qy::user::ActivatedFromQt(qy::user::FromHandle(main), true);
    qy::user::ActivatedFromQt(qy::user::FromHandle(palette), true);
    EXPECT_EQ(GetActiveWindow(), main);
    // Once Qt has told of both, an activation of its own is the user's.
    qy::user::ActivatedFromQt(qy::user::FromHandle(palette), true);
    EXPECT_EQ(GetActiveWindow(), palette);
}

// While a modal dialog keeps its owner and the owner's palette disabled, a click that makes either
// active in the window system leaves the dialog active with its keyboard.
TEST_F(InputTest, AnActivationOfADisabledWindowGoesBackToTheDialogThatDisabledIt) {
    HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND palette = Make(WS_POPUP | WS_VISIBLE, 320, 0, 100, 100, main);
    HWND dialog = Make(WS_POPUP | WS_VISIBLE, 50, 50, 150, 100, main);
    HWND edit = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, dialog);
    EnableWindow(main, FALSE);
    EnableWindow(palette, FALSE);
    SetActiveWindow(dialog);
    SetFocus(edit);
    qy::user::ActivatedFromQt(qy::user::FromHandle(dialog), true);
    for (HWND clicked : {palette, main}) {
        qy::user::ActivatedFromQt(qy::user::FromHandle(clicked), true);
        Pump();
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(GetFocus(), edit);
        // Qt's report of the dialog's return is our own request.
        qy::user::ActivatedFromQt(qy::user::FromHandle(dialog), true);
        EXPECT_EQ(GetActiveWindow(), dialog);
    }
    // Once the dialog is gone and the owner enabled, a click activates the owner again.
    DestroyWindow(dialog);
    EnableWindow(main, TRUE);
    qy::user::ActivatedFromQt(qy::user::FromHandle(main), true);
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(InputTest, TestsSetTheKeyStateThemselves) {
    QySetKeyState(VK_SHIFT, true);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    QySetKeyState(VK_SHIFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

}  // namespace

namespace {

using PointerTest = UserTest;

TEST_F(PointerTest, WithoutCaptureTheWindowUnderThePointerHearsOfIt) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
    // Qt reports the move to a, where the button went down, though the pointer is over b.
    SendMouse(a, QEvent::MouseMove, Qt::NoButton, POINT{310, 20}, Qt::LeftButton);
    SendMouse(a, QEvent::MouseMove, Qt::NoButton, POINT{200, 20}, Qt::LeftButton);
    Pump();
    const auto moves = Only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, b);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(10, 20));
}

}  // namespace

namespace {

using MoveSizeTest = UserTest;

TEST_F(MoveSizeTest, ADocumentWindowMovesByItsCaptionAndSizesByItsBorder) {
    HWND client = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    HWND doc = Make(WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, client);
    // Press on the caption, drag by (30, 20), let go; all queued before the move loop runs.
    SendMouse(doc, QEvent::MouseButtonPress, Qt::LeftButton, POINT{50, 10}, Qt::LeftButton);
    SendMouse(doc, QEvent::MouseMove, Qt::NoButton, POINT{80, 30}, Qt::LeftButton);
    SendMouse(doc, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{80, 30});
    Pump();
    RECT r;
    GetWindowRect(doc, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Only(WM_EXITSIZEMOVE).size(), 1u);

    // The right border, 40 wider; the window's own frame coordinates are now (40, 30) on screen.
    SendMouse(doc, QEvent::MouseButtonPress, Qt::LeftButton, POINT{198, 75}, Qt::LeftButton);
    SendMouse(doc, QEvent::MouseMove, Qt::NoButton, POINT{238, 75}, Qt::LeftButton);
    SendMouse(doc, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{238, 75});
    Pump();
    GetWindowRect(doc, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 150);
}

}  // namespace
