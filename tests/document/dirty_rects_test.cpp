/*
 * Feeds rectangles to a CDirtyRectList and compares what the list then holds with what is
 * expected. The table of cases covers the rounding of left and right outwards to multiples of 4,
 * the cut at zero and the merging of rectangles that touch; the two tests after it cover an
 * eleventh rectangle arriving when ten are held. Each test builds its own list, so no state passes
 * between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/dirty_rects.h"

namespace {

// Copies the list out by index, so that one vector comparison checks the count, the rectangles and
// their order together.
std::vector<CRect> Held(const CDirtyRectList& list) {
    std::vector<CRect> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.Get(i));
    return out;
}

struct DirtyCase {
    const char* name;
    std::vector<CRect> added;
    std::vector<CRect> held;
};

class DirtyRects : public testing::TestWithParam<DirtyCase> {};

TEST_P(DirtyRects, SnapAndMerge) {
    CDirtyRectList list;
    for (const CRect& r : GetParam().added) list.Add(r);
    EXPECT_EQ(Held(list), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyRects,
    testing::Values(DirtyCase{"snaps_left_down_right_up", {{5, 5, 10, 10}}, {{4, 5, 12, 10}}},
                    DirtyCase{"negative_origin_becomes_zero", {{-7, -3, 6, 9}}, {{0, 0, 8, 9}}},
                    DirtyCase{"wholly_left_or_above_adds_nothing", {{-20, 0, -8, 8}, {0, -20, 8, -4}}, {}},
                    DirtyCase{"touching_edges_merge", {{0, 0, 8, 8}, {8, 0, 16, 8}}, {{0, 0, 16, 8}}},
                    DirtyCase{"apart_stay_apart", {{0, 0, 8, 8}, {12, 20, 16, 24}}, {{0, 0, 8, 8}, {12, 20, 16, 24}}},
                    // The union of the first two then reaches the third.
                    DirtyCase{"bridge_merges_all", {{0, 0, 8, 8}, {20, 0, 28, 8}, {4, 4, 24, 6}}, {{0, 0, 28, 8}}},
                    DirtyCase{"chain_through_union",
                              {{0, 0, 4, 4}, {40, 40, 44, 44}, {8, 0, 12, 4}, {4, 0, 40, 40}},
                              {{0, 0, 44, 44}}}),
    [](const testing::TestParamInfo<DirtyCase>& info) { return info.param.name; });

TEST(DirtyRectsFull, EleventhMergesIntoTheCheapestAndTheCountStays) {
    CDirtyRectList list;
    for (int i = 0; i < 10; ++i) list.Add(CRect(i * 100, 0, i * 100 + 8, 8));
    // Nearest to the fourth rectangle (300..308): its union grows least.
    list.Add(CRect(312, 0, 316, 8));
    ASSERT_EQ(list.GetCount(), 10);
    // The fourth grows from 8 x 8 to 16 x 8, by 64 pixels; the fifth would have grown to 96 x 8,
    // by 704.
    EXPECT_EQ(list.Get(3), CRect(300, 0, 316, 8));
    EXPECT_EQ(list.Get(4), CRect(400, 0, 408, 8));
}

TEST(DirtyRectsFull, TiesGoToTheFirst) {
    CDirtyRectList list;
    list.Add(CRect(0, 0, 8, 8));
    list.Add(CRect(0, 100, 8, 108));
    for (int i = 2; i < 10; ++i) list.Add(CRect(1000 * i, 0, 1000 * i + 8, 8));
    // Halfway between the first two: both grow by the same area.
    list.Add(CRect(0, 50, 8, 58));
    ASSERT_EQ(list.GetCount(), 10);
    // Either union is 8 x 58, a growth of 400 pixels, so the lower index decides.
    EXPECT_EQ(list.Get(0), CRect(0, 0, 8, 58));
    EXPECT_EQ(list.Get(1), CRect(0, 100, 8, 108));
}

}  // namespace
