// The object world's path search with the largest budget on an open 128 x 128 half-tile
// field, walled in, from one corner to the other: the search spends its whole budget.
// Prints "ratio path_search_vs_frame VALUE", the search time over one 25 ms frame (aim: at
// most 0.2, so a search does not stall a frame).

#include <cstdio>
#include <string>

#include "bench/best_seconds.h"
#include "game/world/object_world.h"

namespace {

constexpr int kField = 128;
constexpr int kFirst = 64;  // the field's first cell on both axes
constexpr double kFrameSeconds = 0.025;

// Object 0 stands in one half-tile cell and is stopped by walls (flag 1).
void BuildWalker(ObjectWorld& world) {
    WorldPart& part = world.Parts()[0];
    part.box = WorldBox{0, 0, 0, kHalfTile, kTileUnits, kHalfTile};
    world.Animations()[0].frames[0] = AnimationFrame{1, 0};
    world.Sets()[0].animations.fill(0);
    world.Components()[0].sets[0] = 0;
    world.Shapes()[0].slots[0].component = 0;
    WorldObject& walker = world.Objects()[0];
    walker.shape = 0;
    walker.blockingMask = 1;
    world.RestartAnimation(walker);
    const int32_t corner = (kFirst - HeightGrid::kOrigin) * kHalfTile;
    world.Place(walker, corner, 0, corner, 0);
}

}  // namespace

int main() {
    ObjectWorld world;
    for (int r = 0; r < HeightGrid::kSide; ++r) {
        for (int c = 0; c < HeightGrid::kSide; ++c) {
            const bool inside = c >= kFirst && c < kFirst + kField && r >= kFirst && r < kFirst + kField;
            world.Heights().At(c, r).flags = inside ? 0 : 1;
        }
    }
    BuildWalker(world);
    const int32_t far = (kFirst + kField - 1 - HeightGrid::kOrigin) * kHalfTile;
    std::string text;
    const double seconds =
        BestSeconds(5, [&] { world.FindPath(0, GridPathSearch::kMaxBudget, true, far, 0, far, text); });
    std::printf("path search, budget %d: %.2f ms (%s)\n", GridPathSearch::kMaxBudget, seconds * 1e3,
                text.substr(text.rfind("<SF IPCount")).c_str());
    std::printf("ratio path_search_vs_frame %.3f\n", seconds / kFrameSeconds);
    return 0;
}
