#pragma once
// The script commands that read or write the game's own data: ACMD (a command's name) and
// SCMD (the command bar's ids), both kept in the saved game; GETP and SETP (the statistics
// to and from their variables); VGET (the object world's view) and IS3D (whether the
// display runs the Direct3D path), published as variables.

#include "engine/frame/game_engine.h"
#include "engine/script/command_family.h"
#include "game/game_commands.h"
#include "game/saves/saved_game_record.h"
#include "game/world/object_world.h"

class GameDataCommands : public CommandFamily {
public:
    GameDataCommands(GameEngine& engine, SavedGameRecord& record, GameCommands& commands, const ObjectWorld& world)
        : engine_(engine), record_(record), commands_(commands), world_(world) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    void NameCommand(ArgumentCursor& args);
    void SetCommandBar(ArgumentCursor& args);
    void PublishStatistics();
    void TakeStatistics();

    GameEngine& engine_;
    SavedGameRecord& record_;
    GameCommands& commands_;
    const ObjectWorld& world_;
};
