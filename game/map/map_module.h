#pragma once
// Modes 3, 6, 50 and 53, the profile view, the map characters and the hot spots.

#include <array>
#include <string>

#include "engine/frame/game_engine.h"
#include "game/map/hot_spot_table.h"

// The labels a click on a map character and a hover over it jump to (CA).
struct CharacterLabels {
    std::string click;
    std::string hover;
};

class MapModule : public virtual GameEngine {
public:
    static constexpr int kCharacters = 16;

    explicit MapModule(TextLayout& layout) : GameEngine(layout) {}
    KOV_MAP_MODULE_HOOKS(KOV_DEFINE_IDLE_HOOK)

    HotSpotTable& HotSpots() { return hotSpots_; }
    // Characters 0..15 are the letters A to P.
    std::array<CharacterLabels, kCharacters>& CharacterLabelTable() { return characterLabels_; }

private:
    HotSpotTable hotSpots_;
    std::array<CharacterLabels, kCharacters> characterLabels_;
};
