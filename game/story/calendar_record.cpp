/*
 * Does the game's date arithmetic. Phases roll into days and days into months. A fourth month is
 * never entered: the year counts the further months instead. A phase step that crosses into a new
 * day, and every day step, clear the lower fields and call the day hook. PublishCalendar turns the
 * zero-based record into the script's variables.
 */
#include "game/story/calendar_record.h"

#include <string>

#include "platform/wrapping_arithmetic.h"

namespace {

// A day past the month's last starts the next month; past the third month the month stays
// and the year counts instead.
void CarryMonth(CalendarRecord& calendar) {
    // Carries once only. From day 30, one more day gives 31, so the day returns to 0; from month 2
    // the month stays 2 and the year goes up by 1. AdvanceDays by 40 from day 0 also ends at day 0
    // of the next month.
    if (calendar.day < kDaysPerMonth) return;
    calendar.second = 0;
    calendar.phase = 0;
    calendar.day = 0;
    if (calendar.month + 1 >= kMonthsPerYear) calendar.year = WrappingAdd(calendar.year, 1);
    else ++calendar.month;
}

void CallHook(const CalendarRecord& calendar) {
    if (calendar.hook) calendar.hook->OnDayChange(calendar.hookArgument);
}

}  // namespace

CalendarRecord SetCalendarDate(int32_t second, int32_t phase, int32_t day, int32_t month, int32_t year, int32_t turn) {
    CalendarRecord date;
    date.second = second;
    date.phase = phase;
    date.day = day;
    date.month = month;
    date.year = year;
    date.turn = turn;
    return date;
}

void AdvancePhases(CalendarRecord& calendar, int32_t n) {
    calendar.second = 0;
    calendar.phase = WrappingAdd(calendar.phase, n);
    // Extra phases are dropped. From phase 2, n = 5 gives 7, which becomes phase 0 of the next
    // day: one day and one turn only.
    if (calendar.phase < kPhasesPerDay) return;
    calendar.phase = 0;
    calendar.turn = WrappingAdd(calendar.turn, 1);
    calendar.day = WrappingAdd(calendar.day, 1);
    CarryMonth(calendar);
    CallHook(calendar);
}

void AdvanceDays(CalendarRecord& calendar, int32_t n) {
    calendar.second = 0;
    calendar.phase = 0;
    calendar.turn = WrappingAdd(calendar.turn, n);
    calendar.day = WrappingAdd(calendar.day, n);
    CarryMonth(calendar);
    CallHook(calendar);
}

void PublishCalendar(const CalendarRecord& calendar, ScriptVariables& variables) {
    variables.SetInt("SECOND", calendar.second);
    variables.SetInt("PHASE", calendar.phase);
    // The script counts from 1 where the record counts from 0, so days run 1 to 31 and month 0
    // reads as 7. Turn 9 gives WEEK 2 and DAYWEEK "C".
    variables.SetInt("DAY", WrappingAdd(calendar.day, 1));
    variables.SetInt("MONTH", WrappingAdd(calendar.month, 7));
    variables.SetInt("YEAR", calendar.year);
    variables.SetInt("TURN", calendar.turn);
    variables.SetInt("WEEK", WrappingAdd(calendar.turn / kDaysPerWeek, 1));
    // Modulo of a negative turn is negative in C++; the letter follows the same arithmetic.
    const char weekday = static_cast<char>('A' + calendar.turn % kDaysPerWeek);
    variables.SetStr("DAYWEEK", std::string(1, weekday));
}
