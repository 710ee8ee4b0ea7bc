// Window timers: on the test clock their exact timing, and one lenient test on the real
// clock that they come at all.

#include <signal.h>
#include <unistd.h>

#include <thread>

#include "tests/support/window_fixture.h"

namespace {

// Takes and dispatches the waiting messages; the identifiers of the WM_TIMER among them.
std::vector<WPARAM> TakeTimers() {
    std::vector<WPARAM> ids;
    MSG msg;
    for (int guard = 0; guard < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_TIMER) ids.push_back(msg.wParam);
        DispatchMessageA(&msg);
    }
    return ids;
}

size_t CountTimers() { return TakeTimers().size(); }

using TimerTest = ClockedWindowTest;

}  // namespace

TEST_F(TimerTest, TimerComesWhenItsPeriodHasPassedOnTheWindowThread) {
    std::thread::id procedureThread;
    handler = [&procedureThread](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER) procedureThread = std::this_thread::get_id();
        return std::nullopt;
    };
    DispatchAll();
    ASSERT_EQ(SetTimer(window, 9, 30, nullptr), 9u);
    AdvanceMs(29);
    EXPECT_EQ(CountTimers(), 0u);
    AdvanceMs(1);
    EXPECT_EQ(TakeTimers(), std::vector<WPARAM>{9});
    EXPECT_EQ(procedureThread, std::this_thread::get_id());
    EXPECT_EQ(Received(WM_TIMER).back().window, window);
    EXPECT_TRUE(KillTimer(window, 9));
    EXPECT_FALSE(KillTimer(window, 9));
}

TEST_F(TimerTest, MissedPeriodsAreNotRepeated) {
    SetTimer(window, 1, 5, nullptr);
    AdvanceMs(60);
    EXPECT_EQ(CountTimers(), 1u);
    EXPECT_EQ(CountTimers(), 0u);
    // The period starts again when the message is taken.
    AdvanceMs(4);
    EXPECT_EQ(CountTimers(), 0u);
    AdvanceMs(1);
    EXPECT_EQ(CountTimers(), 1u);
}

TEST_F(TimerTest, FiveTimersEachComeAndKillingStopsThem) {
    for (UINT_PTR id = 1; id <= 5; ++id) ASSERT_EQ(SetTimer(window, id, 5, nullptr), id);
    AdvanceMs(5);
    EXPECT_EQ(TakeTimers(), (std::vector<WPARAM>{1, 2, 3, 4, 5}));
    for (UINT_PTR id = 1; id <= 5; ++id) EXPECT_TRUE(KillTimer(window, id));
    AdvanceMs(10);
    EXPECT_EQ(CountTimers(), 0u);
    // Setting them again (the next activation) brings them back with the same identifiers.
    for (UINT_PTR id = 1; id <= 5; ++id) SetTimer(window, id, 5, nullptr);
    AdvanceMs(5);
    EXPECT_EQ(TakeTimers(), (std::vector<WPARAM>{1, 2, 3, 4, 5}));
}

TEST_F(TimerTest, SettingATimerAgainRestartsItWithTheNewPeriod) {
    SetTimer(window, 2, 5, nullptr);
    AdvanceMs(3);
    SetTimer(window, 2, 200, nullptr);
    AdvanceMs(199);
    EXPECT_EQ(CountTimers(), 0u);
    AdvanceMs(1);
    EXPECT_EQ(CountTimers(), 1u);
    EXPECT_EQ(SetTimer(nullptr, 2, 5, nullptr), 0u);
}

TEST_F(TimerTest, TimerProcedureTakesTheTimerMessage) {
    static UINT_PTR calledWith = 0;
    SetTimer(window, 6, 1, [](HWND, UINT, UINT_PTR id, DWORD) { calledWith = id; });
    AdvanceMs(1);
    ClearReceived();
    EXPECT_EQ(CountTimers(), 1u);
    EXPECT_EQ(calledWith, 6u);
    EXPECT_TRUE(Received(WM_TIMER).empty());
    KillTimer(window, 6);
}

TEST_F(TimerTest, WaitMessageMovesTheTestClockToTheFirstTimer) {
    DispatchAll();
    SetTimer(window, 3, 40, nullptr);
    SetTimer(window, 4, 25, nullptr);
    const int64_t start = NowMs();
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(NowMs(), start + 25);
    EXPECT_EQ(TakeTimers(), std::vector<WPARAM>{4});
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(NowMs(), start + 40);
    EXPECT_EQ(TakeTimers(), std::vector<WPARAM>{3});
    KillTimer(window, 3);
    KillTimer(window, 4);
}

// A wait with a time limit ends at the first timer, or at the limit when the wake mask
// leaves the timers out (their messages are there afterwards all the same).
TEST_F(TimerTest, MsgWaitEndsAtATimerOrItsLimit) {
    DispatchAll();
    SetTimer(window, 3, 5, nullptr);
    const int64_t start = NowMs();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(NowMs(), start + 5);
    EXPECT_EQ(TakeTimers(), std::vector<WPARAM>{3});
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT & ~QS_TIMER), WAIT_TIMEOUT);
    EXPECT_EQ(NowMs(), start + 35);
    EXPECT_EQ(TakeTimers(), std::vector<WPARAM>{3});
    PushMouseMotion(window, 2, 2);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT & ~QS_TIMER), WAIT_OBJECT_0);
    EXPECT_EQ(NowMs(), start + 35) << "input ends the wait at once";
    KillTimer(window, 3);
}

TEST_F(TimerTest, WaitMessageReturnsAtOnceWhenAMessageWaits) {
    SetTimer(window, 5, 1000, nullptr);
    PushMouseMotion(window, 1, 1);
    const int64_t start = NowMs();
    EXPECT_TRUE(WaitMessage());
    EXPECT_TRUE(WaitMessage());  // still there: it was not taken
    EXPECT_EQ(NowMs(), start) << "no time passed for the timer";
    KillTimer(window, 5);
}

// On the real clock, with room for a loaded machine: the timer comes, not before its time.
TEST_F(WindowTest, TimerComesOnTheRealClock) {
    DispatchAll();
    const Uint64 start = SDL_GetTicks64();
    ASSERT_EQ(SetTimer(window, 7, 30, nullptr), 7u);
    std::vector<WPARAM> ids;
    const Uint64 giveUp = start + 30'000;
    while (ids.empty() && SDL_GetTicks64() < giveUp) {
        WaitMessage();
        ids = TakeTimers();
    }
    EXPECT_EQ(ids, std::vector<WPARAM>{7});
    EXPECT_GE(SDL_GetTicks64() - start, 30u);
    KillTimer(window, 7);
}

TEST_F(WindowTest, WaitMessageWakesForAnEventFromAnotherThread) {
    DispatchAll();
    const HWND target = window;
    const Uint64 start = SDL_GetTicks64();  // before the thread starts its delay
    std::thread pusher([this, target] {
        SDL_Delay(60);
        PushKey(target, SDL_SCANCODE_J, true);
    });
    EXPECT_TRUE(WaitMessage());
    EXPECT_GE(SDL_GetTicks64() - start, 50u);  // it slept until the event (tick rounding aside)
    pusher.join();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('J'));
    PushKey(window, SDL_SCANCODE_J, false);
}

TEST_F(WindowTest, CloseSignalWakesWaitMessage) {
    DispatchAll();
    handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE) return 0;
        return std::nullopt;
    };
    std::thread signaller([] {
        SDL_Delay(30);
        kill(getpid(), SIGTERM);
    });
    EXPECT_TRUE(WaitMessage());
    signaller.join();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(msg.hwnd, window);
}
