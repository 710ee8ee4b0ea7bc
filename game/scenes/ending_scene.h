#pragma once
// Mode 5, the end of the game: one of five endings chosen from the statistics plays
// ("InitEnding<n>"); its labels end the game with END, which marks the numbered events
// the player has seen in the settings ("EV00" to "EV63"), and return to the title.

#include <cstdint>

#include "game/scenes/game_scene.h"
#include "game/story/statistics.h"

class EndingScene : public virtual GameScene {
public:
    static constexpr int32_t kEndings = 5;

    explicit EndingScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    // "<STGE 1><J InitEnding><J InitEnding<n>>" for the ending the statistics reach.
    bool EnterEnding() override;
    bool UpdateEnding() override;
    // Every "EV%02d" variable above 0 marks its event seen.
    bool OnEndTag(GameCommand& command) override;

    // The ending the ten statistics reach, 0 to 4: with all three talents above 40, 2 when
    // RSN, INT, ATR and NBL are all above 36, else 3; otherwise 1 for RSN > 24, SEN > 48,
    // IDP > 32 and DMS > 48, else 4 when RSN to SEN are all above 24, else 0.
    static int32_t EndingOf(const StatArray& params);
};
