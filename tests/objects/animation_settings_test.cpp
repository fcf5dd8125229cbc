/*
 * Checks how animation settings are stored as a record of words and how their path of points is
 * built, moved and copied. The record tests compare stored bytes after a load, and the path tests
 * compare whole point lists through PathOf.
 */
#include "objects/animation_settings.h"

#include <gtest/gtest.h>

#include "tests/objects/support.h"

namespace {

// Copies the points out, so a result stays valid when the settings change later. Without a path
// this is a null pointer plus 0, an empty vector.
std::vector<POINT> PathOf(const CAnimationSettings& settings) {
    return std::vector<POINT>(settings.GetPoints(), settings.GetPoints() + settings.GetPointCount());
}

}  // namespace

TEST(AnimationRecord, StoresTheFieldsThenThePath) {
    CAnimationSettings settings;
    EXPECT_EQ(settings.GetStoredSize(), 20);
    EXPECT_EQ(Words(Stored(settings)), (std::vector<LONG>{0, 0, 0, 0, 0}));

    settings.SetInterval(150);
    settings.SetFlags(1);
    settings.SetCellCount(4);
    const RECT r{10, 20, 110, 70};
    ASSERT_TRUE(settings.MakeDefaultPath(&r));
    const std::vector<BYTE> bytes = Stored(settings);
    // Five words of 4 bytes and 30 points of 8 make 20 + 240 = 260. The last point therefore
    // starts at word 5 + 29 * 2 = 63.
    ASSERT_EQ(bytes.size(), 260u);
    const std::vector<LONG> words = Words(bytes);
    EXPECT_EQ((std::vector<LONG>(words.begin(), words.begin() + 7)), (std::vector<LONG>{150, 1, 0, 4, 30, 60, 45}));
    EXPECT_EQ(words[63], 147);
    EXPECT_EQ(words[64], 45);

    CAnimationSettings back;
    ASSERT_EQ(back.Load(bytes.data(), 260), 260);
    EXPECT_EQ(Stored(back), bytes);
    EXPECT_TRUE(back.IsBounce());
}

TEST(AnimationRecord, KeepsTheReservedWordAndRefusesShortRecords) {
    const std::vector<BYTE> bytes = Bytes({100, 0, 77, 2, 2, 1, 2, 3, 4});
    CAnimationSettings settings;
    ASSERT_EQ(settings.Load(bytes.data(), 36), 36);
    EXPECT_EQ(Words(Stored(settings))[2], 77);
    CAnimationSettings copy;
    ASSERT_TRUE(copy.CopyFrom(&settings));
    EXPECT_EQ(Stored(copy), bytes);

    // 19 is one byte short of the fixed words, and 35 one short of the two points that the count
    // promises.
    for (int length : {0, 19, 35}) EXPECT_EQ(settings.Load(bytes.data(), length), ANIMATION_BAD_RECORD) << length;
    // This many points of 8 bytes come to 2^31, more than a signed 32-bit size can hold. Refused
    // loads leave the earlier contents untouched, as the last check shows.
    const std::vector<BYTE> huge = Bytes({1, 0, 0, 1, 0x10000000});
    EXPECT_EQ(settings.Load(huge.data(), 20), ANIMATION_BAD_RECORD);
    EXPECT_EQ(Stored(settings), bytes);
}

TEST(AnimationRecord, ANegativeCountLoadsWithoutAPath) {
    CAnimationSettings settings;
    const RECT r{0, 0, 10, 10};
    // Gives the settings a path first, so the load has to drop it and not merely add none.
    settings.MakeDefaultPath(&r);
    const std::vector<BYTE> bytes = Bytes({100, 0, 0, 1, -5});
    ASSERT_EQ(settings.Load(bytes.data(), 20), 20);
    EXPECT_EQ(settings.GetPointCount(), 0);
    EXPECT_EQ(settings.GetStoredSize(), 20);
}

TEST(AnimationPath, CentresOnTheRoundedUpMiddle) {
    CAnimationSettings settings;
    const POINT path[] = {{0, 0}, {10, 3}};
    settings.SetPath(2, path);
    const RECT r{0, 0, 13, 9};
    // Both points move by the same (8, 5), so the path keeps its shape.
    settings.CenterPath(&r);
    EXPECT_EQ(PathOf(settings), (std::vector<POINT>{{8, 5}, {18, 8}}));
}

TEST(AnimationPath, FlattensTowardsTheLastPointOneStepShort) {
    CAnimationSettings settings;
    const POINT three[] = {{0, 0}, {50, 80}, {30, 0}};
    settings.SetPath(3, three);
    settings.FlattenPath();
    // The step is the whole distance divided by the number of points, 30 / 3 = 10, so the path
    // ends at 20 and not at 30. The two-point path below stays as it was.
    EXPECT_EQ(PathOf(settings), (std::vector<POINT>{{0, 0}, {10, 0}, {20, 0}}));

    const POINT two[] = {{1, 1}, {9, 5}};
    settings.SetPath(2, two);
    settings.FlattenPath();
    EXPECT_EQ(PathOf(settings), (std::vector<POINT>{{1, 1}, {9, 5}}));
    settings.ReversePath();
    EXPECT_EQ(PathOf(settings), (std::vector<POINT>{{9, 5}, {1, 1}}));
}

TEST(AnimationPath, GetPathHandsOutAnIndependentCopy) {
    CAnimationSettings settings;
    POINT* out = nullptr;
    EXPECT_EQ(settings.GetPath(&out), 0);
    EXPECT_EQ(out, nullptr);
    const POINT path[] = {{1, 2}, {3, 4}};
    settings.SetPath(2, path);
    ASSERT_EQ(settings.GetPath(&out), 2);
    out[0] = POINT{99, 99};
    EXPECT_EQ(PathOf(settings)[0], (POINT{1, 2}));
    // The caller owns the array it was given and releases it with VirtualFree.
    VirtualFree(out, 0, MEM_RELEASE);

    settings.ClearPath();
    EXPECT_EQ(settings.GetPointCount(), 0);
    EXPECT_EQ(settings.GetPoints(), nullptr);
}
