#pragma once
// The script commands that are one line on the interface widgets: CPRO (the picture
// layer's picture), SSSP (the status icons' place), SCAL (the date widget shown or hidden)
// and FADE (the screen wipe's step, delay and direction). A family the game engine
// registers; each consumes its tag.

#include "engine/script/command_family.h"

class GameEngine;

class InterfaceCommands : public CommandFamily {
public:
    explicit InterfaceCommands(GameEngine& engine) : engine_(engine) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    GameEngine& engine_;
};
