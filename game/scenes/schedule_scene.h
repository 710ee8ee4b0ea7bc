#pragma once
// Mode 13.

#include "engine/frame/game_engine.h"
#include "game/scenes/adventure_scene.h"

class ScheduleScene : public virtual GameEngine, public virtual AdventureScene {
public:
    explicit ScheduleScene(TextLayout& layout) : GameEngine(layout), AdventureScene(layout) {}
    // PREP only marks the schedule as prepared for the script: nothing more to do.
    bool OnPrepTag() override { return true; }
};
