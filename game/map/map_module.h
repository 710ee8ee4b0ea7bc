#pragma once
// Modes 3, 6, 50 and 53, the profile view, the map characters and the hot spots.

#include "engine/frame/game_engine.h"
#include "game/map/hot_spot_table.h"

class MapModule : public virtual GameEngine {
public:
    explicit MapModule(TextLayout& layout) : GameEngine(layout) {}
    KOV_MAP_MODULE_HOOKS(KOV_DEFINE_IDLE_HOOK)

    HotSpotTable& HotSpots() { return hotSpots_; }

private:
    HotSpotTable hotSpots_;
};
