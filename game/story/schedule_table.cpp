/*
 * Holds the fixed schedule rows and finds a schedule id's row by its distance from the first id.
 */
#include "game/story/schedule_table.h"

#include <cstddef>

namespace {

constexpr std::array<ScheduleRow, kScheduleRows> kScheduleTable = {{
    {5, 6, 1, 2, 1, 70, 0},
    {2, 3, 3, 3, 2, 71, 8},
    {0, 3, 3, 3, 0, 71, 9},
    {3, 4, 3, 3, 3, 72, 3},
    {0, 2, 3, 3, 0, 72, 5},
    {2, 4, 3, 3, 6, 73, 4},
    {1, 3, 3, 3, 0, 73, 2},
    {1, 0, 3, 3, 7, 74, 1},
    {1, 4, 3, 3, 0, 74, 7},
    {5, 6, 2, 1, 1, 70, 6},
    {5, 2, 1, 1, -1, 0, -1},
    {6, 5, 3, 1, -1, 0, -1},
}};

}  // namespace

const ScheduleRow* FindScheduleRow(int32_t scheduleId) {
    // The subtraction is done in 64 bits, so an id near the int32 minimum cannot overflow. Id 11
    // gives row 0, id 22 row 11, and id 23 nullptr.
    const int64_t row = static_cast<int64_t>(scheduleId) - kFirstScheduleId;
    if (row < 0 || row >= kScheduleRows) return nullptr;
    return &kScheduleTable[static_cast<size_t>(row)];
}
