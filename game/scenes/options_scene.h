#pragma once
// Mode 9, the options: a small menu that leads to the picture gallery (once a picture of it
// has been seen), to the extras, or back to the title. The script label "InitOption" gives
// its look.

#include <cstdint>

#include "game/scenes/game_scene.h"

class OptionsScene : public virtual GameScene {
public:
    static constexpr int32_t kActive = 30;  // the state in which the menu answers
    static constexpr int32_t kGallery = 68;
    static constexpr int32_t kBackToTitle = 47;
    static constexpr int32_t kExtras = 69;

    explicit OptionsScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    bool EnterOptions() override;
    bool UpdateOptions() override;

    int32_t OptionsState() const { return state_; }

private:
    int32_t state_ = kActive;
};
