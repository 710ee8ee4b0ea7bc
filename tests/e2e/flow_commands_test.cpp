// The flow commands in the real game: kov in a copy of the demonstration folder under the
// test-input harness, read back through its frame trace, its variables and its audio log
// (with the demonstration music disc as drive D:): MODE after the wipe, SND and BGM, CMD's
// menu answered by a click, a key bound by KBEC, and the flow tour.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/crt_rand.h"
#include "tests/support/game_sandbox.h"

namespace {

const std::string kMusicDisc = std::string(KOV_BINARY_DIR) + "/content/demo/musicdisc";

// The audio log's events without their times.
std::vector<std::string> AudioEvents(const std::string& path) {
    std::string text;
    std::vector<std::string> events;
    EXPECT_TRUE(ReadFileBytes(path, text)) << path;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) events.push_back(line.substr(blank + 1));
        pos = end + 1;
    }
    return events;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return found;
}

// The bytes of samples in a WAV file, as Python's wave module counts them.
std::string WaveDataBytes(const std::string& path) {
    const ProgramResult r = RunProgram(
        {"python3", "-c",
         "import sys, wave\nw = wave.open(sys.argv[1])\nprint(w.getnframes() * w.getsampwidth() * w.getnchannels())",
         path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out.substr(0, r.out.find('\n'));
}

class FlowInTheGame : public ::testing::Test {
protected:
    // Plays the input with the audio log and the music disc.
    ProgramResult PlayWithSound(const std::string& input) {
        return game.Play(input, {}, {"KOV_AUDIO_LOG=" + game.File("audio.log"), "KOV_CDROM_D=" + kMusicDisc});
    }

    GameSandbox game;
};

TEST_F(FlowInTheGame, ModeChangesTheModeOnceTheWipeHasClosed) {
    const ProgramResult r = game.Play("0 settle 300\n+1 script <MODE 4>\n+1 settle 300\n+1 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    int64_t requested = -1, entered = -1;
    for (const TraceFrame& f : trace.frames) {
        if (requested < 0 && f.pendingMode == 4) requested = f.frame;
        if (entered < 0 && f.mode == 4) entered = f.frame;
    }
    ASSERT_GE(requested, 0);
    ASSERT_GT(entered, requested);
    // The wipe closes over 8 levels and the step below 0: the frames between stay in the
    // title's mode with the request pending.
    EXPECT_GE(entered - requested, 8);
    for (const TraceFrame& f : trace.frames) {
        if (f.frame < requested || f.frame >= entered) continue;
        EXPECT_EQ(f.mode, 2) << f.frame;
        EXPECT_EQ(f.pendingMode, 4) << f.frame;
    }
    EXPECT_EQ(trace.frames.back().mode, 4);
    EXPECT_EQ(trace.frames.back().pendingMode, 0);
}

TEST_F(FlowInTheGame, SndAndBgmPlayTheirEntryAndTracks) {
    const ProgramResult r = PlayWithSound("0 settle 300\n"
                                          "+1 script <SND SE06.WAV><SND NOSUCH.WAV><BGM 3>\n"
                                          "+10 script <BGM 2 0 4>\n"
                                          "+80 script <MXFV><CDDA>\n"
                                          "+90 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> events = AudioEvents(game.File("audio.log"));
    // The bell's buffer holds its samples and plays once; the missing entry plays nothing.
    const std::string bytes = WaveDataBytes(game.Picture("SE06.WAV"));
    const std::vector<std::string> buffers = WithPrefix(events, "ds buffer ");
    ASSERT_EQ(
        std::count_if(buffers.begin(), buffers.end(), [&](const std::string& e) { return e.ends_with(" " + bytes); }),
        1)
        << "no buffer of " << bytes << " bytes";
    const std::string slot = buffers.back().substr(10, buffers.back().find(' ', 10) - 10);
    EXPECT_EQ(WithPrefix(events, "ds play ").size(), 1u);
    EXPECT_EQ(WithPrefix(events, "ds play " + slot + " 0 0").size(), 1u);

    // The one-track playlist plays track 3; the second one plays 2 or 4, never the skipped 0.
    const std::vector<std::string> plays = WithPrefix(events, "mci play ");
    ASSERT_GE(plays.size(), 2u);
    EXPECT_EQ(plays[0].rfind("mci play 1 3 \"Track03.flac\" 0 ", 0), 0u) << plays[0];
    EXPECT_TRUE(plays[1].rfind("mci play 1 2 \"Track02.ogg\" 0 ", 0) == 0 ||
                plays[1].rfind("mci play 1 4 \"Track04.wav\" 0 ", 0) == 0)
        << plays[1];
    // CDDA without a track stops the music after its fade; MXFV made the fade one frame.
    EXPECT_EQ(plays.size(), 2u);
    EXPECT_FALSE(WithPrefix(events, "mci send \"stop bgm\"").empty());
}

// CMD shows its two ids on the menu item list (the last at the list's place, (560, 400),
// the first above it) and asks at once; a click on the second button jumps to its label.
TEST_F(FlowInTheGame, CmdShowsTheMenuAndAClickedAnswerJumpsToItsLabel) {
    const ProgramResult r = game.Play("0 settle 400\n+1 script <TEXT 1 1><J Confirm>\n+1 settle 400\n"
                                      "+1 click left 600 416\n+2 settle 400\n+0 vars vars.txt\n+1 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    int64_t asked = -1;
    for (const TraceFrame& f : trace.frames) {
        if (asked < 0 && f.mode == 11) asked = f.frame;
    }
    ASSERT_GE(asked, 0) << "the command query is the mode";
    std::vector<std::string> answers;
    for (const TraceJump& jump : trace.jumps) {
        if (jump.frame > asked) answers.push_back(jump.label + (jump.found ? "" : " (missing)"));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"Refuse"}));
    EXPECT_EQ(ReadScriptVariables(game.File("vars.txt")).at("Agreed").text, "0");
}

// KBEC binds the digit keys to a label and CKB switches the 4 key off: a tap of 1 runs the
// label, a tap of 4 does not, and the empty release label runs nothing.
TEST_F(FlowInTheGame, AKeyBoundByKbeRunsItsLabel) {
    const ProgramResult r = game.Play("0 settle 400\n+1 script <KBEC 0x31..0x35 FlowDigit ''><CKB 0x34 -1>\n"
                                      "+3 tap 4\n+6 tap 1\n+8 settle 400\n+1 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    const int64_t settled = trace.FirstSettled();
    ASSERT_GE(settled, 0);
    std::vector<TraceJump> jumps;
    for (const TraceJump& jump : trace.jumps) {
        if (jump.frame > settled) jumps.push_back(jump);
    }
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0].label, "FlowDigit");
    EXPECT_TRUE(jumps[0].found);
    EXPECT_EQ(jumps[0].frame, settled + 6) << "on the frame of the tap of 1";
}

// The demonstration's flow tour, started at its label and clicked through page by page:
// the music and effects it plays (one from the patch it loads, again after every entry is
// unloaded), the statistics it raises, the weather and display values it publishes, the
// modes it visits and comes back from, and every label of the way (one reached by a named
// command's number).
TEST_F(FlowInTheGame, TheFlowTourPlaysThroughEveryStep) {
    std::string input = "0 settle 400\n";
    for (int page = 0; page < 30; ++page) input += "+1 click left 320 240\n+2 settle 400\n";
    input += "+0 vars vars.txt\n+1 quit\n";
    const ProgramResult r = game.Play(
        input, {},
        {"KOV_TEST_START_LABEL=FlowTour", "KOV_AUDIO_LOG=" + game.File("audio.log"), "KOV_CDROM_D=" + kMusicDisc});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const GameTrace trace = game.Trace();
    std::vector<std::string> labels;
    for (const TraceJump& jump : trace.jumps) {
        EXPECT_TRUE(jump.found) << jump.label;
        labels.push_back(jump.label);
    }
    // The title's own label runs first: the start label follows the start-up text whole.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"InitMenu", "FlowTour", "FlowMusic", "FlowKeys", "FlowStats", "FlowValues",
                                        "Flow2D", "FlowModes", "FlowCommand", "FlowArchive", "FlowEnd"}));
    std::vector<int> modes;
    for (const TraceFrame& f : trace.frames) {
        if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 4, 2, 53, 2}))
        << "the empty scene and a site after the wipe, each time back at once";

    // The statistics a new game rolled from the seed time (four times one of the first six
    // gains 12), then raised and lowered by the tour.
    int32_t rolled[6] = {};
    CrtSrand(static_cast<uint32_t>(kSandboxSeedTime * 1000 + 1));
    for (int i = 0; i < 4; ++i) rolled[CrtRandBelow(6)] += 12;
    const auto variables = ReadScriptVariables(game.File("vars.txt"));
    EXPECT_EQ(variables.at("RSN").text, std::to_string(rolled[0] - 2));
    EXPECT_EQ(variables.at("INT").text, std::to_string(rolled[1] + 4));
    EXPECT_EQ(variables.at("WEATHER").text, "2");
    EXPECT_EQ(variables.at("VIEW").text, "0") << "the garden's view as it starts";
    EXPECT_EQ(variables.at("_").text, "0") << "no Direct3D path";

    const std::vector<std::string> events = AudioEvents(game.File("audio.log"));
    EXPECT_FALSE(WithPrefix(events, "mci play 1 5 \"Music/Track05.ogg\" 0 ").empty());
    const std::vector<std::string> buffers = WithPrefix(events, "ds buffer ");
    const auto buffersOf = [&](const std::string& wave) {
        const std::string bytes = " " + WaveDataBytes(wave);
        return std::count_if(buffers.begin(), buffers.end(), [&](const std::string& e) { return e.ends_with(bytes); });
    };
    EXPECT_EQ(buffersOf(game.Picture("SE06.WAV")), 1);
    const ProgramResult patch =
        RunProgram({BuiltProgram("kovtool"), "tda", "extract", game.File("PATCH.TDA"), game.File("patch")});
    ASSERT_EQ(patch.exitCode, 0) << patch.err;
    EXPECT_EQ(buffersOf(game.File("patch/SE07.WAV")), 2) << "the patch's sound, before and after the unload";
    EXPECT_EQ(WithPrefix(events, "ds play ").size(), 3u);
}

}  // namespace
