/*
 * Implements WindowTest, a gtest fixture whose windows all use the static Procedure. It appends
 * each message to the running test's received_, lets handler answer, and otherwise falls back to
 * DefWindowProcA. current_ points to the running fixture from SetUp to TearDown; while it is null,
 * the procedure only forwards messages. The Push helpers queue SDL events addressed to a window's
 * SDL id, and DispatchAll pumps them through the message layer. ClockedWindowTest wraps the same
 * setup with the test clock.
 */
#include "tests/support/window_fixture.h"
#include "platform/sdl/sdl_window.h"

#include <cstdio>

#include "platform/sdl/clock.h"

WindowTest* WindowTest::current_ = nullptr;

void WindowTest::SetUp() {
    // current_ is set before the window is created, so the messages sent during creation are
    // recorded too.
    current_ = this;
    window = CreateRecordedWindow();
    ASSERT_NE(window, nullptr) << SDL_GetError();
}

void WindowTest::TearDown() {
    // handler is cleared first, so messages sent while windows are destroyed get default answers
    // and never reach lambdas that capture the test's locals.
    handler = nullptr;
    // The first pump drains what the test left behind; the second delivers what destroying the
    // windows posts.
    DispatchAll();
    for (HWND created : created_) DestroyWindow(created);
    DispatchAll();
    current_ = nullptr;
}

HWND WindowTest::CreateRecordedWindow(DWORD style, UINT classStyle, int width, int height) {
    // serial is never reset, so each class name is unique within the process, e.g. 00000001Test,
    // then 00000002Test; a reused name would make RegisterClassA fail.
    static int serial = 0;
    char name[32];
    std::snprintf(name, sizeof name, "%08XTest", ++serial);
    WNDCLASSA windowClass;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = Procedure;
    windowClass.cbWndExtra = 4;
    windowClass.lpszClassName = name;
    if (!RegisterClassA(&windowClass)) return nullptr;
    HWND created = CreateWindowExA(0, name, "QWnd", style, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    // Only windows created here are destroyed in TearDown.
    if (created) created_.push_back(created);
    return created;
}

LRESULT WindowTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!current_) return DefWindowProcA(window, message, wParam, lParam);
    current_->received_.push_back(ReceivedMessage{window, message, wParam, lParam});
    if (current_->handler) {
        // An empty optional from handler falls through to the default procedure.
        if (const std::optional<LRESULT> result = current_->handler(window, message, wParam, lParam)) return *result;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool WindowTest::DispatchAll() {
    bool quit = false;
    MSG msg;
    // guard caps one pump at 10000 messages, so a procedure that keeps posting cannot keep the
    // loop going forever.
    for (int guard = 0; guard < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            // WM_QUIT is not dispatched, and the rest of the waiting messages are still pumped.
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return quit;
}

std::vector<ReceivedMessage> WindowTest::Received(UINT message) const {
    std::vector<ReceivedMessage> found;
    for (const ReceivedMessage& m : received_) {
        if (m.message == message) found.push_back(m);
    }
    return found;
}

void WindowTest::PushMouseButton(HWND target, Uint8 button, bool down, int x, int y, Uint8 clicks) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(GetSdlWindow(target));
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    // ASSERT_EQ fails the test and returns from this void helper; SDL_PushEvent returns 1 only
    // when the event was queued.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void WindowTest::PushMouseMotion(HWND target, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(GetSdlWindow(target));
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void WindowTest::PushWheel(HWND target, int notches, int x, int y, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(GetSdlWindow(target));
    event.wheel.y = notches;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void WindowTest::PushKey(HWND target, SDL_Scancode scancode, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(GetSdlWindow(target));
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    // sym is looked up from the scancode in the current keymap, so the two fields agree.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void WindowTest::PushWindowEvent(HWND target, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(GetSdlWindow(target));
    event.window.event = id;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void ClockedWindowTest::SetUp() {
    SetTestClock(0);
    // The clock is moved to 1000 before the window exists, so the window is created at 1000 ms.
    SkipTestClockTo(1000);
    WindowTest::SetUp();
}

void ClockedWindowTest::TearDown() {
    WindowTest::TearDown();
    // The clock is cleared only after the base TearDown, so the windows are still destroyed on the
    // test clock.
    ClearTestClock();
}

// Moves on from the current test time, e.g. at 1000 ms AdvanceMs(250) moves the clock to 1250.
void ClockedWindowTest::AdvanceMs(int64_t ms) { SkipTestClockTo(ClockMilliseconds() + ms); }

int64_t ClockedWindowTest::NowMs() { return ClockMilliseconds(); }
