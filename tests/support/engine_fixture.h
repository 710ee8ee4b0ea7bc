#pragma once
// An engine on SDL's dummy video driver whose frame body a test supplies, beside the
// window tests' recorded window and their helpers that push events into SDL's real queue.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/frame/game_engine.h"
#include "engine/script/recording_layout.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/test_support.h"
#include "tests/support/window_fixture.h"

class TestEngine : public GameEngine {
public:
    TestEngine() : GameEngine(layout_) {}

    bool Update() override {
        ++updates;
        if (frameBody) frameBody();
        return true;
    }
    void SetActiveFlag(bool active) { active_ = active; }
    // The display side of OnInit only: the game resources are not loaded.
    void SetReady() { DDrawDisplay::OnInit(); }

    KOV_SCENE_GAME_HOOKS(KOV_DEFINE_IDLE_HOOK)

    int updates = 0;
    std::function<void()> frameBody;

private:
    RecordingLayout layout_;
};

class EngineTest : public WindowTest {
protected:
    void TearDown() override;

    // The engine's main window, 640 x 480 at (0, 0), not shown yet.
    void CreateEngineWindow(TestEngine& engine);
    static Uint32 SdlId(HWND window) { return SDL_GetWindowID(GetSdlWindow(window)); }

    // The engine reads and writes its settings file here.
    ScopedWorkDir gameFolder;
    std::unique_ptr<TestEngine> engine = std::make_unique<TestEngine>();
};
