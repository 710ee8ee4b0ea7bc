/*
 * Tears down the engine fixture and opens the engine's main window, failing with SDL's error text.
 */
#include "tests/support/engine_fixture.h"

#include "platform/ddraw/ddraw_screen.h"
#include "platform/sdl/clock.h"

void EngineTest::TearDown() {
    // Pending events are dispatched while the engine and its window still exist.
    DispatchAll();
    if (engine && engine->Window()) DestroyWindow(engine->Window());
    WindowTest::TearDown();
    engine.reset();
    ClearTestClock();
    ResetDisplayTestHooks();
}

void EngineTest::CreateEngineWindow(TestEngine& target) {
    ASSERT_TRUE(target.CreateMainWindow(nullptr, 640, 480, 0, 0)) << SDL_GetError();
}
