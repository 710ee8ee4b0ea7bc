// The paced frame step under a test clock: frames at their deadlines, late frames dropped
// by whole intervals, no catch-up burst, nothing while inactive.

#include <SDL.h>

#include "platform/sdl/clock.h"
#include "tests/support/engine_fixture.h"

namespace {

// The counter runs at 10,000,000 ticks a second.
constexpr int64_t kTicksPerMs = 10'000;

class EngineRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        At(1000);
        CreateEngineWindow(*engine);
        engine->Clock().Restart();
        engine->Clock().SetIntervalMilliseconds(25);
        engine->SetActiveFlag(true);
    }
    static void At(int64_t ms) { SetTestClock(ms * kTicksPerMs); }
    // Runs at a time; whether a frame ran.
    bool RunAt(int64_t ms) {
        At(ms);
        const int before = engine->updates;
        engine->Run();
        return engine->updates == before + 1;
    }
    int64_t NextMs() const { return engine->Clock().Next() / kTicksPerMs; }
};

}  // namespace

TEST_F(EngineRunTest, FramesRunAtTheirDeadlines) {
    EXPECT_FALSE(RunAt(1010));
    EXPECT_FALSE(RunAt(1024));
    EXPECT_TRUE(RunAt(1026));
    EXPECT_EQ(NextMs(), 1025);
    EXPECT_EQ(engine->Clock().Lateness(), 26 * kTicksPerMs);
    EXPECT_FALSE(RunAt(1049));
    EXPECT_TRUE(RunAt(1050));
    EXPECT_EQ(NextMs(), 1050);
    EXPECT_EQ(engine->FrameCounter(), 2u);
}

TEST_F(EngineRunTest, AStallRunsOneFrameAndDropsTheMissedOnes) {
    EXPECT_TRUE(RunAt(1026));
    // Due at 1050 and 1075 as well: one frame at 1100, then nothing until 1125.
    EXPECT_TRUE(RunAt(1100));
    EXPECT_EQ(NextMs(), 1100);
    for (int call = 0; call < 10; ++call) EXPECT_FALSE(RunAt(1100 + call));
    EXPECT_FALSE(RunAt(1124));
    EXPECT_TRUE(RunAt(1125));
    EXPECT_EQ(engine->updates, 3);
    EXPECT_EQ(engine->FrameCounter(), 3u);
}

TEST_F(EngineRunTest, TheFrameCounterCountsAfterTheFrameBody) {
    std::vector<uint32_t> seen;
    engine->frameBody = [&] { seen.push_back(engine->FrameCounter()); };
    RunAt(1025);
    RunAt(1050);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(engine->FrameCounter(), 2u);
}

TEST_F(EngineRunTest, WithoutAnIntervalEveryCallIsAFrame) {
    engine->Clock().SetIntervalMilliseconds(0);
    EXPECT_TRUE(RunAt(1000));
    EXPECT_TRUE(RunAt(1000));
    EXPECT_TRUE(RunAt(1001));
    EXPECT_EQ(NextMs(), 1001);
}

TEST_F(EngineRunTest, AnInactiveEngineWaitsForAMessageAndRunsNoFrame) {
    engine->SetActiveFlag(false);
    SetTimer(engine->Window(), 99, 1, nullptr);  // something to wake the wait
    EXPECT_FALSE(RunAt(2000));
    EXPECT_EQ(engine->Clock().RateFrames(), 0u);
    EXPECT_EQ(engine->FrameCounter(), 0u);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, engine->Window(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
    KillTimer(engine->Window(), 99);
}

// Idle, the thread sleeps until the next frame falls due, so the frame starts on time;
// the frame timers do not wake it (they would find no frame due), any other message does.
TEST_F(EngineRunTest, IdleWithoutADueFrameSleepsUntilTheFrameFallsDue) {
    At(1010);
    SetTimer(engine->Window(), 99, 5, nullptr);
    engine->OnIdle();
    EXPECT_EQ(engine->updates, 0);
    EXPECT_EQ(ClockMilliseconds(), 1025) << "on the test clock the time moves on to the deadline";
    engine->OnIdle();
    EXPECT_EQ(engine->updates, 1) << "the frame is due, and runs at once";
    EXPECT_EQ(ClockMilliseconds(), 1025);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, engine->Window(), WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "the timer came meanwhile";
    KillTimer(engine->Window(), 99);

    ASSERT_TRUE(PostMessageA(engine->Window(), WM_HELP, 0, 0));
    engine->OnIdle();
    EXPECT_EQ(engine->updates, 1);
    EXPECT_EQ(ClockMilliseconds(), 1025) << "a waiting message ends the sleep at once";
    EXPECT_TRUE(PeekMessageA(&msg, engine->Window(), WM_HELP, WM_HELP, PM_REMOVE));
}
