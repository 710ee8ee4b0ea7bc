#pragma once
// The script engine of kovtool's runs. It runs the text panel's commands as the game does
// (through the tool's panel host) and consumes the game's other commands as the game's
// handlers do, without their effects, so that the text is laid out at the steps the game
// lays it out. It tells the author, on standard error, naming the label and its line, of
// every label a jump looked for and did not find (once per label; an empty name, as a
// condition without its other label gives, is no mistake), of every tag that never closes,
// of every skipped command that changes what the game's text shows (once per command), and
// of the which panel's question and answers.

#include <set>
#include <string>
#include <string_view>

#include "engine/script/script_engine.h"
#include "engine/ui/panel_commands.h"
#include "tools/kovtool/tool_panel_host.h"

class Surface;

class ToolScriptEngine : public ScriptEngine {
public:
    // scriptPath names the script in the messages (UTF-8, as given on the command line).
    ToolScriptEngine(TextLayout& layout, std::string scriptPath);

    // The surface the text panel's commands empty for a new page or layout, and the raw
    // pixel value they fill it with (null: nothing is drawn).
    void DrawOnto(Surface* surface, uint32_t fill) { panelHost_.DrawOnto(surface, fill); }

    bool HandleTag(TagCall& call) override;

    // "kovtool: SCRIPT: WHERE: what" on standard error, WHERE the current label and the
    // line of the text that is still to run.
    void Note(std::string_view what);

protected:
    void OnLabelJump(std::string_view label, bool found) override;
    void OnUnclosedTag(std::string_view text) override;
    void OnTag(std::string_view tag) override;

private:
    // The current label (UTF-8; "the start" before any) and, when rest is the end of its
    // text, the line rest begins on: "LABEL line N".
    std::string Where(std::string_view rest);
    // Whether the game has a tag or command of that code.
    bool IsTagCode(CommandCode code);

    std::string scriptPath_;
    std::set<std::string, std::less<>> missing_;
    std::set<CommandCode> noted_;
    ToolPanelHost panelHost_{*this};
    PanelCommands panelCommands_{panelHost_};
};
