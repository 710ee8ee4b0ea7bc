#pragma once
// Modes 15 and 16.

#include "engine/frame/game_engine.h"

class GalleryViewerScene : public virtual GameEngine {
public:
    explicit GalleryViewerScene(TextLayout& layout) : GameEngine(layout) {}
    KOV_GALLERY_VIEWER_SCENE_HOOKS(KOV_DEFINE_IDLE_HOOK)
};
