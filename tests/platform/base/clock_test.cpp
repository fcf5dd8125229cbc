/*
 * Drives a fake clock and the per-thread error code through the Windows-style calls they replace.
 * While a TestClock is in scope, tick count and wall time come from it and move when it is
 * advanced or a wait step runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/winapi.h"

TEST(Clock, TestClockDrivesTicksAndLocalTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    TestClock clock(0xFFFFFFF0u, 946684800);  // 2000-01-01 00:00:00 UTC
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    clock.Advance(0x20);  // the 32-bit tick count wraps
    EXPECT_EQ(GetTickCount(), 0x10u);
    // 3600 * 13 + 62 seconds is 13:01:02; the 1500 ms advance also moves the wall clock, giving
    // 13:01:03.500.
    clock.SetWallClock(946684800 + 3600 * 13 + 62);
    clock.Advance(1500);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2000);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 6);  // a Saturday
    EXPECT_EQ(st.wHour, 13);
    EXPECT_EQ(st.wMinute, 1);
    EXPECT_EQ(st.wSecond, 3);
    EXPECT_EQ(st.wMilliseconds, 500);
    EXPECT_EQ(FormatTimeCLocale("%d %b %Y %H:%M", LocalTimeOf(GetCurrentTimeT())), "01 Jan 2000 13:01");
}

TEST(Clock, BusyWaitsMoveATestClock) {
    TestClock clock(100);
    // Unsigned subtraction keeps this elapsed-time test right across a tick wrap.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 200) IdleWaitStep();
    EXPECT_EQ(GetTickCount(), 300u);
}

TEST(LastError, IsPerThread) {
    SetLastError(200);
    DWORD other = 1;
    std::thread([&] {
        other = GetLastError();
        SetLastError(5);
    }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), 200u);
}
