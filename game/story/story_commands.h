#pragma once
// The script commands of the player's names, the save slots and the frame interval: NAME,
// FNAM, LNAM, FKAN, LKAN, LGAM, SGAM, PSFI and SFR, a command family the game object
// registers with its script engine beside the calendar's; every one of them consumes its tag.

#include "engine/script/command_family.h"
#include "engine/script/script_engine.h"
#include "engine/script/tag_arguments.h"
#include "engine/settings/frame_timer.h"
#include "engine/settings/system_save_data.h"
#include "game/story/saved_game_access.h"

class StoryCommands : public CommandFamily {
public:
    StoryCommands(ScriptEngine& script, SavedGameAccess& game, const SystemSaveData& settings, FrameTimer& frameTimer)
        : script_(script), game_(game), settings_(settings), frameTimer_(frameTimer) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    // NAME: the four name variables, each from its fixed name when the settings hold one.
    void SetNames(ArgumentCursor& args);
    // The text variable printed next, before the rest of the pending script.
    void PrintVariable(const char* name);
    // LGAM, SGAM: "_" receives the result.
    void LoadGame(ArgumentCursor& args);
    void SaveGame(ArgumentCursor& args);
    // PSFI: the slot's long caption is read next.
    void PrintSlotCaption(ArgumentCursor& args);
    // A save, a load or a caption read from a slot file costs the step its file's work
    // (ScriptWork), bytes being the variables it wrote or read.
    void ChargeFileWork(int64_t bytes);
    // SFR: the frame interval for the rest of the run.
    void SetFrameInterval(ArgumentCursor& args);

    ScriptEngine& script_;
    SavedGameAccess& game_;
    const SystemSaveData& settings_;
    FrameTimer& frameTimer_;
};
