#pragma once
// The script half of the game engine: typed variables and the command dispatcher, the
// first level of the handler chain. Commands of the script language itself run here;
// the game's command families reach one hook each, which the game overrides.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/command_table.h"
#include "engine/script/script_value.h"
#include "engine/script/tag_arguments.h"
#include "engine/script/text_window_sprite.h"

// A game command as its hook receives it: the code, the cursor at the start of the tag's
// argument text (read with the dispatcher's readers), and the tag itself.
struct GameCommand {
    CommandCode code;
    ArgumentCursor& args;
    TagCall& tag;
};

class ScriptEngine : public TextWindowSprite {
public:
    explicit ScriptEngine(TextLayout& layout) : TextWindowSprite(layout) {}

    // Typed variables: an entry is a type byte and its payload.
    bool GetInt(std::string_view name, int32_t& out) override;
    bool GetStr(std::string_view name, std::string& out) override;
    bool SetInt(std::string_view name, int32_t value) override;
    bool SetStr(std::string_view name, std::string_view text) override;
    bool SetIntVariable(std::string_view name, int32_t value);
    bool SetFloatVariable(std::string_view name, float value);

    bool HandleTag(TagCall& call) override { return ExecuteCommand(call); }
    // Runs a command of the 180 codes, or passes the tag on to the core tags.
    bool ExecuteCommand(TagCall& call);

    // Frames the page waits before it turns by itself (-1: it waits for the player); set by P.
    int32_t PageWaitFrames() const { return pageWaitFrames_; }
    void SetPageWaitFrames(int32_t frames) { pageWaitFrames_ = frames; }

protected:
    // The game's command families. The dispatcher applies the result rules: CURS lets the
    // tag reader go on, every other command consumes its tag.
    // Flow, text panel, sound, keys and game values (modes, scenes, menus, panel, music).
    virtual void OnFlowCommand(GameCommand& command);
    // Calendar, names and saves.
    virtual void OnStoryCommand(GameCommand& command);
    // Pictures, map and events.
    virtual void OnPictureCommand(GameCommand& command);
    // The object world.
    virtual void OnWorldCommand(GameCommand& command);

private:
    // The commands of the flow family that belong to the script language itself; false
    // when the code is one for the game's hook.
    bool RunScriptFlowCommand(TagCall& call, ArgumentCursor& args, bool& result);
    void RunVariableCommand(CommandCode code, ArgumentCursor& args);
    void AssignCommand(CommandCode code, ArgumentCursor& args);
    void SumCommand(CommandCode code, ArgumentCursor& args);
    void FloatSumCommand(CommandCode code, ArgumentCursor& args);
    void PatchMainArchive(std::string_view path);
    bool LoadTyped(std::string_view name, ScriptValue& value);
    bool StoreNamed(std::string_view name, ScriptValue value);

    int32_t pageWaitFrames_ = -1;
};
