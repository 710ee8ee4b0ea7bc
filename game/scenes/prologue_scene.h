#pragma once
// Mode 10.

#include "engine/frame/game_engine.h"

class PrologueScene : public virtual GameEngine {
public:
    explicit PrologueScene(TextLayout& layout) : GameEngine(layout) {}
};
