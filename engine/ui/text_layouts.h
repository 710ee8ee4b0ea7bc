#pragma once
// The fixed text layouts of the game: where each puts the text panel on screen. -3 the
// status line, -2 the profile, -1 the help strip, 1 and 2 the message windows (4 as 2),
// 3 the full page, 5 and 51 to 53 the lower lines, 6 and 11 to 13 the map's message window.
// The help strip begins right of the date in the top-left corner, so that both show whole.

#include <cstdint>

#include "platform/win_types.h"

inline constexpr int32_t kHelpStripLayout = -1;

// The layout's rectangle (left, top, right, bottom); (0, 0, 0, 0) for any other id.
RECT TextLayoutRect(int32_t id);
