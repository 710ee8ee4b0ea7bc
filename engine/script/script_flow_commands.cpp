/*
 * Runs the script language's own flow commands for the dispatcher, reading their arguments through
 * the command's cursor and acting on the engine. EVAL and IB evaluate through ExpressionEvaluator
 * against the engine's variable store and charge the engine's work. IB and TXT change the pending
 * script and return PassOn, so the tag goes on down the handler chain. BREA reads on, and every
 * other listed command ends the step. Codes lists the ten codes that Run answers.
 */
#include "engine/script/script_flow_commands.h"

#include <cstdio>
#include <string>

#include "engine/script/expression_evaluator.h"
#include "engine/script/script_engine.h"

namespace {

constexpr CommandCode kCodes[] = {
    CodeOf("EVAL"), CodeOf("IB"),  CodeOf("P"),    CodeOf("LOCK"), CodeOf("BREA"),
    CodeOf("HALT"), CodeOf("TXT"), CodeOf("WEAT"), CodeOf("UD"),   CodeOf("PATC"),
};

}  // namespace

std::span<const CommandCode> ScriptFlowCommands::Codes() const { return kCodes; }

CommandResult ScriptFlowCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    switch (command.code) {
    case CodeOf("EVAL"):
        // The evaluator does all its work in its constructor. The temporary is then discarded, so
        // only its stores into the variables remain, and any error is dropped.
        ExpressionEvaluator(engine_.VariableStore(), command.tag.arguments, &engine_.Work());
        return CommandResult::EndStep;
    case CodeOf("IB"): ConditionalJump(command); return CommandResult::PassOn;
    case CodeOf("P"): {
        // The default of -1 (wait for the player) stays when no argument is read.
        int32_t frames = -1;
        args.ReadIntArg(frames);
        engine_.SetPageWaitFrames(frames);
        engine_.Home();
        return CommandResult::EndStep;
    }
    case CodeOf("LOCK"): {
        int32_t frames = 0;
        args.ReadIntArg(frames);
        engine_.Lock(frames);
        return CommandResult::EndStep;
    }
    case CodeOf("BREA"): return CommandResult::ReadOn;
    case CodeOf("HALT"): return CommandResult::EndStep;
    case CodeOf("TXT"): PutTextLayoutTags(args, command.tag.text); return CommandResult::PassOn;
    case CodeOf("WEAT"): {
        int32_t weather = 0;
        args.ReadIntArg(weather);
        engine_.SetInt("WEATHER", weather);
        return CommandResult::EndStep;
    }
    case CodeOf("UD"): UnloadEntries(args); return CommandResult::EndStep;
    case CodeOf("PATC"): {
        std::string path;
        args.ReadStringArgVar(path);
        PatchMainArchive(path);
        return CommandResult::EndStep;
    }
    default: return CommandResult::NotAnswered;
    }
}

// IB expression labelTrue labelFalse: jumps by the truth of the expression.
void ScriptFlowCommands::ConditionalJump(GameCommand& command) {
    std::string expression, labelTrue, labelFalse;
    command.args.ReadStringArg(expression);
    command.args.ReadStringArg(labelTrue);
    command.args.ReadStringArg(labelFalse);
    ExpressionEvaluator evaluator(engine_.VariableStore(), expression, &engine_.Work());
    ScriptValue& value = evaluator.Result();
    // A bare variable name evaluates to a reference. It is loaded here so that the stored value,
    // not the name, decides the jump.
    if (value.type == kValueReference) LoadVariable(engine_.VariableStore(), value);
    engine_.JumpToLabel(ValueToBool(value) ? labelTrue : labelFalse, command.tag.text);
}

// TXT [layout [frame]]: the panel tags that show the text layout, read next.
void ScriptFlowCommands::PutTextLayoutTags(ArgumentCursor& args, PendingScript& text) {
    int32_t layout = -1;
    int32_t frame = 1;
    args.ReadIntArg(layout);
    args.ReadIntArg(frame);
    char tags[64];
    // The fixed text is 14 bytes, and each int adds at most 11, so the result needs at most 36 of
    // the 64 bytes.
    std::snprintf(tags, sizeof tags, "<STXT><TEXT %d %d>", layout, frame);
    // The tags are prepended so that they are read next, ahead of the rest of the script.
    text.Prepend(tags);
}

// UD [pattern]: every unpacked entry, those matching a "*" pattern, or the one named.
void ScriptFlowCommands::UnloadEntries(ArgumentCursor& args) {
    std::string pattern;
    args.ReadStringArgVar(pattern);
    ArchiveFile& archive = engine_.MainArchive();
    // An empty pattern, which includes a missing argument, unloads every entry.
    if (pattern.empty()) archive.UnloadAll();
    else if (pattern.find('*') != std::string::npos) archive.UnloadMatching(pattern);
    else archive.UnloadEntry(pattern);
}

// A patch that cannot be read whole changes nothing; the copied entries are never unloaded.
void ScriptFlowCommands::PatchMainArchive(std::string_view path) {
    ArchiveFile patch;
    if (patch.Load(path) == ArchiveOk) engine_.MainArchive().MergeEntries(patch);
}
