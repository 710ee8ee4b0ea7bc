#pragma once
// The help text shown while the pointer rests on a menu button: whether a help text is
// shown on request, whether help is switched on, the command shown (0 none, below 0 the
// pointer is on no button), the command under the pointer last frame, the frames it has
// rested there (a help shows once the counter is above 0), and whether the help texts went
// into a script that held nothing else (then a page that waits before the last help's end
// has run is a help's, which a newer help or leaving the buttons may clear; any other page
// waits for the player).

#include <cstdint>

struct CommandHoverHelp {
    static constexpr int32_t kRestFrames = -30;

    bool helpActive = false;
    bool helpEnabled = false;
    int32_t helpItem = 0;
    int32_t helpLastItem = 0;
    int32_t helpCounter = kRestFrames;
    bool helpOnly = false;
};
