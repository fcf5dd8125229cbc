// The progress window: its title, its bar, its text line, the pause at the end and the focus it leaves alone.
#include <gtest/gtest.h>

#include <memory>

#include "app/progress_dlg.h"
#include "platform/base/clock.h"
#include "platform/framework.h"
#include "resources/resource_ids.h"
#include "resources/window_resources.h"

namespace {

// Checks a progress dialog through its real controls rather than its own fields: the fixture
// builds it from the resource templates, and the range, position and text are read back from the
// window by messages. The resources are installed once for the suite, before a dialog is created
// from their ids. The tests then cover the title fallback, stepping and text, the closing pause
// measured on a test clock, and the focus while a parent frame is active.
class ProgressDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    std::unique_ptr<CProgressDlg> Make(CString* caption, CWnd* parent = nullptr) {
        auto dlg = std::make_unique<CProgressDlg>(IDD_PROGRESS, IDC_PROGRESS_BAR, IDC_PROGRESS_TEXT, caption, parent);
        EXPECT_TRUE(dlg->Create());
        return dlg;
    }
    static void Range(const CProgressDlg& dlg, int* low, int* high) {
        // PBM_GETRANGE returns one limit per call: a TRUE wParam asks for the low one, FALSE for
        // the high one.
        HWND bar = ::GetDlgItem(dlg.m_hWnd, IDC_PROGRESS_BAR);
        *low = static_cast<int>(::SendMessage(bar, PBM_GETRANGE, TRUE, 0));
        *high = static_cast<int>(::SendMessage(bar, PBM_GETRANGE, FALSE, 0));
    }
    static int Pos(const CProgressDlg& dlg) {
        return static_cast<int>(::SendDlgItemMessage(dlg.m_hWnd, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0));
    }
    static CString Text(const CProgressDlg& dlg) {
        CString text;
        dlg.GetDlgItemText(IDC_PROGRESS_TEXT, text);
        return text;
    }
};

TEST_F(ProgressDlgTest, TitleIsTheCaptionOrProgress) {
    CString library("New Library Progress");
    CString empty;
    struct Case {
        CString* caption;
        const char* title;
    } cases[] = {{nullptr, "Progress"}, {&empty, "Progress"}, {&library, "New Library Progress"}};
    for (const Case& c : cases) {
        auto dlg = Make(c.caption);
        CString title;
        dlg->GetWindowText(title);
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(dlg->GetCaption(), c.title);
    }
}

TEST_F(ProgressDlgTest, RangeStepsAndText) {
    auto dlg = Make(nullptr);
    int low = 0, high = 0;
    Range(*dlg, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 100);
    // The bar starts at its low limit, so the positions checked below are 1 plus the number of
    // steps: 2 after StepIt(), 3 after StepWithTextId().
    EXPECT_EQ(Pos(*dlg), 1);

    dlg->SetRange(4);
    Range(*dlg, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 4);
    EXPECT_EQ(dlg->GetRangeEnd(), 4);
    dlg->StepIt();
    EXPECT_EQ(Pos(*dlg), 2);

    CString path("/tmp/a.gif");
    dlg->SetText(&path);
    EXPECT_STREQ(Text(*dlg), "/tmp/a.gif");
    dlg->StepWithTextId(IDS_KB);
    // The string is shown unformatted, since StepWithTextId() is given no value for the %lu.
    EXPECT_STREQ(Text(*dlg), "%lu KB");
    EXPECT_EQ(Pos(*dlg), 3);
    dlg->SetText(nullptr);
    EXPECT_STREQ(Text(*dlg), "");
    // A string the table lacks leaves an empty line, not the previous one.
    dlg->SetText(&path);
    dlg->SetTextId(0xFFF0);
    EXPECT_STREQ(Text(*dlg), "");
}

TEST_F(ProgressDlgTest, CompleteHoldsTheFullBarForHalfASecond) {
    TestClock clock(5000);
    auto dlg = Make(nullptr);
    dlg->SetRange(4);
    dlg->StepIt();
    int fullDuringWait = 0, waits = 0;
    // The handler moves the clock 1 ms per idle wait, so the pause has to end between ticks 5500
    // and 5502. Comparing the two counters then shows that the bar was full in each wait, not
    // merely at the end.
    clock.onIdleWait = [&] {
        if (Pos(*dlg) == 4) ++fullDuringWait;
        ++waits;
        clock.Advance(1);
    };
    dlg->Complete();
    EXPECT_EQ(Pos(*dlg), 4);
    EXPECT_GE(clock.Ticks() - 5000, 500u);
    EXPECT_LE(clock.Ticks() - 5000, 502u);
    EXPECT_EQ(fullDuringWait, waits);
    EXPECT_GT(waits, 0);
}

TEST_F(ProgressDlgTest, ShowingItLeavesTheFocusWhereItWas) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    ::SetActiveWindow(frame->m_hWnd);
    ::SetFocus(frame->m_hWnd);
    {
        // The inner scope destroys the dialog before its parent frame, and lets the focus be
        // checked once more after the dialog has gone.
        auto dlg = Make(nullptr, frame);
        dlg->ShowWindow(SW_SHOW);
        EXPECT_TRUE(dlg->IsWindowVisible());
        dlg->StepIt();
        dlg->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
        EXPECT_EQ(::GetFocus(), frame->m_hWnd);
    }
    EXPECT_EQ(::GetFocus(), frame->m_hWnd);
    frame->DestroyWindow();
}

}  // namespace
