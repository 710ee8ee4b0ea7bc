#pragma once
// Mode 20.

#include "engine/frame/game_engine.h"

class MusicModeScene : public virtual GameEngine {
public:
    explicit MusicModeScene(TextLayout& layout) : GameEngine(layout) {}
    KOV_MUSIC_MODE_SCENE_HOOKS(KOV_DEFINE_IDLE_HOOK)
};
