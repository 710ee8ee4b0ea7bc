#pragma once
// The script commands of the keyboard: VKB and VKBC give keys a logical action, KBE and
// KBEC bind labels to a key's press and release, CKB switches bindings on or off. A key is
// a text whose first byte is the virtual-key code; ranges are clipped to the 256 codes.

#include "engine/script/command_family.h"
#include "engine/script/tag_arguments.h"

class GameEngine;
struct KeyBinding;

class KeyCommands : public CommandFamily {
public:
    explicit KeyCommands(GameEngine& engine) : engine_(engine) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    void AssignAction(ArgumentCursor& args);
    void AssignActions(ArgumentCursor& args);
    void BindKey(ArgumentCursor& args);
    void BindKeys(ArgumentCursor& args);
    void SwitchBindings(ArgumentCursor& args);
    // The labels, then the switch: on for any enable but 0, which leaves it as it was.
    void Bind(KeyBinding& binding, const std::string& down, const std::string& up, int32_t enable);
    // Every key code of the range that lies within 0 to 255.
    template <typename Action>
    void ForEachKey(const IndexRange& range, Action action);

    GameEngine& engine_;
};
