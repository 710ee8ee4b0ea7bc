#pragma once
// What the log strip's buttons do in the game: their help through the engine's command
// help, their commands appended to the pending script.

#include <string_view>

#include "engine/frame/game_engine.h"
#include "engine/ui/log_control_strip.h"

class MapLogStripHost final : public LogStripHost {
public:
    explicit MapLogStripHost(GameEngine& engine) : engine_(engine) {}

    void ShowCommandHelp(int32_t item, int32_t argument) override { engine_.ShowCommandHelp(item, argument); }
    void AppendScript(std::string_view text) override { engine_.Pending().Append(text); }

private:
    GameEngine& engine_;
};
