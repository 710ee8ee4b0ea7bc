// The object world's ground and collisions: part boxes, footprint heights and the step
// test, gravity and landing, taking up targets, the overlap tests with their reactions, the
// ground probes and picks, painting the height grid, and the path search's walker.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/script/script_numbers.h"
#include "game/world/object_world.h"
#include "platform/crt_rand.h"

namespace {

// The y of both points of a step test: so low that only the terrain counts.
constexpr int64_t kGroundProbeY = -(int64_t{1} << 30);
// ScreenPick walks kPickLines diagonal lines of kPickCells grid cells each, starting 256 cells
// behind its first estimated cell so that the walk covers both sides of it. kPickRadius and
// kPickBelow are the pixel limits that a cell's projected point must meet.
constexpr int kPickLines = 5;
constexpr int kPickCells = 512;
constexpr int kPickRadius = 11;
constexpr int kPickBelow = 12;
// The runtime generator's bit 14 decides a tie.
constexpr int kCoinBit = 0x4000;

// An axis-aligned box in world units, with the low corner at (x0, y0, z0) and the high corner at
// (x1, y1, z1). ForEachBox builds one from a part's box shifted by the slot's position.
struct Box {
    int64_t x0, y0, z0, x1, y1, z1;
};

// Every comparison is strict, so boxes that only share a face do not overlap. For example, with
// a.x1 = 10 and b.x0 = 10, max(x0) = 10 is not less than min(x1) = 10, so the test fails.
bool Overlap(const Box& a, const Box& b) {
    return std::max(a.x0, b.x0) < std::min(a.x1, b.x1) && std::max(a.y0, b.y0) < std::min(a.y1, b.y1) &&
           std::max(a.z0, b.z0) < std::min(a.z1, b.z1);
}

// The path search asks the world whether one object can take a step. The search asks for
// the four neighbours of a point in a row, so the height at the point is kept.
class ObjectWalker final : public LatticeWalker {
public:
    // The walker keeps references, so the world and the object must outlive it. FindPath creates
    // it only for the length of one search.
    ObjectWalker(const ObjectWorld& world, const WorldObject& object) : world_(world), object_(object) {}
    // The from-height is measured with the object's current facing and the to-height with its
    // target facing. Only the destination's flags reach StepFits; the flags from the from-probe
    // are thrown away.
    bool CanStep(int64_t fromX, int64_t fromZ, int64_t toX, int64_t toZ) override {
        // The cache is keyed on the from point, so a row of four neighbour queries measures the
        // from-height once.
        if (!haveFrom_ || fromX != fromX_ || fromZ != fromZ_) {
            int32_t flags = 0;
            fromHeight_ = world_.GroundHeight(object_, fromX, fromZ, object_.now.facing, flags);
            fromX_ = fromX;
            fromZ_ = fromZ;
            haveFrom_ = true;
        }
        int32_t flags = 0;
        // A positive diff means the ground rises toward the destination. Both heights come from
        // the same low probe, so the probe's y cancels in the difference.
        const int64_t diff = world_.GroundHeight(object_, toX, toZ, object_.target.facing, flags) - fromHeight_;
        return ObjectWorld::StepFits(object_, diff, flags);
    }

private:
    const ObjectWorld& world_;
    const WorldObject& object_;
    bool haveFrom_ = false;
    int64_t fromX_ = 0, fromZ_ = 0, fromHeight_ = 0;
};

}  // namespace

// For each of the kSlots slots, a part is chosen. Terrain takes the part of the shown frame of the
// animation for 2 * Mod4(facing). Shown needs an animation at viewRotation_ + facing but uses
// channel.part, which RefreshShownParts fills. Slots without an animation or a part are skipped.
// The slot's x and z are rotated by the facing; its y is not.
template <typename Visit>
void ObjectWorld::ForEachBox(const WorldObject& object, int64_t x, int64_t y, int64_t z, int32_t facing,
                             PartChoice choice, Visit visit) const {
    const ObjectShape* shape = ShapeOf(object);
    // An object with no shape yields no boxes, so FootprintHeight gives 0 and BoxesOverlap gives
    // false for it.
    if (!shape) return;
    for (int k = 0; k < kSlots; ++k) {
        const ShapeSlot& slot = shape->slots[k];
        const AnimationChannel& channel = object.channels[k];
        int32_t partIndex = -1;
        if (choice == PartChoice::Terrain) {
            const PartAnimation* animation = SlotAnimation(object, slot, 2 * Mod4(facing));
            if (!animation) continue;
            partIndex = animation->frames[channel.Shown()].part;
        } else {
            if (!SlotAnimation(object, slot, viewRotation_ + facing)) continue;
            partIndex = channel.part;
        }
        const WorldPart* part = PartAt(partIndex);
        if (!part) continue;
        const RotatedPoint offset = Rotate(slot.x, slot.z, facing);
        const int64_t px = x + offset.x, py = y + slot.y, pz = z + offset.z;
        const WorldBox& b = part->box;
        visit(Box{px + b.x0, py + b.y0, pz + b.z0, px + b.x1, py + b.y1, pz + b.z1});
    }
}

// The height is the largest amount by which the ground under any terrain box rises above that
// box's bottom, never less than 0. For example, a box with bottom 100 over ground 400 gives 300,
// and a box with bottom 500 gives -100, so the result is 300. The same flags variable goes to
// every MaximumUnder call.
int64_t ObjectWorld::FootprintHeight(const WorldObject& object, int64_t x, int64_t y, int64_t z, int32_t facing,
                                     int32_t& flags) const {
    int64_t height = 0;
    ForEachBox(object, x, y, z, facing, PartChoice::Terrain, [&](const Box& box) {
        const int64_t ground = heights_->MaximumUnder(box.x0, box.y0, box.z0, box.x1, box.y1, box.z1, flags);
        height = std::max(height, ground - box.y0);
    });
    return height;
}

// Because the probe sits far below any ground, the result is the ground's height above the probe
// rather than above the object. Only the difference of two such heights has a meaning.
int64_t ObjectWorld::GroundHeight(const WorldObject& object, int64_t x, int64_t z, int32_t facing,
                                  int32_t& flags) const {
    return FootprintHeight(object, x, kGroundProbeY, z, facing, flags);
}

// diff is the destination's height minus the start's height, and only the destination's flags
// judge the step.
bool ObjectWorld::StepAllowed(const WorldObject& object, int64_t fromX, int64_t fromZ, int32_t fromFacing, int64_t toX,
                              int64_t toZ, int32_t toFacing, int64_t& diff) const {
    int32_t fromFlags = 0, toFlags = 0;
    diff = GroundHeight(object, toX, toZ, toFacing, toFlags) -
           GroundHeight(object, fromX, fromZ, fromFacing, fromFlags);
    return StepFits(object, diff, toFlags);
}

// The step is measured from the object's current position. The height difference goes to the
// script in tiles; a diff of 32400 prints as 0.500000.
std::string ObjectWorld::ProbeText(const WorldObject& object, int64_t x, int64_t z, int32_t facing) const {
    int64_t diff = 0;
    const bool movable = StepAllowed(object, object.now.x, object.now.z, object.now.facing, x, z, facing, diff);
    char text[128];
    std::snprintf(text, sizeof text, "<EVAL IVI=%f><EVAL IMovable=%s>", ToTiles(diff), movable ? "true" : "false");
    return text;
}

// With kGravity set, fallSpeed grows by fallAcceleration each call up to fallLimit, and y drops by
// fallBase + fallSpeed, all with 32-bit wrapping. For example, speed 10, acceleration 5 and limit
// 12 give a speed of 12; with fallBase 3, y drops by 15. Landing runs even without kGravity.
void ObjectWorld::ApplyGravity(WorldObject& object) {
    if (object.collisionFlags & kGravity) {
        object.fallSpeed = std::min(WrapAdd(object.fallSpeed, object.fallAcceleration), object.fallLimit);
        object.now.y = WrapSub(object.now.y, WrapAdd(object.fallBase, object.fallSpeed));
    }
    if (object.collisionFlags & kNoLanding) return;
    int32_t flags = 0;
    const int64_t lift = FootprintHeight(object, object.now.x, object.now.y, object.now.z, object.now.facing, flags);
    // A lift of 0 means no terrain box is below the ground, so the fall speed is kept.
    if (lift == 0) return;
    object.fallSpeed = 0;
    // The object is raised by exactly the deepest box's depth into the ground, which leaves that
    // box resting on it.
    object.now.y = Wrap32(object.now.y + lift);
    object.collisionResult |= kLifted;
}

// Same lift as in ApplyGravity, but applied to the target placement, and no collisionResult bit is
// set.
void ObjectWorld::SnapToGround(WorldObject& object) {
    int32_t flags = 0;
    Placement& t = object.target;
    const int64_t lift = FootprintHeight(object, t.x, t.y, t.z, t.facing, flags);
    if (lift == 0) return;
    t.y = Wrap32(t.y + lift);
    object.fallSpeed = 0;
}

// Returns false so that callers can return its result directly; the pause for pauseAfterBlock is
// applied only when hold is set.
bool ObjectWorld::RefuseTarget(WorldObject& object, const Placement& old, bool hold) {
    if (hold) Hold(object, object.pauseAfterBlock);
    object.target = old;
    object.moving = false;
    object.collisionResult |= kTargetRefused;
    return false;
}

// The index is not checked here, unlike WalkTo. The target is snapped to the ground before the
// overlap test, so the test sees the snapped target. Without kTestNewTarget the pose is left
// unchanged.
bool ObjectWorld::TryTarget(int32_t i, const Placement& target) {
    WorldObject& object = objects_[i];
    const Placement old = object.target;
    object.target = target;
    object.moving = true;
    SnapToGround(object);
    if (object.collisionFlags & kTestNewTarget) {
        if (TestMovingOverlap(i)) return RefuseTarget(object, old, true);
        SetPose(object, kPoseWalking);
    }
    return true;
}

// A negative facing keeps the target's current facing. The screen point is projected without the
// view rotation. A refusal does not pause the object, and the walking pose is set even when
// kTestNewTarget is clear.
bool ObjectWorld::WalkTo(int32_t i, int32_t x, int32_t y, int32_t z, int32_t facing) {
    if (!IsObject(i)) return false;
    WorldObject& object = objects_[i];
    const Placement old = object.target;
    Placement& t = object.target;
    t.x = x;
    t.y = y;
    t.z = z;
    // Mod4 folds any facing into 0..3, so 5 becomes 1.
    if (facing >= 0) t.facing = Mod4(facing);
    const ScreenPoint p = Project(x, y, z);
    t.screenX = p.x;
    t.screenY = p.y;
    t.depth = p.depth;
    object.moving = true;
    SnapToGround(object);
    if ((object.collisionFlags & kTestNewTarget) && TestMovingOverlap(i)) return RefuseTarget(object, old, false);
    SetPose(object, kPoseWalking);
    return true;
}

// forward and side are rotated by the target's facing. With facing 1, forward 10 gives a step of
// (x 0, z -10). The turn is added with TurnFacing, so turn 3 from facing 2 gives facing 1. The
// index is not checked.
void ObjectWorld::WalkRelative(int32_t i, int32_t forward, int32_t side, int32_t turn) {
    WorldObject& object = objects_[i];
    const Placement old = object.target;
    Placement& t = object.target;
    const RotatedPoint step = Rotate(forward, side, t.facing);
    t.x = Wrap32(t.x + step.x);
    t.z = Wrap32(t.z + step.z);
    t.facing = TurnFacing(turn, t.facing);
    object.moving = true;
    SnapToGround(object);
    // Without kTestNewTarget the pose is not touched, unlike in WalkTo.
    if (!(object.collisionFlags & kTestNewTarget)) return;
    if (TestMovingOverlap(i)) {
        RefuseTarget(object, old, false);
    } else {
        SetPose(object, kPoseWalking);
    }
}

// For each object that has a shape, a non-negative state and a positive level, each channel takes
// the part of its shown frame under the current view. A channel whose frame names no existing part
// keeps its old part. The overlap tests call this first because Shown boxes read channel.part.
void ObjectWorld::RefreshShownParts() {
    for (WorldObject& object : objects_) {
        if (object.shape < 0 || object.state < 0 || object.level <= 0) continue;
        const ObjectShape* shape = ShapeOf(object);
        if (!shape) continue;
        for (int k = 0; k < kSlots; ++k) {
            const PartAnimation* animation = SlotAnimation(object, shape->slots[k], viewRotation_ + object.now.facing);
            if (!animation) continue;
            AnimationChannel& channel = object.channels[k];
            const int32_t part = animation->frames[channel.Shown()].part;
            if (PartAt(part)) channel.part = part;
        }
    }
}

// True when any shown box of a, at aAt, meets any shown box of b, at bAt. Once hit is set, the
// rest of the outer visits return at once.
bool ObjectWorld::BoxesOverlap(const WorldObject& a, const Placement& aAt, const WorldObject& b,
                               const Placement& bAt) const {
    bool hit = false;
    ForEachBox(a, aAt.x, aAt.y, aAt.z, aAt.facing, PartChoice::Shown, [&](const Box& boxA) {
        if (hit) return;
        ForEachBox(b, bAt.x, bAt.y, bAt.z, bAt.facing, PartChoice::Shown,
                   [&](const Box& boxB) { hit = hit || Overlap(boxA, boxB); });
    });
    return hit;
}

// The mover's target placement is tested against the current placement of every other object at
// level 1 or above that has kSolid or kBlocksMoving set. Every object's bumps count is cleared
// first, so the counts reflect only this test.
bool ObjectWorld::TestMovingOverlap(int32_t mover) {
    RefreshShownParts();
    for (WorldObject& object : objects_) object.bumps = 0;
    WorldObject& m = objects_[mover];
    for (int32_t i = 0; i < kObjects; ++i) {
        WorldObject& other = objects_[i];
        if (i == mover || other.level < 1 || !(other.collisionFlags & (kSolid | kBlocksMoving))) continue;
        if (m.bumps > 0 && other.bumps > 0) continue;
        if (!BoxesOverlap(m, m.target, other, other.now)) continue;
        ++m.bumps;
        ++other.bumps;
    }
    for (int32_t i = 0; i < kObjects; ++i) {
        WorldObject& other = objects_[i];
        if (i == mover || other.bumps == 0) continue;
        // Both bits are required. For example, an object with kBlocksMoving and kStopWhenHit but
        // not kSolid can refuse the mover but is not stopped itself.
        if ((other.collisionFlags & (kSolid | kStopWhenHit)) != (kSolid | kStopWhenHit)) continue;
        const int32_t facing = other.target.facing;
        // The struck object's target is pulled back to where it is now, keeping the facing it was
        // turning to.
        other.target = other.now;
        other.target.facing = facing;
        other.collisionResult |= kStoppedByMover;
        SetPose(other, kPoseArrived);
    }
    return m.bumps > 0;
}

// Every pair of solid objects is compared at their current placements. A pair is met twice, as (i,
// j) and (j, i); by the second visit both already have bumps, so each overlap counts once per
// object. bumpedWith keeps the latest partner.
void ObjectWorld::TestOverlaps() {
    RefreshShownParts();
    for (WorldObject& object : objects_) {
        object.bumps = 0;
        object.bumpedWith = -1;
    }
    for (int32_t i = 0; i < kObjects; ++i) {
        WorldObject& a = objects_[i];
        if (a.level <= 0 || !(a.collisionFlags & kSolid)) continue;
        for (int32_t j = 0; j < kObjects; ++j) {
            WorldObject& b = objects_[j];
            if (j == i || b.level < 1 || !(b.collisionFlags & kSolid)) continue;
            // Once both objects have a bump they are not compared again, so an object gathers
            // further bumps only from partners that are still unbumped.
            if (a.bumps > 0 && b.bumps > 0) continue;
            if (!BoxesOverlap(a, a.now, b, b.now)) continue;
            ++a.bumps;
            ++b.bumps;
            a.bumpedWith = j;
            b.bumpedWith = i;
        }
    }
    for (WorldObject& object : objects_) {
        if (object.bumps == 0 || !(object.collisionFlags & kSolid)) continue;
        // BumpPause reads the partner's current position, and a partner earlier in the array has
        // already been moved back to its previous position in this loop.
        Hold(object, BumpPause(object));
        const int32_t facing = object.now.facing;
        // The object goes back to its previous placement but keeps its present facing.
        object.now = object.previous;
        object.now.facing = facing;
        object.collisionResult |= kPushedBack;
    }
}

// Of two objects that ran into each other, the one whose own step made the gap smaller
// waits; a tie, or several bumps, is decided by a coin.
int32_t ObjectWorld::BumpPause(const WorldObject& object) const {
    // The distance is measured only for one bump with a valid partner. For example, with dx =
    // -100, dz = 0, object.vx = 50 and other.vx = 0, a = |-100 + 50| = 50 and b = 100. Since a <
    // b, the object waits pauseAfterBump.
    if (object.bumps == 1 && IsObject(object.bumpedWith)) {
        const WorldObject& other = objects_[object.bumpedWith];
        const int64_t dx = int64_t{object.now.x} - other.now.x, dz = int64_t{object.now.z} - other.now.z;
        const int64_t a = Abs64(dz + object.vz) + Abs64(dx + object.vx);
        const int64_t b = Abs64(dz - other.vz) + Abs64(dx - other.vx);
        if (a < b) return object.pauseAfterBump;
        if (a > b) return 0;
    }
    // CrtRand is called only on this path, so the number of draws depends on how many pauses are
    // ties or multiple bumps.
    return (CrtRand() & kCoinBit) != 0 ? object.pauseAfterBump : 0;
}

// Every cell gets height + the tile's height and the tile's value. An unknown code gives 0 for
// both, and the cell flags are not changed, unlike in GridRow.
void ObjectWorld::FillHeights(int32_t height, const std::string& code) {
    const TileType* tile = tileTypes_.Find(code);
    const int32_t tileHeight = tile ? tile->height : 0, value = tile ? tile->value : 0;
    for (GroundCell& cell : heights_->Cells()) {
        cell.height = WrapAdd(height, tileHeight);
        cell.value = value;
    }
}

void ObjectWorld::GridRow(double x, int32_t height, double z, int32_t& counter, const std::string& row) {
    const double rowAt = std::floor(2.0 * z) + HeightGrid::kOrigin;
    if (!(rowAt >= 0.0 && rowAt < HeightGrid::kSide)) return;
    const double columnAt = std::floor(2.0 * x) + HeightGrid::kOrigin;
    if (!(columnAt < HeightGrid::kSide)) return;
    const int r = static_cast<int>(rowAt);
    // A start further left than the row is long never reaches the grid.
    int64_t c = static_cast<int64_t>(std::max(columnAt, -static_cast<double>(row.size())));
    for (size_t p = 0; p + 1 < row.size() && c < HeightGrid::kSide; p += 2, ++c) {
        if (c < 0) continue;
        const TileType* tile = tileTypes_.Find(std::string_view(row).substr(p, 2));
        if (!tile) continue;
        GroundCell& cell = heights_->At(static_cast<int>(c), r);
        cell.height = WrapAdd(tile->height, height);
        cell.value = tile->value;
        cell.flags = tile->flags;
        // Each tile with a shape places object number counter at the cell and advances counter,
        // even when counter does not name an object.
        if (tile->shape < 0) continue;
        if (IsObject(counter)) {
            WorldObject& object = objects_[counter];
            object.shape = tile->shape;
            Place(object, static_cast<int32_t>((c - HeightGrid::kOrigin) * kHalfTile), cell.height,
                  (r - HeightGrid::kOrigin) * kHalfTile, -1);
        }
        counter = WrapAdd(counter, 1);
    }
}

// u and w are a view-space ground point estimated from the pointer. Rotating by 4 - viewRotation_
// undoes the view rotation to give the starting cell. The walk then runs five parallel lines in
// the view's diagonal step direction. The outputs are written only when a cell is accepted, so
// they keep their old values when the result is false.
bool ObjectWorld::ScreenPick(int32_t screenX, int32_t screenY, int32_t limitsObject, int32_t& x, int32_t& y,
                             int32_t& z) const {
    const int64_t sx = screenX, sy = screenY;
    const int64_t u = TruncateToInt32((static_cast<double>(sx - sy) / 48.0 + 10.0 / 3.0) * kTileUnits);
    const int64_t w = TruncateToInt32((static_cast<double>(sx + sy) / 48.0 - 50.0 / 3.0) * kTileUnits);
    const RotatedPoint start = Rotate(w, u, 4 - viewRotation_);
    const int64_t c0 = (2 * start.x + 8294400) / kTileUnits, r0 = (2 * start.z + 8294400) / kTileUnits;
    static constexpr int kStep[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    const int64_t dc = kStep[viewRotation_][0], dr = kStep[viewRotation_][1];
    const WorldObject* limits = IsObject(limitsObject) ? &objects_[limitsObject] : nullptr;
    bool found = false;
    int64_t bestHeight = INT64_MIN, bestDepth = INT64_MIN;
    for (int k = 0; k < kPickLines; ++k) {
        // Line k starts 256 steps back and is shifted by (k - 2) * dc rows, so the lines lie at
        // offsets -2 to +2 around the start.
        int64_t c = c0 - 256 * dc, r = r0 - 256 * dr - 2 * dc + k * dc;
        for (int s = 0; s < kPickCells; ++s, c += dc, r += dr) {
            // Off-grid cells are skipped without ending the line, so a line that is partly off the
            // grid still scans its part inside the grid.
            if (c < 0 || c >= HeightGrid::kSide || r < 0 || r >= HeightGrid::kSide) continue;
            const int32_t height = heights_->At(static_cast<int>(c), static_cast<int>(r)).height;
            if (limits) {
                // The rise is taken in 64 bits. A cell outside the limiting object's
                // lowerStep..upperStep range from its target y is never picked.
                const int64_t rise = int64_t{height} - limits->target.y;
                if (rise < limits->lowerStep || rise > limits->upperStep) continue;
            }
            // A lower cell never replaces a higher pick, but a cell of equal height can.
            if (height < bestHeight) continue;
            const int64_t wx = (c - HeightGrid::kOrigin) * kHalfTile, wz = (r - HeightGrid::kOrigin) * kHalfTile;
            const ScreenPoint p = ProjectInView(wx, height, wz, viewRotation_);
            const int64_t ax = PickDistance(sx - p.x);
            if (ax >= kPickRadius) continue;
            const int64_t dy = sy - p.y;
            // A cell is accepted when the pointer lies inside the diamond ax + 2|dy| < 11, or when
            // it lies 0..11 pixels below the point and beats the best depth. For example, ax = 4
            // and dy = 3 gives 10 and is accepted outright, while dy = 5 gives 14 and depends on
            // the depth test.
            if (ax + 2 * Abs64(dy) < kPickRadius || (dy >= 0 && dy < kPickBelow && p.depth - dy / 2 > bestDepth)) {
                x = static_cast<int32_t>(wx);
                y = height;
                z = static_cast<int32_t>(wz);
                bestHeight = height;
                bestDepth = p.depth - dy / 2;
                found = true;
            }
        }
    }
    return found;
}

// The search runs from the object's target position, not its current one, to the destination or,
// without one, to that same point. The y argument is not read. IPFound is always 1 for a valid
// object, and IPCount repeats the budget the caller passed.
bool ObjectWorld::FindPath(int32_t i, int32_t budget, bool haveDestination, int32_t x, int32_t, int32_t z,
                           std::string& text) {
    if (!IsObject(i)) return false;
    const WorldObject& object = objects_[i];
    ObjectWalker walker(*this, object);
    std::string path;
    pathSearch_->Find(walker, object.target.x, object.target.z, haveDestination ? x : object.target.x,
                      haveDestination ? z : object.target.z, budget, path);
    text = "<SF IPFound 1><SF IPath " + path + "><SF IPCount " + FormatInt(budget) + ">";
    return true;
}
