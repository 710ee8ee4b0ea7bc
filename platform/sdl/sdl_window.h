#pragma once
// The SDL window behind a window handle, for the stand-ins that draw into it or attach to
// it (the display, message boxes) and for tests. Kept apart from window.h so that code
// using windows does not compile SDL's headers.

#include <SDL.h>

#include "platform/win_types.h"

// The SDL window of window, or null.
SDL_Window* GetSdlWindow(HWND window);

// True when what the window shows may be gone since the last MarkWindowPresented: it was
// shown, exposed, resized or redrawn (and for a window that does not exist).
bool WindowContentsLost(HWND window);
void MarkWindowPresented(HWND window);
