#pragma once
// The script engine's command table: which family answers each command code, built from the
// code lists of the families registered with it.

#include <span>
#include <utility>
#include <vector>

#include "engine/script/command_family.h"

class CommandTable {
public:
    // Adds the family's codes. A code that is in the table already keeps its first family;
    // the table test shows every such clash.
    void Register(CommandFamily& family);
    // The family that answers the code, or null.
    CommandFamily* Find(CommandCode code) const;
    // The registered families, in the order they were registered.
    std::span<CommandFamily* const> Families() const { return families_; }

private:
    std::vector<std::pair<CommandCode, CommandFamily*>> entries_;  // sorted by code
    std::vector<CommandFamily*> families_;
};
