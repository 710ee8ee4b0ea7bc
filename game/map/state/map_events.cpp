/*
 * Maintains the story event table. DefineEvent fills an entry, and SetEventState and ActivateEvent
 * keep the active list, whose first activeCount slots are live, in activation order and free of
 * duplicates. At each map entry ScheduleDay counts the active events down, then places the rest
 * per site for the three phases. Only after that does it derive the marks, which need the ids of
 * every phase.
 */
#include "game/map/state/map_events.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kPhasesPerMapDay = 3;
// The index of "A_00" is 'A' * 100 + '_' * 0 + '0' * 10 + '0' minus this.
constexpr int32_t kEventIndexBase = 7028;
constexpr int kEventIdMinimum = 4;
constexpr uint8_t kKindBase = ',';
constexpr int32_t kHolidayTurns[] = {14, 22, 40, 63, 83};

// Id bytes count as signed, so a byte above 0x7F gives a negative index.
int32_t RawEventIndex(std::string_view id) {
    // Byte 1 is never read. For example, "C_17" gives 67*100 + 49*10 + 55 - 7028 = 217.
    const auto at = [&](size_t i) { return static_cast<int32_t>(static_cast<int8_t>(id[i])); };
    return at(0) * 100 + at(2) * 10 + at(3) - kEventIndexBase;
}

bool ValidIndex(int32_t index) { return index >= 0 && index < kEventCount; }

// A prerequisite text: none when shorter than an id or beyond the table; a negative index
// is kept as it is (it counts as done).
int16_t PrerequisiteOf(std::string_view text) {
    if (text.size() < kEventIdMinimum) return -1;
    const int32_t index = RawEventIndex(text);
    // The raw index runs from -21236 (all three bytes -128) up to 7069, so every value that
    // reaches the int16 cast fits.
    return static_cast<int16_t>(index >= kEventCount ? -1 : index);
}

// Letters first..first+7 set bits 0..7, '*' sets all eight, '~' inverts the mask so far.
uint8_t MaskOf(std::string_view text, char first) {
    uint8_t mask = 0;
    for (char c : text) {
        // Later bytes act on the mask built so far: with first 'A', "A~" gives 0xFE while "~A"
        // gives 0xFF.
        if (c >= first && c < first + 8) mask |= static_cast<uint8_t>(1u << (c - first));
        else if (c == '*') mask = 0xFF;
        else if (c == '~') mask = static_cast<uint8_t>(~mask);
    }
    return mask;
}

// Removes the first occurrence of index from the active list; false when it is not there.
bool RemoveActive(EventTable& table, int32_t index) {
    const auto begin = table.active.begin();
    const auto end = begin + table.activeCount;
    const auto at = std::find(begin, end, index);
    if (at == end) return false;
    // Shifting the tail left keeps the other events in activation order, which decides which event
    // PlaceEvents puts on a site.
    std::copy(at + 1, end, at);
    --table.activeCount;
    return true;
}

bool IsActive(const EventTable& table, int32_t index) {
    const auto begin = table.active.begin();
    return std::find(begin, begin + table.activeCount, index) != begin + table.activeCount;
}

// Every defined event not yet done whose prerequisites are all done becomes active, in
// index order.
void ActivateReadyEvents(EventTable& table) {
    for (int32_t i = 0; i < kEventCount; ++i) {
        const EventEntry& entry = table.entries[static_cast<size_t>(i)];
        // A phase mask of 0 marks an entry never defined, or defined with no phase letter; done
        // events stay out. Empty prerequisite slots hold -1, which counts as done.
        if (entry.phaseMask == 0 || entry.doneCount != 0) continue;
        const bool ready = std::all_of(entry.prerequisites.begin(), entry.prerequisites.end(),
                                       [&](int16_t p) { return IsDone(table, p); });
        if (ready) ActivateEvent(table, i);
    }
}

// Each active event with a countdown loses one map entry; at 0 it drops out, and the same
// list position, which now holds the next event, is looked at again.
void CountDownActive(EventTable& table) {
    for (int32_t i = 0; i < table.activeCount;) {
        EventEntry& entry = table.entries[static_cast<size_t>(table.active[static_cast<size_t>(i)])];
        // A countdown of 0 means none, so an event activated with reload 0 stays until it is
        // removed. With reload 2 it drops out at the second map entry after activation.
        if (entry.countdown != 0 && --entry.countdown == 0) {
            RemoveActive(table, table.active[static_cast<size_t>(i)]);
            continue;
        }
        ++i;
    }
}

SiteScheduleCell& CellOf(SiteSchedule& schedule, int32_t site, int32_t phase) {
    // Cells are grouped by site, three phases each: site 2, phase 1 is cell 7.
    return schedule[static_cast<size_t>(site * kPhasesPerMapDay + phase)];
}

}  // namespace

int32_t EventIndex(std::string_view id) {
    if (id.size() < kEventIdMinimum) return -1;
    const int32_t index = RawEventIndex(id);
    return ValidIndex(index) ? index : -1;
}

std::string EventIdText(int32_t index) {
    char text[16];
    std::snprintf(text, sizeof text, "%c_%02d", static_cast<char>('A' + index / 100), index % 100);
    return text;
}

bool DefineEvent(EventTable& table, std::string_view id, const EventDefinition& definition) {
    const int32_t index = EventIndex(id);
    if (index < 0) return false;
    EventEntry& entry = table.entries[static_cast<size_t>(index)];
    // Redefining resets the counters but leaves the active list alone, so an event already active
    // stays there with no countdown.
    entry.doneCount = 0;
    entry.countdown = 0;
    // The site is kept as one byte; PlaceEvents skips any stored site at or past the size of its
    // output.
    entry.site = static_cast<uint8_t>(definition.site);
    entry.reserved = 0;
    entry.weekdayMask = MaskOf(definition.weekdays, 'A');
    entry.phaseMask = MaskOf(definition.phases, '1');
    entry.reload = static_cast<uint8_t>(definition.reload);
    const uint8_t kindByte = definition.kind.empty() ? 0 : static_cast<uint8_t>(definition.kind[0]);
    // The kind is stored relative to ',', so "." gives 2.
    entry.kind = static_cast<uint8_t>(kindByte - kKindBase);
    for (size_t i = 0; i < entry.prerequisites.size(); ++i) {
        entry.prerequisites[i] = PrerequisiteOf(definition.prerequisites[i]);
    }
    return true;
}

void SetEventState(EventTable& table, std::string_view id, int32_t state) {
    const int32_t index = EventIndex(id);
    if (index < 0) return;
    if (state == 0) {
        RemoveActive(table, index);
    } else if (state == 2) {
        EventEntry& entry = table.entries[static_cast<size_t>(index)];
        // The done count stops at 255 rather than wrapping to 0, which would make the event count
        // as not done.
        if (entry.doneCount != 0xFF) ++entry.doneCount;
        RemoveActive(table, index);
        // This runs after the removal; the completed event itself is skipped there because its
        // done count is now nonzero.
        ActivateReadyEvents(table);
    } else {
        ActivateEvent(table, index);
    }
}

void ActivateEvent(EventTable& table, int32_t index) {
    // Done events are not refused here, so state 1 of SEVE can activate one again.
    if (!ValidIndex(index) || IsActive(table, index) || table.activeCount >= kEventCount) return;
    table.active[static_cast<size_t>(table.activeCount++)] = index;
    EventEntry& entry = table.entries[static_cast<size_t>(index)];
    entry.countdown = entry.reload;
}

bool IsDone(const EventTable& table, int32_t index) {
    if (index < 0) return true;
    return ValidIndex(index) && table.entries[static_cast<size_t>(index)].doneCount != 0;
}

bool MatchesDay(const EventEntry& entry, int32_t weekday, int32_t phase) {
    // Weekday 7 is the holiday, so the eighth weekday letter, 'H', selects it.
    if (weekday < 0 || weekday > 7 || phase < 0 || phase > 7) return false;
    return (entry.weekdayMask >> weekday & 1) && (entry.phaseMask >> phase & 1);
}

void PlaceEvents(const EventTable& table, int32_t weekday, int32_t phase, std::span<int32_t> out) {
    std::fill(out.begin(), out.end(), -1);
    for (int32_t i = 0; i < table.activeCount; ++i) {
        const int32_t index = table.active[static_cast<size_t>(i)];
        const EventEntry& entry = table.entries[static_cast<size_t>(index)];
        // The first matching event in active-list order takes a site; later ones for the same site
        // are not placed in that phase.
        if (entry.site < out.size() && out[entry.site] == -1 && MatchesDay(entry, weekday, phase)) {
            out[entry.site] = index;
        }
    }
}

void MarkSchedule(SiteSchedule& schedule) {
    for (int32_t s = 0; s < kSiteCount; ++s) {
        for (int32_t p = 0; p < kPhasesPerMapDay; ++p) {
            SiteScheduleCell& cell = CellOf(schedule, s, p);
            const int32_t id = cell.eventId;
            const bool continued = p > 0 && CellOf(schedule, s, p - 1).eventId == id;
            const bool continues = p < kPhasesPerMapDay - 1 && CellOf(schedule, s, p + 1).eventId == id;
            // For example, ids 5, 5, -1 over the three phases give (start, end) marks (2,1), (1,3)
            // and (0,0).
            cell.startMark = id < 0 ? 0 : continued ? 1 : 2;
            cell.endMark = id < 0 ? 0 : continues ? 1 : 3;
        }
    }
}

int32_t MapWeekday(int32_t turn) {
    if (std::find(std::begin(kHolidayTurns), std::end(kHolidayTurns), turn) != std::end(kHolidayTurns)) {
        return kMapWeekdayHoliday;
    }
    // With kDaysPerWeek 7, turn -1 gives (-1 + 3 + 7) % 7 = 2, the same as (turn + 3) mod 7.
    return static_cast<int32_t>((int64_t{turn} % kDaysPerWeek + 3 + kDaysPerWeek) % kDaysPerWeek);
}

void ScheduleDay(CalendarRecord& calendar, EventTable& table, SiteSchedule& schedule) {
    // Going through uint32 makes the count wrap at the top instead of overflowing a signed int.
    calendar.mapDays = static_cast<int32_t>(static_cast<uint32_t>(calendar.mapDays) + 1u);
    const int32_t weekday = MapWeekday(calendar.turn);
    // Counting down first means an event that drops out at this entry is not scheduled in any of
    // the day's phases.
    CountDownActive(table);
    std::array<int32_t, kSiteCount> placed;
    for (int32_t p = 0; p < kPhasesPerMapDay; ++p) {
        PlaceEvents(table, weekday, p, placed);
        for (int32_t s = 0; s < kSiteCount; ++s) CellOf(schedule, s, p).eventId = placed[static_cast<size_t>(s)];
    }
    MarkSchedule(schedule);
}
