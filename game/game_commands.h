#pragma once
// Command ids as the game runs them (the command bar's choices, the script's EXEC): a
// command with a name that is a script label jumps to it; otherwise the current mode's
// handler takes it: the map, extras, gallery, music and event scenes, the yes/no answers of
// the command query (mode 11), the profile view (mode 51), and the title commands in every
// other mode (new game, prologue, extras, load, save and quit from the bar, sounds).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/frame/game_engine.h"
#include "game/saves/save_slots.h"
#include "game/saves/saved_game_record.h"

class GameCommands {
public:
    // Ids 1 to 64 can be named: every id the command bar shows a face for. The table's 64
    // entries are indexed by id, and id 64 takes entry 0, which no id uses, so the saved
    // record keeps its layout.
    static constexpr int32_t kFirstNamedId = 1;
    static constexpr int32_t kLastNamedId = kCommandNameCount;

    GameCommands(GameEngine& engine, SavedGameRecord& record, SaveSlots& slots)
        : engine_(engine), record_(record), slots_(slots) {}

    bool OnCommand(int32_t id);
    // ACMD: the first 16 bytes of text become the name of command id (1 to 64; false for
    // others).
    bool SetCommandName(int32_t id, std::string_view text);
    // The name of command id, empty when it has none.
    std::string CommandName(int32_t id) const;
    // The title commands (the map passes on the ids it does not know) and the profile
    // view's (the map's while the bar's return item is the profile button).
    bool TitleCommand(int32_t id);
    bool ProfileCommand(int32_t id);

private:
    bool RunNamedCommand(int32_t id);
    // The table entry that holds the name of a named id.
    static size_t NameEntry(int32_t id) { return static_cast<size_t>(id % kCommandNameCount); }
    // Command 14: a load or save whose slot the bar's items name, or the quit item.
    void BarSlotCommand();
    bool YesNoAnswer(int32_t id);

    GameEngine& engine_;
    SavedGameRecord& record_;
    SaveSlots& slots_;
};
