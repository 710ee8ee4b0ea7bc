#pragma once
// The row of four 16 x 16 buttons at the bottom right that pages the map's message log
// back and forth, shows its help and closes it, with the log window itself.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/input/mouse_record.h"
#include "engine/ui/interface_parts.h"
#include "engine/ui/paged_text_window.h"

// What the strip asks of the game: the command help of a button, and script text to run.
class LogStripHost {
public:
    virtual void ShowCommandHelp(int32_t item, int32_t argument) = 0;
    virtual void AppendScript(std::string_view text) = 0;

protected:
    ~LogStripHost() = default;
};

class LogControlStrip {
public:
    static constexpr int kButtons = 4;
    static constexpr int32_t kLockFrames = -8;

    explicit LogControlStrip(LogStripHost& host) : host_(host) { Init(); }

    // Each frame: a release ends a press; while the log's text is shown the strip is
    // active; a click is followed by 8 frames that ignore the strip; the pointer over a
    // button shows its help, a press runs it. True when the mouse was used.
    bool Update(const MouseRecord& mouse);
    // The faces (buttons 1 and 2 follow the log's page), drawn while active; during the
    // frames after a click only while pressed.
    void Draw(Surface& target, InterfaceSheets& sheets);

    // The construction state: no flags, no button, the faces at rest.
    void Init();
    // Active and shown, not pressed, locked for 8 frames.
    void Reset();
    void SetActive(bool on) { active = on; }
    bool IsShown() const { return shown; }
    bool IsLocked() const { return shown && counter < 0; }
    void Lock() { counter = kLockFrames; }
    void Hide() {
        active = false;
        shown = false;
    }

    bool active = false;
    bool shown = false;
    bool pressed = false;
    bool logOpen = false;  // the log window's toggle, copied each frame
    int32_t pressedIndex = -1;
    int32_t hoverIndex = -1;
    int32_t counter = 0;
    std::array<int32_t, kButtons> normalParts{};
    std::array<int32_t, kButtons> pressedParts{};
    PagedTextWindow window;

private:
    void Press(int32_t button);

    LogStripHost& host_;
};
