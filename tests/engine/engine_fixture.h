#pragma once
// An engine on SDL's dummy video driver whose frame body a test supplies, and helpers that
// push events into SDL's real queue and run the message loop as the entry routine does.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/game_engine.h"
#include "engine/script/recording_layout.h"

class TestEngine : public GameEngine {
public:
    TestEngine() : GameEngine(layout_) {}

    bool Update() override {
        ++updates;
        if (frameBody) frameBody();
        return true;
    }
    void SetActiveFlag(bool active) { active_ = active; }
    void SetReady() { OnInit(); }

    int updates = 0;
    std::function<void()> frameBody;

private:
    RecordingLayout layout_;
};

class EngineTest : public ::testing::Test {
protected:
    void TearDown() override;

    // The engine's main window, 640 x 480 at (0, 0), not shown yet.
    void CreateEngineWindow(TestEngine& engine);
    // Takes and dispatches every waiting message; true when WM_QUIT was among them.
    bool DispatchAll();

    static Uint32 SdlId(HWND window) { return SDL_GetWindowID(GetSdlWindow(window)); }
    static void PushButton(HWND window, Uint8 button, bool down, int x, int y, Uint8 clicks = 1);
    static void PushMotion(HWND window, int x, int y);
    static void PushWheel(HWND window, int notches, int x, int y);
    static void PushKey(HWND window, SDL_Scancode scancode, bool down, bool repeat = false);
    static void PushWindowEvent(HWND window, SDL_WindowEventID event);

    std::unique_ptr<TestEngine> engine = std::make_unique<TestEngine>();
};
