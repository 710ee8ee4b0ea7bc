#pragma once
// The script commands that are one step on the menus: SCV (the command bar shown or not),
// SPAL (the menu item list shown or hidden) and STGE (the list's flag and the message or
// plain text layout).

#include "engine/script/command_family.h"

class GameEngine;

class MenuCommands : public CommandFamily {
public:
    explicit MenuCommands(GameEngine& engine) : engine_(engine) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    GameEngine& engine_;
};
