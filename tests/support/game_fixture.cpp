/*
 * Turns a saved game record into text lines and fills one with values that vary by field and
 * index. DescribeRecord gives one "name=v1,v2,..." line per field, event, site, message list,
 * weekday slot and command name. StateLines splits a text into lines without the calendar hook
 * lines. FillDistinctive gives the fields that DescribeRecord prints values that differ from their
 * neighbours, so comparing lines shows which field changed.
 */
#include "tests/support/game_fixture.h"

#include <sstream>

namespace {

template <typename Range>
std::string Join(const std::string& name, const Range& values) {
    std::ostringstream out;
    out << name << '=';
    bool first = true;
    for (auto v : values) {
        if (!first) out << ',';
        // Printed as long long, so int8_t and uint8_t come out as numbers, not characters:
        // Join("mapPage", {2}) gives "mapPage=2", and an empty range gives just "mapPage=".
        out << static_cast<long long>(v);
        first = false;
    }
    return out.str();
}

std::vector<long long> CalendarFields(const CalendarRecord& c) {
    return {c.second, c.phase, c.day, c.month, c.year, c.turn, c.mapDays};
}

bool IsHookLine(const std::string& line) {
    // rfind at position 0 is a starts-with test.
    return line.rfind("calendar.hook=", 0) == 0 || line.rfind("previousCalendar.hook=", 0) == 0;
}

}  // namespace

std::vector<std::string> DescribeRecord(const SavedGameRecord& r) {
    std::vector<std::string> lines;
    lines.push_back(Join("calendar", CalendarFields(r.calendar)));
    lines.push_back(Join("previousCalendar", CalendarFields(r.previousCalendar)));
    lines.push_back(Join("weekBase", std::vector<long long>{r.weekBase}));
    lines.push_back(Join("reserved76", std::vector<long long>{r.reserved76}));
    lines.push_back(Join("params", r.params));
    lines.push_back(Join("sceneWords", r.sceneWords));
    lines.push_back(Join("privateFlags", r.privateFlags));
    for (size_t i = 0; i < r.events.entries.size(); ++i) {
        const EventEntry& e = r.events.entries[i];
        // The eight scalar fields come first, then the prerequisites in order.
        std::vector<long long> v = {e.doneCount, e.countdown, e.site, e.weekdayMask,
                                    e.phaseMask, e.reload,    e.kind, e.reserved};
        for (int16_t p : e.prerequisites) v.push_back(p);
        lines.push_back(Join("event" + std::to_string(i), v));
    }
    lines.push_back(Join("active", r.events.active));
    lines.push_back(Join("activeCount", std::vector<long long>{r.events.activeCount}));
    for (size_t k = 0; k < r.siteSchedule.size(); ++k) {
        const SiteScheduleCell& c = r.siteSchedule[k];
        lines.push_back(Join("site" + std::to_string(k),
                             std::vector<long long>{c.eventId, c.startMark, c.endMark, c.reserved[0], c.reserved[1]}));
    }
    for (size_t i = 0; i < r.messageLists.size(); ++i) {
        std::vector<long long> v = {r.messageLists[i].count};
        for (uint8_t n : r.messageLists[i].numbers) v.push_back(n);
        // Lists are named by letter: index 0 is "messagesA", index 1 "messagesB".
        lines.push_back(Join(std::string("messages") + static_cast<char>('A' + i), v));
    }
    lines.push_back(Join("currentSite", std::vector<long long>{r.currentSite}));
    lines.push_back(Join("mapPage", std::vector<long long>{r.mapPage}));
    lines.push_back(Join("variant", std::vector<long long>{r.variant}));
    for (size_t i = 0; i < r.weekdaySlots.size(); ++i) {
        const WeekdaySlot& s = r.weekdaySlots[i];
        lines.push_back(
            Join("weekday" + std::to_string(i), std::vector<long long>{s.marker, s.randomMarker, s.pending}));
    }
    lines.push_back(Join("commandBar", r.commandBarIds));
    for (size_t i = 0; i < r.commandNames.size(); ++i) {
        std::vector<long long> v;
        // Each byte goes through uint8_t, so bytes 0x80 and up print as 128 to 255 rather than as
        // negative numbers.
        for (char c : r.commandNames[i]) v.push_back(static_cast<uint8_t>(c));
        lines.push_back(Join("name" + std::to_string(i), v));
    }
    return lines;
}

std::vector<std::string> StateLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Lines are split at '\n'; those starting "calendar.hook=" or "previousCalendar.hook=" are
        // dropped, and the rest keep their order.
        if (!IsHookLine(line)) lines.push_back(line);
    }
    return lines;
}

void FillDistinctive(SavedGameRecord& r) {
    r.calendar = SetCalendarDate(5, 1, 30, 2, 3, 400);
    r.calendar.mapDays = 99;
    r.previousCalendar = SetCalendarDate(-1, -1, 29, 2, 3, 399);
    r.weekBase = 4;
    r.reserved76 = -123456;
    // The values are i*7-20, starting at -20, so the first stats are negative.
    for (int i = 0; i < kStatCount; ++i) r.params[static_cast<size_t>(i)] = i * 7 - 20;
    for (int i = 0; i < kSceneWordCount; ++i) r.sceneWords[static_cast<size_t>(i)] = 1000 + i;
    for (int i = 0; i < kPrivateFlagCount; ++i) r.privateFlags[static_cast<size_t>(i)] = i % 2 ? -i : i;
    for (int i = 0; i < kEventCount; ++i) {
        EventEntry& e = r.events.entries[static_cast<size_t>(i)];
        // Each field has its own multiplier and is cast to uint8_t, wrapping mod 256: for i = 100,
        // i*3 = 300 becomes 44 and i*5 = 500 becomes 244. The prerequisites include -32768, the
        // int16_t minimum.
        e = {static_cast<uint8_t>(i),
             static_cast<uint8_t>(i * 3),
             static_cast<uint8_t>(i % 19),
             static_cast<uint8_t>(i * 5),
             static_cast<uint8_t>(i * 11),
             static_cast<uint8_t>(255 - i % 256),
             static_cast<uint8_t>(i * 17),
             static_cast<uint8_t>(i * 19),
             {static_cast<int16_t>(i - 1), static_cast<int16_t>(499 - i), -32768, static_cast<int16_t>(i % 7)}};
        // For example, entry 3 gets 111 and entry 20 gets 740 mod 500 = 240.
        r.events.active[static_cast<size_t>(i)] = (i * 37) % 500;
    }
    r.events.activeCount = 500;
    for (size_t k = 0; k < r.siteSchedule.size(); ++k) {
        // Site 0 gets event id -7, and site 2 gets 1993.
        r.siteSchedule[k] = {static_cast<int32_t>(k) * 1000 - 7,
                             static_cast<uint8_t>(k % 3),
                             static_cast<uint8_t>(k % 4),
                             {static_cast<uint8_t>(k), static_cast<uint8_t>(200 + k)}};
    }
    for (size_t i = 0; i < r.messageLists.size(); ++i) {
        r.messageLists[i].count = static_cast<uint8_t>(i * 4);
        for (size_t j = 0; j < r.messageLists[i].numbers.size(); ++j) {
            // Number j of list i is i*50+j wrapped to a byte: i = 5, j = 6 gives 256, stored as 0.
            r.messageLists[i].numbers[j] = static_cast<uint8_t>(i * 50 + j);
        }
    }
    r.currentSite = -1;
    r.mapPage = 2;
    r.variant = -99;
    const int32_t markers[kWeekdaySlotCount] = {0, 53, 11, 22, -5, 17, 0};
    for (size_t i = 0; i < r.weekdaySlots.size(); ++i) {
        // Odd slots get randomMarker 55 and even ones 0; pending is i-3, negative for the first
        // three slots.
        r.weekdaySlots[i] = {markers[i], i % 2 ? 55 : 0, static_cast<int32_t>(i) - 3};
    }
    // i*23-128 cast to int8_t: slot 0 is -128, slot 1 is -105.
    for (size_t i = 0; i < r.commandBarIds.size(); ++i) r.commandBarIds[i] = static_cast<int8_t>(i * 23 - 128);
    for (size_t i = 0; i < r.commandNames.size(); ++i) {
        // Each byte is 0x80+i+j cast to char, so the bytes sit in the high half until i+j passes
        // 127 and wraps.
        for (size_t j = 0; j < kCommandNameSize; ++j) r.commandNames[i][j] = static_cast<char>(0x80 + i + j);
    }
}
