#pragma once
// A scene that overrides nothing.

#include "engine/frame/game_engine.h"

class EmptyScene : public virtual GameEngine {
public:
    explicit EmptyScene(TextLayout& layout) : GameEngine(layout) {}
};
