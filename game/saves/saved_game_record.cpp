#include "game/saves/saved_game_record.h"

#include <cstdio>

#include "game/story/schedule_table.h"
#include "platform/crt_rand.h"
#include "platform/record_bytes.h"

namespace {

// The stored layout, section by section; each offset follows from the sizes before it.
constexpr size_t kCalendarBytes = 9 * 4;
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

void WriteCalendar(RecordWriter& out, const CalendarRecord& c) {
    for (int32_t v : {c.second, c.phase, c.day, c.month, c.year, c.turn, c.mapDays}) out.I32(v);
    out.I32(0);  // the hook and its argument exist only in the running program
    out.I32(0);
}

CalendarRecord ReadCalendar(RecordReader& in) {
    CalendarRecord c;
    for (int32_t* v : {&c.second, &c.phase, &c.day, &c.month, &c.year, &c.turn, &c.mapDays}) *v = in.I32();
    in.Skip(8);
    return c;
}

template <size_t N>
void WriteWords(RecordWriter& out, const std::array<int32_t, N>& words) {
    for (int32_t v : words) out.I32(v);
}

template <size_t N>
void ReadWords(RecordReader& in, std::array<int32_t, N>& words) {
    for (int32_t& v : words) v = in.I32();
}

void WriteEvents(RecordWriter& out, const EventTable& events) {
    for (const EventEntry& e : events.entries) {
        for (uint8_t b : {e.doneCount, e.countdown, e.site, e.weekdayMask, e.phaseMask, e.reload, e.kind, e.reserved}) {
            out.U8(b);
        }
        for (int16_t p : e.prerequisites) out.I16(p);
    }
    WriteWords(out, events.active);
    out.I32(events.activeCount);
}

void ReadEvents(RecordReader& in, EventTable& events) {
    for (EventEntry& e : events.entries) {
        for (uint8_t* b : {&e.doneCount, &e.countdown, &e.site, &e.weekdayMask, &e.phaseMask, &e.reload, &e.kind,
                           &e.reserved}) {
            *b = in.U8();
        }
        for (int16_t& p : e.prerequisites) p = in.I16();
    }
    ReadWords(in, events.active);
    events.activeCount = in.I32();
}

bool InRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

bool EventsValid(const EventTable& events) {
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
    DayChangeHook* const hook = calendar.hook;
    const int32_t hookArgument = calendar.hookArgument;
    calendar = date;
    calendar.hook = hook;
    calendar.hookArgument = hookArgument;
    previousCalendar = date;
    previousCalendar.phase = static_cast<int32_t>(static_cast<uint32_t>(date.phase) - 1u);
    previousCalendar.hook = nullptr;
    previousCalendar.hookArgument = 0;

    params.fill(0);
    CrtSrand(static_cast<uint32_t>(static_cast<uint64_t>(now) * 1000u + 1u));
    for (int i = 0; i < 4; ++i) params[static_cast<size_t>(CrtRandBelow(6))] += 12;
    sceneWords.fill(0);
    privateFlags.fill(0);
    events.Clear();
    for (MessageList& list : messageLists) list.count = 0;
    currentSite = 0;
    variant = -1;
    for (int i = 0; i < kWeekdaySlotCount; ++i) {
        WeekdaySlot& slot = weekdaySlots[static_cast<size_t>(i)];
        const int64_t day = int64_t{weekBase} + i;
        slot.marker = day % kDaysPerWeek == 0 ? kHolidayMarker : 0;
        slot.randomMarker = (CrtRand() & 1) ? kRandomMarker : 0;
        slot.pending = 0;
    }
}

std::string SavedGameRecord::Serialize() const {
    std::string bytes(static_cast<size_t>(kSize), '\0');
    RecordWriter out(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    WriteCalendar(out, calendar);
    WriteCalendar(out, previousCalendar);
    out.I32(weekBase);
    out.I32(reserved76);
    WriteWords(out, params);
    WriteWords(out, sceneWords);
    WriteWords(out, privateFlags);
    WriteEvents(out, events);
    for (const SiteScheduleCell& cell : siteSchedule) {
        out.I32(cell.eventId);
        out.U8(cell.startMark);
        out.U8(cell.endMark);
        out.Bytes(cell.reserved.data(), cell.reserved.size());
    }
    for (const MessageList& list : messageLists) {
        out.U8(list.count);
        out.Bytes(list.numbers.data(), list.numbers.size());
    }
    out.Zeros(kMessagePadding);
    out.I32(currentSite);
    out.I32(mapPage);
    out.I32(variant);
    for (const WeekdaySlot& slot : weekdaySlots) {
        out.I32(slot.marker);
        out.I32(slot.randomMarker);
        out.I32(slot.pending);
    }
    for (int8_t id : commandBarIds) out.I8(id);
    for (const auto& name : commandNames) out.Bytes(name.data(), name.size());
    return bytes;
}

bool SavedGameRecord::Parse(std::string_view bytes) {
    if (bytes.size() != static_cast<size_t>(kSize)) return false;
    RecordReader in(bytes);
    // A copy, so that reading does not touch the random generator as a new record would.
    SavedGameRecord stored = *this;
    stored.calendar = ReadCalendar(in);
    stored.previousCalendar = ReadCalendar(in);
    stored.weekBase = in.I32();
    stored.reserved76 = in.I32();
    ReadWords(in, stored.params);
    ReadWords(in, stored.sceneWords);
    ReadWords(in, stored.privateFlags);
    ReadEvents(in, stored.events);
    for (SiteScheduleCell& cell : stored.siteSchedule) {
        cell.eventId = in.I32();
        cell.startMark = in.U8();
        cell.endMark = in.U8();
        in.Bytes(cell.reserved.data(), cell.reserved.size());
    }
    for (MessageList& list : stored.messageLists) {
        list.count = in.U8();
        in.Bytes(list.numbers.data(), list.numbers.size());
    }
    in.Skip(kMessagePadding);
    stored.currentSite = in.I32();
    stored.mapPage = in.I32();
    stored.variant = in.I32();
    for (WeekdaySlot& slot : stored.weekdaySlots) {
        slot.marker = in.I32();
        slot.randomMarker = in.I32();
        slot.pending = in.I32();
    }
    for (int8_t& id : stored.commandBarIds) id = in.I8();
    for (auto& name : stored.commandNames) in.Bytes(name.data(), name.size());
    if (!in.Ok() || in.Position() != bytes.size() || !stored.IsValid()) return false;

    stored.calendar.hook = calendar.hook;
    stored.calendar.hookArgument = calendar.hookArgument;
    *this = stored;
    return true;
}

bool SavedGameRecord::IsValid() const {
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
    for (int32_t d = 1; d < kWeekdaySlotCount; ++d) {
        if ((int64_t{weekBase} + d) % kDaysPerWeek == 0) continue;
        if (weekdaySlots[static_cast<size_t>(d)].marker > 0) continue;
        candidates[count++] = d;
    }
    if (count == 0) return -1;
    return candidates[CrtRandBelow(count)];
}
