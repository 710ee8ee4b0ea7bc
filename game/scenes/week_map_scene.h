#pragma once
// Mode 12's update.

#include "engine/frame/game_engine.h"

class WeekMapScene : public virtual GameEngine {
public:
    explicit WeekMapScene(TextLayout& layout) : GameEngine(layout) {}
};
