#pragma once
// The performance counter and the millisecond clock, both on the monotonic clock.
// Tests can put a clock of their own in place, so that timing code runs deterministically.

#include <cstdint>

#include "platform/win_types.h"

struct LARGE_INTEGER {
    int64_t QuadPart = 0;
};

inline constexpr int64_t kPerformanceCounterFrequency = 10'000'000;

// kPerformanceCounterFrequency ticks a second.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Milliseconds, wrapping at 2^32.
DWORD timeGetTime();
// Milliseconds on the same clock, never wrapping: what window timers run on.
int64_t ClockMilliseconds();
// Milliseconds since start-up, wrapping at 2^32: timeGetTime's value, on the same clock.
DWORD GetTickCount();

// Test hooks. While a test clock is set, the counter reads its value (in counter ticks),
// timeGetTime and ClockMilliseconds that value in milliseconds, and window timers come due
// by it; it moves only when it is moved: by the test, or by WaitMessage, which moves it on
// to the next timer's time instead of sleeping until then.
void SetTestClock(int64_t ticks);
void AdvanceTestClock(int64_t ticks);
void ClearTestClock();
// While a test clock is set, moves it on to the millisecond given (never back) and gives
// true; false without a test clock.
bool SkipTestClockTo(int64_t milliseconds);
// Makes QueryPerformanceFrequency and QueryPerformanceCounter fail, as on a machine
// without a performance counter.
void SetTestPerformanceCounterMissing(bool missing);
