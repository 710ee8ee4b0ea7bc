#pragma once
// The mouse as the window procedure leaves it for the next frame: the buttons held (the
// MK_ bits of the last mouse message), the button-down and button-up events since the
// frame last cleared them (1 left, 2 right, 16 middle), the pointer in client coordinates
// as the unsigned words of the message, and the last wheel message's wParam.

#include <cstdint>

#include "platform/win_types.h"

struct MouseRecord {
    static constexpr uint32_t kLeft = 1;
    static constexpr uint32_t kRight = 2;
    static constexpr uint32_t kMiddle = 16;

    POINT Pointer() const { return POINT{static_cast<LONG>(x), static_cast<LONG>(y)}; }
    // The events are taken: the button-down and button-up bits and the wheel cleared.
    void ClearEvents() {
        down = 0;
        up = 0;
        wheel = 0;
    }

    uint32_t keys = 0;
    uint32_t down = 0;
    uint32_t up = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t wheel = 0;
};
