#pragma once
// The timed input of the test harness (the file named by KOV_TEST_INPUT): UTF-8 lines
// "FRAME VERB ARGS". FRAME is a frame step counted from 0, or "+N": N frames after the
// frame the last settle ended on. Blank lines are skipped, and a word that starts with '#'
// begins a comment (except in the text of `script`, which is the rest of its line).
//
// Input verbs take effect before their frame runs: move X Y; down and up left|right|middle
// (at the pointer); click left|right|middle X Y (move and down, up before the next frame);
// wheel N (signed notches); key NAME down|up and tap NAME (down, up before the next frame),
// NAME an SDL key name such as Return, F1 or Left Ctrl; script TEXT (appended to the
// pending script). Output verbs act after their frame: shot FILE (the back buffer as a
// 24-bit BMP), vars FILE (the script variables), lose (the display's surfaces are lost, as
// a display mode change loses them: the frame's lost-surface test restores them), quit
// (the window is closed), and settle [MAX] (the lines after it wait until the game rests,
// at most MAX frames).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/synthetic_input.h"

enum class TestVerb { Move, Down, Up, Click, Wheel, KeyDown, KeyUp, Tap, Script, Shot, Vars, Lose, Quit, Settle };

inline constexpr int64_t kDefaultSettleFrames = 1000;

struct TestInputLine {
    int lineNumber = 0;
    bool relative = false;  // "+N": frame counts from the end of the settle above
    size_t settle = 0;      // for "+N", the index of that settle's line
    int64_t frame = 0;
    TestVerb verb = TestVerb::Quit;
    int x = 0;
    int y = 0;
    SyntheticButton button = SyntheticButton::Left;
    int64_t number = 0;  // wheel notches, the key's SDL scan code, the settle's frame limit
    std::string text;    // script: code page 932; shot, vars: the file's host path
};

// True for the verbs that act before their frame, false for those that act after it.
bool IsInputVerb(TestVerb verb);

// Reads every line; false, with a message naming the line and what is wrong with it, when
// the text is not such lines. Frames must not go back: a line's frame is not before the
// frame of the line above it when both count from the same start.
bool ParseTestInput(std::string_view text, std::vector<TestInputLine>& lines, std::string& error);
