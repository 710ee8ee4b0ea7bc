/*
 * Runs the tags for the names, the save slots and the frame interval. Each handler reads its
 * arguments from the cursor and acts on the script engine, the saved game or the frame timer, and
 * the tag ends the step. Printing works by prepending a tag or text to the pending script, so it
 * is read before anything that follows. A slot access charges the step's script work after the
 * file operation.
 */
#include "game/story/story_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The text variables of the player's names, in the order NAME takes its arguments and the
// settings keep the fixed names.
constexpr std::array<const char*, kFixedNameCount> kNameVariables = {"FNAME", "LNAME", "FKANA", "LKANA"};

// The variable that LGAM and SGAM leave their result in.
constexpr char kResultVariable[] = "_";

// The interval, in milliseconds, that SFR starts from before its argument is read.
constexpr int32_t kDefaultFrameInterval = 25;

constexpr CommandCode kCodes[] = {
    CodeOf("NAME"), CodeOf("FNAM"), CodeOf("LNAM"), CodeOf("FKAN"), CodeOf("LKAN"),
    CodeOf("LGAM"), CodeOf("SGAM"), CodeOf("PSFI"), CodeOf("SFR"),
};

// A fixed name of the settings: its text up to the terminator, never past the field (the
// settings file may hold a field without one).
std::string_view FixedName(const std::array<char, kFixedNameSize>& field) {
    return std::string_view(field.data(), strnlen(field.data(), field.size()));
}

}  // namespace

std::span<const CommandCode> StoryCommands::Codes() const { return kCodes; }

CommandResult StoryCommands::Run(GameCommand& command) {
    const CommandCode code = command.code;
    ArgumentCursor& args = command.args;
    switch (code) {
    case CodeOf("NAME"): SetNames(args); break;
    case CodeOf("FNAM"): PrintVariable(kNameVariables[0]); break;
    case CodeOf("LNAM"): PrintVariable(kNameVariables[1]); break;
    case CodeOf("FKAN"): PrintVariable(kNameVariables[2]); break;
    case CodeOf("LKAN"): PrintVariable(kNameVariables[3]); break;
    case CodeOf("LGAM"): LoadGame(args); break;
    case CodeOf("SGAM"): SaveGame(args); break;
    case CodeOf("PSFI"): PrintSlotCaption(args); break;
    case CodeOf("SFR"): SetFrameInterval(args); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

void StoryCommands::SetNames(ArgumentCursor& args) {
    std::array<std::string, kFixedNameCount> names;
    for (std::string& name : names) args.ReadStringArg(name);
    // With an empty first name, NAME prints FNAME instead, and all four variables keep their
    // values.
    if (names[0].empty()) {
        PrintVariable(kNameVariables[0]);
        return;
    }
    // A fixed name from the settings overrides the argument, and only an empty fixed name lets the
    // argument through. For example, a stored first name with an empty stored last name keeps the
    // last name the script gave.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string_view fixed = FixedName(settings_.data.fixedNames[i]);
        script_.SetStr(kNameVariables[i], fixed.empty() ? std::string_view(names[i]) : fixed);
    }
}

void StoryCommands::PrintVariable(const char* name) {
    // For FNAME this prepends "<PF FNAME>", so the script itself prints the variable's value next.
    std::string tag = "<PF ";
    tag += name;
    tag += '>';
    script_.PrependScript(tag);
}

void StoryCommands::LoadGame(ArgumentCursor& args) {
    int32_t slot = 0;
    args.ReadIntArg(slot);
    const bool loaded = game_.LoadOrNewGame(slot);
    // The charge comes after the load, uses the variable store's size at that time, and applies
    // whether the load succeeded or not.
    ChargeFileWork(script_.VariableStore().DataBytes());
    script_.SetInt(kResultVariable, loaded ? 1 : 0);
}

void StoryCommands::SaveGame(ArgumentCursor& args) {
    int32_t slot = 0;
    args.ReadIntArg(slot);
    const bool saved = game_.SaveSlot(slot);
    // A failed save still costs the file's work before "_" receives 0.
    ChargeFileWork(script_.VariableStore().DataBytes());
    script_.SetInt(kResultVariable, saved ? 1 : 0);
}

void StoryCommands::PrintSlotCaption(ArgumentCursor& args) {
    int32_t slot = 0;
    args.ReadIntArg(slot);
    script_.PrependScript(game_.SaveSlotCaption(slot, true));
    // A caption read charges only the work of one file, with no variable bytes.
    ChargeFileWork(0);
}

void StoryCommands::ChargeFileWork(int64_t bytes) {
    // Negative byte counts are clamped to 0 before the cast to size_t, so they cannot wrap into a
    // huge charge.
    script_.Work().Charge(ScriptWork::kBytesPerFile + static_cast<size_t>(std::max<int64_t>(bytes, 0)));
}

void StoryCommands::SetFrameInterval(ArgumentCursor& args) {
    int32_t milliseconds = kDefaultFrameInterval;
    args.ReadIntArgVar(milliseconds);
    frameTimer_.SetIntervalMilliseconds(milliseconds);
}
