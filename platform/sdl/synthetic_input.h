#pragma once
// Input made by a program instead of a player, for test drivers. Each call pushes the SDL
// event a real device would send, so it reaches the window through the normal message
// path (key mapping, key state, mouse messages) when the queue is next read. Positions are
// client coordinates. Each returns false when the window does not exist or SDL refuses the
// event.

#include <string_view>

#include "platform/win_types.h"

enum class SyntheticButton { Left, Right, Middle };

bool SynthesizePointerMove(HWND window, int x, int y);
bool SynthesizeButton(HWND window, SyntheticButton button, bool down, int x, int y);
// Signed notches, away from the player positive.
bool SynthesizeWheel(HWND window, int notches, int x, int y);
// The key with the SDL scan code (see KeyScancodeFromName).
bool SynthesizeKey(HWND window, int scancode, bool down);
// As the close button of the window's frame.
bool SynthesizeCloseRequest(HWND window);

// The SDL scan code of an SDL key name ("Return", "Escape", "F1", "Up", "Left Ctrl", "A";
// letter case does not matter), or -1 for a name SDL does not know.
int KeyScancodeFromName(std::string_view name);
