// kovtool map run: scripts defining events and characters, the day's schedule and
// distribution printed line by line, saves that load back, and the tool's errors.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Puts "map run" after the built kovtool program, then the caller's arguments in their order, and
// runs it to get its exit code, standard output and standard error.
ProgramResult MapRun(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BuiltProgram("kovtool"), "map", "run"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

// Splits on '\n' with getline. A last line with no line end still counts, a final line end adds no
// empty line, and empty text gives no lines, so "a\nb\n" and "a\nb" both give {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// rfind(word + " ", 0) == 0 tests whether the line starts with the word. The space makes the word
// match only as a whole first field, so "char" does not take a line that starts "chars".
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& word) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(text)) {
        if (line.rfind(word + " ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

class KovtoolMap : public ::testing::Test {
protected:
    // Runs before each test into that test's own TempDir, so every test starts from the same
    // day.txt and an empty script.
    void SetUp() override {
        // A new game on TURN 15 (map weekday 4): two events on site 3, one needing the other,
        // and three characters, two of them drawn to the same site.
        ASSERT_TRUE(WriteFileBytes(dir.File("day.txt"), U8(u8R"(<CAL 0 1 4 0 0 15>
<AEVE A_01 3 E 12 2 . x><AEVE B_02 3 * * 0 - x A_01 "" "" 説明><AEVE C_03 30 * * 0 . x>
<SEVENT A_01><SEVENT B_02><SEVENT C_03>
<CSTY A0 2 4 はなし 手伝い><CSTY B0 2 4><CSTY C1 2 9><CSTY C2 3 "5/0"><CTOP C 話題 ヘルプ>
<CSET C 129600 64800 2><CLOO C A><CA C TALK_C 話しかける><SPRO B PRO7><SPRO B PRO9><SITE 9>)")));
        // A script that changes nothing, for runs whose state should come only from a loaded slot.
        ASSERT_TRUE(WriteFileBytes(dir.File("empty.txt"), ""));
    }

    // Folder that holds the test's scripts, slots and extracted entries.
    TempDir dir;
};

// The whole output is compared, so both the lines and their order are fixed. The two SPRO tags of
// B become "messages B 2 7 9": a count of 2, then 7 and 9. D and E get lines too, although the
// script sets no character of those names.
TEST_F(KovtoolMap, EnteringTheMapSchedulesTheDayAndPlacesTheCharacters) {
    // A text file runs as the label main. Each flag adds its own kind of line to the output.
    const ProgramResult r = MapRun({dir.File("day.txt"), "--run", "main", "--enter", "--start", "--messages"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "enter 15 1 4 1",
                                "slot 3 0 A_01 2 1",
                                "slot 3 1 A_01 1 3",
                                "slot 3 2 B_02 2 3",
                                "active A_01 1 0",
                                "active B_02 0 0",
                                "active C_03 0 0",
                                "occupant 3 -2",
                                "occupant 8 18",
                                "start <SEVENT A_18 2><J A_18>",
                                "messages A 0",
                                "messages B 2 7 9",
                                "messages C 0",
                                "messages D 0",
                                "messages E 0",
                            }));
}

TEST_F(KovtoolMap, EntriesAndCharactersShowWhatTheScriptChanged) {
    const ProgramResult r = MapRun({dir.File("day.txt"), "--run", "main", "--entries", "--chars"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One line per AEVE, in the script's order. C_03's 30 is its site, as written in its tag.
    EXPECT_EQ(LinesStartingWith(r.out, "entry"),
              (std::vector<std::string>{"entry A_01 0 2 3 16 3 2 2 -1 -1 -1 -1",
                                        // The info text 説明 as a prerequisite: a negative index.
                                        "entry B_02 0 0 3 255 255 0 1 1 -1 -1 -19354",
                                        "entry C_03 0 0 30 255 255 0 2 -1 -1 -1 -1"}));
    // Each CSTY gives one plan line. For example, C1 and C2 become "plan C 1" and "plan C 2", and
    // A0 and B0 become plan 0 of A and B.
    EXPECT_EQ(LinesStartingWith(r.out, "plan"),
              (std::vector<std::string>{"plan A 0 1 3 -3 -3 -3", "plan B 0 1 3 -3 -3 -3", "plan C 1 1 8 -3 -3 -3",
                                        "plan C 2 2 4 -1 -3 -3"}));
    // C's line holds the 129600 and 64800 of CSET C. A and B, which have no CSET, show zeros
    // there.
    EXPECT_EQ(LinesStartingWith(r.out, "char"),
              (std::vector<std::string>{"char A 0 0 296 188 0 0 0 0 0 -1 0 -1", "char B 0 0 296 188 0 0 0 0 0 -1 0 -1",
                                        "char C 0 1 368 200 129600 64800 129600 64800 2 -1 0 0"}));
    EXPECT_EQ(LinesStartingWith(r.out, "topic"), (std::vector<std::string>{U8(u8"topic C 0 話題 ヘルプ")}));
    // A and B set no CA tag, so their labels show as "-".
    EXPECT_EQ(LinesStartingWith(r.out, "labels"),
              (std::vector<std::string>{"labels A - -", "labels B - -", U8(u8"labels C TALK_C 話しかけ")}));
}

// The draws depend only on --time, so two runs with the same arguments print the same text.
TEST_F(KovtoolMap, TheSameTimeGivesTheSameDrawsAndAStoredDayComesBack) {
    // D has two plans, each with four sites separated by "/", so the entry has sites to draw from.
    ASSERT_TRUE(WriteFileBytes(dir.File("plans.txt"), "<CAL 0 0 0 0 0 3><CSTY D0 1 1/2/3/4><CSTY D1 1 5/6/7/8>"));
    const std::vector<std::string> args = {dir.File("plans.txt"), "--time", "77", "--run", "main", "--enter"};
    const ProgramResult first = MapRun(args);
    const ProgramResult second = MapRun(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    const std::vector<std::string> placed = LinesStartingWith(first.out, "occupant");
    // Exactly one occupant line is expected: D, placed on one drawn site.
    ASSERT_EQ(placed.size(), 1u) << first.out;

    // Saved after the entry, the next run's first entry shows the saved distribution; the
    // map days, the calendar and the variables come back with the record.
    const std::string slot = dir.File("slot.tda");
    const ProgramResult saved =
        MapRun({dir.File("plans.txt"), "--time", "77", "--run", "main", "--enter", "--save", slot});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // The last line reports the save; 1 means the slot was written.
    EXPECT_EQ(Lines(saved.out).back(), "save 1");
    // Each time differs from the saved run's 77. Matching occupant lines therefore show that the
    // load brings back the stored distribution rather than drawing again.
    for (const char* time : {"1", "2", "3"}) {
        const ProgramResult loaded =
            MapRun({dir.File("empty.txt"), "--time", time, "--load", slot, "--enter", "--vars"});
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        EXPECT_EQ(Lines(loaded.out).front(), "load 1");
        EXPECT_EQ(LinesStartingWith(loaded.out, "enter"), (std::vector<std::string>{"enter 3 0 6 2"}));
        EXPECT_EQ(LinesStartingWith(loaded.out, "occupant"), placed) << time;
        // The variable dump is tab-separated. The 3 is the last field of the CAL tag in plans.txt,
        // which now comes from the slot because empty.txt sets nothing.
        EXPECT_NE(loaded.out.find("TURN\t2\t3\n"), std::string::npos) << loaded.out;
    }
}

TEST_F(KovtoolMap, ASlotWithDamagedCharactersIsNotLoaded) {
    const std::string slot = dir.File("slot.tda");
    // A slot to damage: day.txt run once and saved.
    ASSERT_EQ(MapRun({dir.File("day.txt"), "--run", "main", "--save", slot}).exitCode, 0);
    // The same slot with its characters entry replaced by one byte too few.
    const ProgramResult extracted = RunProgram({BuiltProgram("kovtool"), "tda", "extract", slot, dir.File("entries")});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    std::string block;
    ASSERT_TRUE(ReadFileBytes(dir.File("entries/_characters_"), block));
    // Checks the entry's size first so that the cut below is made to the block the test expects.
    // substr(1) then leaves 14735 bytes.
    ASSERT_EQ(block.size(), 14736u);
    ASSERT_TRUE(WriteFileBytes(dir.File("entries/_characters_"), block.substr(1)));
    // Repacked, so only the characters entry differs from a good slot.
    ASSERT_EQ(RunProgram({BuiltProgram("kovtool"), "tda", "pack", dir.File("entries"), dir.File("bad.tda")}).exitCode,
              0);

    const ProgramResult r = MapRun({dir.File("empty.txt"), "--load", dir.File("bad.tda"), "--vars", "--messages"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // "load 0" means the slot was refused as a whole.
    EXPECT_EQ(Lines(r.out).front(), "load 0");
    EXPECT_EQ(r.out.find("TURN"), std::string::npos) << "no variable of the slot came in";
    // With the slot refused and an empty script, B has none of the messages day.txt gave it.
    EXPECT_NE(r.out.find("messages B 0"), std::string::npos);
}

// A calendar a script stepped back before the day's first phase, or set beyond the last
// week a caption names, would not load: it is not saved, and the load finds no slot.
TEST_F(KovtoolMap, AGameThatWouldNotLoadBackIsNotSaved) {
    // One script steps back before the day's first phase and the other sets a calendar past the
    // last captioned week.
    for (const char* script : {"<SP -1>", "<CAL 0 0 0 0 0 483>"}) {
        SCOPED_TRACE(script);
        ASSERT_TRUE(WriteFileBytes(dir.File("back.txt"), script));
        const std::string slot = dir.File("back.tda");
        // Save and load in one run. Each prints its 0-or-1 result, and nothing else is printed.
        const ProgramResult r = MapRun({dir.File("back.txt"), "--run", "main", "--save", slot, "--load", slot});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"save 0", "load 0"}));
    }
}

// "x<J main>" jumps back to its own start, so the run never ends. The tool stops it and still
// exits 0.
TEST_F(KovtoolMap, ALabelThatNeverEndsIsReportedUnfinished) {
    ASSERT_TRUE(WriteFileBytes(dir.File("loop.txt"), "x<J main>"));
    const ProgramResult r = MapRun({dir.File("loop.txt"), "--run", "main", "--messages"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out).front(), "unfinished main");
}

// Every label a step runs is looked for before anything runs, as script run does; a jump
// during a run that finds nothing is named with its label and line.
TEST_F(KovtoolMap, ALabelTheScriptLacksIsAnErrorBeforeAnyStepAndAJumpThatFindsNoneIsNamed) {
    // nolabel is looked for before --enter or main runs, so the run exits 1 with empty standard
    // output.
    const ProgramResult r = MapRun({dir.File("day.txt"), "--enter", "--run", "main", "--run", "nolabel"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kovtool: " + dir.File("day.txt") + ": no label nolabel (a text file is the label main)\n");

    ASSERT_TRUE(WriteFileBytes(dir.File("jump.txt"), "<SITE 2>\n<J Elsewhere>"));
    const ProgramResult jump = MapRun({dir.File("jump.txt"), "--run", "main", "--start"});
    EXPECT_EQ(jump.exitCode, 0) << jump.err;
    EXPECT_EQ(jump.err, "kovtool: " + dir.File("jump.txt") +
                            ": main line 2: a jump to Elsewhere finds no label of that name (the game goes on after "
                            "it)\n");
}

// Exit 2 is for bad arguments: no action, an unknown flag, --run or --save with no value, and a
// --time that is not a number. Exit 1 is for a script that cannot be read.
TEST_F(KovtoolMap, UsageErrorsExitTwoAndAnUnreadableScriptOne) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {dir.File("day.txt")},
             {dir.File("day.txt"), "--bogus"},
             {dir.File("day.txt"), "--run"},
             {dir.File("day.txt"), "--time", "soon", "--enter"},
             {dir.File("day.txt"), "--save"},
         }) {
        // The last argument names the failing case.
        EXPECT_EQ(MapRun(args).exitCode, 2) << args.back();
    }
    const ProgramResult r = MapRun({dir.File("missing.txt"), "--enter"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "kovtool: " + dir.File("missing.txt") + ": cannot read the file\n");
}

}  // namespace
