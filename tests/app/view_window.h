// A view filling a frame window of its own, over a new document that does not delete itself.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/view.h"
#include "document/qly_doc.h"
#include "platform/framework.h"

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
