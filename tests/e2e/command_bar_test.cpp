// The command bar in the demonstration game, through the test-input harness: the music
// mode's play button plays the current track of the disc (its command is named with the
// last id the bar shows a face for), and on the map the first click on the bar after a
// text's last page turn runs its command.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"

namespace {

const std::string kDemo = std::string(KOV_BINARY_DIR) + "/content/demo";
const std::string kAside = "320 200";

// The centre of command bar place i (0 to 7, along the bottom).
std::string BarPlace(int place) { return std::to_string(80 * place + 40) + " 466"; }
// The centre of item index (0 first) of a scene menu of count items, which ends at (560, 400).
std::string Item(int index, int count) { return "600 " + std::to_string(400 - (count - 1 - index) * 32 + 16); }

// Each step is followed by a wait until the game rests.
// A step of "shot FILE" is taken two frames after the game came to rest.
std::string Steps(const std::vector<std::string>& steps) {
    std::ostringstream text;
    text << "0 settle 600\n";
    for (const std::string& step : steps) {
        if (step.rfind("shot ", 0) == 0) {
            text << "+2 " << step << "\n";
        } else {
            text << "+3 " << step << "\n+4 settle 1500\n";
        }
    }
    text << "+3 quit\n";
    return text.str();
}

bool AudioLogHas(const std::string& path, const std::string& event) {
    std::string text;
    if (!ReadFileBytes(path, text)) return false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos && line.compare(blank + 1, event.size(), event) == 0) return true;
    }
    return false;
}

// The jumps to a label that found it.
int FoundJumps(const GameTrace& trace, const std::string& label) {
    int n = 0;
    for (const TraceJump& jump : trace.jumps) n += jump.label == label && jump.found;
    return n;
}

// The title's options, the extras, the music (音楽) on their bar, then play (再生) on
// the music mode's bar: the first track of the disc plays from its start.
TEST(CommandBarInTheGame, TheMusicModesPlayButtonPlaysTheTrack) {
    GameSandbox game;
    const std::string log = game.File("audio.log");
    const ProgramResult r = game.Play(Steps({"click left " + Item(4, 6), "click left " + Item(2, 3),
                                             "click left " + BarPlace(0), "click left " + BarPlace(1)}),
                                      {}, {"KOV_CDROM_D=" + kDemo + "/musicdisc", "KOV_AUDIO_LOG=" + log});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    EXPECT_EQ(trace.ModeSequence(), (std::vector<int>{2, 9, 7, 20}));
    EXPECT_EQ(FoundJumps(trace, "MusicPlay"), 1);
    EXPECT_EQ(FoundJumps(trace, "CDDA02"), 1) << "the track's caption";
    EXPECT_TRUE(AudioLogHas(log, "mci play 1 2 \"Track02.ogg\" 0 "));
}

// A text of two pages on the map, the last one turned by a click aside, then one click on
// the bar's next phase (次へ): the phase passes without a second click.
TEST(CommandBarInTheGame, TheFirstBarClickAfterATextsLastPageRunsItsCommand) {
    GameSandbox game;
    const ProgramResult r = game.Play(
        Steps({"script <J MapTour>", U8(u8"script <HOME>一ページ目<P><HOME>二ページ目<P>"), "shot first.bmp",
               "click left " + kAside, "shot second.bmp", "click left " + kAside, "click left " + BarPlace(3)}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(DifferingPixels(game.File("first.bmp"), game.File("second.bmp")), 0) << "each page waited";
    const GameTrace trace = game.Trace();
    EXPECT_EQ(FoundJumps(trace, "MapNext"), 1);
    ASSERT_FALSE(trace.frames.empty());
    EXPECT_EQ(trace.frames.back().mode, 3);
    EXPECT_EQ(trace.frames.back().fields.at("phase"), 1);
}

}  // namespace
