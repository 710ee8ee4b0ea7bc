#pragma once
// The scene menu's buttons. Showing, animating and hit-testing them is not there yet: the
// list stays empty; a mode request hides it.

#include <cstdint>

#include "platform/win_types.h"

class MenuItemList {
public:
    void Hide() { visible = false; }

    POINT position{560, 400};
    int32_t state = 0;  // 12 or more: fully shown
    bool visible = true;
};
