#pragma once
// The variable and string commands: assignment and integer operators, sums, string search,
// cutting, joining and replacing, characters and random numbers. Every one consumes its tag.

#include "engine/script/command_family.h"
#include "engine/script/script_variables.h"

class VariableCommands : public CommandFamily {
public:
    explicit VariableCommands(ScriptVariables& variables) : variables_(variables) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    ScriptVariables& variables_;
};
