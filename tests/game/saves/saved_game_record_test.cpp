/*
 * Tests the fixed-size saved game record: its byte round trip, its refusal of malformed input, its
 * new-game reset and two small lookups. Serialize and Parse are checked against each other,
 * against records from an external Python writer, and against hand-patched byte strings. Hook
 * pointers and their arguments are never stored: they are written as zero and, on load, the hook
 * given to the constructor is kept. The reset and weekday-picking tests reseed the runtime
 * generator with CrtSrand first, because the expected values follow draw by draw from that seed.
 */
#include "game/saves/saved_game_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/crt_rand.h"
#include "tests/support/game_fixture.h"

namespace {

// Records each argument it receives, so a test can show that the reset never calls the hook.
class CountingHook : public DayChangeHook {
public:
    void OnDayChange(int32_t argument) override { arguments.push_back(argument); }
    std::vector<int32_t> arguments;
};

TEST(SavedGameRecord, RoundTripsEveryFieldAndWritesTheHooksAsZero) {
    CountingHook hook;
    SavedGameRecord original(&hook, 77);
    FillDistinctive(original);
    original.calendar.hook = &hook;
    original.calendar.hookArgument = 77;
    const std::string bytes = original.Serialize();
    // The four words at 28, 32, 64 and 68 belong to the two stored calendars; 10757 to 10759 are
    // three more bytes that must also come out as zero.
    ASSERT_EQ(bytes.size(), 11892u);
    for (size_t hookWord : {28u, 32u, 64u, 68u}) {
        EXPECT_EQ(bytes.substr(hookWord, 4), std::string(4, '\0')) << hookWord;
    }
    EXPECT_EQ(bytes.substr(10757, 3), std::string(3, '\0'));

    CountingHook otherHook;
    SavedGameRecord loaded(&otherHook, 5);
    ASSERT_TRUE(loaded.Parse(bytes));
    // DescribeRecord compares every field but the hooks, which differ here by design.
    EXPECT_EQ(DescribeRecord(loaded), DescribeRecord(original));
    // The running program's hook stays; the stored words are never taken.
    EXPECT_EQ(loaded.calendar.hook, &otherHook);
    EXPECT_EQ(loaded.calendar.hookArgument, 5);
    // Writing the loaded record again gives the same bytes, because the hook words are zeroed in
    // both.
    EXPECT_EQ(loaded.Serialize(), bytes);
}

// A record written by the independent writer, read and written again, comes back byte for
// byte, but for the hook words, which are written as zero.
TEST(SavedGameRecord, ARecordWrittenByPythonWritesBackByteForByte) {
    TempDir dir;
    const std::string path = dir.File("record.bin");
    const ProgramResult written =
        RunProgram({"python3", SourcePath("tests/support/save_record_struct.py"), "write", path});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    std::string expected;
    ASSERT_TRUE(ReadFileBytes(path, expected));
    ASSERT_EQ(expected.size(), 11892u);
    SavedGameRecord record;
    ASSERT_TRUE(record.Parse(expected));
    // Parse keeps its own hook, so the expected bytes carry zeros at the hook words before
    // comparing.
    for (size_t hookWord : {28u, 32u, 64u, 68u}) expected.replace(hookWord, 4, std::string(4, '\0'));
    EXPECT_EQ(FirstDifference(record.Serialize(), expected), std::string::npos);
}

TEST(SavedGameRecord, RefusesRecordsOfTheWrongSizeOrWithValuesOutOfRange) {
    SavedGameRecord source;
    FillDistinctive(source);
    const std::string good = source.Serialize();
    // Builds a copy of a valid record with one patch applied at a byte offset.
    auto with = [&](size_t offset, std::string_view patch) {
        std::string bytes = good;
        bytes.replace(offset, patch.size(), patch);
        return bytes;
    };
    // Encodes a signed value as four little-endian bytes; -1 becomes FF FF FF FF.
    auto le32 = [](int32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Offsets follow the layout: 500 event entries of 16 bytes start at 212, so the active list
    // begins at 8212 and its 500 four-byte entries end just before the active count at 10212.
    // Weekday slots are 12 bytes each from 10772.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte long", good + "x"},
        {"phase 3", with(4, le32(3))},
        {"phase -1", with(4, le32(-1))},
        {"turn past week 69", with(20, le32(483))},
        {"negative turn", with(20, le32(-1))},
        {"message count 17", with(10672 + 17 * 2, "\x11")},
        {"active count 501", with(10212, le32(501))},
        {"negative active count", with(10212, le32(-1))},
        {"active entry 500", with(212 + 8000 + 4 * 10, le32(500))},
        {"active entry -1", with(212 + 8000, le32(-1))},
        {"active entry twice", with(212 + 8000 + 4 * 5, le32(source.events.active[0]))},
        {"prerequisite 500", with(212 + 16 * 3 + 8, std::string("\xF4\x01", 2))},
        {"current site 19", with(10760, le32(19))},
        {"current site -2", with(10760, le32(-2))},
        {"map page 3", with(10764, le32(3))},
        {"map page -2", with(10764, le32(-2))},
        {"weekday marker 23", with(10772 + 12 * 3, le32(23))},
        {"weekday marker 10", with(10772, le32(10))},
    };
    for (const Case& c : cases) {
        SavedGameRecord target;
        target.calendar.turn = 12;
        target.currentSite = 7;
        // A failed Parse must leave the target exactly as it was, so non-default values are set
        // first and compared afterwards.
        const std::string before = target.Serialize();
        EXPECT_FALSE(target.Parse(c.bytes)) << c.what;
        EXPECT_EQ(target.Serialize(), before) << c.what;
    }
    // Entries of the active list past its count are not read, so they are not checked.
    SavedGameRecord shortList;
    FillDistinctive(shortList);
    shortList.events.activeCount = 3;
    // Out of range, but past the count of three, so Parse must not look at it.
    shortList.events.active[3] = 9999;
    SavedGameRecord target;
    EXPECT_TRUE(target.Parse(shortList.Serialize()));
}

TEST(SavedGameRecord, NewGameResetRollsStatisticsAndMarkersFromTheSeededGenerator) {
    // The runtime's generator after srand(1): 41, 18467, 6334, 26500, 19169, 15724, ...
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
    EXPECT_EQ(CrtRand(), 18467);
    EXPECT_EQ(CrtRand(), 6334);

    CountingHook hook;
    SavedGameRecord record(&hook, 3);
    FillDistinctive(record);
    record.calendar.hook = &hook;
    record.calendar.hookArgument = 3;
    record.weekBase = 0;
    const auto siteSchedule = record.siteSchedule;
    const auto commandBar = record.commandBarIds;
    const auto names = record.commandNames;

    CalendarRecord date = SetCalendarDate(0, 0, 30, 0, 0, 0);
    // The seed is derived from the second argument as argument times 1000 plus 1, so 0 gives the
    // same sequence as srand(1) above.
    record.NewGameResetAt(date, 0);  // seed 0 * 1000 + 1
    // Picks 41, 18467, 6334, 26500 scaled to six: RSN, NBL, INT, SEN.
    EXPECT_EQ(record.params, (StatArray{12, 12, 0, 12, 12, 0, 0, 0, 0, 0}));
    // Then one draw per weekday: 19169 odd, 15724, 11478, 29358, 26962, 24464 even, 5705 odd.
    const int32_t randomMarkers[7] = {55, 0, 0, 0, 0, 0, 55};
    for (int i = 0; i < 7; ++i) {
        // Slot 0 gets the holiday marker 53 because week base 0 makes it the day with (base +
        // index) mod 7 equal to 0.
        EXPECT_EQ(record.weekdaySlots[static_cast<size_t>(i)].marker, i == 0 ? 53 : 0) << i;
        EXPECT_EQ(record.weekdaySlots[static_cast<size_t>(i)].randomMarker, randomMarkers[i]) << i;
        EXPECT_EQ(record.weekdaySlots[static_cast<size_t>(i)].pending, 0) << i;
    }
    EXPECT_EQ(record.calendar.day, 30);
    EXPECT_EQ(record.calendar.mapDays, 0);
    EXPECT_EQ(record.calendar.hook, &hook);
    EXPECT_EQ(record.calendar.hookArgument, 3);
    // The previous calendar copies the date but gets phase -1 and no hook.
    EXPECT_EQ(record.previousCalendar.phase, -1);
    EXPECT_EQ(record.previousCalendar.day, 30);
    EXPECT_EQ(record.previousCalendar.hook, nullptr);
    EXPECT_EQ(record.sceneWords, (std::array<int32_t, kSceneWordCount>{}));
    EXPECT_EQ(record.privateFlags, (std::array<int32_t, kPrivateFlagCount>{}));
    EXPECT_EQ(record.events.activeCount, 0);
    for (const EventEntry& e : record.events.entries) {
        ASSERT_EQ(e.phaseMask, 0);
        ASSERT_EQ(e.doneCount, 0);
        ASSERT_EQ(e.prerequisites, (std::array<int16_t, 4>{-1, -1, -1, -1}));
    }
    for (const MessageList& list : record.messageLists) EXPECT_EQ(list.count, 0);
    EXPECT_EQ(record.currentSite, 0);
    EXPECT_EQ(record.variant, -1);
    // Left as they were.
    EXPECT_EQ(record.mapPage, 2);
    EXPECT_EQ(record.weekBase, 0);
    EXPECT_EQ(record.siteSchedule[5].eventId, siteSchedule[5].eventId);
    EXPECT_EQ(record.commandBarIds, commandBar);
    EXPECT_EQ(record.commandNames, names);
    EXPECT_TRUE(hook.arguments.empty());

    // The holiday slot follows the week base: (3 + 4) mod 7 is 0.
    record.weekBase = 3;
    record.NewGameResetAt(date, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(record.weekdaySlots[static_cast<size_t>(i)].marker, i == 4 ? 53 : 0) << i;
}

TEST(SavedGameRecord, MessageListTextListsTheMessagesOfOneLetter) {
    SavedGameRecord record;
    record.messageLists[1].count = 3;
    record.messageLists[1].numbers = {7, 250, 0, 9};
    // Letter 'B' selects list 1, each number is padded to three digits, and only the first count
    // numbers are used, so the trailing 9 is dropped.
    EXPECT_EQ(record.MessageListText('B'), "<PF MES007><BR><PF MES250><BR><PF MES000><BR>");
    EXPECT_EQ(record.MessageListText('A'), "");
    EXPECT_EQ(record.MessageListText('F'), "");
    // Lowercase letters select no list.
    EXPECT_EQ(record.MessageListText('b'), "");
}

TEST(SavedGameRecord, PickFreeWeekdaySkipsTheHolidayAndMarkedDays) {
    SavedGameRecord record;
    record.weekBase = 0;
    // Starts from an empty week so that only the markers set below decide.
    for (WeekdaySlot& slot : record.weekdaySlots) slot.marker = 0;
    record.weekdaySlots[2].marker = 11;
    record.weekdaySlots[5].marker = -3;  // 0 or less is free
    // Candidates 1, 3, 4, 5, 6; srand(1) gives 41 -> index 0, 18467 -> index 2.
    CrtSrand(1);
    EXPECT_EQ(record.PickFreeWeekday(), 1);
    EXPECT_EQ(record.PickFreeWeekday(), 4);
    // With week base 1, day 6 is the holiday ((1 + 6) mod 7 = 0).
    record.weekBase = 1;
    for (int d = 1; d <= 5; ++d) record.weekdaySlots[static_cast<size_t>(d)].marker = 53;
    // Slot 0 stays free with marker 0, yet -1 comes back: today is never offered.
    EXPECT_EQ(record.PickFreeWeekday(), -1);
    record.weekdaySlots[6].marker = 0;
    // Slot 6 is free but is the holiday under week base 1, so there is still no candidate.
    EXPECT_EQ(record.PickFreeWeekday(), -1);
    record.weekdaySlots[3].marker = 0;
    // Slot 3 is the only candidate left, so no draw can pick another.
    EXPECT_EQ(record.PickFreeWeekday(), 3);
}

}  // namespace
