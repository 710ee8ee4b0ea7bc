#pragma once
// The game program's entry routine: refuses a second copy, builds the game object, opens
// the window and the display, initialises the resources and runs the message loop.

#include "platform/win_types.h"

// Exit codes: 0 normal end, 1 no main window, 2 another copy is running or no display,
// 3 the resource initialisation failed.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
