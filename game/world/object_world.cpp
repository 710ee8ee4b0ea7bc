// The object world's tables, its tick, and what one object does in it: command strings,
// movement, following, facing, pose and state, animation and levels.

#include "game/world/object_world.h"

#include <cstdio>

#include "engine/script/script_numbers.h"

namespace {

// StepLevel clamps an object's level into 0 to kMaxLevel and zeroes its level step at either end,
// so a rising or sinking level stops there.
constexpr int32_t kMaxLevel = 8;
// Follow leaves a follower alone while its Manhattan distance to the leader is at most this, and
// it snaps a far follower back to exactly this distance along the dominant axis.
constexpr int32_t kFollowDistance = kTileUnits;

// Goes through WrapSub, like the rest of the coordinate arithmetic, so that reversing a speed
// stays on the same wrapping path.
int32_t Negate(int32_t v) { return WrapSub(0, v); }

}  // namespace

// Each table is sized once to its constant and never resized. The draw list holds kObjects *
// kSlots entries, which is one per slot of every object.
ObjectWorld::ObjectWorld()
    : images_(kImages),
      parts_(kParts),
      animations_(kAnimations),
      sets_(kSets),
      components_(kComponents),
      shapes_(kShapes),
      objects_(kObjects),
      heights_(std::make_unique<HeightGrid>()),
      pathSearch_(std::make_unique<GridPathSearch>()),
      labels_(kObjects),
      entries_(kDrawEntries),
      order_(kDrawEntries) {}

// An object without a shape, for example shape -1, gets null, and callers skip it.
const ObjectShape* ObjectWorld::ShapeOf(const WorldObject& object) const {
    return object.shape >= 0 && object.shape < kShapes ? &shapes_[object.shape] : nullptr;
}

const WorldPart* ObjectWorld::PartAt(int32_t index) const {
    return index >= 0 && index < kParts ? &parts_[index] : nullptr;
}

// Follows component, then the set for the object's state, then the animation for the direction.
// Any index outside its table along that chain ends in null, so a partly filled table silently
// shows nothing for that slot.
const PartAnimation* ObjectWorld::SlotAnimation(const WorldObject& object, const ShapeSlot& slot,
                                                int32_t direction) const {
    if (slot.component < 0 || slot.component >= kComponents || object.state < 0 || object.state >= kStates) {
        return nullptr;
    }
    const int32_t set = components_[slot.component].sets[object.state];
    if (set < 0 || set >= kSets) return nullptr;
    const int32_t animation = sets_[set].animations[Mod4(direction)];
    return animation >= 0 && animation < kAnimations ? &animations_[animation] : nullptr;
}

// Each object's previous placement is saved before its commands and movement, so UndoFailedStep
// can return it to where the tick began. Look-at turns run only after every object has moved, so
// they aim at final positions. Previous is reset to now before gravity, so the second overlap test
// starts from the post-movement positions.
void ObjectWorld::Tick() {
    for (int32_t i = 0; i < kObjects; ++i) {
        WorldObject& object = objects_[i];
        object.previous = object.now;
        RunCommands(object, i);
        // In follow mode Move reports arrival every tick, so a follower with an empty command
        // string keeps getting the arrived pose. SetState then skips the restart when the state is
        // unchanged.
        if (Move(object) && object.commands.empty()) SetPose(object, kPoseArrived);
        Follow(object);
        // Only objects whose collisionFlags carry kUndoFailedStep have their step checked against
        // the terrain.
        if (object.collisionFlags & kUndoFailedStep) UndoFailedStep(object);
    }
    for (WorldObject& object : objects_) {
        if (IsObject(object.lookAt)) TurnToward(object, objects_[object.lookAt]);
    }
    for (WorldObject& object : objects_) Animate(object);
    for (WorldObject& object : objects_) StepLevel(object);
    TestOverlaps();
    for (WorldObject& object : objects_) object.previous = object.now;
    for (WorldObject& object : objects_) ApplyGravity(object);
    TestOverlaps();
}

void ObjectWorld::SetPose(WorldObject& object, int32_t pose) {
    object.pose = pose;
    // The pose must index poseStates, because it is not range-checked. Going through SetState
    // means a pose that maps to the current state does not restart the animation.
    SetState(object, object.poseStates[pose]);
}

void ObjectWorld::SetState(WorldObject& object, int32_t state) {
    // A state below -1 is ignored. -1 is accepted, and Animate then does nothing for the object
    // until a state of 0 or more is set.
    if (state < -1 || state == object.state) return;
    object.state = state;
    RestartAnimation(object);
}

void ObjectWorld::RestartAnimation(WorldObject& object) {
    object.channels.fill(AnimationChannel{});
    Animate(object);
    // The +1 offsets the decrement in the next Animate call, so the frame chosen here shows for
    // its full duration.
    for (AnimationChannel& channel : object.channels) channel.countdown = WrapAdd(channel.countdown, 1);
}

void ObjectWorld::SetFacing(WorldObject& object, int32_t facing) {
    // An object with facingFixed ignores every facing change, including those made by walking,
    // following and look-at.
    if (!object.facingFixed) object.now.facing = Mod4(facing);
}

void ObjectWorld::Hold(WorldObject& object, int32_t ticks) {
    // While pause is above 0, RunCommands counts it down and Move does nothing.
    object.pause = ticks;
    SetPose(object, kPoseHeld);
}

void ObjectWorld::TurnToward(WorldObject& object, const WorldObject& other) {
    const int64_t dx = int64_t{other.now.x} - object.now.x, dz = int64_t{other.now.z} - object.now.z;
    // The dominant axis decides the facing, and ties go to x. For example, dx = 3 and dz = -5 give
    // facing 1. Equal positions give facing 2, because dx < 1 covers 0.
    if (Abs64(dx) >= Abs64(dz)) {
        SetFacing(object, dx < 1 ? 2 : 0);
    } else {
        SetFacing(object, dz > 0 ? 3 : 1);
    }
}

// Step A: the command string, read only while the object stands on its target.
void ObjectWorld::RunCommands(WorldObject& object, int32_t i) {
    // A pause consumes the whole tick, and no commands are read until it has run out.
    if (object.pause > 0) {
        --object.pause;
        return;
    }
    if (!object.commandsEnabled || object.commands.empty()) return;
    // Only x and z are compared, so a target that differs only in y still counts as reached.
    if (Abs64(int64_t{object.target.z} - object.now.z) + Abs64(int64_t{object.target.x} - object.now.x) != 0) return;
    std::string& commands = object.commands;
    while (!commands.empty()) {
        const char c = commands[0];
        switch (c) {
        case '0':
        case '1':
        case '2':
        case '3':
        case 'e':
        case 'n':
        case 's':
        case 'w':
            // A refused step keeps its character for after the pause.
            if (TakeMovementCommand(i, c)) commands.erase(0, 1);
            // At most one movement step is taken per tick.
            return;
        case 'P':
        case 'S': {
            commands.erase(0, 1);
            int32_t number = -1;
            size_t used = 0;
            size_t length = 0;
            // The number and its ';' are consumed only when a ';' directly follows it. For
            // example, "S5;n" becomes "n" with number 5, and the loop continues with 'n' in the
            // same tick. Without the ';', number stays -1 and the text after the letter stays.
            if (ScanInt(commands, number, &used) && used < commands.size() && commands[used] == ';') length = used + 1;
            commands.erase(0, length);
            if (c == 'P') {
                // A P with no readable number holds with -1. That sets the held pose but pauses
                // nothing, since pause > 0 fails.
                Hold(object, number);
            } else if (number < kStates) {
                // Negative numbers also pass this check. SetState then drops values below -1.
                SetState(object, number);
            }
            break;
        }
        case 'd':
            commands.erase(0, 1);
            if (!commands.empty()) {
                // The facing is only stored here. Setting moving makes the next Move snap onto the
                // target, where it applies the facing when faceMovement is set. A trailing 'd'
                // with nothing after it is simply dropped.
                object.target.facing = Mod4(commands[0] - '0');
                object.moving = true;
                commands.erase(0, 1);
            }
            break;
        // An unknown character is dropped and ends the reading for this tick.
        default: commands.erase(0, 1); return;
        }
    }
}

bool ObjectWorld::TakeMovementCommand(int32_t i, char command) {
    Placement target = objects_[i].target;
    switch (command) {
    // Digits and letters use different axes and signs: '1' and 's' both lower z, while '3' and 'n'
    // raise it. Only the digits also set the target facing; letters keep it.
    case '0': target.x = WrapAdd(target.x, kHalfTile); break;
    case '1': target.z = WrapSub(target.z, kHalfTile); break;
    case '2': target.x = WrapSub(target.x, kHalfTile); break;
    case '3': target.z = WrapAdd(target.z, kHalfTile); break;
    case 'e': target.x = WrapAdd(target.x, kHalfTile); break;
    case 'n': target.z = WrapAdd(target.z, kHalfTile); break;
    case 's': target.z = WrapSub(target.z, kHalfTile); break;
    // 'w' is the only character left that reaches this case.
    default: target.x = WrapSub(target.x, kHalfTile); break;
    }
    if (command >= '0' && command <= '3') target.facing = command - '0';
    // The screen fields are recomputed so the proposed target is complete before TryTarget judges
    // it. A false result leaves the command character in place.
    const ScreenPoint p = Project(target.x, target.y, target.z);
    target.screenX = p.x;
    target.screenY = p.y;
    target.depth = p.depth;
    return TryTarget(i, target);
}

// Step B: true when the object arrived.
bool ObjectWorld::Move(WorldObject& object) {
    if (object.pause > 0) return false;
    Placement& now = object.now;
    // Velocity mode adds velocity every tick and drags the target along with it, so it never
    // reports arrival.
    if (object.mode == kVelocity) {
        now.x = WrapAdd(now.x, object.vx);
        now.y = WrapAdd(now.y, object.vy);
        now.z = WrapAdd(now.z, object.vz);
        if (object.faceMovement) SetFacing(object, object.target.facing);
        object.target = now;
        return false;
    }
    if (object.mode == kFollow) return true;
    bool arrived = false;
    if (object.moving) {
        const int64_t dx = int64_t{object.target.x} - now.x, dz = int64_t{object.target.z} - now.z;
        const int64_t s = object.speed;
        // The object lands on its target once both remaining distances are under speed. For
        // example, with speed 4, x 10 and target 12, it snaps to 12, vx becomes 2, and the clamp
        // below returns it to 12.
        if (Abs64(dx) < s && Abs64(dz) < s) {
            if (object.faceMovement) SetFacing(object, object.target.facing);
            now.x = object.target.x;
            now.z = object.target.z;
            arrived = object.commands.empty();
            // The differences stay the velocity: the overshoot below brings the object back
            // onto its target and makes it settle on the next tick.
            object.vx = Wrap32(dx);
            object.vz = Wrap32(dz);
        } else if (Abs64(dx) < Abs64(dz)) {
            object.vz = dz > 0 ? object.speed : Negate(object.speed);
            SetFacing(object, dz > 0 ? 3 : 1);
            object.vx = 0;
        } else {
            object.vx = dx >= 1 ? object.speed : Negate(object.speed);
            SetFacing(object, dx >= 1 ? 0 : 2);
            object.vz = 0;
        }
        // Walking never changes y.
        object.vy = 0;
        object.moving = false;
    }
    now.x = WrapAdd(now.x, object.vx);
    now.y = WrapAdd(now.y, object.vy);
    now.z = WrapAdd(now.z, object.vz);
    // Only the axis that has velocity is checked, x first. Passing the target clamps onto it and
    // sets moving, so the next tick chooses a new leg or settles. For example, with speed 4 from x
    // 0 toward 10, the object goes to 4, then 8, then 12, which is clamped to 10.
    if ((object.vx > 0 && now.x >= object.target.x) || (object.vx < 0 && now.x <= object.target.x)) {
        now.x = object.target.x;
        object.moving = true;
    } else if (object.vx == 0 &&
               ((object.vz > 0 && now.z >= object.target.z) || (object.vz < 0 && now.z <= object.target.z))) {
        now.z = object.target.z;
        object.moving = true;
    }
    // Arrival is reported only by the settling branch, and only when no commands remain.
    return arrived;
}

// Step C: a follower keeps one tile from its leader.
void ObjectWorld::Follow(WorldObject& object) {
    if (object.mode != kFollow || !IsObject(object.leader)) return;
    const Placement& leader = objects_[object.leader].now;
    const int64_t dx = int64_t{leader.x} - object.now.x, dz = int64_t{leader.z} - object.now.z;
    if (Abs64(dx) + Abs64(dz) <= kFollowDistance) return;
    // Different facing parity means one object faces along x and the other along z. Near a corner
    // the follower keeps walking along its own axis until it is in line, instead of cutting
    // across.
    const bool crossing = (object.now.facing & 1) != (leader.facing & 1);
    if (crossing && Abs64(dx) <= kFollowDistance && Abs64(dz) <= kFollowDistance) {
        const bool alongX = object.now.facing == 0 || object.now.facing == 2;
        MoveToward(object, alongX, alongX ? dx : dz);
    } else if (Abs64(dx) > Abs64(dz)) {
        if (Abs64(dx) > kFollowDistance) {
            // A follower far away along x jumps to exactly one tile from the leader on x, and its
            // z stays. For example, a leader at x 0 and a follower at three tiles give a follower
            // x of one tile, facing 2.
            object.now.x = dx < 1 ? WrapAdd(leader.x, kFollowDistance) : WrapSub(leader.x, kFollowDistance);
            SetFacing(object, dx < 1 ? 2 : 0);
        } else {
            MoveToward(object, true, dx);
        }
    } else if (Abs64(dz) > kFollowDistance) {
        // The z counterpart: a follower beyond the leader on z (dz < 1) is placed one tile past it
        // and faces 1.
        object.now.z = dz < 1 ? WrapAdd(leader.z, kFollowDistance) : WrapSub(leader.z, kFollowDistance);
        SetFacing(object, dz < 1 ? 1 : 3);
    } else {
        MoveToward(object, false, dz);
    }
}

// One speed's step along an axis toward the leader (onto its line when closer).
void ObjectWorld::MoveToward(WorldObject& object, bool alongX, int64_t distance) {
    int32_t& coordinate = alongX ? object.now.x : object.now.z;
    if (Abs64(distance) < object.speed) {
        // A gap smaller than speed lands exactly on the leader's coordinate. A distance of 0 still
        // sets a facing, 2 or 1.
        coordinate = Wrap32(coordinate + distance);
    } else {
        coordinate = distance > 0 ? WrapAdd(coordinate, object.speed) : WrapSub(coordinate, object.speed);
    }
    if (alongX) {
        SetFacing(object, distance > 0 ? 0 : 2);
    } else {
        SetFacing(object, distance > 0 ? 3 : 1);
    }
}

void ObjectWorld::UndoFailedStep(WorldObject& object) {
    int64_t diff = 0;
    // The step is judged from the previous x and z with the current facing, to the current x and z
    // with the target facing. The height difference written to diff is not used here.
    if (StepAllowed(object, object.previous.x, object.previous.z, object.now.facing, object.now.x, object.now.z,
                    object.target.facing, diff)) {
        return;
    }
    // The whole placement returns, screen fields and facing included. kStepUndone is then reported
    // through collisionResult, which IGET exports as IC.
    object.now = object.previous;
    object.collisionResult |= kStepUndone;
}

// Step D: each component slot's animation on the object's own facing.
void ObjectWorld::Animate(WorldObject& object) {
    // Objects without a shape or with state -1 do not animate. Slots whose animation chain is
    // incomplete are skipped.
    if (object.shape < 0 || object.state < 0) return;
    const ObjectShape* shape = ShapeOf(object);
    if (!shape) return;
    for (int k = 0; k < kSlots; ++k) {
        const PartAnimation* animation = SlotAnimation(object, shape->slots[k], object.now.facing);
        if (!animation) continue;
        AnimationChannel& channel = object.channels[k];
        const auto& frames = animation->frames;
        channel.countdown = WrapSub(channel.countdown, 1);
        // The slots after a waiting one wait with it.
        if (channel.countdown > 0 && frames[channel.Shown()].duration >= 0) return;
        ++channel.frame;
        // The sequence ends at the last frame or at the first frame with a negative duration. A
        // negative hold loops forever. Otherwise the sequence repeats hold more times and then
        // stays on its last real frame. For example, hold 2 plays three times.
        if (channel.frame >= PartAnimation::kFrames || frames[channel.frame].duration < 0) {
            if (animation->hold < 0) {
                channel.frame = 0;
            } else if (channel.loops >= animation->hold) {
                int frame = channel.frame - 1;
                while (frame > 0 && frames[frame].duration < 0) --frame;
                channel.frame = frame < 0 ? 0 : frame;
            } else {
                ++channel.loops;
                channel.frame = 0;
            }
        }
        // A held last frame reloads its duration each time, so it keeps waiting and never
        // advances.
        channel.countdown = frames[channel.frame].duration;
    }
}

void ObjectWorld::StepLevel(WorldObject& object) {
    // For example, level 7 with step 3 gives 10, which is clamped to 8, and the step stops. Place
    // sets step 1, so a placed object climbs one level per tick up to 8.
    object.level = WrapAdd(object.level, object.levelStep);
    if (object.level < 0 || object.level > kMaxLevel) {
        object.level = object.level < 0 ? 0 : kMaxLevel;
        object.levelStep = 0;
    }
}

void ObjectWorld::Place(WorldObject& object, int32_t x, int32_t y, int32_t z, int32_t facing) {
    object.now.x = x;
    object.now.y = y;
    object.now.z = z;
    // A negative facing keeps the current facing.
    if (facing >= 0) object.now.facing = Mod4(facing);
    const ScreenPoint p = Project(x, y, z);
    object.now.screenX = p.x;
    object.now.screenY = p.y;
    object.now.depth = p.depth;
    // Previous and target are collapsed onto the new spot, so no walk is pending and an undo
    // cannot jump back to the old place. Clearing screenFixed lets ExportObject reproject from
    // world coordinates.
    object.previous = object.now;
    object.target = object.now;
    object.screenFixed = false;
    object.levelStep = 1;
    if (object.level == 0) object.level = 1;
}

void ObjectWorld::PlaceOnScreen(WorldObject& object, int32_t screenX, int32_t screenY, int32_t depth, int32_t facing) {
    // Only the screen fields and facing are set, and the world x, y and z stay. screenFixed keeps
    // these fields from being overwritten by ExportObject.
    for (Placement* p : {&object.now, &object.previous, &object.target}) {
        p->screenX = screenX;
        p->screenY = screenY;
        p->depth = depth;
        if (facing >= 0) p->facing = Mod4(facing);
    }
    object.screenFixed = true;
    object.levelStep = 1;
    if (object.level == 0) object.level = 1;
}

void ObjectWorld::PlaceNextTo(int32_t i, int32_t other, int32_t distance) {
    if (!IsObject(i) || !IsObject(other)) return;
    WorldObject& object = objects_[i];
    Placement spot = objects_[other].now;
    // The spot lies behind the other object relative to this object's own facing, so the object
    // ends up facing it. For example, with facing 0, other x 100 and distance 20, x becomes 80.
    switch (object.now.facing) {
    case 0: spot.x = WrapSub(spot.x, distance); break;
    case 1: spot.z = WrapAdd(spot.z, distance); break;
    case 2: spot.x = WrapAdd(spot.x, distance); break;
    default: spot.z = WrapSub(spot.z, distance); break;
    }
    spot.facing = object.now.facing;
    const ScreenPoint p = Project(spot.x, spot.y, spot.z);
    spot.screenX = p.x;
    spot.screenY = p.y;
    spot.depth = p.depth;
    // A refused spot leaves the object where it was.
    if (!TryTarget(i, spot)) return;
    const int32_t facing = object.now.facing;
    // On success the object jumps onto the accepted target, which TryTarget may have adjusted, and
    // keeps its own facing in both now and target.
    object.now = object.target;
    object.now.facing = facing;
    object.target.facing = facing;
    SetFacing(object, facing);
}

std::string ObjectWorld::ExportObject(int32_t i) {
    // i must be an object index, because it is used without a check.
    WorldObject& o = objects_[i];
    // A screen-fixed object's screen fields are where it is drawn: they stay.
    if (!o.screenFixed) {
        // The projection uses the current view rotation, so the exported screen fields follow VIEW
        // and VROT.
        const ScreenPoint p = ProjectInView(o.now.x, o.now.y, o.now.z, viewRotation_);
        o.now.screenX = p.x;
        o.now.screenY = p.y;
        o.now.depth = p.depth;
    }
    char text[768];
    // The world values are converted through ToTiles and printed as floats. Facings, the collision
    // result, screen fields, state and shape are printed as integers. Text beyond the buffer is
    // cut off by snprintf.
    std::snprintf(text, sizeof text,
                  "<EVAL IX=%f,IY=%f,IZ=%f,ID=%d><EVAL IDX=%f,IDY=%f,IDZ=%f,IDD=%d,IC=%d><EVAL ISX=%d,ISY=%d,ISZ=%d>"
                  "<EVAL ISTA=%d,IOBJ=%d,IVX=%f,IVY=%f,IVZ=%f,IG=%f,IGA=%f>",
                  ToTiles(o.now.x), ToTiles(o.now.y), ToTiles(o.now.z), o.now.facing, ToTiles(o.target.x),
                  ToTiles(o.target.y), ToTiles(o.target.z), o.target.facing, o.collisionResult, o.now.screenX,
                  o.now.screenY, o.now.depth, o.state, o.shape, ToTiles(o.vx), ToTiles(o.vy), ToTiles(o.vz),
                  ToTiles(o.fallBase), ToTiles(o.fallSpeed));
    return text;
}
