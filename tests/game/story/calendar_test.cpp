/*
 * Tests the calendar record's date arithmetic, the date variables PublishCalendar gives the script
 * engine, the seeded stat growth roll, and the schedule table lookup. Dates are compared as
 * six-field Date values taken from a CalendarRecord. A CountingHook records the argument of each
 * day-change callback, which shows whether AdvancePhases or AdvanceDays fired it. The stat growth
 * tests seed CrtSrand(1), so every draw is known in advance.
 */
#include "game/story/calendar_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "game/story/schedule_table.h"
#include "game/story/statistics.h"
#include "platform/crt_rand.h"

namespace {

class CountingHook : public DayChangeHook {
public:
    // Records each argument in call order. An empty vector means the hook was never called.
    void OnDayChange(int32_t argument) override { arguments.push_back(argument); }
    std::vector<int32_t> arguments;
};

struct Date {
    // The fields follow the argument order of SetCalendarDate. The defaulted == lets EXPECT_EQ
    // compare whole dates.
    int32_t second, phase, day, month, year, turn;
    bool operator==(const Date&) const = default;
};

Date DateOf(const CalendarRecord& c) { return {c.second, c.phase, c.day, c.month, c.year, c.turn}; }

// Found by googletest through argument-dependent lookup, so a failing date comparison prints all
// six fields.
void PrintTo(const Date& d, std::ostream* os) {
    *os << "{" << d.second << "," << d.phase << "," << d.day << "," << d.month << "," << d.year << "," << d.turn << "}";
}

TEST(Calendar, SetCalendarDateTakesTheSixFieldsWithoutHookOrMapDays) {
    const CalendarRecord date = SetCalendarDate(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(DateOf(date), (Date{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(date.mapDays, 0);
    EXPECT_EQ(date.hook, nullptr);
}

TEST(Calendar, AdvancePhasesStepsThroughTheDayAndCallsTheHookOnADayChange) {
    struct Case {
        Date from;
        int32_t n;
        Date to;
        bool hookCalled;
    };
    // Phases go 0, 1, 2. A step from phase 2 starts the next day with second 0 and turn + 1. Day
    // 30 is a month's last day: it rolls to day 0 of the next month. Month 2 never rolls over; the
    // year counts instead.
    const Case cases[] = {
        {{9, 0, 4, 0, 0, 4}, 1, {0, 1, 4, 0, 0, 4}, false},
        {{9, 1, 4, 0, 0, 4}, 1, {0, 2, 4, 0, 0, 4}, false},
        {{9, 2, 4, 0, 0, 4}, 1, {0, 0, 5, 0, 0, 5}, true},
        // The excess is dropped: five phases from daytime is the next day's daytime.
        {{0, 0, 4, 0, 0, 4}, 5, {0, 0, 5, 0, 0, 5}, true},
        {{0, 0, 4, 0, 0, 4}, 1000, {0, 0, 5, 0, 0, 5}, true},
        {{0, 2, 30, 0, 0, 30}, 1, {0, 0, 0, 1, 0, 31}, true},
        // After the third month the month stays and the year counts.
        {{0, 2, 30, 2, 0, 92}, 1, {0, 0, 0, 2, 1, 93}, true},
        {{0, 2, 30, 2, 1, 123}, 1, {0, 0, 0, 2, 2, 124}, true},
        {{0, 1, 4, 0, 0, 4}, 0, {0, 1, 4, 0, 0, 4}, false},
    };
    for (const Case& c : cases) {
        CountingHook hook;
        CalendarRecord calendar =
            SetCalendarDate(c.from.second, c.from.phase, c.from.day, c.from.month, c.from.year, c.from.turn);
        calendar.hook = &hook;
        // The argument is passed to the hook unchanged, so 31 shows up in the log.
        calendar.hookArgument = 31;
        AdvancePhases(calendar, c.n);
        EXPECT_EQ(DateOf(calendar), c.to);
        EXPECT_EQ(hook.arguments, c.hookCalled ? std::vector<int32_t>{31} : std::vector<int32_t>{});
    }
}

TEST(Calendar, AdvanceDaysStartsADayAndCarriesIntoTheNextMonth) {
    struct Case {
        Date from;
        int32_t n;
        Date to;
    };
    // The turn counts every day, but the day stops at the month boundary. 3 days from day 29 gives
    // day 0 with turn 32, and 40 days from month 2 day 20 gives year 1 with turn 122. Even n of 0
    // resets second and phase and fires the hook.
    const Case cases[] = {
        {{5, 2, 3, 0, 0, 3}, 1, {0, 0, 4, 0, 0, 4}},
        {{0, 1, 29, 0, 0, 29}, 3, {0, 0, 0, 1, 0, 32}},  // the excess days are dropped
        {{0, 0, 30, 1, 0, 61}, 1, {0, 0, 0, 2, 0, 62}},
        {{0, 0, 20, 2, 0, 82}, 40, {0, 0, 0, 2, 1, 122}},
        {{0, 2, 3, 0, 0, 3}, 0, {0, 0, 3, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        CountingHook hook;
        CalendarRecord calendar =
            SetCalendarDate(c.from.second, c.from.phase, c.from.day, c.from.month, c.from.year, c.from.turn);
        calendar.hook = &hook;
        calendar.hookArgument = -4;
        AdvanceDays(calendar, c.n);
        EXPECT_EQ(DateOf(calendar), c.to);
        // AdvanceDays calls the hook exactly once per call, whatever n is.
        EXPECT_EQ(hook.arguments, std::vector<int32_t>{-4});
    }
    // Without a hook nothing is called.
    CalendarRecord plain;
    AdvanceDays(plain, 1);
    AdvancePhases(plain, 3);
    // One day and then three phases from the default record: the phases cross into a second day,
    // giving day 2, turn 2, with no hook set.
    EXPECT_EQ(DateOf(plain), (Date{0, 0, 2, 0, 0, 2}));
}

TEST(Calendar, PublishCalendarSetsTheDateVariables) {
    RecordingLayout layout;
    ScriptEngine engine{layout};
    struct Case {
        Date date;
        int32_t week;
        const char* dayweek;
    };
    // DAY is day + 1 and MONTH is month + 7. WEEK is turn / 7 + 1 and DAYWEEK is 'A' + turn % 7.
    // For turn 482: 482 / 7 = 68 remainder 6, so WEEK is 69 and DAYWEEK is G.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 1, "A"},
        {{7, 2, 6, 1, 0, 6}, 1, "G"},
        {{0, 1, 7, 2, 3, 7}, 2, "A"},
        {{0, 0, 30, 2, 0, 482}, 69, "G"},
    };
    for (const Case& c : cases) {
        const Date& d = c.date;
        PublishCalendar(SetCalendarDate(d.second, d.phase, d.day, d.month, d.year, d.turn), engine);
        int32_t v = -1;
        auto Int = [&](const char* name) {
            v = -1;
            EXPECT_TRUE(engine.GetInt(name, v)) << name;
            return v;
        };
        EXPECT_EQ(Int("SECOND"), d.second);
        EXPECT_EQ(Int("PHASE"), d.phase);
        EXPECT_EQ(Int("DAY"), d.day + 1);
        EXPECT_EQ(Int("MONTH"), d.month + 7);
        EXPECT_EQ(Int("YEAR"), d.year);
        EXPECT_EQ(Int("TURN"), d.turn);
        EXPECT_EQ(Int("WEEK"), c.week);
        std::string text;
        ASSERT_TRUE(engine.GetStr("DAYWEEK", text));
        EXPECT_EQ(text, c.dayweek);
    }
}

TEST(Statistics, GrowStatFollowsTheChanceOnTheSeededGenerator) {
    // srand(1): 41, 18467, 6334, 26500, ... ; a draw is rand() * 25 / 8192: 0, 56, 19, 80.
    StatArray params{};
    int32_t grown = -1;
    CrtSrand(1);
    // A success adds 2 to the stat chosen by the cell, here TEC from 0 to 2.
    EXPECT_TRUE(GrowStat(params, 0, 0, grown));  // draw 0
    EXPECT_EQ(grown, kStatTec);
    EXPECT_EQ(params[kStatTec], 2);
    EXPECT_TRUE(GrowStat(params, 1, 1, grown));  // draw 56
    EXPECT_EQ(grown, kStatExp);
    EXPECT_EQ(params[kStatExp], 2);
    EXPECT_TRUE(GrowStat(params, 2, 0, grown));  // draw 19
    EXPECT_EQ(grown, kStatFel);

    // Draw 80: above 70, at or below 90. FEL's chance is 70 when SEN < RSN.
    params = {};
    params[kStatRsn] = 5;
    CrtSrand(1);
    // Three values are thrown away, so the next draw is the fourth: 26500 gives 80.
    for (int i = 0; i < 3; ++i) CrtRand();
    EXPECT_FALSE(GrowStat(params, 5, 1, grown));
    EXPECT_EQ(grown, kStatFel);
    EXPECT_EQ(params[kStatFel], 0);
    params[kStatSen] = 5;  // not below: chance 90
    CrtSrand(1);
    for (int i = 0; i < 3; ++i) CrtRand();
    EXPECT_TRUE(GrowStat(params, 5, 1, grown));
    EXPECT_EQ(params[kStatFel], 2);

    // The rivals of TEC are IDP and NBL, those of EXP are ATR and INT.
    struct Rival {
        int32_t row, column, stat, lower, upper;
    };
    // As with FEL, a draw of 80 fails only while the lower rival is below the upper. Making them
    // equal raises the chance, and the same draw then succeeds.
    for (const Rival r : {Rival{3, 0, kStatTec, kStatIdp, kStatNbl}, Rival{3, 1, kStatExp, kStatAtr, kStatInt}}) {
        params = {};
        params[r.upper] = 1;
        CrtSrand(1);
        for (int i = 0; i < 3; ++i) CrtRand();
        EXPECT_FALSE(GrowStat(params, r.row, r.column, grown));
        EXPECT_EQ(grown, r.stat);
        params[r.lower] = 1;
        CrtSrand(1);
        for (int i = 0; i < 3; ++i) CrtRand();
        EXPECT_TRUE(GrowStat(params, r.row, r.column, grown));
        EXPECT_EQ(params[r.stat], 2);
    }
    // The 21st value, 32391, draws 98: above every chance.
    CrtSrand(1);
    // Twenty values are thrown away, so the draw uses the 21st.
    for (int i = 0; i < 20; ++i) CrtRand();
    params = {};
    EXPECT_FALSE(GrowStat(params, 0, 0, grown));
}

TEST(Statistics, GrowthStopsAt64AndCellsOutsideTheTableNeverGrow) {
    for (int32_t start : {62, 63, 64}) {
        StatArray params{};
        params[kStatTec] = start;
        int32_t grown = -1;
        CrtSrand(1);
        // Draw 0 always succeeds. The + 2 growth is capped, so 62 and 63 both end at 64 and 64
        // stays.
        EXPECT_TRUE(GrowStat(params, 0, 1, grown));
        EXPECT_EQ(params[kStatTec], 64) << start;
    }
    StatArray params{};
    int32_t grown = 0;
    CrtSrand(1);
    // Rows outside 0 to 5 and columns outside 0 to 1 fail before drawing. They set grown to -1 and
    // leave every stat untouched.
    for (auto [row, column] : {std::pair{-1, 0}, {6, 0}, {0, -1}, {0, 2}}) {
        EXPECT_FALSE(GrowStat(params, row, column, grown));
        EXPECT_EQ(grown, -1);
    }
    EXPECT_EQ(params, StatArray{});
    // The first value after reseeding is still 41, so none of the failing calls used the
    // generator.
    EXPECT_EQ(CrtRand(), 41);  // no draw was spent
}

TEST(Statistics, ScriptNamesInIndexOrder) {
    // Index i of kStatNames is the name scripts use for stat i.
    const char* expected[] = {"RSN", "INT", "ATR", "NBL", "SEN", "IDP", "DMS", "TEC", "FEL", "EXP"};
    for (int i = 0; i < kStatCount; ++i) EXPECT_STREQ(kStatNames[static_cast<size_t>(i)], expected[i]);
}

TEST(ScheduleTable, RowsAreFoundByScheduleIdFrom11To22) {
    ASSERT_NE(FindScheduleRow(11), nullptr);
    EXPECT_EQ(*FindScheduleRow(11), (ScheduleRow{5, 6, 1, 2, 1, 70, 0}));
    EXPECT_EQ(*FindScheduleRow(15), (ScheduleRow{0, 2, 3, 3, 0, 72, 5}));
    EXPECT_EQ(*FindScheduleRow(22), (ScheduleRow{6, 5, 3, 1, -1, 0, -1}));
    // Only ids 11 to 22 find a row. The neighbours 10 and 23, zero, negatives and both int
    // extremes return null.
    for (int32_t id : {10, 23, 0, -1, 53, INT32_MIN, INT32_MAX}) EXPECT_EQ(FindScheduleRow(id), nullptr) << id;
}

}  // namespace
