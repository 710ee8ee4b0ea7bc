#pragma once
// The 180 command codes of the script command dispatcher, by family.

#include "engine/script/command_code.h"

enum class CommandFamily {
    None,       // not a command: goes on to the core and formatting tags
    Variable,   // variable and string commands
    Flow,       // flow, text panel, sound, keys and game values
    Story,      // calendar, names and saves
    Picture,    // pictures, map and events
    World,      // the object world
};

CommandFamily FamilyOf(CommandCode code);
