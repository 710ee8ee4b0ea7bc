#include <signal.h>
#include <unistd.h>

#include <thread>

#include "tests/support/window_fixture.h"

namespace {

// Takes messages until a WM_TIMER comes (or a second passes); its identifier, or 0.
UINT_PTR WaitForTimer(Uint64 deadlineMs = 1000) {
    const Uint64 end = SDL_GetTicks64() + deadlineMs;
    MSG msg;
    while (SDL_GetTicks64() < end) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) {
                DispatchMessageA(&msg);
                return msg.wParam;
            }
            DispatchMessageA(&msg);
        }
        WaitMessage();
    }
    return 0;
}

int CountTimers() {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_TIMER) ++count;
        DispatchMessageA(&msg);
    }
    return count;
}

}  // namespace

TEST_F(WindowTest, TimerFiresOnTheWindowThreadAfterItsPeriod) {
    std::thread::id procedureThread;
    handler = [&procedureThread](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER) procedureThread = std::this_thread::get_id();
        return std::nullopt;
    };
    DispatchAll();
    const Uint64 start = SDL_GetTicks64();
    ASSERT_EQ(SetTimer(window, 9, 30, nullptr), 9u);
    EXPECT_EQ(WaitForTimer(), 9u);
    EXPECT_GE(SDL_GetTicks64() - start, 30u);
    EXPECT_EQ(procedureThread, std::this_thread::get_id());
    EXPECT_EQ(Received(WM_TIMER).back().window, window);
    EXPECT_TRUE(KillTimer(window, 9));
    EXPECT_FALSE(KillTimer(window, 9));
}

TEST_F(WindowTest, MissedPeriodsAreNotRepeated) {
    SetTimer(window, 1, 5, nullptr);
    SDL_Delay(60);
    EXPECT_EQ(CountTimers(), 1);
    EXPECT_EQ(CountTimers(), 0);  // the period starts again when the message is taken
}

TEST_F(WindowTest, FiveTimersEachComeAndKillingStopsThem) {
    for (UINT_PTR id = 1; id <= 5; ++id) ASSERT_EQ(SetTimer(window, id, 5, nullptr), id);
    SDL_Delay(10);
    ClearReceived();
    EXPECT_EQ(CountTimers(), 5);
    std::vector<WPARAM> ids;
    for (const ReceivedMessage& m : Received(WM_TIMER)) ids.push_back(m.wParam);
    EXPECT_EQ(ids, (std::vector<WPARAM>{1, 2, 3, 4, 5}));
    for (UINT_PTR id = 1; id <= 5; ++id) EXPECT_TRUE(KillTimer(window, id));
    SDL_Delay(10);
    EXPECT_EQ(CountTimers(), 0);
    // Setting them again (the next activation) brings them back with the same identifiers.
    for (UINT_PTR id = 1; id <= 5; ++id) SetTimer(window, id, 5, nullptr);
    SDL_Delay(10);
    EXPECT_EQ(CountTimers(), 5);
}

TEST_F(WindowTest, SettingATimerAgainRestartsItWithTheNewPeriod) {
    SetTimer(window, 2, 5, nullptr);
    SetTimer(window, 2, 200, nullptr);
    SDL_Delay(20);
    EXPECT_EQ(CountTimers(), 0);
    EXPECT_EQ(SetTimer(nullptr, 2, 5, nullptr), 0u);
}

TEST_F(WindowTest, TimerProcedureTakesTheTimerMessage) {
    static UINT_PTR calledWith = 0;
    SetTimer(window, 6, 1, [](HWND, UINT, UINT_PTR id, DWORD) { calledWith = id; });
    SDL_Delay(5);
    ClearReceived();
    // A 1 ms timer may come due again while the queue is drained on a loaded machine.
    EXPECT_GE(CountTimers(), 1);
    EXPECT_EQ(calledWith, 6u);
    EXPECT_TRUE(Received(WM_TIMER).empty());
    KillTimer(window, 6);
}

TEST_F(WindowTest, WaitMessageWakesForATimer) {
    DispatchAll();
    SetTimer(window, 3, 40, nullptr);
    const Uint64 start = SDL_GetTicks64();
    EXPECT_TRUE(WaitMessage());
    const Uint64 waited = SDL_GetTicks64() - start;
    EXPECT_GE(waited, 40u);
    EXPECT_LT(waited, 1000u);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    KillTimer(window, 3);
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

TEST_F(WindowTest, WaitMessageReturnsAtOnceWhenAMessageWaits) {
    PushMouseMotion(window, 1, 1);
    const Uint64 start = SDL_GetTicks64();
    EXPECT_TRUE(WaitMessage());
    EXPECT_TRUE(WaitMessage());  // still there: it was not taken
    EXPECT_LT(SDL_GetTicks64() - start, 20u);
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
