#pragma once
// The story events of the town map as the saved game keeps them: 500 event entries, the
// active list in activation order, and the schedule of events on the 19 sites for the
// three phases of a day.

#include <array>
#include <cstdint>

inline constexpr int32_t kEventCount = 500;
inline constexpr int32_t kSiteCount = 19;
inline constexpr int kPrerequisiteCount = 4;

struct EventEntry {
    uint8_t doneCount = 0;    // completions, stops at 255
    uint8_t countdown = 0;    // map entries left while active; 0 = no limit
    uint8_t site = 0;         // site 0 to 18
    uint8_t weekdayMask = 0;  // bits 0-6 weekdays, bit 7 holiday
    uint8_t phaseMask = 0;    // bits 0-2; non-zero once the event is defined
    uint8_t reload = 0;       // countdown given on activation
    uint8_t kind = 0;
    uint8_t reserved = 0;
    std::array<int16_t, kPrerequisiteCount> prerequisites{-1, -1, -1, -1};  // -1 none
};

struct EventTable {
    std::array<EventEntry, kEventCount> entries{};
    std::array<int32_t, kEventCount> active{};
    int32_t activeCount = 0;

    // No event defined, none active.
    void Clear();
};

struct SiteScheduleCell {
    int32_t eventId = -1;   // -1 none
    uint8_t startMark = 0;  // 0 nothing, 2 begins here, 1 continues from the previous phase
    uint8_t endMark = 0;    // 0 nothing, 3 ends here, 1 continues into the next phase
    std::array<uint8_t, 2> reserved{};
};

// Site-major: the cell of site s and phase p is s * 3 + p.
using SiteSchedule = std::array<SiteScheduleCell, kSiteCount * 3>;
