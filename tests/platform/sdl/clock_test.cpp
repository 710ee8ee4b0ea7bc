#include "platform/sdl/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int64_t kTicksPerMillisecond = kPerformanceCounterFrequency / 1000;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { ClearTestClock(); }
};

// The tick count is the millisecond clock of timeGetTime: it follows a test clock as it is
// moved, and wraps at 2^32 milliseconds (about 49.7 days) as the 32-bit count does.
TEST_F(ClockTest, TickCountFollowsTheTestClockAndWraps) {
    SetTestClock(1234 * kTicksPerMillisecond);
    EXPECT_EQ(GetTickCount(), 1234u);
    AdvanceTestClock(800 * kTicksPerMillisecond);
    EXPECT_EQ(GetTickCount(), 2034u);
    EXPECT_EQ(GetTickCount(), timeGetTime());

    const int64_t wrap = int64_t{1} << 32;
    SetTestClock((wrap - 5) * kTicksPerMillisecond);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFBu);
    AdvanceTestClock(805 * kTicksPerMillisecond);
    EXPECT_EQ(GetTickCount(), 800u);
    EXPECT_EQ(ClockMilliseconds(), wrap + 800);
}

TEST_F(ClockTest, TickCountRunsOnTheMonotonicClockWithoutATestClock) {
    const DWORD first = GetTickCount();
    const DWORD second = GetTickCount();
    EXPECT_LT(static_cast<DWORD>(second - first), 60'000u);
}

}  // namespace
