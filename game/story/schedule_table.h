#pragma once
// The schedule table the week map and the schedule read: one row of seven values per
// schedule id 11 to 22, whose columns those scenes give their meaning.

#include <array>
#include <cstdint>

inline constexpr int32_t kFirstScheduleId = 11;
inline constexpr int kScheduleRows = 12;
using ScheduleRow = std::array<int32_t, 7>;

// The row of a schedule id, or nullptr for an id outside 11 to 22.
const ScheduleRow* FindScheduleRow(int32_t scheduleId);
