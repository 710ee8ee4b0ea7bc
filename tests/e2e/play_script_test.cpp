// The command scripts/play.sh ends with (scripts/run-demo.sh) on a real X server, played with
// real X11 input: the title comes up in its window, a click on "new game" and clicks that turn
// the new game's pages lead to the map.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"
#include "tests/support/x11_session.h"

namespace {

constexpr int kPlaySeconds = 240;
const std::string kTitle = "Moonwhistle";

// The game run through run-demo.sh in the sandbox's game folder on the session's server,
// paced as a player sees it, tracing its frames; every wait shares one deadline and ends
// early when the game has ended.
class PlayedByMouse {
public:
    PlayedByMouse(const GameSandbox& game, const XvfbSession& x11, const std::vector<std::string>& extraEnv = {})
        : game_(game), x11_(x11) {
        std::vector<std::string> gameEnv = {"SDL_VIDEODRIVER=x11", "KOV_GAME_FOLDER=" + game.Folder(),
                                            "KOV_TEST_TRACE=" + game.File("trace.txt")};
        gameEnv.insert(gameEnv.end(), extraEnv.begin(), extraEnv.end());
        std::vector<std::string> env = game.Environment(gameEnv);
        for (const std::string& entry : x11.Environment()) env.push_back(entry);
        program_ = std::make_unique<ChildProgram>(
            std::vector<std::string>{"bash", SourcePath("scripts/run-demo.sh"), KOV_BINARY_DIR}, env, game.Folder(), "",
            kPlaySeconds + 20);
    }

    // Waits for the condition until the play's deadline; false (the test failed, naming what
    // and the last frame traced) when the deadline passes or the game ends first.
    bool WaitFor(const std::function<bool()>& condition, const std::string& what) {
        bool ended = false;
        const bool held =
            WaitUntil([&] { return condition() || (ended = program_->Ended()); }, deadline_ - MonotonicSeconds(), what);
        if (held && !ended) return true;
        if (ended) ADD_FAILURE() << "the game ended before " << what << ": " << program_->Wait().err;
        ADD_FAILURE() << "the last frame traced: " << LastFrameLine();
        return false;
    }

    // The frame the trace's last whole line tells, or -1.
    long long LastFrame() const {
        long long frame = -1;
        return std::sscanf(LastFrameLine().c_str(), "frame %lld ", &frame) == 1 ? frame : -1;
    }
    // The last frame traced was in the mode (any when -1) with nothing pending and settled.
    bool AtRest(int mode) const {
        long long frame = 0;
        int seen = 0, pending = 0, settled = 0;
        return std::sscanf(LastFrameLine().c_str(), "frame %lld mode %d pending %d settled %d", &frame, &seen, &pending,
                           &settled) == 4 &&
               (mode < 0 || seen == mode) && pending == 0 && settled == 1;
    }
    bool ReachedMode(int mode) const {
        std::string trace;
        return ReadFileBytes(game_.File("trace.txt"), trace) &&
               trace.find(" mode " + std::to_string(mode) + " ") != std::string::npos;
    }

    // A click on the window as it is now, then at least five frames, so that the game has
    // taken it before the next look.
    bool Click(int x, int y) {
        const long long before = LastFrame();
        return WaitFor([&] { return x11_.Click(kTitle, x, y); }, "a click on the window") &&
               WaitFor([&] { return LastFrame() >= before + 5; }, "the click to be taken");
    }
    // A quick tap of the key with the pointer aside in the window, then five frames.
    bool TapKey(const std::string& key) {
        const long long before = LastFrame();
        return WaitFor([&] { return x11_.TapKey(kTitle, 320, 200, key); }, "a tap of " + key) &&
               WaitFor([&] { return LastFrame() >= before + 5; }, "the tap to be taken");
    }

    ProgramResult End() {
        program_->Signal(SIGTERM);
        return program_->Wait();
    }

private:
    std::string LastFrameLine() const {
        std::string trace;
        if (!ReadFileBytes(game_.File("trace.txt"), trace)) return "";
        // The last whole line: the game may be writing the next.
        const size_t end = trace.rfind('\n');
        if (end == std::string::npos) return "";
        const size_t before = end == 0 ? std::string::npos : trace.rfind('\n', end - 1);
        const size_t start = before == std::string::npos ? 0 : before + 1;
        return trace.substr(start, end - start);
    }

    const GameSandbox& game_;
    const XvfbSession& x11_;
    const double deadline_ = MonotonicSeconds() + kPlaySeconds;
    std::unique_ptr<ChildProgram> program_;
};

TEST(PlayScript, NewGameByMouseUnderXvfbReachesTheMap) {
    std::string missing;
    if (!XvfbSession::ToolsInstalled(missing)) GTEST_SKIP() << missing << " is not installed";
    GameSandbox game;
    XvfbSession x11;
    ASSERT_TRUE(x11.Started());
    PlayedByMouse play(game, x11);
    ASSERT_TRUE(play.WaitFor([&] { return !x11.VisibleWindow(kTitle).empty(); }, "the window"));
    ASSERT_TRUE(play.WaitFor([&] { return play.AtRest(2); }, "the title at rest"));
    ASSERT_TRUE(play.Click(600, 288));
    // The new game's pages, each turned by a click once the page rests, at most twelve.
    for (int turns = 0; !play.ReachedMode(3); ++turns) {
        ASSERT_TRUE(play.WaitFor([&] { return play.AtRest(-1) || play.ReachedMode(3); }, "a page to turn or the map"));
        if (play.ReachedMode(3)) break;
        ASSERT_LT(turns, 12) << "no map after twelve pages";
        ASSERT_TRUE(play.Click(320, 200));
    }
    ASSERT_TRUE(play.WaitFor([&] { return play.AtRest(3); }, "the map at rest"));
    // A capture that fails on a busy machine is tried again until the deadline.
    ASSERT_TRUE(play.WaitFor([&] { return x11.CaptureOnce(kTitle, game.File("map.bmp")); }, "the window captured"));
    const ProgramResult end = play.End();
    EXPECT_EQ(end.exitCode, 0) << end.err;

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

// Keys tapped on a real keyboard of the X server, each press and release sent back to back
// so that both come between two frames: Return turns Choose's page, Down moves the which
// panel's highlight to the second answer, Space chooses it.
TEST(PlayScript, QuickKeyTapsUnderXvfbTurnThePageAndChoose) {
    std::string missing;
    if (!XvfbSession::ToolsInstalled(missing)) GTEST_SKIP() << missing << " is not installed";
    GameSandbox game;
    XvfbSession x11;
    ASSERT_TRUE(x11.Started());
    PlayedByMouse play(game, x11, {"KOV_TEST_START_LABEL=Choose"});
    ASSERT_TRUE(play.WaitFor([&] { return !x11.VisibleWindow(kTitle).empty(); }, "the window"));
    const auto jumped = [&](const std::string& label) {
        std::string trace;
        return ReadFileBytes(game.File("trace.txt"), trace) && trace.find(" " + label + " 1\n") != std::string::npos;
    };
    ASSERT_TRUE(play.WaitFor([&] { return jumped("Choose") && play.AtRest(2); }, "Choose's page at rest"));
    ASSERT_TRUE(play.TapKey("Return"));
    ASSERT_TRUE(play.WaitFor([&] { return play.AtRest(2); }, "the which panel at rest"));
    ASSERT_TRUE(play.TapKey("Down"));
    ASSERT_TRUE(play.TapKey("space"));
    ASSERT_TRUE(play.WaitFor([&] { return jumped("GoHill"); }, "the jump to the second answer's label"));
    const ProgramResult end = play.End();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // Choose's and the answers' labels, leaving out the title's own and its hover help's.
    std::vector<std::string> labels;
    for (const TraceJump& jump : ReadGameTrace(game.File("trace.txt")).jumps) {
        if (jump.label == "Choose" || jump.label.rfind("Go", 0) == 0) labels.push_back(jump.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Choose", "GoHill"}));
}

}  // namespace
