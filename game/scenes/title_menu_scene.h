#pragma once
// Mode 2. The menu itself is not there yet: entering does nothing, and each frame shows
// the background picture.

#include "engine/frame/game_engine.h"

class TitleMenuScene : public virtual GameEngine {
public:
    explicit TitleMenuScene(TextLayout& layout) : GameEngine(layout) {}
    bool EnterTitleMenu() override { return false; }
    bool UpdateTitleMenu() override { return DrawBackground(); }
};
