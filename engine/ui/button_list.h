#pragma once
// A row of clickable 80 x 32 buttons that slide in, react to the pointer, play a click
// sound, slide out and then report the chosen command id. The owner's answers (the chosen
// id, the button under the pointer, the list opened, the sound) are virtual operations.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/mouse_record.h"
#include "platform/win_types.h"

struct ButtonItem {
    // Each tick counts the delay down first, then the frames.
    void Tick() {
        if (delay > 0) {
            --delay;
        } else if (frames > 0) {
            --frames;
        }
    }

    int32_t id = 0;        // command id, 0 = none
    int32_t label = 0;     // face or help label number
    int32_t altLabel = 0;  // used while toggled
    bool keepOpen = false;
    bool toggled = false;
    bool toggleable = false;
    bool pickWhenToggled = false;
    POINT position{0, 0};  // within the list
    POINT offset{0, 0};    // added when drawn: (0, -2) under the pointer
    int32_t delay = 0;
    int32_t frames = 0;
    bool enabled = false;
};

class ButtonList {
public:
    static constexpr int32_t kButtonWidth = 80;
    static constexpr int32_t kButtonHeight = 32;
    static constexpr int32_t kOpenFrames = 16;
    static constexpr int32_t kCloseFrames = 8;
    static constexpr int32_t kCancelId = 19;
    static constexpr char kClickSound[] = "SE02.WAV";

    enum State : int32_t {
        kClosed = 0,
        kOpening = 1,
        kOpen = 2,
        kClosing = 3,
        kToReport = 4,      // closed, the chosen id is reported next
        kPausing = 5,       // reported, open again when the pause ends
        kToReportOpen = 6,  // the chosen id is reported next and the list stays open
    };

    // One item {id 5, label 5, 8 frames} and closed.
    ButtonList();
    virtual ~ButtonList() = default;
    ButtonList(const ButtonList&) = delete;
    ButtonList& operator=(const ButtonList&) = delete;

    // The pending items become current; a closed list starts opening (true).
    virtual bool Show();
    virtual void OnSelect(int32_t /*id*/) {}
    virtual void OnHover(int32_t /*label*/, int32_t /*index*/) {}
    virtual void OnOpened() {}
    virtual void PlaySound(std::string_view /*name*/) {}
    // The enabled item whose button at origin + position holds the point; -1 for none.
    virtual int32_t HitTest(POINT point) const;

    // One frame of the state machine with this frame's mouse.
    void Update(const MouseRecord& mouse);
    // Slides out (or, keeping open, reports and opens again after 8 frames); false unless
    // opening or open.
    bool Close(bool keepOpen);
    // A closed list starts opening with its current items.
    bool Start();
    // Every current item restarts its slide, the current items are saved, a closed list
    // starts opening.
    void Restart();
    void KeepPending() { saved = pending; }
    // A closed list shows one blank item followed by the saved items.
    void ShowSavedWithBlank();
    // Open and waiting for the player, or closed with nothing to show.
    bool AtRest() const { return delay <= 0 && (state == kOpen || (state == kClosed && pending.empty())); }
    // The list is opening again right after it reported a choice (true while OnOpened runs).
    bool ReopensAfterChoice() const { return reopensAfterChoice_; }

    int32_t state = kClosed;
    POINT origin{16, 456};
    int32_t result = 0;  // the chosen id, reported once
    int32_t hoverLabel = 0;
    int32_t hoverIndex = -1;
    int32_t counter = 0;      // frames left of the current animation
    int32_t cancelIndex = 0;  // when not 0, a right-button release cancels (id 19)
    int32_t delay = 0;        // frames before the next update
    bool visible = true;
    std::vector<ButtonItem> items;
    std::vector<ButtonItem> pending;
    std::vector<ButtonItem> saved;

protected:
    // The rectangle of a button at a position within the list.
    RECT ButtonRect(POINT position) const;

private:
    void TickItems();
    void ClickTest(const MouseRecord& mouse);
    // Takes the chosen id, clears it and reports it (after the state has moved on, so a
    // handler may close or refill the list).
    void Report(int32_t nextState);

    bool reopensAfterChoice_ = false;
};
