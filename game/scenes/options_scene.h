#pragma once
// Mode 9.

#include "engine/frame/game_engine.h"

class OptionsScene : public virtual GameEngine {
public:
    explicit OptionsScene(TextLayout& layout) : GameEngine(layout) {}
};
