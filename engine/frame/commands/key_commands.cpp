#include "engine/frame/commands/key_commands.h"

#include <algorithm>
#include <string>

#include "engine/frame/game_engine.h"

namespace {

constexpr CommandCode kCodes[] = {CodeOf("VKB"), CodeOf("VKBC"), CodeOf("KBE"), CodeOf("KBEC"), CodeOf("CKB")};

constexpr IndexRange kEveryKey{0, KeyBindingTable::kEntries};

KeyActionRecord ActionRecord(int32_t action) {
    KeyActionRecord record;
    record.action = static_cast<uint8_t>(action & 0xFF);
    return record;
}

}  // namespace

std::span<const CommandCode> KeyCommands::Codes() const { return kCodes; }

CommandResult KeyCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    switch (command.code) {
    case CodeOf("VKB"): AssignAction(args); break;
    case CodeOf("VKBC"): AssignActions(args); break;
    case CodeOf("KBE"): BindKey(args); break;
    case CodeOf("KBEC"): BindKeys(args); break;
    case CodeOf("CKB"): SwitchBindings(args); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

template <typename Action>
void KeyCommands::ForEachKey(const IndexRange& range, Action action) {
    const int32_t to = std::min(range.to, kEveryKey.to);
    for (int32_t code = std::max(range.from, kEveryKey.from); code < to; ++code) action(static_cast<uint8_t>(code));
}

// VKB key action: the key drives the action (its low byte) from now on, neither down nor
// pressed.
void KeyCommands::AssignAction(ArgumentCursor& args) {
    std::string key;
    int32_t action = 0;
    args.ReadStringArgVar(key);
    args.ReadIntArgVar(action);
    if (key.empty()) return;
    engine_.Actions().Keys()[KeyCodeOf(key)] = ActionRecord(action);
}

// VKBC range action: the same for every key of the range (none without one).
void KeyCommands::AssignActions(ArgumentCursor& args) {
    IndexRange range;
    int32_t action = 0;
    args.ReadRangeArgVar(range);
    args.ReadIntArgVar(action);
    ForEachKey(range, [&](uint8_t code) { engine_.Actions().Keys()[code] = ActionRecord(action); });
}

void KeyCommands::Bind(KeyBinding& binding, const std::string& down, const std::string& up, int32_t enable) {
    binding.downLabel = down;
    binding.upLabel = up;
    if (enable != 0) binding.enabled = 1;
}

// KBE key down up [enable].
void KeyCommands::BindKey(ArgumentCursor& args) {
    std::string key, down, up;
    int32_t enable = 1;
    args.ReadStringArgVar(key);
    args.ReadStringArgVar(down);
    args.ReadStringArgVar(up);
    args.ReadIntArgVar(enable);
    if (key.empty()) return;
    Bind(engine_.KeyBindings().Entry(KeyCodeOf(key)), down, up, enable);
}

// KBEC range down up [enable], every key without a range.
void KeyCommands::BindKeys(ArgumentCursor& args) {
    IndexRange range = kEveryKey;
    std::string down, up;
    int32_t enable = 1;
    args.ReadRangeArgVar(range);
    args.ReadStringArgVar(down);
    args.ReadStringArgVar(up);
    args.ReadIntArgVar(enable);
    ForEachKey(range, [&](uint8_t code) { Bind(engine_.KeyBindings().Entry(code), down, up, enable); });
}

// CKB [range [enable]]: above 0 switches the bindings on, below 0 off, 0 leaves them; the
// labels stay.
void KeyCommands::SwitchBindings(ArgumentCursor& args) {
    IndexRange range = kEveryKey;
    int32_t enable = 1;
    args.ReadRangeArgVar(range);
    args.ReadIntArgVar(enable);
    if (enable == 0) return;
    const int8_t switched = enable > 0 ? 1 : -1;
    ForEachKey(range, [&](uint8_t code) { engine_.KeyBindings().Entry(code).enabled = switched; });
}
