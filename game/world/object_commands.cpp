// The world commands that place and drive objects, the questions they answer, and the
// neighbours they reach (hot spots, map character labels).

#include <cstdio>

#include "engine/script/script_numbers.h"
#include "engine/script/script_text.h"
#include "game/world/world_command_args.h"
#include "game/world/world_commands.h"

namespace {

constexpr int32_t kHidingStep = -8;
constexpr int32_t kUnfixFacing = -1;
constexpr int32_t kFixTargetFacing = -2;
constexpr int32_t kMapCharacters = 16;
constexpr size_t kCharacterLabelBytes = 8;
constexpr int32_t kHotSpots = 64;

// At most max bytes of a label, never half a double-byte character.
std::string CutLabel(const std::string& label, size_t max) {
    size_t end = 0;
    while (end < label.size()) {
        const size_t length = ScriptCharLength(label, end);
        if (length == 0 || end + length > max) break;
        end += length;
    }
    return label.substr(0, end);
}

// An object, a point (or velocity) in tiles as fixed point, and a facing.
struct ObjectPoint {
    int32_t object = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t facing = -1;
};

ObjectPoint ReadObjectPoint(ArgumentCursor& args, bool withFacing) {
    ObjectPoint p;
    double x = 0, y = 0, z = 0;
    args.ReadIntArgVar(p.object);
    args.ReadFloatArgVar(x);
    args.ReadFloatArgVar(y);
    args.ReadFloatArgVar(z);
    if (withFacing) args.ReadIntArgVar(p.facing);
    p.x = ToFixed(x);
    p.y = ToFixed(y);
    p.z = ToFixed(z);
    return p;
}

// The commands that take an object range and then their values: one body each, which reads
// its values (a missing one keeps its default) and applies them to every object of the range.
using ObjectsBody = void (*)(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args);

template <typename Apply>
void ForEachObject(ObjectWorld& world, const IndexRange& objects, Apply apply) {
    ForEachIndex(objects, ObjectWorld::kObjects, [&](int32_t i) { apply(i, world.Objects()[i]); });
}

int32_t ReadInt(ArgumentCursor& args, int32_t otherwise = 0) {
    int32_t value = otherwise;
    args.ReadIntArgVar(value);
    return value;
}

double ReadFloat(ArgumentCursor& args, double otherwise = 0.0) {
    double value = otherwise;
    args.ReadFloatArgVar(value);
    return value;
}

std::string ReadText(ArgumentCursor& args) {
    std::string text;
    args.ReadStringArgVar(text);
    return text;
}

// IOBJ shape.
void SetShape(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t shape = ReadInt(args);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.shape = shape; });
}

// ISTA state: the animation starts again.
void SetState(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t state = ReadInt(args);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        o.state = state;
        world.RestartAnimation(o);
    });
}

// IHID: the objects fade out.
void Hide(ObjectWorld& world, const IndexRange& objects, ArgumentCursor&) {
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.levelStep = kHidingStep; });
}

// ICM fixed: placed on the screen rather than in the world.
void SetScreenFixed(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const bool fixed = ReadInt(args) != 0;
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.screenFixed = fixed; });
}

// IMM mode.
void SetMode(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t mode = ReadInt(args);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.mode = mode; });
}

// ISPE speed in tiles (1).
void SetSpeed(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t speed = ToFixed(ReadFloat(args, 1.0));
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.speed = speed; });
}

// IGRA base (1) acceleration (0) limit (1): the fall, starting at rest.
void SetGravity(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t base = ToFixed(ReadFloat(args, 1.0));
    const int32_t acceleration = ToFixed(ReadFloat(args));
    const int32_t limit = ToFixed(ReadFloat(args, 1.0));
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        o.fallBase = base;
        o.fallAcceleration = acceleration;
        o.fallLimit = limit;
        o.fallSpeed = 0;
    });
}

// ITYP flags mask: what the objects are and what blocks them.
void SetCollisionType(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t flags = ReadInt(args);
    const int32_t mask = ReadInt(args);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        o.collisionFlags = flags;
        o.blockingMask = mask;
    });
}

// ISC result: the collision result set.
void SetCollisionResult(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t result = ReadInt(args);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.collisionResult = result; });
}

// IRC bits: those bits of the collision result cleared.
void ClearCollisionResult(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t bits = ReadInt(args);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.collisionResult &= ~bits; });
}

// ISVI lower (-2) upper (2): the steps down and up a walk takes, in tiles.
void SetStepLimits(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t lower = ToFixed(ReadFloat(args, -2.0));
    const int32_t upper = ToFixed(ReadFloat(args, 2.0));
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        o.lowerStep = lower;
        o.upperStep = upper;
    });
}

// IPAU bump (-1) block (-1): the pauses after a bump and after being blocked.
void SetPauses(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t bump = ReadInt(args, -1);
    const int32_t block = ReadInt(args, -1);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        o.pauseAfterBump = bump;
        o.pauseAfterBlock = block;
    });
}

// IAST s0 s1 s2 (-3 each): the states of the three poses; one below kKeepState keeps its
// pose's state.
void SetPoseStates(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    int32_t states[3] = {-3, -3, -3};
    for (int32_t& s : states) args.ReadIntArgVar(s);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        for (int p = 0; p < 3; ++p) {
            if (states[p] >= kKeepState) o.poseStates[p] = states[p];
        }
        world.SetPose(o, o.pose);
    });
}

// ISD facing (-1): the facing fixed, fixed to the target's (-2), or free again (-1).
void FixFacing(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t facing = ReadInt(args, -1);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        if (facing == kUnfixFacing) {
            o.facingFixed = false;
            return;
        }
        o.now.facing = facing == kFixTargetFacing ? o.target.facing : Mod4(facing);
        o.facingFixed = true;
    });
}

// IDIR facing (-1): the objects take up their target, turned to the facing.
void SetTargetFacing(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t facing = ReadInt(args, -1);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        // A facing below 0 keeps the target facing: the object still takes up its target.
        if (facing >= 0) o.target.facing = Mod4(facing);
        o.moving = true;
    });
}

// IDDA on (1): the objects face where they move.
void SetFaceMovement(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const bool on = ReadInt(args, 1) != 0;
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.faceMovement = on; });
}

// ILOO object (-1): the object looked at.
void SetLookAt(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t other = ReadInt(args, -1);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { o.lookAt = other; });
}

// ISEE object (-1): the objects turn toward it now.
void TurnToward(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t other = ReadInt(args, -1);
    if (!ObjectWorld::IsObject(other)) return;
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) { world.TurnToward(o, world.Objects()[other]); });
}

// IBEH object (-1) distance (1): the objects placed behind it.
void PlaceBehind(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t other = ReadInt(args, -1);
    const int32_t distance = ToFixed(ReadFloat(args, 1.0));
    ForEachObject(world, objects, [&](int32_t i, WorldObject&) { world.PlaceNextTo(i, other, distance); });
}

// ICHA object (-1): the objects placed a tile behind it, following it.
void Follow(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const int32_t leader = ReadInt(args, -1);
    ForEachObject(world, objects, [&](int32_t i, WorldObject& o) {
        world.PlaceNextTo(i, leader, kTileUnits);
        o.mode = kFollow;
        o.leader = leader;
    });
}

// ISP commands: the objects run the command text.
void SetCommands(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const std::string commands = ReadText(args);
    ForEachObject(world, objects, [&](int32_t, WorldObject& o) {
        o.commands = commands;
        o.commandsEnabled = true;
        o.moving = true;
    });
}

// IA click hover: the objects' labels.
void SetLabels(ObjectWorld& world, const IndexRange& objects, ArgumentCursor& args) {
    const std::string click = ReadText(args);
    const std::string hover = ReadText(args);
    ForEachObject(world, objects, [&](int32_t i, WorldObject&) { world.Labels()[i] = ObjectLabels{click, hover}; });
}

struct ObjectsCommand {
    CommandCode code;
    ObjectsBody body;
};

// clang-format off
constexpr ObjectsCommand kObjectsCommands[] = {
    {CodeOf("IOBJ"), SetShape},         {CodeOf("ISTA"), SetState},
    {CodeOf("IHID"), Hide},             {CodeOf("ICM"), SetScreenFixed},
    {CodeOf("IMM"), SetMode},           {CodeOf("ISPE"), SetSpeed},
    {CodeOf("IGRA"), SetGravity},       {CodeOf("ITYP"), SetCollisionType},
    {CodeOf("ISC"), SetCollisionResult}, {CodeOf("IRC"), ClearCollisionResult},
    {CodeOf("ISVI"), SetStepLimits},    {CodeOf("IPAU"), SetPauses},
    {CodeOf("IAST"), SetPoseStates},    {CodeOf("ISD"), FixFacing},
    {CodeOf("IDIR"), SetTargetFacing},  {CodeOf("IDDA"), SetFaceMovement},
    {CodeOf("ILOO"), SetLookAt},        {CodeOf("ISEE"), TurnToward},
    {CodeOf("IBEH"), PlaceBehind},      {CodeOf("ICHA"), Follow},
    {CodeOf("ISP"), SetCommands},       {CodeOf("IA"), SetLabels},
};
// clang-format on

ObjectsBody ObjectsBodyOf(CommandCode code) {
    for (const ObjectsCommand& command : kObjectsCommands) {
        if (command.code == code) return command.body;
    }
    return nullptr;
}

}  // namespace

void WorldCommands::PlaceObject(ArgumentCursor& args) {
    const ObjectPoint p = ReadObjectPoint(args, true);
    if (ObjectWorld::IsObject(p.object)) world_.Place(world_.Objects()[p.object], p.x, p.y, p.z, p.facing);
}

void WorldCommands::PlaceOnScreen(ArgumentCursor& args) {
    int32_t index = 0, x = 0, y = 0, depth = 0, facing = -1;
    args.ReadIntArgVar(index);
    args.ReadIntArgVar(x);
    args.ReadIntArgVar(y);
    args.ReadIntArgVar(depth);
    args.ReadIntArgVar(facing);
    if (ObjectWorld::IsObject(index)) world_.PlaceOnScreen(world_.Objects()[index], x, y, depth, facing);
}

void WorldCommands::SetVelocity(ArgumentCursor& args) {
    const ObjectPoint v = ReadObjectPoint(args, false);
    if (!ObjectWorld::IsObject(v.object)) return;
    WorldObject& object = world_.Objects()[v.object];
    object.vx = v.x;
    object.vy = v.y;
    object.vz = v.z;
}

void WorldCommands::WalkObjectTo(ArgumentCursor& args) {
    const ObjectPoint p = ReadObjectPoint(args, true);
    world_.WalkTo(p.object, p.x, p.y, p.z, p.facing);
}

void WorldCommands::WalkObjectsRelative(ArgumentCursor& args) {
    IndexRange objects;
    double forward = 1.0, side = 0;
    int32_t turn = 0;
    args.ReadRangeArgVar(objects);
    args.ReadFloatArgVar(forward);
    args.ReadFloatArgVar(side);
    args.ReadIntArgVar(turn);
    ForEachIndex(objects, ObjectWorld::kObjects,
                 [&](int32_t i) { world_.WalkRelative(i, ToFixed(forward), ToFixed(side), turn); });
}

bool WorldCommands::SetObjectValues(CommandCode code, ArgumentCursor& args) {
    const ObjectsBody body = ObjectsBodyOf(code);
    if (!body) return false;
    IndexRange objects;
    args.ReadRangeArgVar(objects);
    body(world_, objects, args);
    return true;
}

void WorldCommands::Export(ArgumentCursor& args) {
    int32_t index = 0;
    args.ReadIntArgVar(index);
    if (ObjectWorld::IsObject(index)) host_.Prepend(world_.ExportObject(index));
}

void WorldCommands::Probe(ArgumentCursor& args, bool absolute) {
    int32_t index = 0, turn = 0;
    double a = absolute ? 0.0 : 1.0, b = 0, c = 0;
    args.ReadIntArgVar(index);
    args.ReadFloatArgVar(a);
    args.ReadFloatArgVar(b);
    if (absolute) args.ReadFloatArgVar(c);
    args.ReadIntArgVar(turn);
    if (!ObjectWorld::IsObject(index)) return;
    const WorldObject& object = world_.Objects()[index];
    const Placement& target = object.target;
    if (absolute) {
        // IVIW: the point (a, c); y is ignored. A facing below 0 is the target facing.
        const int32_t facing = turn >= 0 ? Mod4(turn) : target.facing;
        host_.Prepend(world_.ProbeText(object, ToFixed(a), ToFixed(c), facing));
        return;
    }
    const RotatedPoint step = Rotate(ToFixed(a), ToFixed(b), target.facing);
    host_.Prepend(world_.ProbeText(object, target.x + step.x, target.z + step.z, TurnFacing(target.facing, turn)));
}

void WorldCommands::FindPath(ArgumentCursor& args) {
    int32_t index = 0, budget = 1000, limit = 50;
    double x = 0, y = 0, z = 0;
    args.ReadIntArgVar(index);
    args.ReadIntArgVar(budget);
    args.ReadIntArgVar(limit);
    const bool destination = args.ReadFloatArgVar(x) && args.ReadFloatArgVar(y) && args.ReadFloatArgVar(z);
    std::string text;
    if (world_.FindPath(index, budget, destination, ToFixed(x), ToFixed(y), ToFixed(z), text)) host_.Prepend(text);
}

void WorldCommands::CommandsOf(ArgumentCursor& args) {
    int32_t index = 0;
    args.ReadIntArgVar(index);
    if (ObjectWorld::IsObject(index)) host_.Prepend("<SF IPath " + world_.Objects()[index].commands + ">");
}

void WorldCommands::PickGround(ArgumentCursor& args) {
    const MouseRecord& mouse = host_.Mouse();
    int32_t unused = 0, limits = -1;
    int32_t screenX = static_cast<int32_t>(mouse.x), screenY = static_cast<int32_t>(mouse.y);
    args.ReadIntArgVar(unused);
    args.ReadIntArgVar(limits);
    args.ReadIntArgVar(screenX);
    args.ReadIntArgVar(screenY);
    int32_t x = 0, y = 0, z = 0;
    if (!world_.ScreenPick(screenX, screenY, limits, x, y, z)) return;
    char text[160];
    std::snprintf(text, sizeof text, "<EVAL PICK=1,PX=%6.4f,PY=%6.4f,PZ=%6.4f>", ToTiles(x), ToTiles(y), ToTiles(z));
    host_.Prepend(text);
}

void WorldCommands::Cursor() {
    const MouseRecord& mouse = host_.Mouse();
    char text[160];
    std::snprintf(text, sizeof text, "<EVAL CX=%d,CY=%d,CB=%d,CD=%d,CU=%d>", static_cast<int32_t>(mouse.x),
                  static_cast<int32_t>(mouse.y), static_cast<int32_t>(mouse.keys), static_cast<int32_t>(mouse.down),
                  static_cast<int32_t>(mouse.up));
    host_.Prepend(text);
}

void WorldCommands::SetHotSpot(ArgumentCursor& args) {
    int32_t index = -1;
    if (!args.ReadIntArg(index)) {
        host_.ClearHotSpots();
        return;
    }
    RECT rect;
    std::string click, hover;
    args.ReadIntArg(rect.left);
    args.ReadIntArg(rect.top);
    args.ReadIntArg(rect.right);
    args.ReadIntArg(rect.bottom);
    args.ReadStringArg(click);
    args.ReadStringArg(hover);
    if (InTable(index, kHotSpots)) host_.SetHotSpot(index, rect, click, hover);
}

void WorldCommands::SetCharacterLabels(ArgumentCursor& args) {
    std::string name, click, hover;
    args.ReadStringArg(name);
    args.ReadStringArg(click);
    args.ReadStringArg(hover);
    if (name.empty() || name[0] < 'A' || name[0] >= 'A' + kMapCharacters) return;
    host_.SetCharacterLabels(name[0] - 'A', CutLabel(click, kCharacterLabelBytes),
                             CutLabel(hover, kCharacterLabelBytes));
}
