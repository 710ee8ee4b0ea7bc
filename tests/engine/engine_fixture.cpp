/*
 * Sets up an engine on SDL per test, gives it a main window and drives it by pushing SDL events
 * and draining the message queue through Win32-style message calls. Each Push helper fills a
 * zeroed SDL_Event, aims it at the SDL window behind an HWND through SdlId, and fails the test if
 * SDL does not queue it. DispatchAll runs the loop that turns those queued events into dispatched
 * messages. TearDown drains messages while the engine still exists, destroys its window, drains
 * again, then drops the engine and resets the shared test clock and display hooks.
 */
#include "tests/engine/engine_fixture.h"

#include "platform/ddraw/ddraw_display.h"
#include "platform/sdl/clock.h"

void EngineTest::TearDown() {
    DispatchAll();
    // The second drain handles whatever destroying the window left queued, before the engine that
    // would receive it is freed.
    if (engine && engine->Window()) DestroyWindow(engine->Window());
    DispatchAll();
    engine.reset();
    ClearTestClock();
    ResetDisplayTestHooks();
}

void EngineTest::CreateEngineWindow(TestEngine& target) {
    // A fatal assertion here returns only from this helper, so the calling test keeps running
    // unless it checks for the failure.
    ASSERT_TRUE(target.CreateMainWindow(nullptr, 640, 480, 0, 0)) << SDL_GetError();
}

bool EngineTest::DispatchAll() {
    bool quit = false;
    MSG msg;
    // The guard stops the loop after 10000 messages so a handler that keeps posting cannot hang
    // the test; WM_QUIT is removed and recorded but never dispatched, and draining goes on past
    // it.
    for (int guard = 0; guard < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return quit;
}

void EngineTest::PushButton(HWND window, Uint8 button, bool down, int x, int y, Uint8 clicks) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SdlId(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    // SDL_PushEvent returns 1 only when the event was queued, so a filtered or failed push fails
    // the test here.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void EngineTest::PushMotion(HWND window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SdlId(window);
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void EngineTest::PushWheel(HWND window, int notches, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SdlId(window);
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void EngineTest::PushKey(HWND window, SDL_Scancode scancode, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SdlId(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    // The key code is derived from the scancode so handlers reading either field see the same key.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void EngineTest::PushWindowEvent(HWND window, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlId(window);
    event.window.event = id;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
