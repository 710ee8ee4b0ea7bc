/*
 * Runs the calendar and story command families on a real script engine with a recording layout.
 * Each test checks what a tag draws, which script variables it sets, and which game hooks it calls
 * in what order. The fixture wires one SavedGameRecord, SaveSlots and SlotsGameAccess into both
 * families. GameLog serves as the recording hooks, the calendar step hook and the day change hook,
 * so every call lands in one list. Run plays a tag string as the pending script to its end, and
 * Int and Str read variables back. Slot files are real files in a scoped work directory.
 */
#include "game/story/story_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <numeric>
#include <string>
#include <vector>

#include "engine/frame/game_engine.h"
#include "engine/script/recording_layout.h"
#include "engine/script/script_value.h"
#include "game/saves/slots_game_access.h"
#include "game/story/calendar_commands.h"
#include "platform/little_endian.h"
#include "tests/support/game_fixture.h"

namespace {

// Turns UTF-8 test text into the code page 932 bytes that scripts and variables hold.
std::string Sjis(const char8_t* text) { return IconvToCp932(U8(text)); }

// Every game operation the commands call, logged in one list. The step hook also notes the
// TURN variable it sees, to show the date is published after it.
class GameLog : public RecordingHooks, public CalendarStepHook, public DayChangeHook {
public:
    explicit GameLog(ScriptEngine& engine) : engine_(engine) {}
    void OnCalendarStep(bool notify) override {
        calls.push_back(notify ? "OnCalendarStep(true)" : "OnCalendarStep(false)");
        int32_t turn = -99;
        // Tests preset TURN to -1. Seeing -1 here shows the date variables are published only
        // after this hook.
        engine_.GetInt("TURN", turn);
        turnSeenByStep.push_back(turn);
    }
    // The argument is formatted into the entry, so a test can compare against OnDayChange(7).
    void OnDayChange(int32_t argument) override { calls.push_back("OnDayChange(" + std::to_string(argument) + ")"); }

    std::vector<int32_t> turnSeenByStep;

private:
    ScriptEngine& engine_;
};

struct Date {
    int32_t second, phase, day, month, year, turn;
    bool operator==(const Date&) const = default;
};

void PrintTo(const Date& d, std::ostream* os) {
    *os << "{" << d.second << "," << d.phase << "," << d.day << "," << d.month << "," << d.year << "," << d.turn << "}";
}

// Passed through the calendar to OnDayChange, so it appears in the log as OnDayChange(7).
constexpr int32_t kHookArgument = 7;

class StoryCommandsTest : public ::testing::Test {
protected:
    StoryCommandsTest() {
        // Both families go into the engine's command table, so Run reaches them through ordinary
        // tag dispatch.
        engine.Commands().Register(calendar);
        engine.Commands().Register(story);
    }

    ScopedWorkDir workDir;
    RecordingLayout layout;
    ScriptEngine engine{layout};
    // Declaration order is construction order. log takes the engine; slots takes the record,
    // store, pending buffer and log; access takes the record, slots and log. Each must be declared
    // below what it uses, or it would get unconstructed objects.
    GameLog log{engine};
    SavedGameRecord record{&log, kHookArgument};
    SystemSaveData settings;
    SaveSlots slots{record, engine.VariableStore(), engine.Pending(), log};
    FrameTimer frameTimer;
    SlotsGameAccess access{record, slots, log};
    CalendarCommands calendar{engine, access, log};
    StoryCommands story{engine, access, settings, frameTimer};

    // Runs text as the pending script to its end; returns the characters it drew.
    std::string Run(const std::string& text) {
        // Clearing the layout first makes DrawnText cover only this run.
        layout.ClearEvents();
        engine.Pending().Assign(text);
        // Runs of 500 units each, stopping at the first status with kStatusEndOfText. A script
        // that never ends stops after 100 runs and returns what it drew by then.
        for (int i = 0; i < 100; ++i) {
            if (engine.Run(500.0, kStatusEndOfText) & kStatusEndOfText) break;
        }
        return layout.DrawnText();
    }
    std::string Str(const std::string& name) {
        // The sentinel tells a missing variable from an empty one. An empty LNAME and a missing
        // one give different results.
        std::string out = "<missing>";
        engine.GetStr(name, out);
        return out;
    }
    // The integer variable's value; fails the test when it is missing or of another type.
    int32_t Int(const std::string& name) {
        // Loads by name from the variable store, so a type check can fail separately from a
        // missing variable.
        ScriptValue value = ScriptValue::Reference(name);
        EXPECT_TRUE(LoadVariable(engine.VariableStore(), value)) << name;
        EXPECT_EQ(value.type, kValueInt) << name;
        return value.i;
    }
    // The published date as the scripts read it: SECOND, PHASE, DAY, MONTH, YEAR, TURN.
    Date Published() { return {Int("SECOND"), Int("PHASE"), Int("DAY"), Int("MONTH"), Int("YEAR"), Int("TURN")}; }
    void SetDate(int32_t second, int32_t phase, int32_t day, int32_t month, int32_t year, int32_t turn) {
        // SetCalendarDate returns a record with no hook. The hook and its argument are attached
        // again after each replacement.
        record.calendar = SetCalendarDate(second, phase, day, month, year, turn);
        record.calendar.hook = &log;
        record.calendar.hookArgument = kHookArgument;
    }
};

TEST_F(StoryCommandsTest, TheNewGameDateStartsOnTheLastDayOfTheFirstMonth) {
    // Every field gets a recognisable value, so comparing with before tells the fields a new game
    // keeps from the ones it resets.
    FillDistinctive(record);
    record.calendar.hook = &log;
    record.calendar.hookArgument = kHookArgument;
    const SavedGameRecord before = record;

    EXPECT_EQ(Run("<CAL 0 0 30 0 0 0>"), "");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OnCalendarReset"}));
    // Day 30 of month 0 publishes as DAY 31 and MONTH 7. Turn 0 gives week 1, weekday A.
    EXPECT_EQ(Published(), (Date{0, 0, 31, 7, 0, 0}));
    EXPECT_EQ(Int("WEEK"), 1);
    EXPECT_EQ(Str("DAYWEEK"), "A");
    // A new game: the record is reset, the parts a new game keeps are kept.
    EXPECT_EQ(record.calendar.mapDays, 0);
    EXPECT_EQ(record.previousCalendar.phase, -1);
    EXPECT_EQ(record.previousCalendar.day, 30);
    EXPECT_EQ(std::accumulate(record.params.begin(), record.params.end(), 0), 48);
    EXPECT_EQ(record.sceneWords, (std::array<int32_t, kSceneWordCount>{}));
    EXPECT_EQ(record.events.activeCount, 0);
    EXPECT_EQ(record.currentSite, 0);
    EXPECT_EQ(record.variant, -1);
    EXPECT_EQ(record.weekBase, before.weekBase);
    EXPECT_EQ(record.commandBarIds, before.commandBarIds);
    EXPECT_EQ(record.commandNames, before.commandNames);

    // The next day change moves into the second month, and the running hook still fires.
    log.calls.clear();
    // <SD> from day 30 of month 0 goes into month 1, day 0. That publishes DAY 1 and MONTH 8, turn
    // 1, and DAYWEEK moves from A to B.
    Run("<SD>");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OnDayChange(7)", "OnCalendarStep(true)"}));
    EXPECT_EQ(Published(), (Date{0, 0, 1, 8, 0, 1}));
    EXPECT_EQ(Str("DAYWEEK"), "B");
}

TEST_F(StoryCommandsTest, CalendarArgumentsAreReadInOrderAndMissingOnesAreZero) {
    struct Case {
        const char* script;
        Date published;
        int32_t week;
        const char* weekday;
    };
    // Numbers are read C-style: 010 is octal 8, published as DAY 9, and 0x14 is turn 20 (week 3,
    // G). The word x reads as 0, and the 4 after it is still taken as the day.
    const Case cases[] = {
        {"<CAL 1 2 3 1 0 12>", {1, 2, 4, 8, 0, 12}, 2, "F"},
        {"<CAL 0 1>", {0, 1, 1, 7, 0, 0}, 1, "A"},
        {"<CAL>", {0, 0, 1, 7, 0, 0}, 1, "A"},
        {"<CAL 0 0 010 2 3 0x14>", {0, 0, 9, 9, 3, 20}, 3, "G"},
        {"<CAL 5 x 4>", {5, 0, 5, 7, 0, 0}, 1, "A"},
    };
    for (const Case& c : cases) {
        Run(c.script);
        EXPECT_EQ(Published(), c.published) << c.script;
        EXPECT_EQ(Int("WEEK"), c.week) << c.script;
        EXPECT_EQ(Str("DAYWEEK"), c.weekday) << c.script;
        // previousCalendar.phase is always the given phase minus one.
        EXPECT_EQ(record.previousCalendar.phase, c.published.phase - 1) << c.script;
    }
}

TEST_F(StoryCommandsTest, ANewGameReseedsTheGeneratorFromTheCurrentTime) {
    const std::time_t first = std::time(nullptr);
    Run("<CAL 0 0 30 0 0 0>");
    const std::time_t last = std::time(nullptr);
    bool matched = false;
    // NewGameResetAt is tried with each second between the two clock reads. A match shows the
    // params were seeded from the time within that window.
    for (std::time_t t = first; t <= last; ++t) {
        SavedGameRecord expected;
        expected.NewGameResetAt(SetCalendarDate(0, 0, 30, 0, 0, 0), t);
        if (expected.params == record.params) matched = true;
    }
    EXPECT_TRUE(matched);
}

TEST_F(StoryCommandsTest, DaysAndPhasesStepTheCalendarThenTheHookThenTheVariables) {
    struct Case {
        const char* script;
        Date from;
        Date to;
        std::vector<std::string> calls;
    };
    // The second argument decides whether the step is announced: 0 gives OnCalendarStep(false),
    // and any other value or none gives true. A step that changes the day calls OnDayChange before
    // the step hook.
    const Case cases[] = {
        // Without arguments: one phase, announced.
        {"<SP>", {4, 0, 4, 0, 0, 4}, {0, 1, 5, 7, 0, 4}, {"OnCalendarStep(true)"}},
        {"<SP 1 0>", {0, 2, 4, 0, 0, 4}, {0, 0, 6, 7, 0, 5}, {"OnDayChange(7)", "OnCalendarStep(false)"}},
        // The excess phases of a day change are dropped.
        {"<SP 5>", {0, 0, 4, 0, 0, 4}, {0, 0, 6, 7, 0, 5}, {"OnDayChange(7)", "OnCalendarStep(true)"}},
        {"<SP 1 2>", {0, 0, 4, 0, 0, 4}, {0, 1, 5, 7, 0, 4}, {"OnCalendarStep(true)"}},
        {"<SD>", {3, 2, 4, 0, 0, 4}, {0, 0, 6, 7, 0, 5}, {"OnDayChange(7)", "OnCalendarStep(true)"}},
        {"<SD 3>", {0, 1, 29, 0, 0, 29}, {0, 0, 1, 8, 0, 32}, {"OnDayChange(7)", "OnCalendarStep(true)"}},
        {"<SD 2 0>", {0, 0, 4, 1, 0, 35}, {0, 0, 7, 8, 0, 37}, {"OnDayChange(7)", "OnCalendarStep(false)"}},
        // After the third month the month stays and the year counts.
        {"<SD 1 -1>", {0, 0, 30, 2, 0, 92}, {0, 0, 1, 9, 1, 93}, {"OnDayChange(7)", "OnCalendarStep(true)"}},
    };
    for (const Case& c : cases) {
        SetDate(c.from.second, c.from.phase, c.from.day, c.from.month, c.from.year, c.from.turn);
        engine.SetInt("TURN", -1);
        log.calls.clear();
        log.turnSeenByStep.clear();
        Run(c.script);
        EXPECT_EQ(Published(), c.to) << c.script;
        EXPECT_EQ(log.calls, c.calls) << c.script;
        // The step hook runs exactly once per script and sees the preset -1, so publishing comes
        // last.
        EXPECT_EQ(log.turnSeenByStep, std::vector<int32_t>{-1}) << c.script;
    }
}

TEST_F(StoryCommandsTest, DatePublishesTheCalendarAndCallsNothing) {
    // Day 10, month 2, turn 20 publishes DAY 11, MONTH 9, WEEK 3 (20 / 7 + 1) and weekday G.
    SetDate(3, 2, 10, 2, 4, 20);
    EXPECT_EQ(Run("<DATE>"), "");
    EXPECT_EQ(Published(), (Date{3, 2, 11, 9, 4, 20}));
    EXPECT_EQ(Int("WEEK"), 3);
    EXPECT_EQ(Str("DAYWEEK"), "G");
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(record.calendar.turn, 20);
}

TEST_F(StoryCommandsTest, NamesAreSetInCodePage932AndPrintedByTheirCommands) {
    // "ソ" and "表" end in the byte 0x5C, which must stay part of their characters.
    const std::string first = Sjis(u8"ソラ");
    const std::string last = Sjis(u8"表");
    const std::string firstReading = Sjis(u8"そら");
    const std::string lastReading = Sjis(u8"おもて さん");
    // The quoted fourth argument keeps its inner space.
    EXPECT_EQ(Run(Sjis(u8"<NAME ソラ 表 そら \"おもて さん\">")), "");
    EXPECT_EQ(Str("FNAME"), first);
    EXPECT_EQ(Str("LNAME"), last);
    EXPECT_EQ(Str("FKANA"), firstReading);
    EXPECT_EQ(Str("LKANA"), lastReading);

    // Each name command draws its variable in place, in the order written.
    EXPECT_EQ(Run("<LNAM><FNAM>:<LKAN><FKAN>"), last + first + ":" + lastReading + firstReading);
    // Each is read before the rest of the pending script.
    EXPECT_EQ(Run(Sjis(u8"<FNAM>さん")), first + Sjis(u8"さん"));
}

TEST_F(StoryCommandsTest, NameWithoutAFirstNamePrintsTheFirstNameAndChangesNothing) {
    engine.SetStr("FNAME", "Taro");
    engine.SetStr("LKANA", "yamada");
    // An empty first argument, quoted with "" or '', or no argument at all only draws FNAME. All
    // four variables stay as they were, and LNAME stays missing.
    for (const char* script : {"<NAME>", "<NAME \"\" Other x y>", "<NAME ''>"}) {
        EXPECT_EQ(Run(std::string(script) + "!"), "Taro!") << script;
        EXPECT_EQ(Str("FNAME"), "Taro") << script;
        EXPECT_EQ(Str("LNAME"), "<missing>") << script;
        EXPECT_EQ(Str("LKANA"), "yamada") << script;
    }
    // A first name alone empties the other three.
    Run("<NAME Jiro>");
    EXPECT_EQ(Str("FNAME"), "Jiro");
    EXPECT_EQ(Str("LNAME"), "");
    EXPECT_EQ(Str("FKANA"), "");
    EXPECT_EQ(Str("LKANA"), "");
}

TEST_F(StoryCommandsTest, FixedNamesOfTheSettingsFileTakeThePlaceOfTheArguments) {
    // A settings file whose last name is fixed and whose last reading fills its whole field
    // with no terminator; the byte after the field must not become part of the name.
    const std::string fixedLast = Sjis(u8"固定");
    const std::string fullReading = Sjis(u8"ああああああああああああああああ");
    ASSERT_EQ(fullReading.size(), 32u);
    // The last reading's 32 bytes start at 11 + 96 and end just before byte 139. The Z placed
    // there must not appear in LKANA.
    std::string data(140, '\0');
    WriteLe32(reinterpret_cast<uint8_t*>(data.data()), 25);
    data.replace(11 + 32, fixedLast.size(), fixedLast);
    data.replace(11 + 96, fullReading.size(), fullReading);
    data[139] = 'Z';
    ArchiveFile file;
    file.WriteString("Moonwhistle", "Moonwhistle");
    file.WriteBytes("data", data.data(), static_cast<int32_t>(data.size()));
    ASSERT_EQ(file.Save("Save.TDA"), ArchiveOk);
    ASSERT_TRUE(settings.Load());

    // The last name and last reading from the arguments are replaced by the file's fixed values.
    // The first name and reading come from the arguments.
    Run(Sjis(u8"<NAME 太郎 山田 たろう やまだ>"));
    EXPECT_EQ(Str("FNAME"), Sjis(u8"太郎"));
    EXPECT_EQ(Str("LNAME"), fixedLast);
    EXPECT_EQ(Str("FKANA"), Sjis(u8"たろう"));
    EXPECT_EQ(Str("LKANA"), fullReading);
}

TEST_F(StoryCommandsTest, SaveAndLoadLeaveTheirResultInTheUnderscoreVariable) {
    SetDate(0, 1, 10, 0, 0, 10);
    engine.SetInt("GOLD", 10);
    // Saving to Save3.TDA sets _ to 1. The file holds the serialized record under _param_, the
    // script variables such as GOLD, and the _savetime_ and _characters_ entries.
    Run("<SGAM 3>");
    EXPECT_EQ(Int("_"), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"SaveCharacters", "CanLoadCharacters"}));
    ArchiveFile saved;
    ASSERT_EQ(saved.Load(workDir.File("Save3.TDA")), ArchiveOk);
    std::string param;
    ASSERT_TRUE(saved.ReadString("_param_", param));
    EXPECT_EQ(param, record.Serialize());
    EXPECT_NE(saved.FindEntry("GOLD"), nullptr);
    EXPECT_NE(saved.FindEntry("_savetime_"), nullptr);
    EXPECT_NE(saved.FindEntry("_characters_"), nullptr);

    // GOLD and the date are changed, so the load must restore them from the file.
    engine.SetInt("GOLD", 99);
    engine.SetInt("_", 0);
    SetDate(0, 0, 0, 0, 0, 0);
    log.calls.clear();
    Run("<LGAM 3>");
    EXPECT_EQ(Int("_"), 1);
    EXPECT_EQ(Int("GOLD"), 10);
    EXPECT_EQ(record.calendar.turn, 10);
    EXPECT_EQ(record.calendar.phase, 1);
    // Loading asks CanLoadCharacters first, then resets the calendar hook state, then loads the
    // characters.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"CanLoadCharacters", "OnCalendarReset", "LoadCharacters"}));

    // Without an argument the quick slot 0 is used.
    Run("<SGAM>");
    EXPECT_EQ(Int("_"), 1);
    EXPECT_FALSE(slots.IsSlotEmpty(0));
}

TEST_F(StoryCommandsTest, AFailedSaveLeavesZero) {
    engine.SetInt("_", 1);
    // A folder at Save2.TDA makes the write fail, and _ becomes 0.
    ASSERT_EQ(mkdir(workDir.File("Save2.TDA").c_str(), 0755), 0);
    Run("<SGAM 2>");
    EXPECT_EQ(Int("_"), 0);

    engine.SetInt("_", 1);
    // A refusal from the characters hook also fails the save, and slot 4 stays empty.
    log.saveResult = false;
    Run("<SGAM 4>");
    EXPECT_EQ(Int("_"), 0);
    EXPECT_TRUE(slots.IsSlotEmpty(4));

    // A phase stepped back before the day's first would not load back.
    log.saveResult = true;
    engine.SetInt("_", 1);
    // <SP -1> steps the phase to -1, and the save that follows is refused.
    Run("<SP -1><SGAM 5>");
    EXPECT_EQ(record.calendar.phase, -1);
    EXPECT_EQ(Int("_"), 0);
    EXPECT_TRUE(slots.IsSlotEmpty(5));
}

TEST_F(StoryCommandsTest, LoadingAnEmptySlotStartsANewGameThroughTheScript) {
    // An empty slot resets the characters and the calendar and then jumps to the archive's NewGame
    // label. Here that label is a short script whose <DATE> publishes the new game date.
    engine.ScriptArchive().WriteString("NewGame", "<DATE>new game");
    engine.SetInt("GOLD", 5);
    EXPECT_EQ(Run("<LGAM 4>"), "new game");
    EXPECT_EQ(Int("_"), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ResetCharacters", "OnCalendarReset"}));
    EXPECT_EQ(Published(), (Date{0, 0, 31, 7, 0, 0}));
    EXPECT_EQ(record.calendar.day, 30);
    // A new game keeps the variables; only a load replaces them.
    EXPECT_EQ(Int("GOLD"), 5);
}

// A slot's file costs a frame's credit of work: a script that saves, loads or reads a
// caption over and over does so about once a frame, not hundreds of times.
TEST_F(StoryCommandsTest, SlotFilesCostTheStepAboutAFrame) {
    for (const char* command : {"<SGAM 1>", "<LGAM 1>", "<PSFI 1>"}) {
        engine.ScriptArchive().WriteString("Again", std::string(command) + "<INCF n><J Again>");
        engine.SetInt("n", 0);
        engine.SetStepCredit(0.0);
        engine.Pending().Assign("<J Again>");
        // Each loop repeats its slot command forever, with n counting the rounds. From zero
        // credit, four frames of kScriptBudget must allow 2 to 6 rounds, which leaves slack around
        // one per frame.
        for (int frame = 0; frame < 4; ++frame) engine.Run(GameEngine::kScriptBudget, kStatusEndOfText);
        EXPECT_GE(Int("n"), 2) << command;
        EXPECT_LE(Int("n"), 6) << command;
    }
}

TEST_F(StoryCommandsTest, SlotCaptionsAreReadBeforeTheRestOfTheScript) {
    // An unused slot's caption shows numbers below 10 as full-width digits and 12 as plain digits.
    // The period after the tag is drawn after the caption.
    EXPECT_EQ(Run("<PSFI 2>."), Sjis(u8"DATA２: 未使用."));
    EXPECT_EQ(Run("<PSFI>"), Sjis(u8"DATA０: 未使用"));
    EXPECT_EQ(Run("<PSFI 12>"), Sjis(u8"DATA12: 未使用"));

    SetDate(0, 1, 10, 0, 0, 10);
    ASSERT_TRUE(slots.SaveSlot(1));
    ArchiveFile saved;
    ASSERT_EQ(saved.Load(workDir.File("Save1.TDA")), ArchiveOk);
    std::string saveTime;
    ASSERT_TRUE(saved.ReadString("_savetime_", saveTime));
    // A saved slot's caption starts with the date text for turn 10, phase 1, followed by the
    // file's _savetime_ entry inside the brackets.
    EXPECT_EQ(Run("<PSFI 1>."), Sjis(u8"第２週(水)日没〔") + saveTime + Sjis(u8"〕") + ".");
}

TEST_F(StoryCommandsTest, FrameIntervalIsSetFromAVariableOrANumberAndNotKept) {
    const int64_t frequency = frameTimer.Frequency();
    struct Case {
        const char* script;
        int64_t milliseconds;
    };
    const Case cases[] = {
        {"<SFR>", 25}, {"<SFR 40>", 40}, {"<SFR speed>", 10}, {"<SFR 0x20>", 32}, {"<SFR nothing>", 25},
    };
    engine.SetStr("speed", "10");
    for (const Case& c : cases) {
        frameTimer.SetIntervalMilliseconds(99);
        Run(c.script);
        // The timer keeps the interval in ticks: milliseconds * frequency / 1000.
        EXPECT_EQ(frameTimer.Interval(), c.milliseconds * frequency / 1000) << c.script;
    }
    // The settings' frameInterval is still 25 afterwards, so none of these commands stored the
    // interval.
    EXPECT_EQ(settings.data.frameInterval, 25);
}

TEST_F(StoryCommandsTest, EachFamilyTakesOnlyItsOwnCodes) {
    PendingScript text;
    std::string before, scratch;
    auto run = [&](CommandFamily& family, const char* name) {
        // Calls a family directly with a bare tag whose argument text is 1. EndStep means the
        // family took the code, and NotAnswered means it left it to others.
        TagCall tag{text, before, scratch, "1", MakeCommandCode(name)};
        ArgumentCursor args("1", engine);
        GameCommand command{tag.code, args, tag};
        return family.Run(command);
    };
    const std::vector<const char*> calendarCodes = {"CAL", "SD", "SP", "DATE"};
    const std::vector<const char*> storyCodes = {"NAME", "FNAM", "LNAM", "FKAN", "LKAN", "LGAM", "SGAM", "PSFI", "SFR"};
    for (const char* name : calendarCodes) {
        EXPECT_EQ(run(calendar, name), CommandResult::EndStep) << name;
        EXPECT_EQ(run(story, name), CommandResult::NotAnswered) << name;
    }
    for (const char* name : storyCodes) {
        EXPECT_EQ(run(story, name), CommandResult::EndStep) << name;
        EXPECT_EQ(run(calendar, name), CommandResult::NotAnswered) << name;
    }
    // The buffer is emptied first, so any text appended by a refused code would show in the check
    // below.
    engine.Pending().Clear();
    for (const char* name : {"MODE", "SITE", "P", "J"}) {
        EXPECT_EQ(run(story, name), CommandResult::NotAnswered) << name;
        EXPECT_EQ(run(calendar, name), CommandResult::NotAnswered) << name;
    }
    EXPECT_TRUE(engine.Pending().Empty());
}

}  // namespace
