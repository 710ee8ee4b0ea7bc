#pragma once
// Game time: phases of a day, days of a month, three months, then a count of further months.

#include <cstdint>

#include "engine/script/script_variables.h"
#include "game/story/day_change_hook.h"

inline constexpr int32_t kPhasesPerDay = 3;
inline constexpr int32_t kDaysPerMonth = 31;
inline constexpr int32_t kMonthsPerYear = 3;
inline constexpr int32_t kDaysPerWeek = 7;

struct CalendarRecord {
    int32_t second = 0;   // sub-phase counter; every step clears it
    int32_t phase = 0;    // 0 daytime, 1 sunset, 2 late night
    int32_t day = 0;      // day of the month, 0 to 30
    int32_t month = 0;    // 0 to 2; never wraps
    int32_t year = 0;     // months past the third
    int32_t turn = 0;     // days since the start; the weekday is turn mod 7
    int32_t mapDays = 0;  // times the map was set up
    DayChangeHook* hook = nullptr;
    int32_t hookArgument = 0;
};

// A start date: the six fields as given, no map days, no hook.
CalendarRecord SetCalendarDate(int32_t second, int32_t phase, int32_t day, int32_t month, int32_t year, int32_t turn);

// Moves on by n phases; a day change drops the excess phases and calls the hook.
void AdvancePhases(CalendarRecord& calendar, int32_t n);
// Moves on by n days to the start of a day, then calls the hook.
void AdvanceDays(CalendarRecord& calendar, int32_t n);

// Sets the date variables the scripts read: SECOND, PHASE, DAY, MONTH, YEAR, TURN, WEEK
// and the weekday letter DAYWEEK.
void PublishCalendar(const CalendarRecord& calendar, ScriptVariables& variables);
