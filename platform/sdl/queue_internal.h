#pragma once
// What the window and event parts of the layer ask of the message queue.

#include "platform/sdl/window_messages.h"

// Appends a posted or input message to the queue.
void PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The pointer's last position in screen coordinates, which every message records.
void NoteCursorPosition(POINT screen);
// Removes the timers of a window that is being destroyed.
void KillWindowTimers(HWND window);
