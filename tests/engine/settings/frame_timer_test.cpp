/*
 * Tests FrameTimer's deadline scheduling under a test clock that SetUp starts at 1000 ms and At
 * moves in whole milliseconds. StartFrameIfDue reports whether a frame starts now and then moves
 * Next forward in whole intervals from the starting time. After a stall it skips the missed
 * deadlines instead of running them in a burst. Lateness is measured from the previous Next, and
 * the frame rate is counted over windows of at least one second. Restart and the millisecond
 * fallback clock are checked, and a last test ties the performance counter and timeGetTime to the
 * test clock.
 */
#include "engine/settings/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/clock.h"

namespace {

// The counter runs at 10,000,000 ticks a second.
constexpr int64_t kTicksPerMs = 10'000;

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override { SetTestClock(1000 * kTicksPerMs); }
    // Resets the clock and the counter-missing flag so each test starts from the real counter.
    void TearDown() override {
        ClearTestClock();
        SetTestPerformanceCounterMissing(false);
    }
    static void At(int64_t ms) { SetTestClock(ms * kTicksPerMs); }
};

}  // namespace

TEST_F(FrameTimerTest, StartsAtTheClockWithoutAnInterval) {
    FrameTimer timer;
    EXPECT_TRUE(timer.UsesPerformanceCounter());
    EXPECT_EQ(timer.Frequency(), 10'000'000);
    EXPECT_EQ(timer.Next(), 1000 * kTicksPerMs);
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_EQ(timer.FramesPerSecond(), 0.0);
    timer.SetIntervalMilliseconds(25);
    EXPECT_EQ(timer.Interval(), 25 * kTicksPerMs);
}

TEST_F(FrameTimerTest, LateFramesAreDroppedByWholeIntervals) {
    FrameTimer timer;
    timer.SetIntervalMilliseconds(25);
    At(1010);
    EXPECT_FALSE(timer.StartFrameIfDue());
    At(1026);
    ASSERT_TRUE(timer.StartFrameIfDue());
    // Lateness is taken from the previous deadline at 1000, not from the due time 1025.
    EXPECT_EQ(timer.Lateness(), 26 * kTicksPerMs);
    // The deadline moves by one interval rather than to the current time.
    EXPECT_EQ(timer.Next(), 1025 * kTicksPerMs);
    // A stall: one frame, the frames due at 1050 and 1075 are dropped.
    At(1100);
    ASSERT_TRUE(timer.StartFrameIfDue());
    // 1100 - 1025 gives 75 ms, and Next lands exactly on 1100, four intervals after the start.
    EXPECT_EQ(timer.Lateness(), 75 * kTicksPerMs);
    EXPECT_DOUBLE_EQ(timer.LatenessSeconds(), 0.075);
    EXPECT_EQ(timer.Next(), 1100 * kTicksPerMs);
    for (int64_t ms = 1101; ms < 1125; ++ms) {
        At(ms);
        EXPECT_FALSE(timer.StartFrameIfDue()) << ms;  // no catch-up burst
    }
    At(1125);
    EXPECT_TRUE(timer.StartFrameIfDue());
}

TEST_F(FrameTimerTest, FramesRunAtTheirDeadlinesWhenCalledOften) {
    FrameTimer timer;
    timer.SetIntervalMilliseconds(25);
    std::vector<int64_t> frames;
    for (int64_t ms = 1000; ms <= 2000; ++ms) {
        At(ms);
        if (timer.StartFrameIfDue()) frames.push_back(ms);
    }
    ASSERT_EQ(frames.size(), 40u);
    // Deadlines at 1025, 1050, ... up to 2000 give 40 frames.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 1025 + 25 * static_cast<int64_t>(i));
    // On time, a frame runs one interval after the last scheduled one.
    EXPECT_EQ(timer.Lateness(), timer.Interval());
}

TEST_F(FrameTimerTest, AfterAStallTheNextDeadlineIsLessThanOneIntervalAhead) {
    FrameTimer timer;
    timer.SetIntervalMilliseconds(25);
    const int64_t stalls[] = {1049, 1100, 1333, 5000};
    for (int64_t stall : stalls) {
        At(stall);
        ASSERT_TRUE(timer.StartFrameIfDue()) << stall;
        const int64_t now = stall * kTicksPerMs;
        EXPECT_LE(timer.Next(), now);
        EXPECT_GT(timer.Next() + timer.Interval(), now);
        // Next always stays on the grid of whole intervals counted from the start: at 1049 it is
        // 1025, at 1333 it is 1325.
        EXPECT_EQ((timer.Next() - 1000 * kTicksPerMs) % timer.Interval(), 0);
        EXPECT_FALSE(timer.StartFrameIfDue());  // the same moment again runs nothing
    }
}

TEST_F(FrameTimerTest, WithoutAnIntervalEveryCallIsAFrame) {
    FrameTimer timer;
    for (int64_t ms : {1000, 1000, 1003, 1004}) {
        At(ms);
        EXPECT_TRUE(timer.StartFrameIfDue());
        // With no interval, Next follows each call's time, even a repeat of the same moment.
        EXPECT_EQ(timer.Next(), ms * kTicksPerMs);
    }
}

TEST_F(FrameTimerTest, FrameRateIsMeasuredOverAtLeastOneSecond) {
    FrameTimer timer;
    timer.SetIntervalMilliseconds(25);
    for (int64_t ms = 1001; ms < 2000; ++ms) {
        At(ms);
        timer.StartFrameIfDue();
    }
    EXPECT_EQ(timer.FramesPerSecond(), 0.0);  // the window has not closed yet
    // Frames at 1025 through 1975 make 39 in the open window.
    EXPECT_EQ(timer.RateFrames(), 39u);
    At(2000);
    EXPECT_TRUE(timer.StartFrameIfDue());
    // The frame at 2000 closes a one-second window holding 40 frames and starts the count again.
    EXPECT_DOUBLE_EQ(timer.FramesPerSecond(), 40.0);
    EXPECT_EQ(timer.RateFrames(), 0u);
    // A second without frames (a call between deadlines closes the window) gives 0.
    timer.SetIntervalMilliseconds(5000);
    At(3000);
    EXPECT_FALSE(timer.StartFrameIfDue());
    EXPECT_DOUBLE_EQ(timer.FramesPerSecond(), 0.0);
}

TEST_F(FrameTimerTest, RestartMovesTheDeadlineToNow) {
    FrameTimer timer;
    timer.SetIntervalMilliseconds(25);
    At(1030);
    ASSERT_TRUE(timer.StartFrameIfDue());
    At(1500);
    timer.Restart();
    EXPECT_EQ(timer.Next(), 1500 * kTicksPerMs);
    EXPECT_EQ(timer.RateFrames(), 0u);
    At(1524);
    EXPECT_FALSE(timer.StartFrameIfDue());
    At(1525);
    EXPECT_TRUE(timer.StartFrameIfDue());
    // Lateness counts from the restart point at 1500.
    EXPECT_EQ(timer.Lateness(), 25 * kTicksPerMs);
}

TEST_F(FrameTimerTest, WithoutAPerformanceCounterTheClockIsMilliseconds) {
    SetTestPerformanceCounterMissing(true);
    FrameTimer timer;
    EXPECT_FALSE(timer.UsesPerformanceCounter());
    EXPECT_EQ(timer.Frequency(), 1000);
    // The clock now reads in milliseconds, so 1000 ms is 1000.
    EXPECT_EQ(timer.Next(), 1000);
    timer.SetIntervalMilliseconds(25);
    EXPECT_EQ(timer.Interval(), 25);
    At(1024);
    EXPECT_FALSE(timer.StartFrameIfDue());
    At(1060);
    ASSERT_TRUE(timer.StartFrameIfDue());
    // 1060 passes two deadlines; Next moves to 1050 and Lateness counts from 1000.
    EXPECT_EQ(timer.Next(), 1050);
    EXPECT_EQ(timer.Lateness(), 60);
}

TEST(Clock, PerformanceCounterAndMillisecondsFollowTheMonotonicClock) {
    LARGE_INTEGER frequency, first, second;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10'000'000);
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    const DWORD ms = timeGetTime();
    timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    // 200,000 ticks of a 10 MHz counter are the 20 ms slept.
    EXPECT_GE(second.QuadPart - first.QuadPart, 200'000);
    EXPECT_GE(timeGetTime() - ms, 20u);
    SetTestClock(123'456'789);
    // 123,456,789 ticks divided by 10,000 per millisecond truncate to 12345.
    EXPECT_EQ(timeGetTime(), 12345u);
    // 10,000 ticks add exactly one millisecond.
    AdvanceTestClock(10'000);
    EXPECT_EQ(timeGetTime(), 12346u);
    ClearTestClock();
}
