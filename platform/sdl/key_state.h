#pragma once
// The key state behind GetKeyState, one byte per virtual key (0x80 down, 0x01 toggled by
// each press). The input state follows the events as they are read from SDL; the thread's
// state is the input state as it was when the last input message taken from the queue
// happened, as Windows keeps it.

#include <SDL.h>

#include <array>

#include "platform/win_types.h"

using KeyboardState = std::array<BYTE, 256>;

const KeyboardState& InputKeyState();
void SetThreadKeyState(const KeyboardState& state);

// A key event as its Windows message: WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP,
// the virtual-key code (VK_SHIFT, VK_CONTROL and VK_MENU for either side) and the key data.
struct KeyMessage {
    UINT message = 0;
    WPARAM virtualKey = 0;
    LPARAM keyData = 0;
};
// Records the key in the input state and builds its message; false for a key that has no
// virtual-key code.
bool TranslateKeyEvent(const SDL_KeyboardEvent& event, KeyMessage& out);
// Records a mouse button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2).
void SetInputButton(int virtualKey, bool down);
// The MK_ flags of the input state, as mouse messages carry them.
WPARAM InputMouseKeyFlags();
