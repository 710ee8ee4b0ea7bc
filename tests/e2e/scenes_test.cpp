// The scenes as a player meets them, in the demonstration game through the test-input
// harness: the title menu, a new game, the map, a saved game loaded from the title, the
// options, and a visit to a place with a private lesson. Clicks land where the scene
// menu's and the command bar's buttons stand; every step waits until the game rests.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"
#include "tests/support/play_input.h"

namespace {

// The title's items: 27, 26, 31, 28, 30, 47.
const std::string kWithPrologue = MenuItem(0, 6);
const std::string kNewGame = MenuItem(1, 6);
const std::string kLoad = MenuItem(3, 6);
const std::string kOptions = MenuItem(4, 6);
// The map's bar: west, east, save, next, title.
const std::string kEast = BarPlace(1);
const std::string kSave = BarPlace(2);
const std::string kNext = BarPlace(3);
const std::string kYes = MenuItem(0, 2);
// The modes of the trace, each run of equal modes once.
std::vector<int> ModeSequence(const GameTrace& trace) {
    std::vector<int> modes;
    for (const TraceFrame& f : trace.frames) {
        if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
    }
    return modes;
}

bool Jumped(const GameTrace& trace, const std::string& label) {
    for (const TraceJump& j : trace.jumps) {
        if (j.label == label && j.found) return true;
    }
    return false;
}

class Scenes : public ::testing::Test {
protected:
    void Play(const std::string& input) {
        const ProgramResult r = game.Play(input);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // The saved record of slot n, field by field as the independent reader prints it.
    std::map<std::string, std::vector<long>> SavedRecord(int slot) {
        const std::string record = game.File("record.bin");
        const ProgramResult cat = RunProgram(
            {BuiltProgram("kovtool"), "tda", "cat", game.File("Save" + std::to_string(slot) + ".TDA"), "_param_"});
        EXPECT_EQ(cat.exitCode, 0) << cat.err;
        EXPECT_TRUE(WriteFileBytes(record, cat.out));
        const ProgramResult read =
            RunProgram({"python3", SourcePath("tests/support/save_record_struct.py"), "read", record});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        std::map<std::string, std::vector<long>> fields;
        std::istringstream lines(read.out);
        for (std::string line; std::getline(lines, line);) {
            const size_t eq = line.find('=');
            std::vector<long>& values = fields[line.substr(0, eq)];
            std::istringstream list(line.substr(eq + 1));
            for (std::string v; std::getline(list, v, ',');) values.push_back(std::stol(v));
        }
        return fields;
    }
    // A new game from the title, played to the map and saved into slot 1 from the bar; the
    // map is shot before the save's message, with the pointer off the bar.
    void NewGameSavedInSlot1(int phasesPassed) {
        PlayInput input;
        input.Click(kNewGame).TurnPages(4);
        for (int i = 0; i < phasesPassed; ++i) input.Click(kNext);
        input.MoveAside().Output("shot saved.bmp").Click(kSave).Output("vars saved.txt");
        Play(input.Quit());
    }

    GameSandbox game;
};

TEST_F(Scenes, ANewGameFromTheTitleGoesToTheMap) {
    Play(PlayInput()
             .Output("shot title.bmp")
             .Click(kNewGame)
             .TurnPages(4)
             .Output("shot map.bmp")
             .Output("vars map.txt")
             .Quit());
    const GameTrace trace = game.Trace();
    EXPECT_EQ(ModeSequence(trace), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Jumped(trace, "InitMenu"));
    EXPECT_TRUE(Jumped(trace, "NewGame"));
    EXPECT_TRUE(Jumped(trace, "InitMap"));
    EXPECT_TRUE(game.ShowsPicture("title.bmp", "TITLE.BMP"));
    EXPECT_TRUE(game.ShowsTown("map.bmp", 'A'));
    const auto vars = ReadScriptVariables(game.File("map.txt"));
    EXPECT_EQ(vars.at("TURN").text, "0");
    EXPECT_EQ(vars.at("DAY").text, "10");
    EXPECT_EQ(vars.at("MONTH").text, "8");
}

// The prologue's pages over its own picture, without the title's bar, then its choice of a
// new game, which goes to the map.
TEST_F(Scenes, ThePrologueLeadsToANewGame) {
    Play(PlayInput()
             .Click(kWithPrologue)
             .TurnPages(4)
             .Output("shot prologue.bmp")
             .Click(MenuItem(0, 2))
             .TurnPages(3)
             .Output("shot map.bmp")
             .Quit());
    const GameTrace trace = game.Trace();
    const std::vector<int> modes = ModeSequence(trace);
    ASSERT_GE(modes.size(), 3u);
    EXPECT_EQ(modes[0], 2);
    EXPECT_EQ(modes[1], 10);
    EXPECT_EQ(modes.back(), 3);
    EXPECT_TRUE(Jumped(trace, "InitPrologue"));
    EXPECT_TRUE(Jumped(trace, "NewGame"));
    EXPECT_TRUE(Jumped(trace, "InitMap"));
    EXPECT_TRUE(game.ShowsPicture("prologue.bmp", "PROLOGUE.BMP"));
    EXPECT_EQ(PixelColour(game.File("prologue.bmp"), 40, 466), PixelColour(game.Picture("PROLOGUE.BMP"), 40, 466))
        << "the title's bar has gone";
    EXPECT_TRUE(game.ShowsTown("map.bmp", 'A'));
}

TEST_F(Scenes, TheOptionsAndARightClickBackToTheTitle) {
    Play(PlayInput().Click(kOptions).Output("shot options.bmp").Click(kAside, "right").Output("shot title.bmp").Quit());
    const GameTrace trace = game.Trace();
    EXPECT_EQ(ModeSequence(trace), (std::vector<int>{2, 9, 2}));
    EXPECT_TRUE(Jumped(trace, "InitOption"));
    EXPECT_TRUE(game.ShowsPicture("options.bmp", "OPTION.BMP"));
    EXPECT_TRUE(game.ShowsPicture("title.bmp", "TITLE.BMP"));
}

// A game saved on the map on its second day comes back from the title on that day.
TEST_F(Scenes, AGameSavedEarlierLoadsFromTheTitleOnItsDay) {
    NewGameSavedInSlot1(3);
    const auto saved = ReadScriptVariables(game.File("saved.txt"));
    ASSERT_EQ(saved.at("TURN").text, "1");

    Play(PlayInput()
             .Click(kLoad)
             .Click(MenuItem(0, 6))
             .Click(kYes)
             .MoveAside()
             .Output("shot loaded.bmp")
             .Output("vars loaded.txt")
             .Quit());
    const GameTrace trace = game.Trace();
    EXPECT_EQ(ModeSequence(trace), (std::vector<int>{2, 3}));
    EXPECT_FALSE(Jumped(trace, "NewGame"));
    const auto loaded = ReadScriptVariables(game.File("loaded.txt"));
    for (const char* name : {"TURN", "PHASE", "DAY", "MONTH"})
        EXPECT_EQ(loaded.at(name).text, saved.at(name).text) << name;
    EXPECT_TRUE(game.ShowsTown("loaded.bmp", 'A'));
    EXPECT_EQ(DifferingPixels(game.File("saved.bmp"), game.File("loaded.bmp")), 0)
        << "the map as it was shown on the saved day";
}

// On the map: the east page, a place whose person gives lessons on this day, the lesson,
// and back to the map one phase later with the trained statistics grown by the lesson's
// successes.
TEST_F(Scenes, AVisitWithALessonGrowsTheStatisticsAndPassesOnePhase) {
    NewGameSavedInSlot1(0);
    const auto before = SavedRecord(1);
    // On a marked day the café's person gives the lessons, else the music room's.
    const bool marked = before.at("weekday0").at(1) == 55;
    const std::string place = marked ? MenuItem(0, 5) : MenuItem(1, 5);
    const std::string background = marked ? "BG05" : "BG06";
    const int lessonRow = marked ? 0 : 3;  // the first lesson of the menu: 1 (TEC, TEC) or 4 (TEC, EXP)

    Play(PlayInput()
             .Click(kLoad)
             .Click(MenuItem(0, 6))
             .Click(kYes)
             .Click(kEast)
             .Output("shot east.bmp")
             .Click(place)
             .Output("shot place.bmp")
             .Click(MenuItem(0, 2))
             .Click(MenuItem(0, 3))
             .Output("shot lesson.bmp")
             .TurnPages(6)
             .Click(kSave)
             .Output("shot back.bmp")
             .Quit());
    const GameTrace trace = game.Trace();
    EXPECT_EQ(ModeSequence(trace), (std::vector<int>{2, 3, 12, 3, 11, 3, 1, 3}));
    EXPECT_TRUE(Jumped(trace, "ChooseEast"));
    EXPECT_TRUE(Jumped(trace, "InitAdventure." + background + (marked ? ".CH_K" : ".CH_M")));
    EXPECT_TRUE(Jumped(trace, "PrivateCommand"));
    EXPECT_TRUE(game.ShowsPicture("east.bmp", "MAP02.BMP"));
    EXPECT_TRUE(game.ShowsPicture("place.bmp", background + ".BMP"));
    EXPECT_TRUE(game.ShowsTown("back.bmp", 'B'));

    int successes[2] = {0, 0};
    int steps = 0;
    for (const TraceJump& j : trace.jumps) {
        if (j.label.rfind("PrivateTEC", 0) != 0 && j.label.rfind("PrivateEXP", 0) != 0) continue;
        ASSERT_LT(steps, 2) << j.label;
        successes[steps++] = j.label.back() == '1';
    }
    EXPECT_EQ(steps, 2) << "the lesson's two steps";
    const auto after = SavedRecord(1);
    const std::vector<long>& p0 = before.at("params");
    const std::vector<long>& p1 = after.at("params");
    constexpr int kTec = 7, kExp = 9;
    const int second = lessonRow == 0 ? kTec : kExp;
    EXPECT_EQ(p1[kTec] - p0[kTec], 2 * successes[0] + (second == kTec ? 2 * successes[1] : 0));
    EXPECT_EQ(p1[kExp] - p0[kExp], second == kExp ? 2 * successes[1] : 0);
    EXPECT_GT(successes[0] + successes[1], 0) << "with the sandbox's seed the lesson succeeds";
    const std::vector<long>& c0 = before.at("calendar");
    const std::vector<long>& c1 = after.at("calendar");
    EXPECT_EQ(c1[1], c0[1] + 1) << "one phase passed";
    EXPECT_EQ(c1[5], c0[5]) << "on the same day";
}

}  // namespace
