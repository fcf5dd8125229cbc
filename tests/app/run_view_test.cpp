// Run mode in the view: the Run command, the view's timer playing an animation, a key ending it,
// and the editor as it was before.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/qly_app.h"
#include "app/view.h"
#include "document/animation_player.h"
#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "objects/animation_settings.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/base/clock.h"
#include "platform/framework.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "view_window.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr int WIDTH = 100, HEIGHT = 80;

class RunHost : public ScratchDirHost {
public:
    void ResetToSelectTool() override { ++m_resets; }
    int m_resets = 0;
};

class RunViewTest : public ViewWindowTest<RunHost> {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        SizeAppletInFrame(WIDTH, HEIGHT);
        m_doc->SetBackground(WHITE);
    }

    CObjectNode* AddRect(const RECT& rect, COLORREF fill) {
        auto* node = new CObjectNode;
        auto graphic = std::make_unique<CRectGraphic>(rect);
        graphic->SetFillColor(fill);
        node->SetGraphic(std::move(graphic));
        node->SetId(m_doc->TakeNextId());
        node->SetDefaultName();
        node->InsertAfter(m_doc->GetHead());
        return node;
    }
    // What the view shows of the applet, row by row.
    std::vector<COLORREF> Screen() {
        m_view->UpdateWindow();
        QyPumpMessages();
        CClientDC dc(m_view);
        std::vector<COLORREF> out;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) out.push_back(dc.GetPixel(x, y));
        return out;
    }
    COLORREF ViewPixel(int x, int y) {
        CClientDC dc(m_view);
        return dc.GetPixel(x, y);
    }

    TestClock m_clock{5000};
};

TEST_F(RunViewTest, TheTimerPlaysTheAnimationAndAKeyBringsTheEditorBack) {
    CObjectNode* still = AddRect({40, 60, 60, 70}, RGB(0, 0, 255));
    still->SetSelected(TRUE);
    // A sprite that runs to the right, past the applet's edge at the end.
    CObjectNode* sprite = AddRect({5, 35, 15, 45}, RED);
    auto settings = std::make_unique<CAnimationSettings>();
    settings->SetCellCount(1);
    settings->SetInterval(50);
    std::vector<POINT> path;
    for (int x = 10; x <= 98; x += 11) path.push_back(POINT{x, 40});
    settings->SetPath(int(path.size()), path.data());
    sprite->SetAnimation(std::move(settings));
    std::unique_ptr<CAction> play = CreateAction(ACT_PLAY_ANIMATION);
    play->m_nTarget = sprite->GetId();
    static_cast<CGeneralAction*>(play.get())->m_nLoops = 1;
    m_doc->GetStartList()->Append(play);

    const std::vector<COLORREF> editing = Screen();
    const CString title = m_doc->GetTitle();
    const int resets = m_host.m_resets;

    m_view->SendMessage(WM_COMMAND, ID_WINDOWS_RUN, 0);
    ASSERT_EQ(m_doc->GetMode(), MODE_RUN);
    CAnimationPlayer* player = m_doc->GetPlayers();
    ASSERT_NE(player, nullptr);

    // Every 50 ms the timer's frame takes the sprite one point on, and the view shows it there.
    std::vector<LONG> seen;
    for (size_t step = 0; step < path.size(); ++step) {
        m_clock.Advance(50);
        QyPumpMessages();
        seen.push_back(player->m_ptPos.x);
        SCOPED_TRACE(step);
        if (player->m_ptPos.x < WIDTH) {
            EXPECT_EQ(ViewPixel(player->m_ptPos.x, 40), RED);
        }
        if (step > 0) {
            EXPECT_EQ(ViewPixel(path[step - 1].x - 4, 40), WHITE);
        }
    }
    std::vector<LONG> expected;
    for (const POINT& p : path) expected.push_back(p.x);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ViewPixel(50, 65), RGB(0, 0, 255));
    // A repaint of the whole view while it runs shows the frame it plays, not the editor's.
    m_view->InvalidateRect(nullptr, TRUE);
    m_view->UpdateWindow();
    EXPECT_EQ(ViewPixel(95, 40), RED);
    EXPECT_EQ(ViewPixel(10, 40), WHITE);

    m_view->SendMessage(WM_KEYDOWN, 'Q', 0);
    EXPECT_EQ(m_doc->GetMode(), MODE_IDLE);
    EXPECT_EQ(m_doc->GetPlayers(), nullptr);
    EXPECT_EQ(m_doc->GetRunBuffer(), nullptr);
    EXPECT_FALSE(m_view->KillTimer(CQlyView::RUN_TIMER));
    EXPECT_EQ(m_doc->GetTitle(), title);
    EXPECT_EQ(m_host.m_resets, resets + 1);
    CString note;
    m_host.GetStatusText(note);
    EXPECT_EQ(note, CString("Ready"));
    // The sprite is home again, the selection and its handles as they were.
    EXPECT_TRUE(still->IsSelected());
    EXPECT_TRUE(Screen() == editing);

    // Later timer ticks draw nothing, and the mouse edits again.
    m_clock.Advance(500);
    QyPumpMessages();
    EXPECT_TRUE(Screen() == editing);
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 40));
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 40));
    EXPECT_TRUE(sprite->IsSelected());
    EXPECT_FALSE(still->IsSelected());
}

}  // namespace
