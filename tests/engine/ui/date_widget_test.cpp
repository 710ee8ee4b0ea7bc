// The date widget: the parts of the month, the month mark, the day's digits and the
// weekday at their places, for the dates of the game and for the out-of-range calendars a
// script can set.

#include <gtest/gtest.h>

#include "engine/ui/date_widget.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

class DateWidgetTest : public WidgetTest {};

TEST_F(DateWidgetTest, EachDateShowsItsPartsAndLeavesOutWhatItCannotShow) {
    struct Row {
        CalendarDate date;
        int32_t month;    // part at x 24, 0 for none
        int32_t tens;     // at 56
        int32_t units;    // at 72
        int32_t weekday;  // at 96
    };
    const Row rows[] = {
        {{0, 0, 0}, 207, 0, 201, 212},     // the first day: 7 / 1, Sunday
        {{1, 8, 9}, 208, 0, 209, 214},     // day 9: the units only
        {{2, 9, 13}, 209, 201, 200, 218},  // day 10: 1 and 0
        {{2, 30, 6}, 209, 203, 201, 218},
        {{3, 98, 7}, 0, 209, 209, 212},  // a month past the third shows none; day 99
        {{-1, 99, -1}, 0, 0, 0, 218},    // day 100 has no digits; TURN -1 is Saturday
        {{0, -1, -8}, 207, 0, 0, 218},   // day 0 neither
        {{0, 2147483647, -2147483647 - 1}, 207, 0, 0, 217},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.date.month << " " << row.date.day << " " << row.date.turn);
        screen.ColorFill(kScreenColour, nullptr);
        DateWidget widget;
        widget.Draw(screen, sheets, row.date);
        EXPECT_TRUE(PartShownAt(210, 40, 14)) << "the month mark";
        const auto shownOrEmpty = [&](int32_t part, LONG x) {
            if (part) return PartShownAt(part, x, 14);
            return CountOther(screen, RECT{x, 14, x + 16, 30}, kScreenColour) == 0;
        };
        EXPECT_TRUE(shownOrEmpty(row.month, 24));
        EXPECT_TRUE(shownOrEmpty(row.tens, 56));
        EXPECT_TRUE(shownOrEmpty(row.units, 72));
        EXPECT_TRUE(PartShownAt(row.weekday, 96, 14));
        EXPECT_EQ(CountOther(screen, RECT{128, 0, 640, 480}, kScreenColour), 0);
    }
}

TEST_F(DateWidgetTest, AHiddenWidgetDrawsNothing) {
    DateWidget widget;
    widget.visible = false;
    widget.Draw(screen, sheets, CalendarDate{});
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 0);
}

}  // namespace
