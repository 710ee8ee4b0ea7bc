#pragma once
// Mode 10, the prologue: the script label "InitPrologue" plays it; the item 47 of the scene
// menu, when the script shows it, returns to the title.

#include <cstdint>

#include "game/scenes/game_scene.h"

class PrologueScene : public virtual GameScene {
public:
    static constexpr int32_t kActive = 30;
    static constexpr int32_t kBackToTitle = 47;

    explicit PrologueScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    bool EnterPrologue() override;
    bool UpdatePrologue() override;

    int32_t PrologueState() const { return state_; }

private:
    int32_t state_ = kActive;
};
