#pragma once
// The game's commands that kovtool does not run: every code of the game's command families
// but the script language's own and the text panel's. Each is consumed as in the game (it
// ends its step; CURS alone lets the tag reader go on), so the text after it is laid out
// when the game lays it out. Those that change what the game's text shows carry what they
// do there, for the note the tool writes when it skips one.

#include <span>

#include "engine/script/command_code.h"

struct GameOnlyCommand {
    CommandCode code;
    bool endsStep;
    const char* changesText;  // what it does to the game's text, or null
};

std::span<const GameOnlyCommand> GameOnlyCommands();
// The entry of a code, or null when the game has no such command.
const GameOnlyCommand* FindGameOnlyCommand(CommandCode code);
