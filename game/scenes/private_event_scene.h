#pragma once
// Mode 14.

#include "engine/frame/game_engine.h"

class PrivateEventScene : public virtual GameEngine {
public:
    explicit PrivateEventScene(TextLayout& layout) : GameEngine(layout) {}
};
