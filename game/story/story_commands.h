#pragma once
// The script commands of the calendar, the player's names and the save slots: CAL, SD, SP,
// DATE, NAME, FNAM, LNAM, FKAN, LKAN, LGAM, SGAM, PSFI and SFR. The game object's story
// hook hands each such tag here; every one of them consumes its tag.

#include "engine/frame/frame_timer.h"
#include "engine/frame/system_save_data.h"
#include "engine/script/command_code.h"
#include "engine/script/script_engine.h"
#include "engine/script/tag_arguments.h"
#include "game/story/calendar_step_hook.h"
#include "game/story/saved_game_access.h"

class StoryCommands {
public:
    StoryCommands(ScriptEngine& script, SavedGameAccess& game, const SystemSaveData& settings, FrameTimer& frameTimer,
                  CalendarStepHook& stepHook)
        : script_(script), game_(game), settings_(settings), frameTimer_(frameTimer), stepHook_(stepHook) {}

    // Runs the command of code, reading its arguments from args. True when code is one of
    // these commands (its tag is consumed), false for any other code (nothing is done).
    bool Execute(CommandCode code, ArgumentCursor& args);

private:
    // CAL: a new game from the date given.
    void StartFromDate(ArgumentCursor& args);
    // SD and SP: the calendar moves on by days or by phases.
    void StepCalendar(CommandCode code, ArgumentCursor& args);
    // NAME: the four name variables, each from its fixed name when the settings hold one.
    void SetNames(ArgumentCursor& args);
    // The text variable printed next, before the rest of the pending script.
    void PrintVariable(const char* name);
    // LGAM, SGAM: "_" receives the result.
    void LoadGame(ArgumentCursor& args);
    void SaveGame(ArgumentCursor& args);
    // PSFI: the slot's long caption is read next.
    void PrintSlotCaption(ArgumentCursor& args);
    // SFR: the frame interval for the rest of the run.
    void SetFrameInterval(ArgumentCursor& args);

    ScriptEngine& script_;
    SavedGameAccess& game_;
    const SystemSaveData& settings_;
    FrameTimer& frameTimer_;
    CalendarStepHook& stepHook_;
};
