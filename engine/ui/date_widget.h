#pragma once
// The date in the top-left corner, drawn every frame from interface parts: the month, the
// month mark, the day in one or two digits and the weekday.

#include <cstdint>

#include "engine/ui/interface_parts.h"

// What the date widget shows of the saved game's calendar: MONTH 0 to 2, DAY 0 to 30 (the
// day of the month less one), TURN (the days since the start; the weekday is TURN mod 7).
struct CalendarDate {
    int32_t month = 0;
    int32_t day = 0;
    int32_t turn = 0;
};

class DateWidget {
public:
    // Unless hidden: at y 14, the month's digit (7, 8 or 9 for MONTH 0 to 2) at x 24, the
    // month mark at 40, the tens of DAY + 1 at 56 (when not 0) and its units at 72 (for
    // days 1 to 99), the weekday at 96. A calendar the scripts set out of range leaves out
    // what it cannot show.
    void Draw(Surface& target, InterfaceSheets& sheets, const CalendarDate& date);

    bool visible = true;  // the SCAL command shows or hides it
};
