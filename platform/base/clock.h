// The tick count and the local time, both from one clock that tests replace.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <functional>

#include "platform/base/types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Milliseconds since start-up; 32 bits, so it wraps after 49.7 days as on Windows.
DWORD GetTickCount();
void GetLocalTime(SYSTEMTIME* st);
// Seconds since 1970 (UTC), and the broken-down local time of such a value.
time_t GetCurrentTimeT();
struct tm LocalTimeOf(time_t t);
// strftime in the C locale, whatever the process locale is.
std::string FormatTimeCLocale(const char* format, const struct tm& t);

// A clock that tests set: the tick count and the wall clock advance only when the test says so.
class TestClock {
public:
    // wallClock is seconds since 1970 (UTC) at tick 0; the local zone is the process's (TZ).
    explicit TestClock(DWORD ticks = 0, time_t wallClock = 946684800 /* 2000-01-01 */);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Advance(DWORD ms) { m_ticks += ms; }
    void SetTicks(DWORD ticks) { m_ticks = ticks; }
    DWORD Ticks() const { return m_ticks; }
    void SetWallClock(time_t t) { m_wall = t, m_wallTicks = m_ticks; }

    // Called by the clock functions while this clock is installed.
    time_t Now() const { return m_wall + static_cast<time_t>((m_ticks - m_wallTicks) / 1000); }
    DWORD NowMilliseconds() const { return (m_ticks - m_wallTicks) % 1000; }
    // Busy waits on the tick count call this, so a test clock moves instead of spinning forever.
    std::function<void()> onIdleWait;

private:
    DWORD m_ticks;
    time_t m_wall;
    DWORD m_wallTicks = 0;
    TestClock* m_previous;
};

// The installed test clock, or nullptr when the real clock runs.
TestClock* CurrentTestClock();
// One step of a wait on the tick count: advances a test clock by 1 ms (or runs its onIdleWait); sleeps
// 1 ms on the real clock.
void IdleWaitStep();
