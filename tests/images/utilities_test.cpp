/*
 * Tests small helpers for geometry, memory, time and paths, each by calling it directly with fixed
 * input. Time is controlled by TestClock objects, which live for one test, so tick counts and
 * dates are exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "images/utilities.h"
#include "tests/platform/base/temp_dir.h"

TEST(SnapLineEnd, SnapsToTheNearestOfEightDirections) {
    struct Case {
        int x1, y1, wantX, wantY;
    } cases[] = {
        {10, 3, 10, 0}, {10, 10, 10, 10}, {10, -10, 10, -10}, {1, 30, 0, 30}, {0, 5, 0, 5}, {-10, 2, -10, 0},
    };
    for (const Case& c : cases) {
        // The six cases include a line with no horizontal extent, (0, 5), which a slope computed
        // as y / x would have to treat separately.
        POINT end{};
        SnapLineEnd(&end, 0, 0, c.x1, c.y1);
        EXPECT_EQ(end.x, c.wantX) << c.x1 << "," << c.y1;
        EXPECT_EQ(end.y, c.wantY) << c.x1 << "," << c.y1;
    }
    POINT offset{};
    // The direction is taken relative to the start: (10, 3) snaps to horizontal, and the result is
    // in absolute coordinates, (110, 200).
    SnapLineEnd(&offset, 100, 200, 110, 203);
    EXPECT_EQ(offset.x, 110);
    EXPECT_EQ(offset.y, 200);
}

TEST(RectCenter, UsesIntegerDivision) {
    RECT r{1, 1, 4, 4};
    // The caller owns the returned point; the unique_ptr deletes it.
    std::unique_ptr<POINT> p(RectCenter(&r));
    EXPECT_EQ(p->x, 2);
    EXPECT_EQ(p->y, 2);
}

TEST(GrowVirtualBlock, KeepsTheBlockWhileItsPagesSuffice) {
    // VirtualAlloc commits whole pages, so asking for 100 bytes gives 4096 usable ones.
    auto* block = static_cast<BYTE*>(VirtualAlloc(nullptr, 100, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 100);
    EXPECT_EQ(GrowVirtualBlock(block, 4096, TRUE), block);  // still inside the first page
    // TRUE carries the contents over: the 100 filled bytes arrive and the rest is zero. The old
    // pointer is not used after this.
    auto* grown = static_cast<BYTE*>(GrowVirtualBlock(block, 3 * 4096, TRUE));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, block);
    EXPECT_EQ(grown[0], 0x5A);
    EXPECT_EQ(grown[99], 0x5A);
    EXPECT_EQ(grown[100], 0);
    EXPECT_EQ(grown[3 * 4096 - 1], 0);
    // With FALSE the contents are dropped: the first byte, 0x5A until now, reads 0.
    auto* fresh = static_cast<BYTE*>(GrowVirtualBlock(grown, 5 * 4096, FALSE));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh[0], 0);
    VirtualFree(fresh, 0, MEM_RELEASE);
}

TEST(DelayMilliseconds, WaitsMoreThanTheDelayOnTheTickCount) {
    TestClock clock(1000);
    DelayMilliseconds(200);
    // 1000 + 200 is 1200; the wait ends at the first tick beyond that.
    EXPECT_EQ(GetTickCount(), 1201u);
}

TEST(AppendCurrentTime, UsesTheFixedFormat) {
    // The text shows local time, so the zone is fixed for a repeatable result.
    setenv("TZ", "UTC", 1);
    tzset();
    TestClock clock(0, 1798707907);  // 2026-12-31 09:05:07 UTC
    CString text("Saved ");
    AppendCurrentTime(text);
    EXPECT_STREQ(text, "Saved Thu Dec 31, 2026  09:05:07 AM");
}

TEST(GetPathKind, GivesTheLastFourCharactersLowerCasedOrAFolder) {
    // Copies four characters into a DWORD the way they lie in memory, so the expected value does
    // not depend on byte order.
    auto kindOf = [](const char* four) {
        DWORD v;
        std::memcpy(&v, four, 4);
        return v;
    };
    DWORD kind = 123;
    EXPECT_FALSE(GetPathKind("/no/such/Picture.GIF", &kind));
    EXPECT_EQ(kind, kindOf(".gif"));
    // The last four characters are taken whether or not a dot is among them.
    EXPECT_FALSE(GetPathKind("photo.JPEG", &kind));
    EXPECT_EQ(kind, kindOf("jpeg"));
    // Shorter than four: what there is, then zeros; nothing before the text is read.
    EXPECT_FALSE(GetPathKind("A.", &kind));
    EXPECT_EQ(kind, kindOf("a.\0\0"));
    EXPECT_FALSE(GetPathKind("", &kind));
    // An empty path also gives kind 0, so the return value, not the kind, is what identifies a
    // folder.
    EXPECT_EQ(kind, 0u);

    TempDir dir;
    const std::string folder = dir.Path("frames.gif");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // A value that must be overwritten: the folder's name ends in ".gif", but the kind has to
    // become 0.
    kind = 123;
    EXPECT_TRUE(GetPathKind(folder.c_str(), &kind));
    EXPECT_EQ(kind, 0u);
}
