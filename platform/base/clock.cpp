/*
 * Answers questions about time from the installed test clock, or from the system's clocks when
 * there is none. Each reading checks g_testClock first, so installing a TestClock switches ticks,
 * wall time and idle waits together. Real ticks come from the steady clock and do not jump when
 * the system time is set.
 */
#include "platform/base/clock.h"

#include <chrono>
#include <locale.h>
#include <thread>

namespace {

TestClock* g_testClock = nullptr;

std::chrono::steady_clock::time_point StartTime() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

// Takes the start time during static initialization; otherwise ticks would count from the first
// call of GetTickCount.
[[maybe_unused]] const auto g_startTimeInit = StartTime();

}  // namespace

// Test clocks nest: each one remembers the clock it replaces, so they must be destroyed in reverse
// order of creation.
TestClock::TestClock(DWORD ticks, time_t wallClock) : m_ticks(ticks), m_wall(wallClock), m_wallTicks(ticks) {
    m_previous = g_testClock;
    g_testClock = this;
}

TestClock::~TestClock() { g_testClock = m_previous; }

TestClock* CurrentTestClock() { return g_testClock; }

DWORD GetTickCount() {
    if (g_testClock) return g_testClock->Ticks();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - StartTime());
    return static_cast<DWORD>(static_cast<uint64_t>(ms.count()));
}

time_t GetCurrentTimeT() {
    if (g_testClock) return g_testClock->Now();
    return std::time(nullptr);
}

struct tm LocalTimeOf(time_t t) {
    struct tm out {};
    localtime_r(&t, &out);
    return out;
}

void GetLocalTime(SYSTEMTIME* st) {
    if (!st) return;
    time_t now;
    WORD ms;
    if (g_testClock) {
        now = g_testClock->Now();
        ms = static_cast<WORD>(g_testClock->NowMilliseconds());
    } else {
        // Seconds and milliseconds are split from one reading, so they cannot straddle a second
        // boundary: 5999 ms gives 5 and 999.
        auto since = std::chrono::system_clock::now().time_since_epoch();
        auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        now = static_cast<time_t>(whole / 1000);
        ms = static_cast<WORD>(whole % 1000);
    }
    struct tm t = LocalTimeOf(now);
    st->wYear = static_cast<WORD>(t.tm_year + 1900);
    st->wMonth = static_cast<WORD>(t.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st->wDay = static_cast<WORD>(t.tm_mday);
    st->wHour = static_cast<WORD>(t.tm_hour);
    st->wMinute = static_cast<WORD>(t.tm_min);
    st->wSecond = static_cast<WORD>(t.tm_sec);
    st->wMilliseconds = ms;
}

std::string FormatTimeCLocale(const char* format, const struct tm& t) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char buf[512];
    // Text that does not fit the buffer makes strftime_l return 0, and the result is then an empty
    // string.
    size_t n = strftime_l(buf, sizeof buf, format ? format : "", &t, c);
    return std::string(buf, n);
}

void IdleWaitStep() {
    if (g_testClock) {
        // The callback replaces the 1 ms step, so it has to advance the clock itself if the wait
        // depends on ticks.
        if (g_testClock->onIdleWait) g_testClock->onIdleWait();
        else g_testClock->Advance(1);
        return;
    }
    // A wait leaves the processor to others: the tick count moves on by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
