#pragma once
// The screen wipe between modes: nine levels from 0 (the screen covered by interface-part
// tiles) to 8 (clear). A closing wipe steps down a level a frame (or every delay + 1
// frames), reports the frame it has closed, and opens again unless held.

#include <cstdint>

#include "engine/ui/interface_parts.h"
#include "engine/ui/menu_item_list.h"

class ScreenWipe {
public:
    static constexpr int32_t kClear = 8;
    static constexpr int32_t kMaxStep = 9;

    // A mode request: the wipe starts closing.
    void StartClosing() { step = -1; }
    // The FADE command: the step (within -9..9), held closed after a closing step, the
    // tile direction when vertical is 0 or more, the frames between levels when delay is
    // 0 or more.
    void SetFade(int32_t newStep, int32_t newDelay, int32_t newVertical);
    // Opening: a level below 8 that is rising.
    bool IsOpening() const { return level >= 0 && level < kClear && step > 0; }

    // One frame: the level moves (a closing wipe waits while the menu item list is hidden
    // and still animating) and, below 8, the tiles of the level cover the screen. True on
    // the frame the wipe has closed.
    bool Step(Surface& target, InterfaceSheets& sheets, const MenuItemList& menu);

    int32_t level = 0;  // the game starts covered and opens
    int32_t step = 1;
    int32_t delay = 0;
    int32_t delayReload = 0;
    bool hold = false;
    bool vertical = false;

private:
    void Cover(Surface& target, InterfaceSheets& sheets) const;
};
