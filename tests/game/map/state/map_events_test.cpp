/*
 * Tests the event table: how ids map to indices and back, how definitions become masks and bytes,
 * the active list under activation, removal and completion, and unlocking by prerequisites. It
 * also covers the map weekday, placing active events on sites, and ScheduleDay counting down
 * events and marking a SavedGameRecord's site schedule.
 */
#include "game/map/state/map_events.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/saves/saved_game_record.h"
#include "tests/support/test_support.h"

namespace {

EventDefinition Definition(int32_t site, std::string weekdays, std::string phases, int32_t reload = 0) {
    EventDefinition d;
    d.site = site;
    d.weekdays = std::move(weekdays);
    d.phases = std::move(phases);
    d.reload = reload;
    return d;
}

std::vector<int32_t> ActiveList(const EventTable& table) {
    // Only the first activeCount entries of active are in use.
    return std::vector<int32_t>(table.active.begin(), table.active.begin() + table.activeCount);
}

const SiteScheduleCell& Cell(const SiteSchedule& schedule, int site, int phase) {
    // The schedule holds three phase cells per site in site order, so site 7, phase 2 is cell 23.
    return schedule[static_cast<size_t>(site * 3 + phase)];
}

TEST(MapEvents, IdsAddressAnIndexFromTheirFirstThirdAndFourthBytes) {
    const struct {
        std::string id;
        int32_t index;
    } cases[] = {
        {"A_00", 0},
        {"A-00", 0},
        {"AX00", 0},
        {"A_05", 5},
        {"C-17", 217},
        {"E_99", 499},
        {"B_00xyz", 100},
        {"F_00", -1},
        {"A_0", -1},
        {"", -1},
        {"@_99", -1},
        // Id bytes are signed: a byte above 0x7F makes the index negative.
        {"\xE0_00", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(EventIndex(c.id), c.index) << c.id;
    EXPECT_EQ(EventIdText(0), "A_00");
    EXPECT_EQ(EventIdText(47), "A_47");
    EXPECT_EQ(EventIdText(499), "E_99");
    // Nobody and a contested site give ids that address no event.
    EXPECT_EQ(EventIdText(-1), "A_-1");
    EXPECT_EQ(EventIdText(-2), "A_-2");
    EXPECT_EQ(EventIndex(EventIdText(-1)), -1);
}

TEST(MapEvents, DefineWritesMasksKindAndPrerequisites) {
    const struct {
        std::string weekdays, phases;
        uint8_t weekdayMask, phaseMask;
    } masks[] = {
        {"A", "1", 0x01, 0x01},  {"AC", "13", 0x05, 0x05},   {"H", "8", 0x80, 0x80},    {"A~", "*", 0xFE, 0xFF},
        {"~A", "~", 0xFF, 0xFF}, {"*~B", "2x3", 0x02, 0x06}, {"I9a", "09", 0x00, 0x00},
    };
    for (const auto& m : masks) {
        EventTable table;
        table.Clear();
        ASSERT_TRUE(DefineEvent(table, "A_01", Definition(3, m.weekdays, m.phases)));
        EXPECT_EQ(table.entries[1].weekdayMask, m.weekdayMask) << m.weekdays;
        EXPECT_EQ(table.entries[1].phaseMask, m.phaseMask) << m.phases;
    }

    EventTable table;
    table.Clear();
    // These counters are set beforehand to show that defining an event resets them to 0.
    table.entries[205].doneCount = 4;
    table.entries[205].countdown = 9;
    EventDefinition d = Definition(300, "A", "1", 260);
    d.kind = "-";
    d.unused = "A_07";
    // Prerequisites come from the eighth to the eleventh argument; the last is the info text,
    // which as Japanese text gives a negative index (none).
    d.prerequisites = {"B_10", "AB", "F_00", IconvToCp932(U8(u8"情報です"))};
    ASSERT_TRUE(DefineEvent(table, "C_05", d));
    const EventEntry& e = table.entries[205];
    EXPECT_EQ(e.doneCount, 0);
    EXPECT_EQ(e.countdown, 0);
    // Site and reload are kept as a single byte: 300 becomes 44 and 260 becomes 4.
    EXPECT_EQ(e.site, 300 & 0xFF);
    EXPECT_EQ(e.reload, 260 & 0xFF);
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.prerequisites[0], 110);
    // "AB" is too short to be an id, so it gives -1.
    EXPECT_EQ(e.prerequisites[1], -1);
    EXPECT_EQ(e.prerequisites[2], -1);
    EXPECT_LT(e.prerequisites[3], 0);
    // IsDone counts a negative prerequisite as met.
    EXPECT_TRUE(IsDone(table, e.prerequisites[3]));

    // The kind wraps modulo 256; an empty kind counts its terminator.
    d.kind = "+";
    ASSERT_TRUE(DefineEvent(table, "C_05", d));
    EXPECT_EQ(table.entries[205].kind, 255);
    d.kind = "";
    ASSERT_TRUE(DefineEvent(table, "C_05", d));
    EXPECT_EQ(table.entries[205].kind, 212);

    const EventTable before = table;
    // Invalid ids are refused and leave both the active list and the masks unchanged.
    EXPECT_FALSE(DefineEvent(table, "F_00", d));
    EXPECT_FALSE(DefineEvent(table, "A_", d));
    EXPECT_EQ(ActiveList(table), ActiveList(before));
    for (size_t i = 0; i < table.entries.size(); ++i)
        EXPECT_EQ(table.entries[i].phaseMask, before.entries[i].phaseMask);
}

TEST(MapEvents, ActivationRemovalAndCompletion) {
    EventTable table;
    table.Clear();
    DefineEvent(table, "A_03", Definition(1, "*", "*", 5));
    SetEventState(table, "A_03", 1);
    EXPECT_EQ(ActiveList(table), (std::vector<int32_t>{3}));
    // Activation copies reload into countdown.
    EXPECT_EQ(table.entries[3].countdown, 5);

    // Activating an active event keeps its countdown running.
    table.entries[3].countdown = 2;
    SetEventState(table, "A_03", 7);
    EXPECT_EQ(ActiveList(table), (std::vector<int32_t>{3}));
    EXPECT_EQ(table.entries[3].countdown, 2);

    // "A-03" addresses the same index, and deactivating an inactive event changes nothing.
    SetEventState(table, "A-03", 0);
    EXPECT_TRUE(ActiveList(table).empty());
    SetEventState(table, "A_03", 0);
    EXPECT_TRUE(ActiveList(table).empty());

    // Completion removes a running event, counts up to 255 and stays there.
    SetEventState(table, "A_03", 1);
    table.entries[3].doneCount = 254;
    SetEventState(table, "A_03", 2);
    EXPECT_TRUE(ActiveList(table).empty());
    EXPECT_EQ(table.entries[3].doneCount, 255);
    SetEventState(table, "A_03", 2);
    EXPECT_EQ(table.entries[3].doneCount, 255);

    SetEventState(table, "Z_03", 1);
    EXPECT_TRUE(ActiveList(table).empty());

    // A full list takes no more.
    for (int32_t i = 0; i < kEventCount; ++i) ActivateEvent(table, i);
    EXPECT_EQ(table.activeCount, kEventCount);
    // Removing an event closes the gap in the list, so the re-added 3 is appended in the last
    // slot. The -1 and the repeated 3 are ignored.
    SetEventState(table, "A_03", 0);
    ActivateEvent(table, -1);
    ActivateEvent(table, 3);
    EXPECT_EQ(table.active[kEventCount - 1], 3);
    ActivateEvent(table, 3);
    EXPECT_EQ(table.activeCount, kEventCount);
}

TEST(MapEvents, CompletingAnEventActivatesTheEventsItUnlocksInIndexOrder) {
    EventTable table;
    table.Clear();
    auto define = [&](const char* id, std::array<std::string, 4> prerequisites) {
        EventDefinition d = Definition(0, "*", "1");
        d.prerequisites = std::move(prerequisites);
        DefineEvent(table, id, d);
    };
    define("A_10", {"", "", "", ""});
    define("B_20", {"A_10", "", "", ""});
    define("A_30", {"A_10", "", "", ""});
    define("A_40", {"A_10", "B_20", "", ""});
    define("A_02", {"", "", "", ""});  // ready, but not completed by anybody
    table.entries[2].doneCount = 1;    // already done: stays out
    ActivateEvent(table, 10);
    ActivateEvent(table, 120);

    SetEventState(table, "A_10", 2);
    // Completing A_10 removes it. B_20 (index 120) is already active and is not added again, A_30
    // is unlocked, and A_40 still waits for B_20.
    EXPECT_EQ(ActiveList(table), (std::vector<int32_t>{120, 30}));
    SetEventState(table, "B_20", 2);
    // Completing B_20 unlocks A_40, which joins after 30.
    EXPECT_EQ(ActiveList(table), (std::vector<int32_t>{30, 40}));
}

TEST(MapEvents, MapWeekdayCountsUpwardsWithItsHolidays) {
    const struct {
        int32_t turn, weekday;
    } cases[] = {
        {0, 3},  {4, 0},  {13, 2}, {14, 7}, {15, 4}, {22, 7},      {40, 7},      {63, 7},
        {83, 7}, {84, 3}, {-1, 2}, {-4, 6}, {-7, 3}, {INT_MAX, 4}, {INT_MIN, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(MapWeekday(c.turn), c.weekday) << c.turn;
}

TEST(MapEvents, PlacementTakesTheEarlierActiveEventAndSkipsSitesBeyondTheMap) {
    EventTable table;
    table.Clear();
    DefineEvent(table, "A_01", Definition(4, "D", "1"));  // weekday 3 = TURN 0
    DefineEvent(table, "A_02", Definition(4, "*", "12"));
    DefineEvent(table, "A_03", Definition(19, "*", "*"));  // no such site
    DefineEvent(table, "A_04", Definition(5, "H", "*"));   // holidays only
    // The activation order is 2, 1, 3, 4, so A_02 is ahead of A_01 in the list.
    for (int32_t i : {2, 1, 3, 4}) ActivateEvent(table, i);

    std::array<int32_t, kSiteCount> out;
    // Sites with no event come back as -1, so out needs no filling beforehand.
    PlaceEvents(table, 3, 0, out);
    EXPECT_EQ(out[4], 2);
    EXPECT_EQ(out[5], -1);
    PlaceEvents(table, 3, 2, out);
    EXPECT_EQ(out[4], -1);
    PlaceEvents(table, kMapWeekdayHoliday, 1, out);
    EXPECT_EQ(out[4], 2);
    EXPECT_EQ(out[5], 4);
    EXPECT_EQ(std::count(out.begin(), out.end(), 3), 0);

    // With A_02 gone, A_01 takes site 4.
    SetEventState(table, "A_02", 0);
    PlaceEvents(table, 3, 0, out);
    EXPECT_EQ(out[4], 1);
}

TEST(MapEvents, AScheduledDayCountsMapEntriesDownAndMarksItsSlots) {
    SavedGameRecord record;
    // A new record's schedule is empty: no slot claims the event A_00.
    for (const SiteScheduleCell& cell : record.siteSchedule) {
        EXPECT_EQ(cell.eventId, -1);
        EXPECT_EQ(cell.startMark, 0);
        EXPECT_EQ(cell.endMark, 0);
    }
    EventTable& table = record.events;
    DefineEvent(table, "A_00", Definition(2, "*", "12"));
    DefineEvent(table, "A_01", Definition(6, "*", "3", 1));
    DefineEvent(table, "A_02", Definition(7, "*", "*", 2));
    DefineEvent(table, "A_03", Definition(8, "*", "13"));
    for (int32_t i = 0; i < 4; ++i) ActivateEvent(table, i);
    // Turn 15 is weekday 4 by the cases above.
    record.calendar.turn = 15;
    record.calendar.mapDays = 6;

    ScheduleDay(record.calendar, table, record.siteSchedule);
    EXPECT_EQ(record.calendar.mapDays, 7);
    // A_01 had one map entry left: it drops out, and A_02 behind it counts down too.
    EXPECT_EQ(ActiveList(table), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(table.entries[2].countdown, 1);
    const struct {
        int site, phase, id, start, end;
    } slots[] = {
        {2, 0, 0, 2, 1}, {2, 1, 0, 1, 3}, {2, 2, -1, 0, 0}, {6, 2, -1, 0, 0}, {7, 0, 2, 2, 1},
        {7, 1, 2, 1, 1}, {7, 2, 2, 1, 3}, {8, 0, 3, 2, 3},  {8, 1, -1, 0, 0}, {8, 2, 3, 2, 3},
    };
    for (const auto& s : slots) {
        const SiteScheduleCell& cell = Cell(record.siteSchedule, s.site, s.phase);
        EXPECT_EQ(cell.eventId, s.id) << s.site << "/" << s.phase;
        EXPECT_EQ(cell.startMark, s.start) << s.site << "/" << s.phase;
        EXPECT_EQ(cell.endMark, s.end) << s.site << "/" << s.phase;
    }

    // Entering twice on one day counts twice; at 0 the event is gone from the schedule.
    ScheduleDay(record.calendar, table, record.siteSchedule);
    EXPECT_EQ(ActiveList(table), (std::vector<int32_t>{0, 3}));
    // A_02's countdown goes from 1 to 0, so it leaves the list and its cell at site 7, phase 0 is
    // cleared.
    EXPECT_EQ(Cell(record.siteSchedule, 7, 0).eventId, -1);

    record.calendar.mapDays = INT_MAX;
    ScheduleDay(record.calendar, table, record.siteSchedule);
    // mapDays wraps from INT_MAX to INT_MIN.
    EXPECT_EQ(record.calendar.mapDays, INT_MIN);
}

}  // namespace
