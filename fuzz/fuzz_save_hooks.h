#pragma once
// The game object's part of saving and loading, as the game wires it (its hooks reach the
// map module, which holds the map characters), for the entry points that load and save
// slots.

#include "game/map/state/map_characters.h"
#include "game/saves/save_game_hooks.h"

class FuzzSaveHooks final : public SaveGameHooks {
public:
    void ResetCharacters() override { characters.ResetAll(); }
    bool CanLoadCharacters(ArchiveFile& slot) override { return MapCharacters::CanLoad(slot); }
    bool LoadCharacters(ArchiveFile& slot) override { return characters.Load(slot); }
    bool SaveCharacters(ArchiveFile& slot) override { return characters.Save(slot); }
    void OnCalendarReset() override {}

    MapCharacters characters;
};
