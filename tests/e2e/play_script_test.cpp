// The command scripts/play.sh ends with (scripts/run-demo.sh) on a real X server, played with
// real X11 input: the title comes up in its window, a click on "new game" and clicks that turn
// the new game's pages lead to the map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"

namespace {

// Runs the game through run-demo.sh in the sandbox's game folder, paced as a player sees it,
// and drives it with xdotool. Every wait has a deadline; the trace says what the game shows.
const char kPlayByMouse[] =
    // The game itself runs under a deadline, so the last wait for it ends too.
    "timeout --preserve-status -k 10 250 bash \"$1\" \"$2\" & game=$!\n"
    "give_up=$(($(date +%s) + 240))\n"
    "wait_for() {\n"
    "  until eval \"$1\"; do\n"
    "    if [ \"$(date +%s)\" -ge \"$give_up\" ] || ! kill -0 $game 2>/dev/null; then\n"
    "      echo \"gave up waiting for $2\" >&2; tail -n 3 trace.txt >&2; kill -TERM $game; exit 3\n"
    "    fi\n"
    "    sleep 0.05\n"
    "  done\n"
    "}\n"
    "last_frame() { tail -n 1 trace.txt 2>/dev/null | awk '$1 == \"frame\" { print $2 }'; }\n"
    "at_rest() { tail -n 1 trace.txt 2>/dev/null | grep -q \"^frame [0-9]* mode $1 pending 0 settled 1\"; }\n"
    // A click, then at least five frames, so that the game has taken it before the next look.
    "click() {\n"
    "  before=$(last_frame)\n"
    "  timeout 10 xdotool mousemove --window \"$wid\" $1 $2 click 1\n"
    "  wait_for '[ \"$(last_frame)\" -ge $((before + 5)) ]' 'the click to be taken'\n"
    "}\n"
    "wait_for 'timeout 10 xdotool search --onlyvisible --name Moonwhistle >/dev/null 2>&1' 'the window'\n"
    "wid=$(timeout 10 xdotool search --onlyvisible --name Moonwhistle | head -n 1)\n"
    "wait_for 'at_rest 2' 'the title at rest'\n"
    "click 600 288\n"
    // The new game's pages, each turned by a click once the page rests, at most twelve.
    "turns=0\n"
    "until grep -q ' mode 3 ' trace.txt; do\n"
    "  wait_for 'at_rest \"[0-9]*\" || grep -q \" mode 3 \" trace.txt' 'a page to turn or the map'\n"
    "  grep -q ' mode 3 ' trace.txt && break\n"
    "  turns=$((turns + 1))\n"
    "  if [ $turns -gt 12 ]; then echo 'no map after twelve pages' >&2; kill -TERM $game; exit 3; fi\n"
    "  click 320 200\n"
    "done\n"
    "wait_for 'at_rest 3' 'the map at rest'\n"
    // A capture that fails on a busy machine is tried again until the deadline.
    "wait_for 'timeout 30 import -window \"$wid\" map.bmp' 'the window to be captured'\n"
    "kill -TERM $game; wait $game\n";

TEST(PlayScript, NewGameByMouseUnderXvfbReachesTheMap) {
    if (RunProgram({"sh", "-c", "command -v xvfb-run && command -v xdotool && command -v import"}).exitCode != 0) {
        GTEST_SKIP() << "xvfb-run, xdotool or ImageMagick's import is not installed";
    }
    GameSandbox game;
    const ProgramResult r = RunProgram(
        {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", kPlayByMouse, "sh",
         SourcePath("scripts/run-demo.sh"), KOV_BINARY_DIR},
        "", game.Environment({"SDL_VIDEODRIVER=x11", "KOV_GAME_FOLDER=" + game.Folder(), "KOV_TEST_TRACE=trace.txt"}),
        game.Folder(), 280);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = ReadGameTrace(game.File("trace.txt"));
    ASSERT_FALSE(trace.frames.empty());
    // The title, then the map, and nothing else between.
    std::vector<int> modes;
    for (const TraceFrame& f : trace.frames) {
        if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 3}));
    // Every jump finds its label (an empty one is IF's branch not given).
    for (const TraceJump& jump : trace.jumps) EXPECT_TRUE(jump.found || jump.label.empty()) << jump.label;
    const ProgramResult size = RunProgram({"identify", "-format", "%wx%h", game.File("map.bmp")});
    ASSERT_EQ(size.exitCode, 0) << "no window was captured: " << size.err;
    EXPECT_EQ(size.out, "640x480");
    EXPECT_GT(DifferingPixels(game.File("map.bmp"), game.Picture("TITLE.BMP")), 640 * 480 / 4)
        << "the map, not the title";
    EXPECT_TRUE(game.ShowsTown("map.bmp", 'A')) << "the map's town of the first day";
}

}  // namespace
