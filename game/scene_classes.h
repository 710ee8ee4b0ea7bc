#pragma once
// The scene classes of the game object. Each derives virtually from GameEngine, so the one
// game object holds one engine, and overrides the game hooks of its own modes. A scene
// whose behaviour is not there yet gives its hooks their idle bodies.

#include "engine/game_engine.h"

// Mode 1, and the adventure part the schedule scene shares; one in the game object.
class AdventureScene : public virtual GameEngine {
public:
    explicit AdventureScene(TextLayout& layout) : GameEngine(layout) {}
};

// Mode 2. The menu itself is not there yet: entering does nothing, and each frame shows
// the background picture.
class TitleMenuScene : public virtual GameEngine {
public:
    explicit TitleMenuScene(TextLayout& layout) : GameEngine(layout) {}
    bool EnterTitleMenu() override { return false; }
    bool UpdateTitleMenu() override { return DrawBackground(); }
};

// Mode 12's update.
class WeekMapScene : public virtual GameEngine {
public:
    explicit WeekMapScene(TextLayout& layout) : GameEngine(layout) {}
};

// Mode 13.
class ScheduleScene : public virtual GameEngine, public virtual AdventureScene {
public:
    explicit ScheduleScene(TextLayout& layout) : GameEngine(layout), AdventureScene(layout) {}
    // PREP only marks the schedule as prepared for the script: nothing more to do.
    bool OnPrepTag(GameCommand&) override { return true; }
};

// Mode 14.
class PrivateEventScene : public virtual GameEngine {
public:
    explicit PrivateEventScene(TextLayout& layout) : GameEngine(layout) {}
};

// A scene that overrides nothing.
class EmptyScene : public virtual GameEngine {
public:
    explicit EmptyScene(TextLayout& layout) : GameEngine(layout) {}
};

// Mode 5.
class EndingScene : public virtual GameEngine {
public:
    explicit EndingScene(TextLayout& layout) : GameEngine(layout) {}
};

// Mode 9.
class OptionsScene : public virtual GameEngine {
public:
    explicit OptionsScene(TextLayout& layout) : GameEngine(layout) {}
};

// Mode 10.
class PrologueScene : public virtual GameEngine {
public:
    explicit PrologueScene(TextLayout& layout) : GameEngine(layout) {}
};

// Mode 7.
class ExtrasScene : public virtual GameEngine {
public:
    explicit ExtrasScene(TextLayout& layout) : GameEngine(layout) {}
    KOV_EXTRAS_SCENE_HOOKS(KOV_DEFINE_IDLE_HOOK)
};

// Modes 15 and 16.
class GalleryViewerScene : public virtual GameEngine {
public:
    explicit GalleryViewerScene(TextLayout& layout) : GameEngine(layout) {}
    KOV_GALLERY_VIEWER_SCENE_HOOKS(KOV_DEFINE_IDLE_HOOK)
};

// Mode 20.
class MusicModeScene : public virtual GameEngine {
public:
    explicit MusicModeScene(TextLayout& layout) : GameEngine(layout) {}
    KOV_MUSIC_MODE_SCENE_HOOKS(KOV_DEFINE_IDLE_HOOK)
};

// Modes 3, 6, 50 and 53, the profile view and the map characters.
class MapModule : public virtual GameEngine {
public:
    explicit MapModule(TextLayout& layout) : GameEngine(layout) {}
    KOV_MAP_MODULE_HOOKS(KOV_DEFINE_IDLE_HOOK)
};
