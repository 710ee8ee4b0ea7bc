#pragma once
// One tag as the tag reader hands it to the handler chain, and the chain's interface.

#include <string>
#include <string_view>

#include "engine/script/command_code.h"
#include "engine/script/pending_script.h"

struct TagCall {
    PendingScript& text;         // the pending script: the remainder after the tag
    std::string& before;         // plain text collected in front of the tag in this step
    std::string& scratch;        // empty working text
    std::string_view arguments;  // everything after the name up to the closing ">"
    CommandCode code;
};

// The handler chain: each level handles the codes it knows and passes the others down.
// True consumes the tag and ends the step; false lets the reader go on with the next tag.
class CommandInterface {
public:
    virtual ~CommandInterface() = default;
    virtual bool HandleTag(TagCall& call) = 0;
};
