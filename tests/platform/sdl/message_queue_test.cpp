/*
 * Tests the order in which PeekMessageA hands out messages, its window and range filters, delivery
 * of every message the engine's procedure handles, and dispatch to a destroyed window. QueueTest
 * runs on the test clock, so timers fall due only when AdvanceMs moves it.
 */
#include "platform/sdl/virtual_keys.h"
#include "tests/support/window_fixture.h"

namespace {

// Takes and dispatches everything waiting, recording each message in order. WM_QUIT is not
// dispatched, and the guard of 100 ends the loop even if the queue keeps refilling.
std::vector<UINT> TakeAll() {
    std::vector<UINT> taken;
    MSG msg;
    for (int guard = 0; guard < 100 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        taken.push_back(msg.message);
        if (msg.message != WM_QUIT) DispatchMessageA(&msg);
    }
    return taken;
}

using QueueTest = ClockedWindowTest;

}  // namespace

TEST_F(QueueTest, InputComesFirstThenQuitThenPaintThenTimers) {
    ShowWindow(window, SW_SHOW);  // needs painting now
    SetTimer(window, 1, 30, nullptr);
    AdvanceMs(30);
    PostQuitMessage(3);
    PushMouseMotion(window, 1, 1);
    PushKey(window, SDL_SCANCODE_A, true);
    PushKey(window, SDL_SCANCODE_A, false);
    // The quit was posted before the input was pushed, yet input comes first; paint and timer come
    // after the quit.
    EXPECT_EQ(TakeAll(), (std::vector<UINT>{WM_MOUSEMOVE, WM_KEYDOWN, WM_KEYUP, WM_QUIT, WM_PAINT, WM_TIMER}));
    KillTimer(window, 1);
}

TEST_F(WindowTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    HWND other = CreateRecordedWindow();
    ASSERT_NE(other, nullptr);
    PushMouseMotion(other, 1, 1);
    PushKey(window, SDL_SCANCODE_B, true);
    MSG msg;
    // The window filter passes over the other window's motion, which was queued first, and
    // PM_NOREMOVE leaves the key message in place.
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.hwnd, window);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEWHEEL, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    EXPECT_EQ(msg.hwnd, other);
    // The only message in the range is gone, and the key message still lies outside it.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEWHEEL, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(static_cast<int>(msg.wParam), 'B');
    // Releases B so the key is not left down.
    PushKey(window, SDL_SCANCODE_B, false);
}

TEST_F(QueueTest, EveryMessageOfTheEngineTableReachesTheProcedure) {
    // Those without an SDL source come by SendMessageA, as Windows sends them.
    const UINT sent[] = {WM_HELP, WM_DISPLAYCHANGE, WM_SYSCOMMAND, WM_POWERBROADCAST, WM_DROPFILES, MM_MCINOTIFY};
    for (UINT message : sent) SendMessageA(window, message, 1, 2);
    ShowWindow(window, SW_SHOW);
    SetTimer(window, 4, 1, nullptr);
    AdvanceMs(1);
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    PushKey(window, SDL_SCANCODE_C, true);
    PushKey(window, SDL_SCANCODE_C, false);
    PushKey(window, SDL_SCANCODE_F10, true);
    PushKey(window, SDL_SCANCODE_F10, false);
    PushMouseMotion(window, 1, 2);
    PushMouseButton(window, SDL_BUTTON_LEFT, true, 1, 2);
    PushMouseButton(window, SDL_BUTTON_LEFT, false, 1, 2);
    PushMouseButton(window, SDL_BUTTON_RIGHT, true, 1, 2);
    PushMouseButton(window, SDL_BUTTON_RIGHT, false, 1, 2);
    PushMouseButton(window, SDL_BUTTON_MIDDLE, true, 1, 2);
    PushMouseButton(window, SDL_BUTTON_MIDDLE, false, 1, 2);
    PushWheel(window, 1, 1, 2);
    // The handler answers WM_CLOSE with 0 and leaves every other message to the procedure's usual
    // path.
    handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE) return 0;
        return std::nullopt;
    };
    DispatchAll();
    KillTimer(window, 4);
    SendMessageA(window, WM_CLOSE, 0, 0);
    handler = nullptr;
    DestroyWindow(window);
    // No clear runs in this test, so messages recorded before its first step count too.
    const UINT expected[] = {WM_CREATE,    WM_SIZE,        WM_MOVE,        WM_PAINT,      WM_ACTIVATEAPP,
                             WM_TIMER,     WM_CLOSE,       WM_KEYDOWN,     WM_KEYUP,      WM_SYSKEYDOWN,
                             WM_SYSKEYUP,  WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP,  WM_RBUTTONDOWN,
                             WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,   WM_MOUSEWHEEL, WM_DESTROY};
    for (UINT message : expected) EXPECT_FALSE(Received(message).empty()) << std::hex << message;
    for (UINT message : sent) {
        const std::vector<ReceivedMessage> got = Received(message);
        // Each sent message arrives once, with its wParam of 1 and lParam of 2 unchanged.
        ASSERT_EQ(got.size(), 1u) << std::hex << message;
        EXPECT_EQ(got[0].wParam, 1u);
        EXPECT_EQ(got[0].lParam, 2);
    }
}

TEST_F(WindowTest, MessagesForADestroyedWindowGoNowhere) {
    HWND gone = CreateRecordedWindow();
    PushKey(gone, SDL_SCANCODE_D, true);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(gone);
    ClearReceived();
    // The message was taken while its window existed; dispatching it now returns 0 and reaches no
    // procedure.
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    EXPECT_TRUE(received().empty());
    PushKey(window, SDL_SCANCODE_D, false);
}

TEST_F(WindowTest, TranslateMessageTakesKeyMessagesOnly) {
    MSG msg;
    // Only the message field is set here; the key messages give TRUE and the others FALSE.
    for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}) {
        msg.message = m;
        EXPECT_TRUE(TranslateMessage(&msg));
    }
    for (UINT m : {WM_MOUSEMOVE, WM_TIMER, WM_PAINT}) {
        msg.message = m;
        EXPECT_FALSE(TranslateMessage(&msg));
    }
}
