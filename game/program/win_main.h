#pragma once
// The game program's entry routine: refuses a second copy, builds the game object, opens
// the window and the display, initialises the resources and runs the message loop.

#include "platform/win_types.h"

// Exit codes: 0 normal end, 1 no main window, 2 another copy is running, no display, or a
// test-harness file that cannot be read or written, 3 the resource initialisation failed,
// 4 a test harness's settle did not come (engine/frame/harness/test_harness.h).
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
