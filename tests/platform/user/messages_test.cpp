/*
 * Pins down the order and content of messages as they pass from posting, Qt input and timers
 * through the queue to a window procedure. Pump dispatches what is waiting, and the tests then
 * read the log or what their handler recorded; where the order of retrieval matters, they call
 * PeekMessage or GetMessage themselves. Handlers capture local variables by reference, which works
 * because the fixture clears the handler before it destroys windows.
 */
#include "fixture.h"

namespace {

using MessageTest = UserTest;

TEST_F(MessageTest, PostedArrivesAfterTheHandlerReturnsSentAtOnce) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    std::vector<std::string> trace;
    Handler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_USER) {
            trace.push_back("outer begins");
            // Posted before the other message is sent, yet traced last: SendMessage runs the
            // handler again inside this call, while the posted message waits until the outer call
            // has returned to the loop.
            PostMessage(hwnd, WM_USER + 1, 0, 0);
            SendMessage(hwnd, WM_USER + 2, 0, 0);
            trace.push_back("outer ends");
        }
        if (m == WM_USER + 1) trace.push_back("posted");
        if (m == WM_USER + 2) trace.push_back("sent");
        return false;
    };
    PostMessage(h, WM_USER, 0, 0);
    Pump();
    EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "sent", "outer ends", "posted"}));
}

TEST_F(MessageTest, PeekWithAKeyDownFilterTakesOnlyKeyPresses) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(h);
    // Empties the queue of what creation and focus left behind, since the list of remaining
    // messages below must match exactly.
    Pump();
    SendMouse(h, QEvent::MouseMove, Qt::NoButton, POINT{5, 5});
    SendKey(h, QEvent::KeyPress, Qt::Key_A, "a");
    PostMessage(h, WM_CHAR, 'x', 0);
    SendKey(h, QEvent::KeyRelease, Qt::Key_A, "a");
    SendKey(h, QEvent::KeyPress, Qt::Key_Left);

    std::vector<WPARAM> keys;
    MSG m;
    while (PeekMessage(&m, h, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
        keys.push_back(m.wParam);
    }
    // Key messages carry virtual key codes, so the key with the text "a" arrives as 'A'.
    EXPECT_EQ(keys, (std::vector<WPARAM>{'A', VK_LEFT}));
    // Everything else is still there: posted messages first, then input in order.
    std::vector<UINT> rest;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) rest.push_back(m.message);
    // WM_CHAR was posted after the mouse move but comes out before it. It is the posted 'x': this
    // loop never translates key messages, so the A key adds no character.
    EXPECT_EQ(rest, (std::vector<UINT>{WM_CHAR, WM_MOUSEMOVE, WM_KEYUP}));
}

TEST_F(MessageTest, TranslateMakesTheCharacterOfEachKey) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(h);
    Pump();
    Log().clear();
    struct Case {
        int key;
        QString text;
        Qt::KeyboardModifiers mods;
        UINT message;
        WPARAM ch;
    };
    // Ctrl+A gives the control code 1, and Alt moves the character from WM_CHAR to WM_SYSCHAR.
    const Case cases[] = {
        {Qt::Key_A, "a", Qt::NoModifier, WM_CHAR, 'a'},
        {Qt::Key_A, "A", Qt::ShiftModifier, WM_CHAR, 'A'},
        {Qt::Key_A, "\x01", Qt::ControlModifier, WM_CHAR, 1},
        {Qt::Key_Tab, "\t", Qt::NoModifier, WM_CHAR, 9},
        {Qt::Key_Backspace, "\b", Qt::NoModifier, WM_CHAR, 8},
        {Qt::Key_S, "s", Qt::AltModifier, WM_SYSCHAR, 's'},
        {Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier, WM_CHAR, 0xE9},
    };
    for (const Case& c : cases) {
        Log().clear();
        SendKey(h, QEvent::KeyPress, c.key, c.text, c.mods);
        Pump();
        const auto chars = Only(c.message);
        ASSERT_EQ(chars.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(chars[0].wParam, c.ch);
    }
    // Arrows make no character, and Alt turns a key press into a system key.
    Log().clear();
    SendKey(h, QEvent::KeyPress, Qt::Key_Down);
    SendKey(h, QEvent::KeyPress, Qt::Key_F, "f", Qt::AltModifier);
    Pump();
    EXPECT_TRUE(Only(WM_CHAR).empty());
    ASSERT_EQ(Only(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_DOWN));
    ASSERT_EQ(Only(WM_SYSKEYDOWN).size(), 1u);
    // Bit 29 of lParam is the context code, set while Alt is held down.
    EXPECT_NE(Only(WM_SYSKEYDOWN)[0].lParam & (1 << 29), 0);
}

TEST_F(MessageTest, TimersFollowTheTickCountAndDoNotPileUp) {
    // Time moves only through Advance, which makes the timer's limits exact: set at 1000 with a
    // period of 17, it is silent at 1016 and due at 1017.
    TestClock clock(1000);
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(h, 1105, 17, nullptr), 1105u);
    clock.Advance(16);
    Pump();
    EXPECT_TRUE(Only(WM_TIMER).empty());
    clock.Advance(1);
    Pump();
    ASSERT_EQ(Only(WM_TIMER).size(), 1u);
    EXPECT_EQ(Only(WM_TIMER)[0].wParam, 1105u);
    // Missed periods give one message, not many.
    clock.Advance(170);
    Pump();
    // The log is not cleared in between, so 2 means one new message, although 170 covers ten
    // periods.
    EXPECT_EQ(Only(WM_TIMER).size(), 2u);
    EXPECT_TRUE(KillTimer(h, 1105));
    clock.Advance(100);
    Pump();
    EXPECT_EQ(Only(WM_TIMER).size(), 2u);
    // The first KillTimer removed the timer, so a second one finds nothing and fails.
    EXPECT_FALSE(KillTimer(h, 1105));
}

TEST_F(MessageTest, MessagePosIsTheLastRetrievedMessagesPoint) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 200, 100, 50, 50);
    POINT seen{};
    Handler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONDOWN) {
            const DWORD pos = GetMessagePos();
            seen = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
        }
        return false;
    };
    SendMouse(h, QEvent::MouseButtonPress, Qt::LeftButton, POINT{7, 9}, Qt::LeftButton);
    Pump();
    // The position is in screen coordinates: the window's origin (200, 100) plus the click at (7,
    // 9) gives (207, 109).
    EXPECT_EQ(seen.x, 207);
    EXPECT_EQ(seen.y, 109);

    // A timer message carries where the pointer was last seen, not where the last message came from.
    TestClock clock;
    // This move is pumped before the timer is set, making (220, 130) the last known pointer
    // position when WM_TIMER arrives.
    SendMouse(h, QEvent::MouseMove, Qt::NoButton, POINT{20, 30});
    Pump();
    Handler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_TIMER) {
            const DWORD pos = GetMessagePos();
            seen = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
        }
        return false;
    };
    SetTimer(h, 1105, 17, nullptr);
    clock.Advance(17);
    Pump();
    EXPECT_EQ(seen.x, 220);
    EXPECT_EQ(seen.y, 130);
}

TEST_F(MessageTest, QuitEndsGetMessageAfterWhatWasPosted) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    PostMessage(h, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // GetMessage returns FALSE for WM_QUIT, which is what ends a message loop, and wParam then
    // holds the exit code given to PostQuitMessage.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
