#include "game/game_data_commands.h"

namespace {

constexpr CommandCode kCodes[] = {CodeOf("VGET"), CodeOf("IS3D"), CodeOf("GETP"), CodeOf("SETP")};

constexpr char kResultVariable[] = "_";

}  // namespace

std::span<const CommandCode> GameDataCommands::Codes() const { return kCodes; }

CommandResult GameDataCommands::Run(GameCommand& command) {
    switch (command.code) {
    case CodeOf("VGET"): engine_.SetInt("VIEW", world_.ViewRotation()); break;
    case CodeOf("IS3D"): engine_.SetInt(kResultVariable, engine_.IsD3DX() ? 1 : 0); break;
    case CodeOf("GETP"): PublishStatistics(); break;
    case CodeOf("SETP"): TakeStatistics(); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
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
