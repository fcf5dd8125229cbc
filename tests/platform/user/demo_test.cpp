#include <QEventLoop>
#include <QTimer>

#include "demo/sketch.h"
#include "fixture.h"

namespace {

class SketchTest : public UserTest {
protected:
    void TearDown() override {
        QySetMenuResponder(nullptr);
        UserTest::TearDown();
    }
    static uint32_t At(HWND h, int x, int y) {
        // Client coordinates of a window with a client edge.
        return qy::user::FromHandle(h)->surface->Get(x + 2, y + 2);
    }
};

TEST_F(SketchTest, TheSketchProgramPaintsDrawsTypesTicksAndUsesMenusAndTheClipboard) {
    TestClock clock;
    CSketchFrame frame;
    ASSERT_TRUE(frame.CreateFrame(10, 10, 300, 200));
    CSketchView& view = frame.m_view;
    HWND v = view.m_hWnd;
    Pump();
    EXPECT_EQ(GetFocus(), v);
    EXPECT_EQ(At(v, 100, 50), 0xFFFFFFu);
    EXPECT_EQ(At(v, 20, 20), 0xC80000u);  // the marker

    // A drag holds the capture and rubber-bands in XOR; the stroke is painted on release.
    RECT vr;
    GetWindowRect(v, &vr);
    RECT fr;
    GetWindowRect(frame.m_hWnd, &fr);
    auto inFrame = [&](int x, int y) { return POINT{vr.left - fr.left + 2 + x, vr.top - fr.top + 2 + y}; };
    SendMouse(v, QEvent::MouseButtonPress, Qt::LeftButton, POINT{2 + 40, 2 + 100}, Qt::LeftButton);
    Pump();
    EXPECT_EQ(GetCapture(), v);
    // Outside the view, over the frame: still the view's.
    SendMouse(frame.m_hWnd, QEvent::MouseMove, Qt::NoButton, inFrame(140, 100), Qt::LeftButton);
    Pump();
    EXPECT_EQ(At(v, 90, 100), 0x000000u);  // white XOR white
    SendMouse(v, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{2 + 140, 2 + 100});
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(At(v, 90, 100), 0x0000A0u);  // the pen's blue
    ASSERT_EQ(view.m_strokes.size(), 1u);

    // Keys: characters through TranslateMessage, arrows with Shift moving further.
    SendKey(v, QEvent::KeyPress, Qt::Key_H, "h");
    SendKey(v, QEvent::KeyPress, Qt::Key_I, "i");
    SendKey(v, QEvent::KeyPress, Qt::Key_Right, QString(), Qt::ShiftModifier);
    Pump();
    EXPECT_EQ(view.m_typed, "hi");
    EXPECT_EQ(view.m_marker.x, 30);

    // The timer runs on the tick count.
    clock.Advance(250);
    Pump();
    clock.Advance(250);
    Pump();
    EXPECT_EQ(view.m_ticks, 2);

    // The pop-up menu: the update handler checks the ticker item before it opens; choosing it turns the
    // ticker off.
    UINT checked = 0;
    QySetMenuResponder([&](HMENU menu, POINT, HWND) {
        checked = GetMenuState(menu, ID_SKETCH_TICKER, MF_BYCOMMAND) & MF_CHECKED;
        return static_cast<UINT>(ID_SKETCH_TICKER);
    });
    SendMouse(v, QEvent::MouseButtonRelease, Qt::RightButton, POINT{50, 50});
    Pump();
    EXPECT_EQ(checked, static_cast<UINT>(MF_CHECKED));
    EXPECT_FALSE(view.m_ticker);

    // Copy through the accelerator, paste through the pop-up menu into a cleared view.
    QySetKeyState(VK_CONTROL, true);
    MSG m{frame.m_hWnd, WM_KEYDOWN, 'C', 0, 0, POINT{0, 0}, 0};
    EXPECT_TRUE(frame.PreTranslateMessage(&m));
    QySetKeyState(VK_CONTROL, false);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    view.SendMessage(WM_COMMAND, ID_SKETCH_CLEAR);
    Pump();
    EXPECT_EQ(At(v, 90, 100), 0xFFFFFFu);
    QySetMenuResponder([](HMENU, POINT, HWND) { return static_cast<UINT>(ID_EDIT_PASTE); });
    SendMouse(v, QEvent::MouseButtonRelease, Qt::RightButton, POINT{50, 50});
    Pump();
    EXPECT_EQ(At(v, 90, 100), 0x0000A0u);
    frame.DestroyWindow();
}

TEST_F(SketchTest, AForeignQtLoopStillPumpsTheQueue) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    PostMessage(h, WM_USER + 7, 0, 0);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(Only(WM_USER + 7).size(), 1u);
}

}  // namespace
