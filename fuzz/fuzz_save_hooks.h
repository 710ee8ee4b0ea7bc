#pragma once
// The game object's part of saving, loading and stepping the calendar, as the game wires it
// (its hooks reach the map module, which holds the map characters), for the entry points
// that load and save slots.

#include "game/map/state/map_characters.h"
#include "game/saves/save_game_hooks.h"
#include "game/story/calendar_step_hook.h"

class FuzzSaveHooks final : public SaveGameHooks, public CalendarStepHook {
public:
    void ResetCharacters() override { characters.ResetAll(); }
    bool CanLoadCharacters(ArchiveFile& slot) override { return MapCharacters::CanLoad(slot); }
    bool LoadCharacters(ArchiveFile& slot) override { return characters.Load(slot); }
    bool SaveCharacters(ArchiveFile& slot) override { return characters.Save(slot); }
    void OnCalendarReset() override {}
    void OnCalendarStep(bool) override {}

    MapCharacters characters;
};
