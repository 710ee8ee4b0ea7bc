/*
 * Tests `SaveSlots`, which saves the game record, the engine's variable store and the characters
 * into numbered archive files and loads them back. The fixture binds one `SaveSlots` to a record,
 * the variable store, the pending script and `RecordingHooks`, which log the character calls and
 * can make them fail. Slot files are made both by `SaveSlots` and directly with `ArchiveFile` or
 * Python tools, so the format is checked from both sides. Failed loads are checked to leave the
 * record, variables, hooks and file untouched. The save-time text, the character checks and the
 * size limits decide what is written, refused or shown in captions.
 */
#include "game/saves/save_slots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <random>
#include <sstream>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "game/saves/slot_captions.h"
#include "tests/support/crash_safety.h"
#include "tests/support/game_fixture.h"

namespace {

std::string Python() { return "python3"; }
std::string RecordTool() { return SourcePath("tests/support/save_record_struct.py"); }
std::string ArchiveTool() { return SourcePath("tests/support/archive_codec.py"); }

// Captions are compared as code page 932 bytes, so the expected UTF-8 literals are converted the
// same way.
std::string Cp932(const char8_t* text) { return IconvToCp932(U8(text)); }

// A game's record, variables and pending script, with the slots over them.
class SlotTest : public ::testing::Test {
protected:
    ScopedWorkDir workDir;
    RecordingLayout layout;
    ScriptEngine engine{layout};
    SavedGameRecord record;
    RecordingHooks hooks;
    // Declared last because it holds references to the record, the store, the pending script and
    // the hooks declared above.
    SaveSlots slots{record, engine.VariableStore(), engine.Pending(), hooks};

    // Returns `<missing>` when the variable does not exist, so a test can tell a missing variable
    // from an empty one.
    std::string Var(const std::string& name) {
        std::string out = "<missing>";
        engine.GetStr(name, out);
        return out;
    }
    // A slot file holding the given record bytes as "_param_", plus a variable.
    void WriteSlot(int n, const std::string& recordBytes, const std::string& saveTime = "2026/ 1/ 5  07:08:09") {
        // Builds a slot archive directly, not through `SaveSlots`, so tests can store record bytes
        // that a save would never write.
        ArchiveFile slot;
        slot.WriteBytes(kRecordEntry, recordBytes.data(), static_cast<int32_t>(recordBytes.size()));
        slot.WriteString(kSaveTimeEntry, saveTime);
        ASSERT_EQ(slot.Save(SaveSlotFileName(n)), ArchiveOk);
    }
    // Reads the slot file by its path under the work folder. Tests compare these bytes before and
    // after to prove a failed save or load left the file alone.
    std::string SlotBytes(int n) {
        std::string bytes;
        ReadFileBytes(workDir.File(SaveSlotFileName(n)), bytes);
        return bytes;
    }
};

// Killed at any moment of a save, a slot is the whole old game or the whole new one, and it
// loads; a full disk fails the save and keeps the old slot.
TEST_F(SlotTest, AKilledOrFullSaveKeepsAWholeSlot) {
    // A fixed seed makes the two 300000-letter notes the same on each run, and their size makes
    // each save long.
    std::mt19937 rng(9);
    std::string notes[2];
    for (std::string& n : notes) {
        n.resize(300000);
        for (char& c : n) c = static_cast<char>('a' + rng() % 26);
    }
    // Save `i` puts the same value, 0 or 1, in the record's turn and in `TURN`, so a loaded slot
    // whose two disagree would be half of one save and half of another.
    const auto save = [&](int i) {
        engine.SetStr("NOTES", notes[i % 2]);
        engine.SetInt("TURN", i % 2);
        record.calendar.turn = i % 2;
        slots.SaveSlot(3);
    };
    save(0);
    KillWhileSaving(
        save,
        [&] {
            ASSERT_TRUE(slots.LoadSlot(3));
            int32_t turn = -1;
            ASSERT_TRUE(engine.GetInt("TURN", turn));
            ASSERT_TRUE(turn == 0 || turn == 1) << turn;
            EXPECT_EQ(record.calendar.turn, turn) << "the record and the variables of one save";
            EXPECT_TRUE(Var("NOTES") == notes[turn]);
        },
        30);

    // The notes are swapped so the new save would differ from the file. Under a 4096-byte file
    // limit the 300000-letter notes cannot be written, so the save must fail with the old bytes
    // intact.
    const std::string before = SlotBytes(3);
    engine.SetStr("NOTES", Var("NOTES") == notes[0] ? notes[1] : notes[0]);
    EXPECT_FALSE(WithFileSizeLimit(4096, [&] { return slots.SaveSlot(3); }));
    EXPECT_TRUE(SlotBytes(3) == before);
}

// Slot 12 is `Save12.TDA`: the number is written in decimal.
TEST_F(SlotTest, SlotFileNamesCountInDecimal) {
    EXPECT_EQ(SaveSlotFileName(0), "Save0.TDA");
    EXPECT_EQ(SaveSlotFileName(6), "Save6.TDA");
    EXPECT_EQ(SaveSlotFileName(12), "Save12.TDA");
}

TEST_F(SlotTest, SaveThenLoadRestoresTheRecordAndReplacesTheVariables) {
    FillDistinctive(record);
    // A description of the filled record, taken before saving, to compare against after the load.
    const std::vector<std::string> saved = DescribeRecord(record);
    engine.SetInt("GOLD", 250);
    engine.SetStr("NAME", "太郎");
    hooks.charactersToSave = "sixteen characters";
    ASSERT_TRUE(slots.SaveSlot(2));
    // The save writes the characters and then asks whether they would load back, the same check
    // that stops a save in `AGameThatWouldNotLoadBackIsNotSaved`.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"SaveCharacters", "CanLoadCharacters"}));
    // The store keeps its variables and now holds the three game entries too.
    EXPECT_EQ(Var("GOLD"), "250");
    EXPECT_NE(engine.VariableStore().FindEntry("_param_"), nullptr);

    ArchiveFile written;
    ASSERT_EQ(written.Load("Save2.TDA"), ArchiveOk);
    // Five entries: the two variables `GOLD` and `NAME` plus the three game entries.
    EXPECT_EQ(written.EntryCount(), 5u);
    std::string saveTime;
    ASSERT_TRUE(written.ReadString("_savetime_", saveTime));
    EXPECT_TRUE(IsSaveTimeText(saveTime)) << saveTime;

    // Play on: the record and the variables change, then the slot comes back.
    record.NewGameReset(CalendarRecord{});
    record.calendar.turn = 3;
    engine.SetInt("GOLD", 1);
    engine.SetInt("LATER", 1);
    hooks.calls.clear();
    ASSERT_TRUE(slots.LoadSlot(2));
    EXPECT_EQ(DescribeRecord(record), saved);
    EXPECT_EQ(Var("GOLD"), "250");
    EXPECT_EQ(Var("NAME"), "太郎");
    EXPECT_EQ(Var("LATER"), "<missing>");
    // A load checks the characters first, then resets the calendar, then reads the characters.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"CanLoadCharacters", "OnCalendarReset", "LoadCharacters"}));
    EXPECT_EQ(hooks.loadedCharacters, "sixteen characters");

    // The loaded store enumerates like the file, so saving it again gives the same entries in
    // the same order.
    std::vector<std::string> fileOrder;
    std::vector<std::string> storeOrder;
    for (auto pos = written.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        written.NextEntry(pos, &name);
        fileOrder.push_back(name);
    }
    // Enumerated the same way as the file above, so the two name lists compare in order.
    for (auto pos = engine.VariableStore().FirstEntry(); !pos.AtEnd();) {
        std::string name;
        engine.VariableStore().NextEntry(pos, &name);
        storeOrder.push_back(name);
    }
    EXPECT_EQ(storeOrder, fileOrder);
}

TEST_F(SlotTest, LoadGivesTheResultOfReadingTheCharacters) {
    ASSERT_TRUE(slots.SaveSlot(1));
    // With reading the characters failing, `LoadSlot` fails, while `LoadOrNewGame` still succeeds
    // by queueing the new-game script.
    hooks.loadResult = false;
    EXPECT_FALSE(slots.LoadSlot(1));
    EXPECT_TRUE(slots.LoadOrNewGame(1));
    EXPECT_EQ(engine.Pending().Str(), "<CAL 0 0 30 0 0 0><J NewGame><MODE 3>");
}

TEST_F(SlotTest, ARecordWrittenByPythonLoadsWithTheSameValues) {
    const std::string recordFile = workDir.File("record.bin");
    const ProgramResult written = RunProgram({Python(), RecordTool(), "write", recordFile});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    WriteFileBytes(workDir.File("vars.bin"), std::string("\x01\x07\x00\x00\x00", 5));
    const ProgramResult packed = RunProgram({Python(), ArchiveTool(), "write", workDir.File("Save4.TDA"),
                                             "_param_=1b:200:" + recordFile, "GOLD=10:0:" + workDir.File("vars.bin")});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    ASSERT_TRUE(slots.LoadSlot(4));
    // The Python tool prints its record's fields, and these must match the description of the
    // loaded record line for line.
    EXPECT_EQ(DescribeRecord(record), StateLines(written.out));
    // The file's hook words were not zero; the loaded record has no hook from them.
    EXPECT_NE(written.out.find("calendar.hook=305419896,-77"), std::string::npos);
    EXPECT_EQ(record.calendar.hook, nullptr);
    EXPECT_NE(engine.VariableStore().FindEntry("GOLD"), nullptr);
}

TEST_F(SlotTest, OurRecordReadsBackInPythonTheSame) {
    class NoOp : public DayChangeHook {
    public:
        void OnDayChange(int32_t) override {}
    } hook;
    // The record holds a real hook pointer and argument, which must not reach the file.
    SavedGameRecord hooked(&hook, 1234);
    FillDistinctive(hooked);
    hooked.calendar.hook = &hook;
    hooked.calendar.hookArgument = 1234;
    SaveSlots hookedSlots{hooked, engine.VariableStore(), engine.Pending(), hooks};
    ASSERT_TRUE(hookedSlots.SaveSlot(5));

    const std::string outDir = workDir.File("entries");
    ASSERT_EQ(mkdir(outDir.c_str(), 0755), 0);
    const ProgramResult listed = RunProgram({Python(), ArchiveTool(), "read", workDir.File("Save5.TDA"), outDir});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::string index;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        // Keeps the last tab-separated field of the `_param_` line, the name under which the tool
        // wrote that entry into `outDir`.
        if (line.rfind("_param_\t", 0) == 0) index = line.substr(line.rfind('\t') + 1);
    }
    ASSERT_FALSE(index.empty()) << listed.out;
    const ProgramResult read = RunProgram({Python(), RecordTool(), "read", outDir + "/" + index});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(StateLines(read.out), DescribeRecord(hooked));
    // Both calendars' hook words are written as zero even though this record had a hook set.
    EXPECT_NE(read.out.find("\ncalendar.hook=0,0\n"), std::string::npos);
    EXPECT_NE(read.out.find("\npreviousCalendar.hook=0,0\n"), std::string::npos);
}

TEST_F(SlotTest, UnreadableSlotsChangeNothing) {
    SavedGameRecord valid;
    FillDistinctive(valid);
    // A valid record's bytes, then copies with single bytes changed to values a load must reject.
    const std::string good = valid.Serialize();
    std::string outOfRange = good;
    outOfRange[4] = 3;  // PHASE 3
    std::string wrongSite = good;
    wrongSite[10760] = 19;
    std::string wrongCount = good;
    wrongCount[10672] = 17;

    struct Case {
        const char* what;
        std::function<void()> make;  // writes Save3.TDA
    };
    const std::vector<Case> cases = {
        {"no file", [] {}},
        {"garbage", [&] { WriteFileBytes(workDir.File("Save3.TDA"), "not an archive at all"); }},
        {"truncated archive",
         [&] {
             WriteSlot(3, good);
             const std::string bytes = SlotBytes(3);
             WriteFileBytes(workDir.File("Save3.TDA"), bytes.substr(0, bytes.size() / 2));
         }},
        {"newer archive version",
         [&] {
             WriteSlot(3, good);
             std::string bytes = SlotBytes(3);
             bytes[6] = 0x7F;
             WriteFileBytes(workDir.File("Save3.TDA"), bytes);
         }},
        {"no record",
         [&] {
             ArchiveFile slot;
             slot.WriteString("GOLD", "x");
             slot.Save("Save3.TDA");
         }},
        {"short record", [&] { WriteSlot(3, good.substr(0, 11891)); }},
        {"long record", [&] { WriteSlot(3, good + '\0'); }},
        {"phase out of range", [&] { WriteSlot(3, outOfRange); }},
        {"site out of range", [&] { WriteSlot(3, wrongSite); }},
        {"message count out of range", [&] { WriteSlot(3, wrongCount); }},
    };
    for (const Case& c : cases) {
        // Each case starts with no Save3.TDA, so a case's `make` alone decides what the file
        // holds.
        std::remove(workDir.File("Save3.TDA").c_str());
        c.make();
        const std::string fileBefore = SlotBytes(3);
        engine.VariableStore().ClearAll();
        engine.SetInt("LIVE", 42);
        // The record gets a date of its own and the store a single `LIVE` variable, so any change
        // a failed load made would show.
        record.NewGameResetAt(SetCalendarDate(0, 1, 2, 0, 0, 9), 0);
        const std::string recordBefore = record.Serialize();
        hooks.calls.clear();

        // A refused load changes nothing: the record, the one variable, the hooks (none called)
        // and the file stay as they were. The menu shows the slot as unused.
        EXPECT_FALSE(slots.LoadSlot(3)) << c.what;
        EXPECT_EQ(record.Serialize(), recordBefore) << c.what;
        EXPECT_EQ(engine.VariableStore().EntryCount(), 1u) << c.what;
        EXPECT_EQ(Var("LIVE"), "42") << c.what;
        EXPECT_TRUE(hooks.calls.empty()) << c.what;
        EXPECT_TRUE(slots.IsSlotEmpty(3)) << c.what;
        EXPECT_EQ(slots.SaveSlotCaption(3, true), Cp932(u8"DATA３: 未使用")) << c.what;
        EXPECT_EQ(SlotBytes(3), fileBefore) << c.what;

        // Falling back to a new game queues the new-game script and resets the characters. `rfind`
        // at 0 checks only that the pending text begins with it, and `Clear` empties it for the
        // next case.
        EXPECT_TRUE(slots.LoadOrNewGame(3)) << c.what;
        EXPECT_EQ(engine.Pending().Str().rfind("<CAL 0 0 30 0 0 0><J NewGame><MODE 3>", 0), 0u) << c.what;
        EXPECT_EQ(hooks.calls, (std::vector<std::string>{"ResetCharacters"})) << c.what;
        engine.Pending().Clear();
    }
}

// A slot whose characters the game would refuse is not loaded at all: the record and the
// variables stay as they were, and a load-or-new-game starts a new game.
TEST_F(SlotTest, ASlotWithRefusedCharactersChangesNothing) {
    WriteSlot(3, record.Serialize());
    engine.VariableStore().ClearAll();
    engine.SetInt("LIVE", 42);
    record.NewGameResetAt(SetCalendarDate(0, 1, 2, 0, 0, 9), 0);
    const std::string recordBefore = record.Serialize();
    // The slot itself is valid; only the hook's check refuses it.
    hooks.charactersLoadable = false;
    hooks.calls.clear();

    EXPECT_FALSE(slots.LoadSlot(3));
    EXPECT_EQ(record.Serialize(), recordBefore);
    EXPECT_EQ(engine.VariableStore().EntryCount(), 1u);
    EXPECT_EQ(Var("LIVE"), "42");
    // Only the check was called, so the refusal comes before anything is read or reset.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"CanLoadCharacters"}));

    hooks.calls.clear();
    EXPECT_TRUE(slots.LoadOrNewGame(3));
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"CanLoadCharacters", "ResetCharacters"}));
}

TEST_F(SlotTest, AWriteProtectedOrUnwritableSlotIsNotSavedAndReportsFailure) {
    WriteSlot(1, record.Serialize(), "2000/ 1/ 1  00:00:00");
    const std::string before = SlotBytes(1);
    // A read-only slot file must make the save fail and keep its bytes.
    ASSERT_EQ(chmod(workDir.File("Save1.TDA").c_str(), 0444), 0);
    EXPECT_FALSE(slots.SaveSlot(1));
    EXPECT_EQ(SlotBytes(1), before);

    // A folder where the slot file should be: the save cannot replace it.
    ASSERT_EQ(mkdir(workDir.File("Save2.TDA").c_str(), 0755), 0);
    EXPECT_FALSE(slots.SaveSlot(2));
    struct stat st {};
    ASSERT_EQ(stat(workDir.File("Save2.TDA").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // When saving the characters fails, the save fails and slot 3 is still not created.
    hooks.saveResult = false;
    EXPECT_FALSE(slots.SaveSlot(3));
    EXPECT_TRUE(slots.IsSlotEmpty(3));
}

// A script may set the calendar or the characters out of the ranges a load accepts: such a
// game is not saved, the slot keeps its old game, and the save reports failure. At the
// edges of the ranges the game saves and loads back.
TEST_F(SlotTest, AGameThatWouldNotLoadBackIsNotSaved) {
    WriteSlot(1, record.Serialize(), "2000/ 1/ 1  00:00:00");
    const std::string before = SlotBytes(1);
    struct Case {
        int32_t phase, turn;
        bool charactersLoadable;
        bool saved;
    };
    // Phases 0 to 2 and turns 0 to 482 are accepted, and a refusal from the character check also
    // stops the save. The last case sits at both upper edges and is the only one saved.
    const Case cases[] = {{-1, 0, true, false},  {3, 0, true, false},  {0, -1, true, false},
                          {0, 483, true, false}, {0, 0, false, false}, {2, 482, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phase) + " " + std::to_string(c.turn));
        record.calendar.phase = c.phase;
        record.calendar.turn = c.turn;
        hooks.charactersLoadable = c.charactersLoadable;
        EXPECT_EQ(slots.SaveSlot(1), c.saved);
        if (!c.saved) {
            EXPECT_EQ(SlotBytes(1), before);
        }
    }
    record.calendar.phase = 0;
    record.calendar.turn = 0;
    ASSERT_TRUE(slots.LoadSlot(1));
    // The slot holds the edge case, which loads back unchanged.
    EXPECT_EQ(record.calendar.phase, 2);
    EXPECT_EQ(record.calendar.turn, 482);
}

// A slot of a few hundred kilobytes whose variable unpacks to 250 MiB, past the 64 MiB the
// variable store holds: the menus read its caption from its record alone, and a load refuses
// it as it refuses any slot it cannot read, changing nothing.
TEST_F(SlotTest, ASlotHoldingMoreThanAGameCanIsRefusedByTheLoadOnly) {
    SavedGameRecord saved;
    saved.calendar.turn = 10;
    saved.calendar.phase = 1;
    ASSERT_TRUE(WriteFileBytes(workDir.File("record.bin"), saved.Serialize()));
    ASSERT_TRUE(WriteFileBytes(workDir.File("time.txt"), "2026/ 1/ 5  07:08:09"));
    // The tool packs 250 MiB of zeros into `HUGE`, and the file stays under 300000 bytes.
    const ProgramResult packed = RunProgram(
        {Python(), ArchiveTool(), "write", workDir.File("Save2.TDA"), "_param_=1b:3:" + workDir.File("record.bin"),
         "_savetime_=0:0:" + workDir.File("time.txt"), "HUGE=10:0:zeros:" + std::to_string(250u << 20)});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ASSERT_LT(SlotBytes(2).size(), 300000u);

    EXPECT_FALSE(slots.IsSlotEmpty(2));
    // Turn 10 is week 10 / 7 + 1 = 2 and weekday 10 % 7 = 3, shown as (水); phase 1 is 日没.
    EXPECT_EQ(slots.SaveSlotCaption(2, true), Cp932(u8"第２週(水)日没〔2026/ 1/ 5  07:08:09〕"));

    engine.SetInt("LIVE", 42);
    const std::string recordBefore = record.Serialize();
    hooks.calls.clear();
    EXPECT_FALSE(slots.LoadSlot(2));
    EXPECT_EQ(record.Serialize(), recordBefore);
    EXPECT_EQ(engine.VariableStore().EntryCount(), 1u);
    EXPECT_EQ(Var("LIVE"), "42");
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_TRUE(slots.LoadOrNewGame(2));
    EXPECT_EQ(engine.Pending().Str(), "<CAL 0 0 30 0 0 0><J NewGame><MODE 3>");
}

// What a load takes is what the variable store can hold, every entry counted: a slot of
// exactly that loads, one byte more does not.
TEST_F(SlotTest, ASlotLoadsUpToWhatTheVariableStoreHolds) {
    const std::string recordBytes = record.Serialize();
    const std::string saveTime = "2026/ 1/ 5  07:08:09";
    const int64_t limit = 400000;
    engine.VariableStore().SetDataLimit(limit);
    // What is left for the note once the record and the save-time text are counted. A note of
    // exactly that size loads, and one byte more is refused.
    const int64_t room = limit - static_cast<int64_t>(recordBytes.size() + saveTime.size());
    for (const int64_t noteSize : {room, room + 1}) {
        ArchiveFile slot;
        slot.WriteBytes(kRecordEntry, recordBytes.data(), static_cast<int32_t>(recordBytes.size()));
        slot.WriteString(kSaveTimeEntry, saveTime);
        slot.WriteString("NOTES", std::string(static_cast<size_t>(noteSize), 'n'));
        ASSERT_EQ(slot.Save(SaveSlotFileName(5)), ArchiveOk);
        EXPECT_FALSE(slots.IsSlotEmpty(5)) << noteSize;
        EXPECT_EQ(slots.LoadSlot(5), noteSize == room) << noteSize;
    }
}

// The menus read a slot's directory and record only: a slot one of whose variables cannot
// be decoded still shows its day, though it does not load.
TEST_F(SlotTest, CaptionsReadTheRecordAlone) {
    const std::string recordBytes = record.Serialize();
    ASSERT_TRUE(WriteFileBytes(workDir.File("record.bin"), recordBytes));
    // These bytes are stored under a run-length entry they cannot decode as.
    ASSERT_TRUE(WriteFileBytes(workDir.File("bad.bin"), "not run-length data"));
    const ProgramResult packed =
        RunProgram({Python(), ArchiveTool(), "write", workDir.File("Save4.TDA"),
                    "_param_=1b:3:" + workDir.File("record.bin"), "BROKEN=4:0:" + workDir.File("bad.bin")});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_FALSE(slots.IsSlotEmpty(4));
    // Turn 0 in phase 0 reads as week 1, (日), 日中. The bad variable does not matter because
    // captions read the record only.
    EXPECT_EQ(slots.SaveSlotCaption(4, true), Cp932(u8"第１週(日)日中"));
    EXPECT_FALSE(slots.LoadSlot(4));
}

TEST_F(SlotTest, CaptionsMatchIconvsCodePage932) {
    struct Case {
        int32_t turn;
        int32_t phase;
        const char8_t* expected;
    };
    // Turns divide by 7 into weeks counted from 1, with the remainder as the weekday: 62 is week 9
    // (土), 63 is week 10 (日), and 482 is week 69 (土).
    const Case cases[] = {
        {0, 0, u8"第１週(日)日中"},  {8, 1, u8"第２週(月)日没"},   {62, 2, u8"第９週(土)深夜"},
        {63, 0, u8"第10週(日)日中"}, {482, 2, u8"第69週(土)深夜"},
    };
    for (const Case& c : cases) {
        SavedGameRecord saved;
        saved.calendar.turn = c.turn;
        saved.calendar.phase = c.phase;
        WriteSlot(6, saved.Serialize());
        EXPECT_EQ(slots.SaveSlotCaption(6, false), Cp932(c.expected)) << c.turn;
        EXPECT_FALSE(slots.IsSlotEmpty(6));
    }
    EXPECT_EQ(slots.SaveSlotCaption(0, false), Cp932(u8"DATA０: 未使用"));
    EXPECT_EQ(slots.SaveSlotCaption(1, true), Cp932(u8"DATA１: 未使用"));

    SavedGameRecord saved;
    saved.calendar.turn = 10;
    saved.calendar.phase = 1;
    WriteSlot(6, saved.Serialize(), "2026/ 1/ 5  07:08:09");
    EXPECT_EQ(slots.SaveSlotCaption(6, true), Cp932(u8"第２週(水)日没〔2026/ 1/ 5  07:08:09〕"));
    // A time text of any other form is left out, so nothing from the file reaches the
    // script as tags.
    for (const char* bad : {"<J Evil>", "2026/01/05 07:08:09", "2026/ 1/ 5  07:08:09<", "2026/ a/ 5  07:08:09",
                            "2026/ 1/ 5  7:08:09 ", ""}) {
        WriteSlot(6, saved.Serialize(), bad);
        EXPECT_EQ(slots.SaveSlotCaption(6, true), Cp932(u8"第２週(水)日没")) << bad;
    }
}

TEST(SlotCaptions, NumberTextsAreFullWidthBelowTenAndHalfWidthTo69) {
    // Numbers 0 to 9 are full-width, 10 to 69 are half-width digits, and anything outside 0 to 69
    // gives empty text, as do weekday 7 and phase 3.
    EXPECT_EQ(std::string(NumberText(0)), Cp932(u8"０"));
    EXPECT_EQ(std::string(NumberText(9)), Cp932(u8"９"));
    EXPECT_EQ(NumberText(10), "10");
    EXPECT_EQ(NumberText(69), "69");
    EXPECT_EQ(NumberText(70), "");
    EXPECT_EQ(NumberText(-1), "");
    EXPECT_EQ(std::string(WeekdayText(3)), Cp932(u8"(水)"));
    EXPECT_EQ(WeekdayText(7), "");
    EXPECT_EQ(std::string(PhaseText(2)), Cp932(u8"深夜"));
    EXPECT_EQ(PhaseText(3), "");
}

TEST(SlotCaptions, SaveTimeTextPadsTheDateWithBlanksAndTheTimeWithZeros) {
    std::tm t{};
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 126 and 0 mean 2026 and month 1.
    t.tm_year = 126;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    // The month and day are padded to two places with a blank, and the hour, minute and second
    // with zeros.
    EXPECT_EQ(SaveTimeText(t), "2026/ 1/ 5  07:08:09");
    EXPECT_TRUE(IsSaveTimeText(SaveTimeText(t)));
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    EXPECT_EQ(SaveTimeText(t), "2026/12/31  23:08:09");
    EXPECT_TRUE(IsSaveTimeText(SaveTimeText(t)));
}

}  // namespace
