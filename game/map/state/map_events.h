#pragma once
// The rules of the map's story events over the saved event table: defining an event,
// activating, removing and completing it, and the daily schedule that puts the active
// events on the 19 sites for the three phases of the day.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/story/calendar_record.h"
#include "game/story/event_table.h"

inline constexpr int32_t kMapWeekdayHoliday = 7;

// The index an event id text addresses (a letter, one unread byte, two digits: A_05 is 5,
// C-17 is 217), or -1 when the text is shorter than four bytes or the index is not 0..499.
int32_t EventIndex(std::string_view id);
// "%c_%02d" of the letter 'A' + index / 100 and index % 100 (both truncated toward zero).
std::string EventIdText(int32_t index);

// The texts AEVE passes beside the id: weekday and phase letters, the kind, the seventh
// argument (read, not used), and the four texts the prerequisites come from (the last is
// also the info text).
struct EventDefinition {
    int32_t site = 0;
    std::string weekdays;
    std::string phases;
    int32_t reload = 0;
    std::string kind;
    std::string unused;
    std::array<std::string, kPrerequisiteCount> prerequisites;
};

// Writes the entry of id; false (nothing changed) for an invalid id.
bool DefineEvent(EventTable& table, std::string_view id, const EventDefinition& definition);
// 0 removes the event from the active list, 2 completes it (and activates every defined
// event not yet done whose prerequisites are now all done), any other state activates it.
void SetEventState(EventTable& table, std::string_view id, int32_t state);
// Appends the index to the active list with its countdown reloaded, unless it is negative,
// already active or the list is full.
void ActivateEvent(EventTable& table, int32_t index);
// True for a negative index, else whether the event was completed at least once.
bool IsDone(const EventTable& table, int32_t index);
// Whether the entry may happen on map weekday 0..7 in phase 0..2.
bool MatchesDay(const EventEntry& entry, int32_t weekday, int32_t phase);
// out[s] := the first active event placed on site s for the weekday and phase, -1 none.
void PlaceEvents(const EventTable& table, int32_t weekday, int32_t phase, std::span<int32_t> out);
// The start and end marks of every slot from the event ids around it.
void MarkSchedule(SiteSchedule& schedule);

// 7 (holiday) on the days 14, 22, 40, 63 and 83, else (TURN + 3) mod 7 counted upwards for
// every TURN, negative ones included.
int32_t MapWeekday(int32_t turn);

// The day's scheduling at a map entry: one more map day, the countdowns of the active
// events (an event at 0 drops out), the schedule of the three phases and its marks.
void ScheduleDay(CalendarRecord& calendar, EventTable& table, SiteSchedule& schedule);
