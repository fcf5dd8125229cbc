// A view filling a frame window of its own, over a new document that does not delete itself.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/qly_app.h"
#include "app/view.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "platform/framework.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/scratch_dir_host.h"

inline void OpenViewWindow(CFrameWnd** frame, CQlyView** view, std::unique_ptr<CQlyDoc>* doc) {
    *frame = new CFrameWnd;
    ASSERT_TRUE((*frame)->Create(nullptr, "Applet", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    CRect client;
    (*frame)->GetClientRect(&client);
    *view = new CQlyView;
    ASSERT_TRUE((*view)->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, client.Width(),
                                  client.Height(), (*frame)->m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST)));
    *doc = std::make_unique<CQlyDoc>();
    (*doc)->m_bAutoDelete = FALSE;
    (*doc)->AddView(*view);
    ASSERT_TRUE((*doc)->OnNewDocument());
}

// The application and a view window over a new document, in a scratch folder that Host (a
// ScratchDirHost) gives the document; everything is closed afterwards.
template <class Host>
class ViewWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        char pattern[] = "/tmp/qy_view_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_host.m_dir = CString(m_dir.c_str());
        QySetDocHost(&m_host);
        m_app = std::make_unique<CQlyApp>();
        BeforeWindowOpens();
        OpenViewWindow(&m_frame, &m_view, &m_doc);
    }
    void TearDown() override {
        ReleaseCapture();
        CloseOwnWindows();
        CloseViewWindow();
        AfterWindowCloses();
        QySetDocHost(nullptr);
        m_app.reset();
        std::filesystem::remove_all(m_dir);
    }

    void CloseViewWindow() {
        ReleaseCapture();
        if (m_frame && ::IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
        m_frame = nullptr;
        m_doc.reset();
        QyPumpMessages();
    }

    // The applet made w x h, with the view filling the frame's client area again.
    void SizeAppletInFrame(int w, int h) {
        m_doc->SetAppletSize(w, h);
        CRect client;
        m_frame->GetClientRect(&client);
        m_view->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    }

    // What the test sets up once the application exists, before the window opens.
    virtual void BeforeWindowOpens() {}
    // Windows of the test's own, closed before the view's frame.
    virtual void CloseOwnWindows() {}
    // What it lets go of once the window is gone.
    virtual void AfterWindowCloses() {}

    std::string m_dir;
    Host m_host;
    std::unique_ptr<CQlyApp> m_app;
    CFrameWnd* m_frame = nullptr;  // deletes itself with its window
    CQlyView* m_view = nullptr;
    std::unique_ptr<CQlyDoc> m_doc;
};
