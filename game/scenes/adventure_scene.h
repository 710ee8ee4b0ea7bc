#pragma once
// Mode 1, and the adventure part the schedule scene shares; one in the game object.

#include "engine/frame/game_engine.h"

class AdventureScene : public virtual GameEngine {
public:
    explicit AdventureScene(TextLayout& layout) : GameEngine(layout) {}
};
