#pragma once
// The commands of the flow family that belong to the script language itself: EVAL and IB
// (expressions and conditional jumps), P (page wait), LOCK, BREA, HALT, TXT, WEAT, and UD
// and PATC (the main archive's unpacked entries and patches). The game's part of the family
// (modes, menus, panel, sound, keys) is a family of its own.

#include <string_view>

#include "engine/script/command_family.h"

class ScriptEngine;

class ScriptFlowCommands : public CommandFamily {
public:
    explicit ScriptFlowCommands(ScriptEngine& engine) : engine_(engine) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    void ConditionalJump(GameCommand& command);
    void PutTextLayoutTags(ArgumentCursor& args, PendingScript& text);
    void UnloadEntries(ArgumentCursor& args);
    // Every entry of the archive at path replaces the main archive's entry of its name.
    void PatchMainArchive(std::string_view path);

    ScriptEngine& engine_;
};
