#pragma once
// The script commands of the calendar: CAL (a new game from a date), SD and SP (days and
// phases pass), DATE (the date published to the script), a command family of their own so
// that the game and kovtool run the same ones. Every one of them consumes its tag.

#include "engine/script/command_family.h"
#include "engine/script/script_variables.h"
#include "engine/script/tag_arguments.h"
#include "game/story/calendar_step_hook.h"
#include "game/story/saved_game_access.h"

class CalendarCommands final : public CommandFamily {
public:
    CalendarCommands(ScriptVariables& variables, SavedGameAccess& game, CalendarStepHook& stepHook)
        : variables_(variables), game_(game), stepHook_(stepHook) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    // CAL: a new game from the date given.
    void StartFromDate(ArgumentCursor& args);
    // SD and SP: the calendar moves on by days or by phases.
    void StepCalendar(CommandCode code, ArgumentCursor& args);

    ScriptVariables& variables_;
    SavedGameAccess& game_;
    CalendarStepHook& stepHook_;
};
