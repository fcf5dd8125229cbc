// Applet sizes far beyond what memory holds: the program stays usable and bounded in memory.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>

#include "view_window.h"

namespace {

// Peak and current resident memory of the process, in bytes.
int64_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(line.find(':') + 1)) * 1024;
    return 0;
}

// As in the program, the document's frame is a child window, so that the top-level window stays small.
class HugeSizeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        QySetDocHost(&m_host);
        m_app = std::make_unique<CQlyApp>();
        m_host_wnd = new CFrameWnd;
        ASSERT_TRUE(m_host_wnd->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Applet", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(10, 10, 410, 310), m_host_wnd));
        CRect client;
        m_frame->GetClientRect(&client);
        m_view = new CQlyView;
        ASSERT_TRUE(m_view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, client.Width(),
                                     client.Height(), m_frame->m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST)));
        m_doc = std::make_unique<CQlyDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->AddView(m_view);
        ASSERT_TRUE(m_doc->OnNewDocument());
    }
    void TearDown() override {
        if (m_host_wnd && ::IsWindow(m_host_wnd->m_hWnd)) m_host_wnd->DestroyWindow();
        m_doc.reset();
        QyPumpMessages();
        QySetDocHost(nullptr);
        m_app.reset();
    }

    COLORREF PaintedPixel(int x, int y) {
        m_view->InvalidateRect(nullptr, FALSE);
        m_view->UpdateWindow();
        QyPumpMessages();
        CDC* dc = m_view->GetDC();
        const COLORREF c = dc->GetPixel(x, y);
        m_view->ReleaseDC(dc);
        return c;
    }

    CQlyDocHost m_host;
    std::unique_ptr<CQlyApp> m_app;
    CFrameWnd* m_host_wnd = nullptr;
    CFrameWnd* m_frame = nullptr;
    CQlyView* m_view = nullptr;
    std::unique_ptr<CQlyDoc> m_doc;
};

TEST_F(HugeSizeTest, SizesBeyondMemoryLeaveNoFrameAndKeepTheWindowsSmall) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{20000, 20000}, {65535, 65535}, {1 << 30, 2}, {2, 1 << 30}, {INT_MAX, 2}};
    const int64_t before = StatusBytes("VmRSS");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        m_doc->SetAppletSize(c.width, c.height);
        EXPECT_EQ(m_doc->GetFrameBuffer(), nullptr);
        SIZE size;
        m_doc->GetAppletSize(&size);
        if (c.width != INT_MAX) {
            EXPECT_EQ(size.cx, c.width);
            EXPECT_EQ(size.cy, c.height);
        } else {
            EXPECT_GE(size.cx, 1 << 30);
        }
        // The view still draws where it shows; the frame copies nothing.
        m_view->InvalidateRect(nullptr, FALSE);
        m_view->UpdateWindow();
        CDC* dc = m_view->GetDC();
        dc->SetPixel(1, 1, RGB(1, 2, 3));
        EXPECT_EQ(dc->GetPixel(1, 1), RGB(1, 2, 3));
        m_view->ReleaseDC(dc);

        // Run mode cannot start without its buffers and says so by staying in the editing mode.
        const int mode = m_doc->GetMode();
        m_doc->StartRun();
        EXPECT_EQ(m_doc->GetMode(), mode);
    }
    // Each window keeps at most 512 MB of pixels, the view and its frame together about a gigabyte.
    EXPECT_LT(StatusBytes("VmHWM") - before, int64_t{3} << 30);

    // Sizes that fit work again, also beyond the 16 bits of a size message, and show in full.
    m_doc->SetBackground(RGB(200, 10, 10));
    for (const Case& c : {Case{200, 100}, Case{70000, 40}, Case{3000, 2500}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        m_doc->SetAppletSize(c.width, c.height);
        SIZE buffer;
        m_doc->GetFrameBufferSize(&buffer);
        EXPECT_EQ(buffer.cx, c.width);
        EXPECT_EQ(buffer.cy, c.height);
        EXPECT_EQ(PaintedPixel(c.width - 1, c.height - 1), RGB(200, 10, 10));
    }
}

}  // namespace
