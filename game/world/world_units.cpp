/*
 * Provides the fixed-point conversion from script tiles, the quarter-turn rotation table indexed
 * by the folded facing, and the projection of world points to screen pixels, either directly or
 * after the view rotation.
 */
#include "game/world/world_units.h"

#include "engine/script/script_numbers.h"

namespace {

struct Rotation {
    int32_t a, b, c, e;
};

// The rows are (a, b, c, e) for facings 0..3. Facing 1 sends (1, 0) to (0, -1), which is the -z
// direction.
constexpr Rotation kRotations[4] = {
    {1, 0, 0, 1},
    {0, 1, -1, 0},
    {-1, 0, 0, -1},
    {0, -1, 1, 0},
};

}  // namespace

int32_t ToFixed(double tiles) { return TruncateToInt32(tiles * static_cast<double>(kTileUnits)); }

RotatedPoint Rotate(int64_t x, int64_t z, int32_t d) {
    const Rotation& r = kRotations[Mod4(d)];
    return {r.a * x + r.b * z, r.c * x + r.e * z};
}

ScreenPoint Project(int64_t x, int64_t y, int64_t z) {
    ScreenPoint p;
    p.x = static_cast<int32_t>((x + z) * 24 / kTileUnits + 320);
    p.y = static_cast<int32_t>((x - 2 * y - z) * 12 / kTileUnits + 240);
    p.depth = static_cast<int32_t>((z - x - y) * 12 / kTileUnits);
    return p;
}

ScreenPoint ProjectInView(int64_t x, int64_t y, int64_t z, int32_t viewRotation) {
    const RotatedPoint r = Rotate(x, z, viewRotation);
    return Project(r.x, y, r.z);
}
