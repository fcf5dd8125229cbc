// The splash window: where it shows, what it shows, and what closes it.
#include "dibkit/splash_wnd.h"

#include "dibkit/dibkit_app.h"
#include "platform/base/clock.h"
#include "platform/framework/responder.h"
#include "platform/user/message_queue.h"
#include "tests/dibkit/dibkit_fixture.h"

namespace dibkit_test {
namespace {

constexpr DWORD kRed = 0xFF0000, kBlue = 0x0000FF;

class DibkitSplashTest : public DibkitTest {
protected:
    void SetUp() override {
        DibkitTest::SetUp();
        // The responders and the message queue are global, not part of the fixture. They are
        // cleared before and after each test, so a message or an answer left by one test does not
        // reach the next.
        QyResetResponders();
        QyResetMessageQueue();
        // 16 x 8: red on the left half, blue on the right.
        std::vector<BYTE> row(16, 0);
        for (int x = 8; x < 16; ++x) row[x] = 1;
        m_file = EightBitFile(16, std::vector<std::vector<BYTE>>(8, row), {kRed, kBlue});
        // The resource carries the same colours and pixels as m_file, so ExpectShowsTheBitmap
        // serves both ways of creating the window.
        AddBitmap(700, fixtures::PackedDib(16, 8, 8, BI_RGB, {kRed, kBlue}, m_file.pixels, 2));
    }
    void TearDown() override {
        QyResetMessageQueue();
        QyResetResponders();
        DibkitTest::TearDown();
    }
    // A message as the caller's loop would take it: offered to the application's pre-translation.
    BOOL Offer(RkSplashWnd& splash, UINT message) {
        // The MSG is built by hand and never enters the queue. TRUE means the application took it;
        // FALSE means a loop would go on to dispatch it.
        MSG msg{splash.GetSafeHwnd(), message, 0, 0, 0, {0, 0}, 0};
        return AfxGetApp()->PreTranslateMessage(&msg);
    }
    void ExpectShowsTheBitmap(RkSplashWnd& splash) {
        ASSERT_NE(splash.GetSafeHwnd(), nullptr);
        CRect box;
        splash.GetWindowRect(&box);
        EXPECT_EQ(box.Width(), 16);
        EXPECT_EQ(box.Height(), 8);
        // Centring is worked out from the screen metrics, so no screen size is assumed: a width of
        // 1024 would give a left edge of (1024 - 16) / 2 = 504.
        EXPECT_EQ(box.left, (GetSystemMetrics(SM_CXSCREEN) - 16) / 2);
        EXPECT_EQ(box.top, (GetSystemMetrics(SM_CYSCREEN) - 8) / 2);
        EXPECT_TRUE(splash.GetExStyle() & WS_EX_TOPMOST);
        CString title;
        splash.GetWindowText(title);
        EXPECT_EQ(title, "RkSplashWnd");
        // UpdateWindow paints at once, so the pixels below can be read without pumping messages.
        // Columns 7 and 8 lie on either side of the colour change, so a shift of one pixel shows.
        splash.UpdateWindow();
        CClientDC dc(&splash);
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(7, 7), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(8, 0), RGB(0, 0, 255));
        EXPECT_EQ(dc.GetPixel(15, 7), RGB(0, 0, 255));
    }
    fixtures::BmpFile m_file;
};

TEST_F(DibkitSplashTest, LibraryHasItsApplicationObject) {
    ASSERT_NE(DibkitGetApp(), nullptr);
    EXPECT_EQ(AfxGetApp(), DibkitGetApp());
}

TEST_F(DibkitSplashTest, ShowsAFileCentredAndClosesWhenItsTimeIsUp) {
    // The clock must exist before the splash is created, since the splash's 3000 ms run on it.
    // They start at 1000: at 3999 the window is still there, at 4000 it is gone.
    TestClock clock(1000);
    RkSplashWnd splash;
    ASSERT_TRUE(splash.Create(CString(Write("s.bmp", m_file.Build()).c_str()), 3000));
    ExpectShowsTheBitmap(splash);
    clock.Advance(2999);
    QyPumpMessages();
    EXPECT_NE(splash.GetSafeHwnd(), nullptr);
    clock.Advance(1);
    QyPumpMessages();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

TEST_F(DibkitSplashTest, ShowsAResourceAndClosesAtAnyKeyOrButtonWhichItSwallows) {
    for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN,
                         WM_NCMBUTTONDOWN, WM_KEYDOWN, WM_SYSKEYDOWN}) {
        // Each message needs its own splash, because the one it accepts closes the window.
        RkSplashWnd splash;
        ASSERT_TRUE(splash.Create(m_module, 700, 60000)) << message;
        ExpectShowsTheBitmap(splash);
        EXPECT_FALSE(Offer(splash, WM_MOUSEMOVE)) << message;
        EXPECT_FALSE(Offer(splash, WM_KEYUP)) << message;
        EXPECT_NE(splash.GetSafeHwnd(), nullptr) << message;
        EXPECT_TRUE(Offer(splash, message)) << message;
        EXPECT_EQ(splash.GetSafeHwnd(), nullptr) << message;
    }
}

TEST_F(DibkitSplashTest, FileThatIsNoBitmapIsThrownToTheCaller) {
    // These 18 bytes could hold a 14-byte BITMAPFILEHEADER, but they begin with "GI" instead of
    // "BM".
    const std::string path = Write("not.bmp", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    RkSplashWnd splash;
    try {
        splash.Create(CString(path.c_str()), 1000);
        ADD_FAILURE() << "no exception";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString(("Cannot load dib from " + path + "\n").c_str()));
    }
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

TEST_F(DibkitSplashTest, NoBitmapIdOrAMissingResourceGivesNoWindow) {
    RkSplashWnd splash;
    EXPECT_FALSE(splash.Create(nullptr, 0, 1000));
    // Only id 700 was added. A resource that cannot be found makes Create return FALSE, whereas a
    // bad file throws.
    EXPECT_FALSE(splash.Create(m_module, 701, 1000));
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

TEST_F(DibkitSplashTest, DestroyingTheObjectClosesAWindowStillOpen) {
    HWND hwnd = nullptr;
    {
        RkSplashWnd splash;
        ASSERT_TRUE(splash.Create(m_module, 700, 60000));
        // The handle is copied because the splash no longer exists when IsWindow is asked a second
        // time.
        hwnd = splash.GetSafeHwnd();
        EXPECT_TRUE(IsWindow(hwnd));
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace dibkit_test
