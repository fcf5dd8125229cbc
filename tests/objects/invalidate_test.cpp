// What the graphics ask a view to repaint.
#include <gtest/gtest.h>

#include "objects/point_list_graphic.h"
#include "objects/sentinel_graphic.h"
#include "tests/objects/support.h"

namespace {

class View : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        // Showing the window may already have marked it for repainting; this empties the update
        // region so that the tests see just their own requests.
        ValidateRect(m_view.m_hWnd, nullptr);
    }
    void TearDown() override { m_view.DestroyWindow(); }
    CRect Update() {
        // Stays empty when nothing is to be repainted, which the sentinel test relies on.
        RECT r{};
        GetUpdateRect(m_view.m_hWnd, &r, FALSE);
        return r;
    }
    CWnd m_view;
};

}  // namespace

TEST_F(View, AGraphicInvalidatesItsVisibleRectangleWithTheMargin) {
    CGraphic g(CRect(10, 20, 110, 70));
    g.SetCropRect(50, 30, 60, 40);
    g.SetCropped(TRUE);
    g.Invalidate(&m_view);
    // The crop window counts, not the bounds, with 3 pixels added on each side: 50 - 3 = 47 and 60
    // + 3 = 63.
    EXPECT_EQ(Update(), CRect(47, 27, 63, 43));

    ValidateRect(m_view.m_hWnd, nullptr);
    CSentinelGraphic sentinel;
    sentinel.Invalidate(&m_view);
    EXPECT_EQ(Update(), CRect(0, 0, 0, 0));
}

TEST_F(View, APathInvalidatesItsPointsBoundsAndTakesThemAsItsOwn) {
    CPathPolyline path;
    for (const POINT& p : {POINT{30, 40}, POINT{90, 40}, POINT{60, 10}}) path.AppendPoint(&p);
    path.InvalidateBounds(&m_view);
    // The points span (30, 10) to (90, 40), and the margin here is 4.
    EXPECT_EQ(Update(), CRect(26, 6, 94, 44));
    EXPECT_EQ(path.GetRect(), CRect(30, 10, 90, 40));
}
