#pragma once
// The state of a game in progress besides the script variables: the fixed-layout record
// that a save slot keeps as its entry "_param_", 11,892 bytes, little-endian, written and
// read field by field.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "engine/ui/command_bar_ids.h"
#include "game/story/calendar_record.h"
#include "game/story/event_table.h"
#include "game/story/statistics.h"

inline constexpr int kMessageListCount = 5;  // letters 'A' to 'E'
inline constexpr int kMessageListCapacity = 16;
inline constexpr int kSceneWordCount = 13;
inline constexpr int kPrivateFlagCount = 10;
inline constexpr int kWeekdaySlotCount = 7;
inline constexpr int kCommandNameCount = 64;
inline constexpr int kCommandNameSize = 16;
inline constexpr int32_t kHolidayMarker = 53;
inline constexpr int32_t kRandomMarker = 55;

struct MessageList {
    uint8_t count = 0;  // 0 to 16
    std::array<uint8_t, kMessageListCapacity> numbers{};
};

struct WeekdaySlot {
    int32_t marker = 0;  // 53 holiday, a schedule id 11 to 22, or 0 and below: free
    int32_t randomMarker = 0;
    int32_t pending = 0;  // 1 while a date the adventure offered waits for the answer
};

class SavedGameRecord {
public:
    static constexpr int32_t kSize = 11892;

    // Everything emptied, the hook kept for the running calendar, then a new game from an
    // all-zero date.
    explicit SavedGameRecord(DayChangeHook* hook = nullptr, int32_t hookArgument = 0);

    // A new game from date: statistics rolled, events, message lists and weekday slots
    // reset, the random generator reseeded from the current time. The hook, the week base,
    // the site schedule, the command bar and the name table stay.
    void NewGameReset(const CalendarRecord& date);
    // The same with the time the generator is seeded from (seed = time * 1000 + 1).
    void NewGameResetAt(const CalendarRecord& date, std::time_t now);

    // The record's bytes; the calendar hooks are written as zero.
    std::string Serialize() const;
    // Reads a stored record. False, and this record unchanged, when the bytes are not
    // exactly kSize long or a value later used as an index or a count is out of range.
    // The running hook is kept; the stored hook words are ignored.
    bool Parse(std::string_view bytes);

    // Every value that Parse checks is in its range: the record loads back as it is.
    bool IsValid() const;

    // "<PF MESnnn><BR>" for each message of list letter 'A' to 'E'; empty for other letters.
    std::string MessageListText(char letter) const;
    // A random weekday 1 to 6 that is not the week's holiday and has no marker; -1 if none.
    int32_t PickFreeWeekday() const;

    CalendarRecord calendar;
    CalendarRecord previousCalendar;
    int32_t weekBase = 0;
    int32_t reserved76 = 0;
    StatArray params{};
    std::array<int32_t, kSceneWordCount> sceneWords{};
    std::array<int32_t, kPrivateFlagCount> privateFlags{};
    EventTable events;
    SiteSchedule siteSchedule{};
    std::array<MessageList, kMessageListCount> messageLists{};
    int32_t currentSite = 0;  // -1 none, or the site 0 to 18
    int32_t mapPage = 0;      // -1 none, or the map page 0 to 2
    int32_t variant = -1;
    std::array<WeekdaySlot, kWeekdaySlotCount> weekdaySlots{};
    CommandBarIds commandBarIds{};
    std::array<std::array<char, kCommandNameSize>, kCommandNameCount> commandNames{};
};
