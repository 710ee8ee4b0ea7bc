#pragma once
// A family of script commands: the codes it answers, listed once beside its handler, and the
// handler. The script engine's command table is built from the code lists of the families
// registered with it; a code that no family lists goes on to the core tags.

#include <cstdint>
#include <span>

#include "engine/script/command_code.h"
#include "engine/script/tag_arguments.h"
#include "engine/script/tag_call.h"

// A command as its family receives it: the code, the cursor at the start of the tag's
// argument text (read with the dispatcher's readers), and the tag itself.
struct GameCommand {
    CommandCode code;
    ArgumentCursor& args;
    TagCall& tag;
};

// What a family's handler did with a command.
enum class CommandResult : uint8_t {
    NotAnswered,  // the code is none of the family's: nothing was done
    EndStep,      // done; the tag is consumed and the text window's step ends
    ReadOn,       // done; the tag reader goes on with the next tag in the same step
    PassOn,       // done; the tag goes on to the core tags, whose result counts
};

class CommandFamily {
public:
    // Every code Run answers, each once.
    virtual std::span<const CommandCode> Codes() const = 0;
    // Runs the command of one of the listed codes; NotAnswered for any other code.
    virtual CommandResult Run(GameCommand& command) = 0;

protected:
    ~CommandFamily() = default;
};
