#pragma once
// What the story commands act on in the running game: its calendar, a new game from a
// date, and the save slots. The saved game and its slots provide it.

#include <cstdint>
#include <string>

#include "game/story/calendar_record.h"

class SavedGameAccess {
public:
    virtual ~SavedGameAccess() = default;
    virtual CalendarRecord& Calendar() = 0;
    // A new game that starts on the date given.
    virtual void StartNewGameOn(const CalendarRecord& date) = 0;
    // Loads slot n, or starts a new game when it cannot be read; the load's result.
    virtual bool LoadOrNewGame(int32_t n) = 0;
    virtual bool SaveSlot(int32_t n) = 0;
    virtual std::string SaveSlotCaption(int32_t n, bool withTime) = 0;
};
