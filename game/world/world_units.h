#pragma once
// The world's units: signed 32-bit fixed point with 64800 units per tile (y up), facings
// 0 = +x, 1 = -z, 2 = -x, 3 = +z, the rotation of each facing and the projection to the
// 640x480 screen. Coordinates wrap in 32 bits when stored; sums and products that feed a
// comparison or a division are taken in 64 bits.

#include <cstdint>

inline constexpr int32_t kTileUnits = 64800;
inline constexpr int32_t kHalfTile = 32400;

// A script's value in tiles as fixed point, truncated toward zero (out of range or NaN
// gives INT32_MIN, as the processor's conversion does).
int32_t ToFixed(double tiles);
// Fixed point back to tiles, as the script receives it.
inline float ToTiles(int64_t units) { return static_cast<float>(units) * (1.0f / kTileUnits); }

inline int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int64_t Abs64(int64_t value) { return value < 0 ? -value : value; }
// The pointer's distance from a centre when picking: a negative difference counts as its
// magnitude minus one.
inline int64_t PickDistance(int64_t d) { return d >= 0 ? d : -d - 1; }

// A facing or rotation folded into 0..3 (floor modulo, so -1 gives 3).
inline int32_t Mod4(int32_t d) { return ((d % 4) + 4) % 4; }
// (a + b + 4) mod 4 without overflow: 2^32 is a multiple of 4.
inline int32_t TurnFacing(int32_t a, int32_t b) { return Mod4(WrapAdd(a, b)); }

// A point (x, z) rotated by facing d: (a x + b z, c x + e z).
struct RotatedPoint {
    int64_t x;
    int64_t z;
};
RotatedPoint Rotate(int64_t x, int64_t z, int32_t d);

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 0;
};
// screen x = (x + z) * 24 / 64800 + 320, y = (x - 2y - z) * 12 / 64800 + 240,
// depth = (z - x - y) * 12 / 64800, each division truncating toward zero.
ScreenPoint Project(int64_t x, int64_t y, int64_t z);
// The point's (x, z) rotated by the view rotation, then projected.
ScreenPoint ProjectInView(int64_t x, int64_t y, int64_t z, int32_t viewRotation);

// A distance that cannot be held in int32 saturates to 2^31 - 1.
inline int32_t SaturateDistance(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }
