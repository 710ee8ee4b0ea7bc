#pragma once
// The answers of a which panel: up to three items, each a normal and a highlighted surface
// that the text engine renders the answer into, and the rectangle it takes on screen. The
// menu follows the pointer and the up and down actions, redraws the answers into the
// panel's text surface when the highlight moves, and reports the answer chosen by a click
// or the advance action.

#include <array>
#include <cstdint>

#include "engine/input/key_actions.h"
#include "engine/input/mouse_record.h"
#include "media/surface.h"
#include "platform/win_types.h"

class ChoiceMenu {
public:
    static constexpr int32_t kItems = 3;
    static constexpr int kActionChoose = 1;
    static constexpr int kActionUp = 3;
    static constexpr int kActionDown = 4;

    struct Item {
        Surface normal;
        Surface highlighted;
        RECT hit{0, 0, 0, 0};  // screen coordinates
        POINT origin{0, 0};    // screen position of the surface the answers are drawn into
    };

    void Open(int32_t n);
    void Close();
    // -1 closed, the chosen answer, or -2 while waiting.
    int32_t Result() const {
        if (!active) return -1;
        return chosen ? current : -2;
    }
    // Item k / 2 gets the rectangle and origin and two black system-memory surfaces of the
    // rectangle's size in the display's format; false when they cannot be made.
    bool SetItem(IDirectDraw7* dd, const DDPIXELFORMAT& format, int32_t k, const RECT& rect, POINT origin);
    // Surface k mod 2 (0 normal, 1 highlighted) of item k / 2; null for k outside 0..5.
    Surface* ItemSurface(int32_t k);
    // The first answer whose rectangle holds the point, -1 for none.
    int32_t HitTest(POINT point) const;
    // One frame while the panel is not busy: highlight, keys, click.
    void Update(Surface& target, MouseRecord& mouse, const KeyActions& keys);
    // Each answer, highlighted or not, into the target at its rectangle less the origin.
    void Redraw(Surface& target);

    int32_t count = 0;
    int32_t current = -1;  // -1 closed, -2 open with nothing highlighted yet
    bool active = false;
    bool chosen = false;
    std::array<Item, kItems> items;
};
