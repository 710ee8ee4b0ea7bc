#include "game/game_data_commands.h"

#include <string>

namespace {

constexpr CommandCode kCodes[] = {CodeOf("ACMD"), CodeOf("SCMD"), CodeOf("VGET"),
                                  CodeOf("IS3D"), CodeOf("GETP"), CodeOf("SETP")};

constexpr char kResultVariable[] = "_";

}  // namespace

std::span<const CommandCode> GameDataCommands::Codes() const { return kCodes; }

CommandResult GameDataCommands::Run(GameCommand& command) {
    switch (command.code) {
    case CodeOf("ACMD"): NameCommand(command.args); break;
    case CodeOf("SCMD"): SetCommandBar(command.args); break;
    case CodeOf("VGET"): engine_.SetInt("VIEW", world_.ViewRotation()); break;
    case CodeOf("IS3D"): engine_.SetInt(kResultVariable, engine_.IsD3DX() ? 1 : 0); break;
    case CodeOf("GETP"): PublishStatistics(); break;
    case CodeOf("SETP"): TakeStatistics(); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

// ACMD id name: the command's name (its label). An id that is missing or no number stays
// 0, which names nothing.
void GameDataCommands::NameCommand(ArgumentCursor& args) {
    int32_t id = 0;
    std::string name;
    args.ReadIntArg(id);
    args.ReadStringArg(name);
    commands_.SetCommandName(id, name);
}

// SCMD id1 ... id12: the command bar's places, each id one signed byte (a missing one 0);
// the bar keeps them in the saved game.
void GameDataCommands::SetCommandBar(ArgumentCursor& args) {
    CommandBarIds ids{};
    for (int8_t& id : ids) {
        int32_t value = 0;
        args.ReadIntArg(value);
        id = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
    }
    engine_.SetCommandBarItems(ids);
}

void GameDataCommands::PublishStatistics() {
    for (int i = 0; i < kStatCount; ++i) engine_.SetInt(kStatNames[i], record_.params[i]);
}

// A statistic whose variable does not exist keeps its value.
void GameDataCommands::TakeStatistics() {
    for (int i = 0; i < kStatCount; ++i) {
        int32_t value = 0;
        if (engine_.GetInt(kStatNames[i], value)) record_.params[i] = value;
    }
}
