#pragma once
// The script commands that steer the game's flow: CURS (the mouse cursor shown or hidden),
// MODE and SCEN (mode changes, a site by number), CMD (the scene menu with its answer
// labels, asked at once), EXEC (a command id), and OCMD, BOPT and END, which the scenes of
// the map, the extras and the ending answer.

#include "engine/script/command_family.h"

class GameEngine;

class ModeCommands : public CommandFamily {
public:
    // SCEN's site numbers.
    static constexpr int32_t kFirstSite = 1;
    static constexpr int32_t kLastSite = 18;

    explicit ModeCommands(GameEngine& engine) : engine_(engine) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    void ShowCursor(ArgumentCursor& args);
    void ChangeMode(ArgumentCursor& args);
    void GoToSite(GameCommand& command);
    void AskCommand(ArgumentCursor& args);

    GameEngine& engine_;
};
