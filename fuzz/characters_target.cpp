// The map characters' block "_characters_" on an input: a block the game takes is saved
// again and taken back the same, and the characters then meet the player as the map does.

#include <string>

#include "fuzz/fuzz_target.h"
#include "game/map/state/map_characters.h"

void FuzzCharacters(std::string_view input) {
    MapCharacters characters;
    const bool valid = MapCharacters::IsValidBlock(input);
    FuzzCheck(characters.LoadBlock(input) == valid, "a block loads exactly when it is valid");
    if (!valid) return;
    const std::string saved = characters.SaveBlock();
    MapCharacters again;
    FuzzCheck(again.LoadBlock(saved), "a saved block loads");
    FuzzCheck(again.SaveBlock() == saved, "a block saved after a load is saved the same again");
    // PlaceCharacters takes any phase (another than 0..2 changes nothing); PickSite is
    // asked only of the plans and phases there are.
    for (int32_t phase = -1; phase <= 3; ++phase) {
        again.PlaceCharacters(phase);
        if (phase < 0 || phase > 2) continue;
        for (int32_t c = 0; c < kMapCharacterCount; ++c) {
            for (int32_t plan = 0; plan < kPlanCount; ++plan) again.PickSite(again[c], plan, phase);
        }
    }
}
