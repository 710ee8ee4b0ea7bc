/*
 * Converts the game-state record to and from its fixed 11,892-byte stored form and resets it for a
 * new game. Serialize and Parse both walk RecordFields, one field list driven by a writer or a
 * reader, so the two directions stay in step. Parse fills a copy and commits it only after the
 * byte count, the end position and IsValid all pass. NewGameResetAt seeds the runtime's generator
 * and draws from it in a fixed order, so the same time always gives the same record.
 */
#include "game/saves/saved_game_record.h"

#include <cstdio>

#include "game/story/schedule_table.h"
#include "platform/crt_rand.h"
#include "platform/record_bytes.h"

namespace {

// The stored layout, section by section; each offset follows from the sizes before it.
constexpr size_t kCalendarBytes = 9 * 4;
// Per event, one 16-byte entry and one word of the active list, plus the count word; the asserted
// offsets make this 10,004 bytes, 500 × 20 + 4.
constexpr size_t kEventEntryBytes = 16;
constexpr size_t kEventTableBytes = kEventCount * kEventEntryBytes + kEventCount * 4 + 4;
constexpr size_t kSiteCellBytes = 8;
constexpr size_t kMessageListBytes = 1 + kMessageListCapacity;
constexpr size_t kMessagePadding = 3;
constexpr size_t kWeekdaySlotBytes = 12;

constexpr size_t kCalendarOffset = 0;
constexpr size_t kPreviousCalendarOffset = kCalendarOffset + kCalendarBytes;
constexpr size_t kWeekBaseOffset = kPreviousCalendarOffset + kCalendarBytes;
constexpr size_t kParamsOffset = kWeekBaseOffset + 4 + 4;
constexpr size_t kSceneWordsOffset = kParamsOffset + kStatCount * 4;
constexpr size_t kPrivateFlagsOffset = kSceneWordsOffset + kSceneWordCount * 4;
constexpr size_t kEventTableOffset = kPrivateFlagsOffset + kPrivateFlagCount * 4;
constexpr size_t kSiteScheduleOffset = kEventTableOffset + kEventTableBytes;
constexpr size_t kMessageListsOffset = kSiteScheduleOffset + kSiteCount * 3 * kSiteCellBytes;
constexpr size_t kCurrentSiteOffset = kMessageListsOffset + kMessageListCount * kMessageListBytes + kMessagePadding;
constexpr size_t kWeekdaySlotsOffset = kCurrentSiteOffset + 3 * 4;
constexpr size_t kCommandBarOffset = kWeekdaySlotsOffset + kWeekdaySlotCount * kWeekdaySlotBytes;
constexpr size_t kCommandNamesOffset = kCommandBarOffset + kCommandBarPlaces;
constexpr size_t kRecordEnd = kCommandNamesOffset + kCommandNameCount * kCommandNameSize;

static_assert(kWeekBaseOffset == 72 && kParamsOffset == 80 && kSceneWordsOffset == 120);
static_assert(kPrivateFlagsOffset == 172 && kEventTableOffset == 212 && kSiteScheduleOffset == 10216);
static_assert(kMessageListsOffset == 10672 && kCurrentSiteOffset == 10760 && kWeekdaySlotsOffset == 10772);
static_assert(kCommandBarOffset == 10856 && kCommandNamesOffset == 10868);
static_assert(kRecordEnd == static_cast<size_t>(SavedGameRecord::kSize), "the saved record is 11,892 bytes");

// The largest week that has a number text in the slot captions is 69.
constexpr int32_t kLastCaptionTurn = 69 * kDaysPerWeek - 1;
constexpr int32_t kMapPageCount = 3;

// The record's fields in stored order, the one list that both writes and reads it.
template <typename Io, typename Calendar>
void CalendarFields(Io& io, Calendar& c) {
    for (auto* v : {&c.second, &c.phase, &c.day, &c.month, &c.year, &c.turn, &c.mapDays}) io.Field(*v);
    io.Padding(8);  // the hook and its argument exist only in the running program
}

template <typename Io, typename Events>
void EventFields(Io& io, Events& events) {
    for (auto& e : events.entries) {
        for (auto* b :
             {&e.doneCount, &e.countdown, &e.site, &e.weekdayMask, &e.phaseMask, &e.reload, &e.kind, &e.reserved}) {
            io.Field(*b);
        }
        io.Field(e.prerequisites);
    }
    io.Field(events.active);
    io.Field(events.activeCount);
}

// A field added, removed or resized here must be matched in the byte constants above, or every
// slot fails Parse, whose reader has to stop exactly at kSize.
template <typename Io, typename Record>
void RecordFields(Io& io, Record& r) {
    CalendarFields(io, r.calendar);
    CalendarFields(io, r.previousCalendar);
    io.Field(r.weekBase);
    io.Field(r.reserved76);
    io.Field(r.params);
    io.Field(r.sceneWords);
    io.Field(r.privateFlags);
    EventFields(io, r.events);
    for (auto& cell : r.siteSchedule) {
        io.Field(cell.eventId);
        io.Field(cell.startMark);
        io.Field(cell.endMark);
        io.Field(cell.reserved);
    }
    for (auto& list : r.messageLists) {
        io.Field(list.count);
        io.Field(list.numbers);
    }
    // The five 17-byte lists take 85 bytes, and the three pad bytes bring the section to 88, so
    // the next word starts at 10,760.
    io.Padding(kMessagePadding);
    io.Field(r.currentSite);
    io.Field(r.mapPage);
    io.Field(r.variant);
    for (auto& slot : r.weekdaySlots) {
        io.Field(slot.marker);
        io.Field(slot.randomMarker);
        io.Field(slot.pending);
    }
    io.Field(r.commandBarIds);
    io.Field(r.commandNames);
}

bool InRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

bool EventsValid(const EventTable& events) {
    // The first activeCount entries of active must each be an event index, and a repeat is
    // refused: active 4, 9, 4 fails at the third.
    if (!InRange(events.activeCount, 0, kEventCount)) return false;
    // The game activates an event only once: a second entry of it is no state it writes.
    std::array<bool, kEventCount> active{};
    for (int32_t i = 0; i < events.activeCount; ++i) {
        const int32_t index = events.active[static_cast<size_t>(i)];
        if (!InRange(index, 0, kEventCount - 1) || active[static_cast<size_t>(index)]) return false;
        active[static_cast<size_t>(index)] = true;
    }
    for (const EventEntry& e : events.entries) {
        // A negative prerequisite means none; any other must name an event.
        for (int16_t p : e.prerequisites) {
            if (p >= kEventCount) return false;
        }
    }
    return true;
}

// Free (0 or below), the holiday, or a schedule id with a row in the schedule table.
bool WeekdayMarkerValid(int32_t marker) {
    return marker <= 0 || marker == kHolidayMarker || FindScheduleRow(marker) != nullptr;
}

}  // namespace

SavedGameRecord::SavedGameRecord(DayChangeHook* hook, int32_t hookArgument) {
    calendar.hook = hook;
    calendar.hookArgument = hookArgument;
    NewGameReset(CalendarRecord{});
}

void SavedGameRecord::NewGameReset(const CalendarRecord& date) { NewGameResetAt(date, CrtSeedTime()); }

void SavedGameRecord::NewGameResetAt(const CalendarRecord& date, std::time_t now) {
    // The hook is kept across the reset because the stored date carries none of its own.
    DayChangeHook* const hook = calendar.hook;
    const int32_t hookArgument = calendar.hookArgument;
    calendar = date;
    calendar.hook = hook;
    calendar.hookArgument = hookArgument;
    previousCalendar = date;
    // Only the phase differs, one lower: phase 0 gives -1. Subtracting in uint32_t keeps a phase
    // of INT32_MIN from overflowing.
    previousCalendar.phase = static_cast<int32_t>(static_cast<uint32_t>(date.phase) - 1u);
    previousCalendar.hook = nullptr;
    previousCalendar.hookArgument = 0;

    params.fill(0);
    // The seed is seconds × 1000 + 1, cut to 32 bits. The four stat rolls come before the seven
    // weekday draws; reordering them changes what a given seed produces.
    CrtSrand(static_cast<uint32_t>(static_cast<uint64_t>(now) * 1000u + 1u));
    // Each roll adds 12 to one of the first six statistics, so together they total 48. For
    // example, rolls 2, 5, 2, 0 leave statistic 2 at 24 and statistics 5 and 0 at 12.
    for (int i = 0; i < 4; ++i) params[static_cast<size_t>(CrtRandBelow(6))] += 12;
    sceneWords.fill(0);
    privateFlags.fill(0);
    events.Clear();
    for (MessageList& list : messageLists) list.count = 0;
    currentSite = 0;
    variant = -1;
    for (int i = 0; i < kWeekdaySlotCount; ++i) {
        WeekdaySlot& slot = weekdaySlots[static_cast<size_t>(i)];
        // A day that is a multiple of 7 from weekBase is the holiday; with weekBase 3, slot 4 gets
        // kHolidayMarker.
        const int64_t day = int64_t{weekBase} + i;
        slot.marker = day % kDaysPerWeek == 0 ? kHolidayMarker : 0;
        slot.randomMarker = (CrtRand() & 1) ? kRandomMarker : 0;
        slot.pending = 0;
    }
}

std::string SavedGameRecord::Serialize() const {
    std::string bytes(static_cast<size_t>(kSize), '\0');
    RecordWriter out(bytes);
    RecordFields(out, *this);
    return bytes;
}

bool SavedGameRecord::Parse(std::string_view bytes) {
    if (bytes.size() != static_cast<size_t>(kSize)) return false;
    RecordReader in(bytes);
    // A copy, so that reading does not touch the random generator as a new record would;
    // it keeps the running hooks, since the stored hook words are skipped.
    SavedGameRecord stored = *this;
    RecordFields(in, stored);
    // The reader must have met no error and stopped exactly at kSize, and every checked value must
    // be in range.
    if (!in.Ok() || in.Position() != bytes.size() || !stored.IsValid()) return false;
    *this = stored;
    return true;
}

bool SavedGameRecord::IsValid() const {
    // Turn 482 is the last accepted: 482 / 7 + 1 is week 69, the highest with a NumberText.
    if (!InRange(calendar.phase, 0, kPhasesPerDay - 1) || !InRange(calendar.turn, 0, kLastCaptionTurn)) return false;
    for (const MessageList& list : messageLists) {
        if (list.count > kMessageListCapacity) return false;
    }
    if (!EventsValid(events)) return false;
    if (!InRange(currentSite, -1, kSiteCount - 1) || !InRange(mapPage, -1, kMapPageCount - 1)) return false;
    for (const WeekdaySlot& slot : weekdaySlots) {
        if (!WeekdayMarkerValid(slot.marker)) return false;
    }
    return true;
}

std::string SavedGameRecord::MessageListText(char letter) const {
    // 'C' reads list 2. The count is clamped to 16 here too, so the read stays inside numbers.
    // Each number prints in three digits, e.g. 7 as <PF MES007><BR>.
    if (letter < 'A' || letter > 'E') return {};
    const MessageList& list = messageLists[static_cast<size_t>(letter - 'A')];
    std::string text;
    const int count = list.count < kMessageListCapacity ? list.count : kMessageListCapacity;
    for (int i = 0; i < count; ++i) {
        char tag[32];
        std::snprintf(tag, sizeof tag, "<PF MES%03d><BR>", list.numbers[static_cast<size_t>(i)]);
        text += tag;
    }
    return text;
}

int32_t SavedGameRecord::PickFreeWeekday() const {
    int32_t candidates[kWeekdaySlotCount];
    int32_t count = 0;
    // Day 0, today, is never offered. A marker of 53 is above 0, so holidays are skipped as well;
    // weekBase 3 with no markers gives days 1, 2, 3, 5 and 6.
    for (int32_t d = 1; d < kWeekdaySlotCount; ++d) {
        if ((int64_t{weekBase} + d) % kDaysPerWeek == 0) continue;
        if (weekdaySlots[static_cast<size_t>(d)].marker > 0) continue;
        candidates[count++] = d;
    }
    if (count == 0) return -1;
    return candidates[CrtRandBelow(count)];
}
