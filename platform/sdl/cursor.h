#pragma once
// The mouse cursor's display counter: shown while it is 0 or more (it starts at 0).

#include "platform/win_types.h"

// Adds 1 (show) or subtracts 1 and shows or hides SDL's cursor accordingly; the new count.
int ShowCursor(BOOL show);
