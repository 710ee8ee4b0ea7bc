#pragma once
// The records of the object world: sprite cells, their animations and animation sets,
// components, shapes and objects. Every index a script stores in a record is kept as
// given and checked against its table where it is used; outside the table it counts as
// absent.

#include <array>
#include <cstdint>
#include <string>

#include "game/world/world_units.h"
#include "platform/win_types.h"

// A box relative to the point where a part stands, fixed point.
struct WorldBox {
    int32_t x0 = 0, y0 = 0, z0 = 0;
    int32_t x1 = 0, y1 = 0, z1 = 0;
};

// One sprite cell (CHIP, CBB, CHS).
struct WorldPart {
    // A hit style above 0 can be picked; this bit picks inside the rectangle's diamond.
    static constexpr int32_t kDiamondBit = 2;

    int32_t image = 0;
    RECT source{-1, -1, -1, -1};
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    WorldBox box;
    int32_t hitStyle = 3;
};

struct AnimationFrame {
    int32_t duration = 0;  // ticks; negative ends the sequence
    int32_t part = -1;
};

// CANI, CAF: the frames of one animation; a negative hold count repeats forever.
struct PartAnimation {
    static constexpr int kFrames = 16;
    int32_t hold = 0;
    std::array<AnimationFrame, kFrames> frames{};
};

// CFAC: one animation per direction relative to the view (or to the object).
struct AnimationSet {
    std::array<int32_t, 4> animations{-1, -1, -1, -1};
};

// CUBE: one animation set per object state.
struct WorldComponent {
    static constexpr int kStates = 16;
    std::array<int32_t, kStates> sets;
    WorldComponent() { sets.fill(-1); }
};

struct ShapeSlot {
    int32_t component = -1;
    int32_t x = 0, y = 0, z = 0;  // rotated with the object's facing (y unrotated)
};

// OBJ, CBOB: up to sixteen components with their offsets.
struct ObjectShape {
    static constexpr int kSlots = 16;
    std::array<ShapeSlot, kSlots> slots{};
};

// The animation state of one component slot of an object.
struct AnimationChannel {
    int32_t countdown = 0;
    int32_t frame = -1;
    int32_t loops = 0;
    int32_t part = -1;  // the part shown, as last refreshed for the overlap tests

    // The frame as an index: a channel that has not started shows its first frame.
    int Shown() const { return frame < 0 ? 0 : frame; }
};

// Where an object is, was, or walks to: a point, a facing and its screen projection.
struct Placement {
    int32_t x = 0, y = 0, z = 0;
    int32_t facing = 0;
    int32_t screenX = 0, screenY = 0, depth = 0;
};

// Collision behaviour bits (ITYP first value).
enum CollisionFlag : int32_t {
    kSolid = 1,
    kGravity = 2,
    kNoLanding = 4,
    kTestNewTarget = 8,
    kStopWhenHit = 16,
    kBlocksMoving = 32,
    kUndoFailedStep = 64,
};

// Collision result bits (the script's IC).
enum CollisionResult : int32_t {
    kPushedBack = 1,
    kLifted = 4,
    kTargetRefused = 8,
    kStoppedByMover = 16,
    kStepUndone = 64,
};

enum ObjectMode : int32_t { kWalkToTarget = 0, kVelocity = 1, kFollow = 2 };
enum ObjectPose : int32_t { kPoseHeld = 0, kPoseWalking = 1, kPoseArrived = 2 };
// A pose state that leaves the state alone when the pose is taken.
inline constexpr int32_t kKeepState = -2;

struct WorldObject {
    int32_t shape = -1;
    int32_t state = 0;
    int32_t level = 0;
    int32_t levelStep = 0;
    Placement now;
    Placement previous;
    Placement target;
    int32_t vx = 0, vy = 0, vz = 0;
    int32_t bumps = 0;
    int32_t bumpedWith = -1;
    bool moving = false;
    bool facingFixed = false;
    bool screenFixed = false;
    int32_t speed = 8100;
    int32_t fallBase = 8100;
    int32_t fallSpeed = 0;
    int32_t fallAcceleration = 0;
    int32_t fallLimit = 648000;
    int32_t collisionFlags = 0;
    int32_t collisionResult = 0;
    int32_t blockingMask = 0;
    int32_t lowerStep = -129600;
    int32_t upperStep = 129600;
    int32_t lookAt = -1;
    bool faceMovement = true;
    bool commandsEnabled = true;
    int32_t mode = kWalkToTarget;
    int32_t leader = -1;
    std::string commands;
    int32_t pause = 0;
    int32_t pauseAfterBump = 0;
    int32_t pauseAfterBlock = 0;
    std::array<AnimationChannel, ObjectShape::kSlots> channels{};
    int32_t pose = kPoseHeld;
    std::array<int32_t, 3> poseStates{kKeepState, kKeepState, kKeepState};  // by pose 0, 1, 2
};

// IA: the labels a click on an object and a hover over it jump to.
struct ObjectLabels {
    std::string click;
    std::string hover;
};
