/*
 * Derives a 10 MHz tick count from CLOCK_MONOTONIC, or from a test value when one is set, and
 * builds the performance counter and both millisecond clocks on that one count.
 */
#include "platform/sdl/clock.h"

#include <time.h>

#include <algorithm>
#include <optional>

namespace {

constexpr int64_t kTicksPerSecond = kPerformanceCounterFrequency;
// At 10'000'000 ticks a second, a tick is 100 ns and a millisecond is 10'000 ticks.
constexpr int64_t kNanosecondsPerTick = 1'000'000'000 / kTicksPerSecond;
constexpr int64_t kTicksPerMillisecond = kTicksPerSecond / 1000;

struct TestClock {
    std::optional<int64_t> ticks;
    bool counterMissing = false;
};

TestClock& Test() {
    static TestClock clock;
    return clock;
}

int64_t MonotonicTicks() {
    if (Test().ticks) return *Test().ticks;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 500'000'000 ns give 20'000'000 + 5'000'000 = 25'000'000 ticks, which
    // ClockMilliseconds reads as 2500.
    return static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / kNanosecondsPerTick;
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency || Test().counterMissing) return FALSE;
    frequency->QuadPart = kTicksPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count || Test().counterMissing) return FALSE;
    count->QuadPart = MonotonicTicks();
    return TRUE;
}

// Going through uint64_t and then DWORD keeps the low 32 bits, so the value wraps after 2^32 ms.
DWORD timeGetTime() { return static_cast<DWORD>(static_cast<uint64_t>(ClockMilliseconds())); }

DWORD GetTickCount() { return timeGetTime(); }

int64_t ClockMilliseconds() { return MonotonicTicks() / kTicksPerMillisecond; }

void SetTestClock(int64_t ticks) { Test().ticks = ticks; }

void AdvanceTestClock(int64_t ticks) { Test().ticks = Test().ticks.value_or(0) + ticks; }

void ClearTestClock() { Test().ticks.reset(); }

bool SkipTestClockTo(int64_t milliseconds) {
    if (!Test().ticks) return false;
    // std::max keeps the clock from moving back when the target is already past.
    Test().ticks = std::max(*Test().ticks, milliseconds * kTicksPerMillisecond);
    return true;
}

void SetTestPerformanceCounterMissing(bool missing) { Test().counterMissing = missing; }
