/*
 * Steps an animation player under a clock that moves only on request, and checks which cell and
 * path point it shows, when it stops and what it draws. Animated builds an object, its settings
 * and the player; PathSteps and CellSteps then advance the clock by one interval, call Step and
 * record the state as a list of integers to compare. The first argument of Start chooses the
 * ending: a positive count, -1 for no end, -2 for as long as another object plays. Start has to
 * come before the steps, as a built player does not run by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/animation_player.h"
#include "images/dib_surface.h"
#include "images/masked_sprite.h"
#include "objects/animation_settings.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/base/clock.h"

namespace {

constexpr int INTERVAL = 100;

// A red square of 20 x 20 centred on (20, 20) whose path points lie at x = 10 * index.
struct Animated {
    explicit Animated(int cells, int points, BOOL bounce) {
        auto graphic = std::make_unique<CRectGraphic>(CRect(10, 10, 30, 30));
        graphic->SetFillColor(RGB(255, 0, 0));
        node.SetGraphic(std::move(graphic));
        node.SetId(7);
        settings.SetCellCount(cells);
        settings.SetInterval(INTERVAL);
        settings.SetFlags(bounce ? 1 : 0);
        std::vector<POINT> path;
        for (int i = 0; i < points; ++i) path.push_back(POINT{10 * i, 0});
        // Without points no path is set, and the player has a single point, the centre of the
        // object.
        if (points) settings.SetPath(points, path.data());
        EXPECT_EQ(player.Build(&node, &settings), 0);
    }
    // The path index shown after each of n steps, one interval apart; -1 once the player stopped.
    std::vector<int> PathSteps(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            clock.Advance(INTERVAL);
            player.Step(clock.Ticks(), nullptr);
            out.push_back(player.m_bPlaying ? int(player.m_ptPos.x / 10) : -1);
        }
        return out;
    }
    // A stopped player is recorded as -1 minus its cell index, so the cell it rests on stays
    // readable: stopped on index 3 gives -4, on index 0 gives -1. Running steps are never
    // negative.
    std::vector<int> CellSteps(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            clock.Advance(INTERVAL);
            player.Step(clock.Ticks(), nullptr);
            out.push_back(player.m_bPlaying ? player.GetCellIndex() : -1 - player.GetCellIndex());
        }
        return out;
    }
    // Declared first, so the clock is there before the player and outlives it.
    TestClock clock{1000};
    CObjectNode node;
    CAnimationSettings settings;
    CAnimationPlayer player;
};

TEST(AnimationPlayer, BuildTakesTheObjectsPlaceAndRendersEveryCell) {
    Animated a(3, 0, FALSE);
    EXPECT_EQ(a.player.m_nObjectId, 7);
    EXPECT_EQ(a.player.m_ptPos.x, 20);
    EXPECT_EQ(a.player.m_ptPos.y, 20);
    EXPECT_EQ(a.player.GetDrawnRect(), CRect(10, 10, 30, 30));
    EXPECT_EQ(a.player.m_nPoints, 1);
    // A ring of three.
    CMaskedSprite* c = a.player.m_pCell;
    EXPECT_EQ(c->m_pNext->m_pNext->m_pNext, c);
    EXPECT_EQ(c->GetImage()->GetPixel(5, 5), RGB(255, 0, 0));
    // The square fills its cell, so its mask shows every pixel.
    EXPECT_EQ(c->GetMask()->GetPixel(5, 5), 0u);
}

TEST(AnimationPlayer, CountedCellsShowTheRestOfTheRingAndStopOnTheLast) {
    Animated a(4, 0, FALSE);
    a.player.Start(1, 0, 0);
    // Cells 2, 3 and 4, then the stop keeps cell 4 (index 3).
    EXPECT_EQ(a.CellSteps(4), (std::vector<int>{1, 2, 3, -1 - 3}));
}

TEST(AnimationPlayer, OneCellCountsItsCyclesAndEnds) {
    Animated a(1, 0, FALSE);
    a.player.Start(2, 0, 0);
    // With one cell the index cannot change, so each interval counts as a cycle: two steps still
    // play, the third stops on index 0, recorded as -1 - 0.
    EXPECT_EQ(a.CellSteps(3), (std::vector<int>{0, 0, -1}));
    EXPECT_FALSE(a.player.IsPlaying(7));
}

TEST(AnimationPlayer, NothingHappensBeforeTheInterval) {
    Animated a(4, 0, FALSE);
    a.player.Start(-1, 0, 0);
    // Step works from the tick it is given; the clock itself stays at 1000. Tick 1099 is too early
    // and tick 1100 moves to the next cell.
    a.player.Step(a.clock.Ticks() + INTERVAL - 1, nullptr);
    EXPECT_EQ(a.player.GetCellIndex(), 0);
    a.player.Step(a.clock.Ticks() + INTERVAL, nullptr);
    EXPECT_EQ(a.player.GetCellIndex(), 1);
}

struct PathCase {
    const char* name;
    BOOL bounce;
    int loops;
    // Milliseconds from Start; the cases with 0 run without a time limit.
    int duration;
    std::vector<int> visits;  // -1: stopped
};

class PlayerPaths : public testing::TestWithParam<PathCase> {};

TEST_P(PlayerPaths, Visit) {
    const PathCase& c = GetParam();
    Animated a(1, 3, c.bounce);
    a.player.Start(c.loops, 0, c.duration);
    // The list of expected visits also sets how many steps are taken.
    EXPECT_EQ(a.PathSteps(int(c.visits.size())), c.visits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPaths,
    testing::Values(
        // Each end counts a pass: the third pass ends at the second return to the far end.
        PathCase{"counted_bounce", TRUE, 3, 0, {0, 1, 2, 1, 0, 1, 2, -1}},
        PathCase{"counted_restart", FALSE, 2, 0, {0, 1, 2, 0, 1, 2, -1}},
        // The turn at the start shows point 0 twice.
        PathCase{"forever_bounce", TRUE, -1, 0, {0, 1, 2, 1, 0, 0, 1, 2, 1}},
        PathCase{"forever_restart", FALSE, -1, 0, {0, 1, 2, 0, 1, 2}},
        // Whatever the count, the duration ends it on the first step at or after 500 ms.
        PathCase{"duration_limit", TRUE, 9, 500, {0, 1, 2, 1, -1}},
        PathCase{"while_note_without_note_stops", FALSE, -3, 0, {-1}}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(AnimationPlayer, PauseResumesThePathAndStopRestartsIt) {
    Animated a(1, 4, FALSE);
    a.player.Start(-1, 0, 0);
    a.PathSteps(2);  // points 0, 1
    // TRUE pauses: the next Start goes on with point 2 after points 0 and 1.
    a.player.Stop(7, TRUE);
    a.player.Start(-1, 0, 0);
    EXPECT_EQ(a.PathSteps(1), std::vector<int>{2});
    // Id 0 reaches this player although its own id is 7. FALSE drops the place on the path, so the
    // next Start begins at point 0.
    a.player.Stop(0, FALSE);
    a.player.Start(-1, 0, 0);
    EXPECT_EQ(a.PathSteps(1), std::vector<int>{0});
}

TEST(AnimationPlayer, HiddenPlayerAnswersNoHitsButKeepsStepping) {
    Animated a(2, 3, FALSE);
    EXPECT_TRUE(a.player.HitTest(POINT{15, 15}));
    a.player.SetVisible(FALSE);
    EXPECT_EQ(a.player.IsVisible(7), 0);
    EXPECT_FALSE(a.player.HitTest(POINT{15, 15}));
    a.player.Start(-1, 0, 0);
    EXPECT_EQ(a.PathSteps(2), (std::vector<int>{0, 1}));
    // An unknown id gives -1, which keeps it apart from 0 for a hidden player.
    EXPECT_EQ(a.player.IsVisible(99), -1);
    EXPECT_FALSE(a.player.IsPlaying(99));
}

TEST(AnimationPlayer, HiddenPlayerDrawsNothing) {
    Animated a(1, 0, FALSE);
    CDibSurface target;
    ASSERT_EQ(target.Create(40, 40, 32, TRUE), 0);
    target.Fill(RGB(0, 0, 255));
    CDC* dc = target.GetDC(nullptr);
    const CRect clip(0, 0, 40, 40);
    a.player.SetVisible(FALSE);
    a.player.Draw(dc, &clip, nullptr);
    // GDI may batch drawing calls, so they are flushed before the surface's pixels are read.
    GdiFlush();
    EXPECT_EQ(target.GetPixel(20, 20), RGB(0, 0, 255));
    a.player.SetVisible(TRUE);
    a.player.Draw(dc, &clip, nullptr);
    GdiFlush();
    EXPECT_EQ(target.GetPixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(5, 5), RGB(0, 0, 255));
    EXPECT_FALSE(a.player.NeedsRedraw());
    target.ReleaseDC();
}

TEST(AnimationPlayer, WhileAnotherObjectPlays) {
    Animated a(1, 3, FALSE);
    Animated b(1, 3, FALSE);
    // Both players were built with id 7; b needs an id of its own to be found through a's m_pNext
    // link.
    b.player.m_nObjectId = 8;
    a.player.m_pNext = &b.player;
    EXPECT_FALSE(a.player.CheckStartCondition(nullptr, -2, 8));
    b.player.Start(-1, 0, 0);
    EXPECT_TRUE(a.player.CheckStartCondition(nullptr, -2, 8));
    a.player.Start(-2, 8, 0);
    a.PathSteps(1);
    EXPECT_TRUE(a.player.m_bPlaying);
    b.player.Stop(8, FALSE);
    a.PathSteps(1);
    EXPECT_FALSE(a.player.m_bPlaying);
    // b is destroyed before a, so the link is cut while both still exist.
    a.player.m_pNext = nullptr;
}

// A damaged record can ask for what no memory holds: the object then gets no player.
TEST(AnimationPlayer, CellsThatCannotBeHeldGiveNoPlayer) {
    struct Case {
        CRect rect;
        int cells;
    };
    // The first rectangle is 4294967275 wide, more than a 32-bit int holds. The second is an
    // ordinary 20 x 20, but asks for 2147483647 cells.
    for (const Case& c : {Case{{INT32_MIN + 10, 0, INT32_MAX - 10, 10}, 2}, Case{{10, 10, 30, 30}, INT32_MAX}}) {
        CObjectNode node;
        node.SetGraphic(std::make_unique<CRectGraphic>(c.rect));
        node.SetId(7);
        CAnimationSettings settings;
        settings.SetCellCount(c.cells);
        CAnimationPlayer player;
        EXPECT_EQ(player.Build(&node, &settings), 1) << c.cells;
        EXPECT_EQ(player.m_pFirstCell, nullptr);
    }
}

}  // namespace
