#pragma once
// GameEngine: the engine object of the game, at once the main window, the display, the
// frame clock and the script text window. It keeps the mouse record that the window
// procedure fills for the next frame, and runs paced frames from the idle loop and the
// five frame timers. The game's hooks (the frame body, keys, resources) are added by the
// game object that derives from it.

#include <string>

#include "engine/d3d_display.h"
#include "engine/frame_timer.h"
#include "engine/mouse_record.h"
#include "engine/script/text_window_sprite.h"

class GameEngine : public D3DDisplay, public TextWindowSprite {
public:
    explicit GameEngine(TextLayout& layout) : TextWindowSprite(layout) {}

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

    MouseRecord& Mouse() { return mouse_; }
    FrameTimer& Clock() { return frameTimer_; }

private:
    // Run, telling whether a frame ran.
    bool RunPaced(bool& frameRan);

    MouseRecord mouse_;
    FrameTimer frameTimer_;
};
