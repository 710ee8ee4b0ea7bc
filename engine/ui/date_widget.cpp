/*
 * Draws the calendar date from interface parts, each at a fixed x on the row at y 14: the month
 * digit, a fixed mark, one or two day digits and a weekday name. A field whose value has no part
 * is left out.
 */
#include "engine/ui/date_widget.h"

namespace {

constexpr LONG kTop = 14;
constexpr int32_t kFirstMonthPart = 207;  // the digit 7, the first month
constexpr int32_t kMonthMarkPart = 210;
constexpr int32_t kFirstDigitPart = 200;
constexpr int32_t kSundayPart = 212;
constexpr int32_t kMonths = 3;
constexpr int32_t kLastDay = 99;

}  // namespace

void DateWidget::Draw(Surface& target, InterfaceSheets& sheets, const CalendarDate& date) {
    if (!visible) return;
    if (date.month >= 0 && date.month < kMonths) sheets.DrawPart(target, 24, kTop, kFirstMonthPart + date.month);
    sheets.DrawPart(target, 40, kTop, kMonthMarkPart);
    // In 64 bits: DAY may be anything a script wrote.
    const int64_t d = int64_t{date.day} + 1;
    // DAY 0 becomes d 1 and shows only a units digit; DAY 14 becomes 15, drawn as tens part 201
    // and units part 205.
    if (d >= 1 && d <= kLastDay) {
        if (d / 10 > 0) sheets.DrawPart(target, 56, kTop, kFirstDigitPart + static_cast<int32_t>(d / 10));
        sheets.DrawPart(target, 72, kTop, kFirstDigitPart + static_cast<int32_t>(d % 10));
    }
    // The second modulo lifts a negative TURN into 0 to 6: TURN -1 gives (-1 + 7) % 7 = 6, so part
    // 218 is drawn.
    const int32_t weekday = ((date.turn % 7) + 7) % 7;
    sheets.DrawPart(target, 96, kTop, kSundayPart + weekday);
}
