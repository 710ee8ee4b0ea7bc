#pragma once
// Mode 5.

#include "engine/frame/game_engine.h"

class EndingScene : public virtual GameEngine {
public:
    explicit EndingScene(TextLayout& layout) : GameEngine(layout) {}
};
