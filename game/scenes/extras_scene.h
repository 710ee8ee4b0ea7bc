#pragma once
// Mode 7.

#include "engine/frame/game_engine.h"

class ExtrasScene : public virtual GameEngine {
public:
    explicit ExtrasScene(TextLayout& layout) : GameEngine(layout) {}
    KOV_EXTRAS_SCENE_HOOKS(KOV_DEFINE_IDLE_HOOK)
};
