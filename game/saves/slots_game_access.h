#pragma once
// The story commands' access to the game: the saved-game record and the save slots, with
// the calendar reset told to the game object.

#include "game/saves/save_game_hooks.h"
#include "game/saves/save_slots.h"
#include "game/saves/saved_game_record.h"
#include "game/story/saved_game_access.h"

class SlotsGameAccess final : public SavedGameAccess {
public:
    SlotsGameAccess(SavedGameRecord& record, SaveSlots& slots, SaveGameHooks& hooks)
        : record_(record), slots_(slots), hooks_(hooks) {}

    CalendarRecord& Calendar() override { return record_.calendar; }
    void StartNewGameOn(const CalendarRecord& date) override {
        record_.NewGameReset(date);
        hooks_.OnCalendarReset();
    }
    bool LoadOrNewGame(int32_t n) override { return slots_.LoadOrNewGame(n); }
    bool SaveSlot(int32_t n) override { return slots_.SaveSlot(n); }
    std::string SaveSlotCaption(int32_t n, bool withTime) override { return slots_.SaveSlotCaption(n, withTime); }

private:
    SavedGameRecord& record_;
    SaveSlots& slots_;
    SaveGameHooks& hooks_;
};
