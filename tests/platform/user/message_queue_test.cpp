#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

HWND Window(uintptr_t n) { return reinterpret_cast<HWND>(n); }

class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override { QyResetMessageQueue(); }
    void TearDown() override { QyResetMessageQueue(); }
};

}  // namespace

TEST_F(MessageQueue, PeekFiltersByWindowAndRangeInOrder) {
    TestClock clock(500);
    PostMessage(Window(1), WM_LBUTTONDOWN, 1, 2);
    PostMessage(Window(2), WM_KEYDOWN, 'A', 0);
    PostMessage(Window(1), WM_KEYDOWN, 'B', 0);
    PostMessage(nullptr, WM_USER + 5, 0, 0);

    MSG m{};
    // Without PM_REMOVE the message stays.
    ASSERT_TRUE(PeekMessage(&m, Window(1), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, WPARAM('B'));
    EXPECT_EQ(m.time, 500u);
    ASSERT_TRUE(PeekMessage(&m, Window(1), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM('B'));
    EXPECT_FALSE(PeekMessage(&m, Window(1), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, Window(3), 0, 0, PM_NOREMOVE));

    // nullptr takes any window; 0..0 takes any number, oldest first.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.hwnd, Window(2));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(m.lParam, 2);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 5));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}
