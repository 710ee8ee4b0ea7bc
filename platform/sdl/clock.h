#pragma once
// The performance counter and the millisecond clock, both on the monotonic clock.
// Tests can put a clock of their own in place, so that timing code runs deterministically.

#include <cstdint>

#include "platform/win_types.h"

struct LARGE_INTEGER {
    int64_t QuadPart = 0;
};

// 10,000,000 ticks a second.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Milliseconds, wrapping at 2^32.
DWORD timeGetTime();

// Test hooks. While a test clock is set, the counter reads its value (in counter ticks)
// and timeGetTime that value in milliseconds; it moves only when the test moves it.
// Window timers keep running on the real clock.
void SetTestClock(int64_t ticks);
void AdvanceTestClock(int64_t ticks);
void ClearTestClock();
// Makes QueryPerformanceFrequency and QueryPerformanceCounter fail, as on a machine
// without a performance counter.
void SetTestPerformanceCounterMissing(bool missing);
