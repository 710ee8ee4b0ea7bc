#pragma once
// GameEngine: the engine object of the game, at once the main window, the display, the
// frame clock and the script text window. It keeps the mouse record that the window
// procedure fills for the next frame, and runs paced frames from the idle loop and the
// five frame timers. Its first own member is the settings record: read from "Save.TDA"
// when the engine is built, written back when it goes, before the display does. Its game
// hooks are what the scenes of the game object override: the ones without a body here get
// theirs from exactly one scene class.

#include <string>
#include <utility>

#include "engine/d3d_display.h"
#include "engine/frame_timer.h"
#include "engine/game_hooks.h"
#include "engine/mouse_record.h"
#include "engine/script/script_engine.h"
#include "engine/system_save_data.h"

class GameEngine : public D3DDisplay, public ScriptEngine {
public:
    explicit GameEngine(TextLayout& layout) : ScriptEngine(layout) {}

    // The mouse messages only fill the mouse record (answered with 1); every other message
    // goes through the message table.
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // A paced frame; when none was due the thread waits for the next message (the frame
    // timers wake it while the application is active), so an idle game does not spin.
    void OnIdle() override;
    std::string GetStatusText() override;
    // Inactive: waits for a message. Otherwise one frame when its deadline has come: the
    // frame body, the frame counter, the lost-surface test with the restore of the display
    // surfaces, the present.
    bool Run() override;

    SystemSaveData& Settings() { return settings_; }
    MouseRecord& Mouse() { return mouse_; }
    FrameTimer& Clock() { return frameTimer_; }

    KOV_SCENE_GAME_HOOKS(KOV_DECLARE_PURE_HOOK)
    KOV_FALSE_GAME_HOOKS(KOV_DECLARE_FALSE_HOOK)
    // The entry routine's choices from the settings.
    void PlaceInterface(POINT calendarSheet, POINT menuItemList) {
        calendarSheetPosition_ = calendarSheet;
        menuItemListPosition_ = menuItemList;
    }
    void SetHoverHelpEnabled(bool on) { helpEnabled_ = on; }
    void SetAntialiasTexts(std::string panel, std::string plain) {
        panelAntialiasText_ = std::move(panel);
        plainAntialiasText_ = std::move(plain);
    }

    // Mode 8: asks the main window to close; true.
    virtual bool EnterQuit();

private:
    // Run, telling whether a frame ran.
    bool RunPaced(bool& frameRan);

    SystemSaveData settings_;
    MouseRecord mouse_;
    FrameTimer frameTimer_;
    POINT calendarSheetPosition_{16, 368};
    POINT menuItemListPosition_{560, 400};
    bool helpEnabled_ = false;
    std::string panelAntialiasText_;
    std::string plainAntialiasText_;
};
