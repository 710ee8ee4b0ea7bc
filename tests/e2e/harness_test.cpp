// The test-input harness end to end: the real game in a copy of the demonstration folder on
// SDL's dummy drivers, driven by an input file and read back through its shots, variable
// lists and frame trace.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/crt_rand.h"
#include "tests/support/game_sandbox.h"

namespace {

namespace fs = std::filesystem;

// The frames SDL's dummy driver saved in folder, oldest first.
std::vector<std::string> SavedFrames(const std::string& folder) {
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("SDL_window", 0) == 0 && name.ends_with(".bmp")) frames.push_back(entry.path().string());
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

time_t ModifiedTime(const std::string& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0 ? info.st_mtim.tv_sec : 0;
}

class GameHarness : public ::testing::Test {
protected:
    GameSandbox game;
};

}  // namespace

TEST_F(GameHarness, AShotIsTheFramePresentedToTheWindow) {
    // By frame 9 the start's screen wipe has opened.
    const ProgramResult r = game.Play("9 shot shot.bmp\n9 quit\n", {}, {"SDL_VIDEO_DUMMY_SAVE_FRAMES=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const ProgramResult format = RunProgram({"identify", "-format", "%m %wx%h %[channels] %z", game.File("shot.bmp")});
    EXPECT_EQ(format.out, "BMP3 640x480 srgb 8") << format.err;
    const std::vector<std::string> presented = SavedFrames(game.Folder());
    ASSERT_FALSE(presented.empty());
    EXPECT_EQ(DifferingPixels(game.File("shot.bmp"), presented.back()), 0) << presented.back();
    // Below the title's help strip, above the status icons its guide moves to the bottom
    // right, beside the title menu's character and buttons: the title picture.
    for (const auto& [from, to] : {std::pair{game.File("shot.bmp"), game.File("shot_below.bmp")},
                                   std::pair{game.Picture("TITLE.BMP"), game.File("title_below.bmp")}}) {
        ASSERT_TRUE(WithoutTitleScene(from, to));
        ASSERT_EQ(RunProgram({"convert", to, "-crop", "640x400+0+40", "+repage", "BMP3:" + to}).exitCode, 0);
    }
    EXPECT_EQ(DifferingPixels(game.File("shot_below.bmp"), game.File("title_below.bmp")), 0);
}

TEST_F(GameHarness, ScriptLinesRunAndTheTraceShowsTheirJumps) {
    // InitMenu's text waits for the player, so it is jumped to last. The title menu jumps to
    // it on frame 2 itself, which drops what was pending then: the lines come after it.
    const ProgramResult r = game.Play(U8(u8"# a comment, then lines in any order within a frame\n"
                                         u8"4 vars before.txt\n"
                                         u8"4 script <= N 5 + 3><SF NAME 月見>\n"
                                         u8"4 script <J Nowhere>\n"
                                         u8"5 script <J InitMenu>\n"
                                         u8"5 vars after.txt   # after frame 5\n"
                                         u8"6 quit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadScriptVariables(game.File("before.txt")).count("N"), 1u) << "after frame 4 the script has run";
    const auto variables = ReadScriptVariables(game.File("after.txt"));
    ASSERT_EQ(variables.count("N"), 1u);
    EXPECT_EQ(variables.at("N").type, 2);
    EXPECT_EQ(variables.at("N").text, "8");
    ASSERT_EQ(variables.count("NAME"), 1u);
    EXPECT_EQ(variables.at("NAME").text, U8(u8"月見"));

    const GameTrace trace = game.Trace();
    ASSERT_EQ(trace.frames.size(), 7u);
    for (size_t i = 0; i < trace.frames.size(); ++i) {
        EXPECT_EQ(trace.frames[i].frame, static_cast<int64_t>(i));
        EXPECT_EQ(trace.frames[i].mode, 2) << "the title menu";
        EXPECT_EQ(trace.frames[i].pendingMode, 0);
    }
    ASSERT_EQ(trace.jumps.size(), 3u);
    EXPECT_EQ(trace.jumps[0].frame, 2);
    EXPECT_EQ(trace.jumps[0].label, "InitMenu") << "the title menu's own";
    EXPECT_EQ(trace.jumps[1].frame, 4);
    EXPECT_EQ(trace.jumps[1].label, "Nowhere");
    EXPECT_FALSE(trace.jumps[1].found);
    EXPECT_EQ(trace.jumps[2].frame, 5);
    EXPECT_EQ(trace.jumps[2].label, "InitMenu");
    EXPECT_TRUE(trace.jumps[2].found);
}

TEST_F(GameHarness, QuitEndsWithZeroAndTheSettingsWritten) {
    ASSERT_EQ(RunProgram({"touch", "-d", "2001-01-01", game.File("Save.TDA")}).exitCode, 0);
    const ProgramResult r = game.Play("4 quit\n10 shot never.bmp\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(ModifiedTime(game.File("Save.TDA")), 978307200) << "written at the end";
    const ProgramResult entries = RunProgram({BuiltProgram("kovtool"), "tda", "list", game.File("Save.TDA")});
    EXPECT_NE(entries.out.find("data\t140\t"), std::string::npos) << entries.out << entries.err;
    EXPECT_EQ(game.Trace().frames.size(), 5u) << "no frame after the one that quit";
    EXPECT_FALSE(fs::exists(game.File("never.bmp")));
}

TEST_F(GameHarness, SettleWaitsUntilTheGameRestsAndPlusCountsFromThere) {
    const ProgramResult r = game.Play("0 script <LOCK 30>\n"
                                      "1 settle 200\n"
                                      "+0 vars settled.txt\n"
                                      "+2 script <J InitMenu>\n"
                                      "+2 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    const int64_t settled = trace.FirstSettled(1);
    // Locked on frame 0 and counted down from that frame on, the text runs again on 29.
    ASSERT_GE(settled, 29);
    for (int64_t f = 0; f < settled; ++f) EXPECT_FALSE(trace.frames[f].settled) << f;
    // The title menu's own jumps (its label, then its bar's guide once the bar is open) run
    // once the lock is over; the input's comes last.
    ASSERT_GE(trace.jumps.size(), 2u);
    for (size_t i = 0; i + 1 < trace.jumps.size(); ++i) EXPECT_LE(trace.jumps[i].frame, settled) << i;
    EXPECT_EQ(trace.jumps.back().frame, settled + 2);
    EXPECT_EQ(trace.jumps.back().label, "InitMenu");
    EXPECT_EQ(trace.frames.back().frame, settled + 2);
    EXPECT_TRUE(fs::exists(game.File("settled.txt")));
}

// A settle ends on the frame that shows the game at rest, so a shot there is the picture of
// every later frame: the text of a page whose panel has just opened (Choose's question),
// and the gallery's caption panel with its tiles all in place, not sliding in.
TEST_F(GameHarness, ASettleEndsOnTheFrameThatShowsTheGameAtRest) {
    const struct {
        const char* what;
        std::vector<std::string> env;
        std::string input;  // up to the settle the shots follow
        int mode;
    } cases[] = {
        {"a page's text", {"KOV_TEST_START_LABEL=Choose"}, "0 settle 600\n", 2},
        {"the gallery's caption",
         {},
         "0 settle 600\n+1 script <EVAL EV01=1><END>\n+3 click left 600 384\n+4 settle 1500\n"
         "+3 click left 600 336\n+4 settle 1500\n",
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = game.Play(c.input + "+0 shot rest.bmp\n+80 shot later.bmp\n+81 quit\n", {}, c.env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(game.Trace().frames.back().mode, c.mode);
        EXPECT_EQ(DifferingPixels(game.File("rest.bmp"), game.File("later.bmp")), 0);
    }
}

TEST_F(GameHarness, ASettleThatDoesNotComeEndsWithFourAndSaysWhatMoves) {
    const ProgramResult r = game.Play("0 script <LOCK 500>\n0 settle 20\n+1 quit\n");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.err.find("line 2: the game did not settle within 20 frames"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("locked"), std::string::npos) << r.err;
    EXPECT_EQ(game.Trace().frames.size(), 21u);
}

TEST_F(GameHarness, AnUnreadableOrMalformedInputIsAClearErrorAndExitTwo) {
    struct Case {
        const char* what;
        std::string input;  // written to the input file, unless the file is replaced
        std::vector<std::string> env;
        std::string message;  // part of the message on standard error
    };
    const Case cases[] = {
        {"an input file that is not there", "", {"KOV_TEST_INPUT=" + game.File("missing.txt")}, "cannot be read"},
        {"a folder as input file", "", {"KOV_TEST_INPUT=" + game.Folder()}, "KOV_TEST_INPUT"},
        {"an unknown verb", "0 move 1 2\n1 jump 3\n", {}, "line 2: unknown verb \"jump\""},
        {"no verb", "7\n", {}, "line 1: a verb is missing"},
        {"a frame that is no number", "x quit\n", {}, "line 1: \"x\" is not a frame"},
        {"a negative frame", "-1 quit\n", {}, "line 1: \"-1\" is not a frame"},
        {"frames going back", "5 quit\n4 quit\n", {}, "line 2: frame 4 comes before"},
        {"+N without a settle", "+3 quit\n", {}, "line 1: +N counts from a settle"},
        {"input at +0", "0 settle\n+0 move 1 1\n", {}, "line 2: input at +0"},
        {"a key SDL does not know", "0 tap Enterr\n", {}, "line 1: \"Enterr\" is not an SDL key name"},
        {"a button that does not exist", "0 down back\n", {}, "line 1: expected down|up left|right|middle"},
        {"coordinates missing", "0 click left 5\n", {}, "line 1: expected click"},
        {"a wheel of no notches", "0 wheel 0\n", {}, "line 1: expected wheel N"},
        {"a settle of no frames", "0 settle 0\n", {}, "line 1: expected settle [MAX]"},
        {"text that is not UTF-8", "0 script \xff\xfe\n", {}, "line 1: the script text is not UTF-8"},
        {"a trace that cannot be written",
         "0 quit\n",
         {"KOV_TEST_TRACE=" + game.File("no/such/trace.txt")},
         "KOV_TEST_TRACE"},
        {"an unpaced value it does not take", "0 quit\n", {"KOV_TEST_UNPACED=yes"}, "KOV_TEST_UNPACED"},
        {"a time that is no number", "0 quit\n", {"KOV_TEST_TIME=noon"}, "KOV_TEST_TIME"},
        {"a shot that cannot be written", "1 shot no/such/folder/a.bmp\n2 quit\n", {}, "line 1: no/such/folder/a.bmp"},
        {"a start label the script archive lacks",
         "5 quit\n",
         {"KOV_TEST_START_LABEL=Gardn"},
         "KOV_TEST_START_LABEL is \"Gardn\"; Script.TDA has no such label"},
        {"a start label of two words",
         "5 quit\n",
         {"KOV_TEST_START_LABEL=Garden Walk"},
         "KOV_TEST_START_LABEL is \"Garden Walk\"; it takes one label name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(game.TracePath());
        const ProgramResult r = game.Play(c.input, {}, c.env);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("kov: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(GameHarness, AFolderWithoutTheArchivesRunsAndSaysWhatIsMissing) {
    TempDir elsewhere;
    const ProgramResult r = game.Play("5 quit\n", {}, {}, elsewhere.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* archive : {"KOV.TDA", "Script.TDA"}) {
        const std::string message = std::string("kov: ") + archive + " cannot be read in the game folder " +
                                    fs::canonical(elsewhere.Path()).string();
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST_F(GameHarness, TheDemonstrationFolderHasBothArchives) {
    const ProgramResult r = game.Play("5 quit\n", {}, {"KOV_TEST_START_LABEL=Garden"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot be read"), std::string::npos) << r.err;
}

// The start label follows the start-up text run whole, the title's InitMenu with it: the
// keys it gives actions work there. Return turns Choose's page, Down moves the which panel's
// highlight to the second answer and Return chooses it.
TEST_F(GameHarness, AStartLabelRunsAfterTheTitlesLabelSoItsKeysWork) {
    const ProgramResult r = game.Play("0 settle 600\n+1 tap Return\n+2 settle 600\n+1 tap Down\n+3 tap Return\n"
                                      "+4 settle 600\n+1 quit\n",
                                      {}, {"KOV_TEST_START_LABEL=Choose"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> labels;
    for (const TraceJump& jump : game.Trace().jumps) labels.push_back(jump.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"InitMenu", "Choose", "GoHill"}));
}

// Every picture asked for by name is a line of the trace on the frame that asked, 0 for one
// that is missing or cannot be decoded: a scene's, a tag's from "KOV.TDA", a file of IMG.
TEST_F(GameHarness, ThePicturesAskedForAreNamedInTheTrace) {
    ASSERT_EQ(RunProgram({"convert", "-size", "8x6", "xc:red", "PNG:" + game.File("PNGSHOT.BMP")}).exitCode, 0);
    ASSERT_EQ(RunProgram({"convert", "-size", "8x6", "xc:red", "BMP3:" + game.File("TRUE.BMP")}).exitCode, 0);
    const ProgramResult r = game.Play(
        "0 settle 600\n+1 script <LBC NOSUCH><LBC TITLE><TEXT 1 1><IMG PNGSHOT.BMP><IMG TRUE.BMP><P>\n+2 settle 600\n"
        "+1 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    const int64_t asked = trace.FirstSettled(0) + 1;
    std::vector<std::string> pictures;
    for (const TracePicture& picture : trace.pictures) {
        EXPECT_FALSE(picture.name.empty());
        if (picture.frame >= asked) pictures.push_back(picture.name + (picture.loaded ? " 1" : " 0"));
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"NOSUCH 0", "TITLE 1", "PNGSHOT.BMP 0", "TRUE.BMP 1"}));
    // The start-up's own, before the first frame, are there too.
    ASSERT_FALSE(trace.pictures.empty());
    EXPECT_EQ(trace.pictures.front().frame, 0);
    EXPECT_EQ(trace.pictures.front().name, "TITLE_A");
    EXPECT_TRUE(trace.pictures.front().loaded);
}

// Keys pressed and released before the same frame, as a quick tap between two frames comes:
// each counts once. Return turns Choose's page, Down moves the which panel's highlight to the
// second answer, Space (Return's action too) chooses it.
TEST_F(GameHarness, KeysTappedBetweenTwoFramesCountOnce) {
    const ProgramResult r = game.Play("0 settle 600\n+1 key Return down\n+1 key Return up\n+2 settle 600\n"
                                      "+1 key Down down\n+1 key Down up\n+3 key Space down\n+3 key Space up\n"
                                      "+4 settle 600\n+1 quit\n",
                                      {}, {"KOV_TEST_START_LABEL=Choose"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> labels;
    for (const TraceJump& jump : game.Trace().jumps) labels.push_back(jump.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"InitMenu", "Choose", "GoHill"}));
}

TEST_F(GameHarness, TwoThousandFramesRunBackToBack) {
    const ProgramResult r = game.Play("1999 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    ASSERT_EQ(trace.frames.size(), 2000u);
    for (size_t i = 0; i < trace.frames.size(); ++i) ASSERT_EQ(trace.frames[i].frame, static_cast<int64_t>(i));
}

TEST_F(GameHarness, TheSeedTimeMakesRunsRepeat) {
    // The script runs once the start's text panel has opened and the title menu has jumped
    // to its label, on frame 4.
    const std::string input = "4 script <RF R1 32768><RF R2 32768><RF R3 32768>\n4 vars rolls.txt\n5 quit\n";
    std::vector<std::string> rolls;
    for (int run = 0; run < 2; ++run) {
        const ProgramResult r = game.Play(input, {}, {"KOV_TEST_TIME=1234567"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto variables = ReadScriptVariables(game.File("rolls.txt"));
        std::string these;
        for (const char* name : {"R1", "R2", "R3"})
            these += (variables.count(name) ? variables.at(name).text : "?") + " ";
        rolls.push_back(these);
    }
    // The runtime generator seeded with the time in milliseconds plus one; its first 64 x 32
    // numbers lay out the opening tiles of the start's text panel, the next two pick the
    // title's character and its place.
    CrtSrand(static_cast<uint32_t>(1234567u * 1000u + 1u));
    for (int draw = 0; draw < 64 * 32 + 2; ++draw) CrtRand();
    std::string expected;
    for (int i = 0; i < 3; ++i) expected += std::to_string(CrtRand()) + " ";
    EXPECT_EQ(rolls[0], expected);
    EXPECT_EQ(rolls[1], expected);
}
