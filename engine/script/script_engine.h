#pragma once
// The script half of the game engine: typed variables and the command dispatcher, the
// first level of the handler chain. The dispatcher runs the commands of the families
// registered in its command table: the script language's own (variables and strings, and
// its part of the flow commands) from the start, the game's as the game registers them.
// Any other code goes on to the core tags.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/command_table.h"
#include "engine/script/script_flow_commands.h"
#include "engine/script/script_value.h"
#include "engine/script/text_window_sprite.h"
#include "engine/script/variable_commands.h"

class ScriptEngine : public TextWindowSprite {
public:
    explicit ScriptEngine(TextLayout& layout);

    // Typed variables: an entry is a type byte and its payload.
    bool GetInt(std::string_view name, int32_t& out) override;
    bool GetStr(std::string_view name, std::string& out) override;
    bool SetInt(std::string_view name, int32_t value) override;
    bool SetStr(std::string_view name, std::string_view text) override;
    bool SetIntVariable(std::string_view name, int32_t value);
    bool SetFloatVariable(std::string_view name, float value);

    bool HandleTag(TagCall& call) override { return ExecuteCommand(call); }
    // Runs the command of a registered family, or passes the tag on to the core tags.
    bool ExecuteCommand(TagCall& call);
    // The families whose commands the dispatcher runs; a family registers itself once, for
    // as long as it lives (its owner outlives every script run).
    CommandTable& Commands() { return commands_; }

    // Frames the page waits before it turns by itself (-1: it waits for the player); set by P.
    int32_t PageWaitFrames() const { return pageWaitFrames_; }
    void SetPageWaitFrames(int32_t frames) { pageWaitFrames_ = frames; }

private:
    bool LoadTyped(std::string_view name, ScriptValue& value);
    bool StoreNamed(std::string_view name, ScriptValue value);

    int32_t pageWaitFrames_ = -1;
    CommandTable commands_;
    VariableCommands variableCommands_{*this};
    ScriptFlowCommands flowCommands_{*this};
};
