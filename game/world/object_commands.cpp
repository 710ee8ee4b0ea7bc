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

// The commands that take an object range and then their values.
void WorldCommands::SetObjectValues(CommandCode code, ArgumentCursor& args) {
    IndexRange objects;
    args.ReadRangeArgVar(objects);
    std::vector<WorldObject>& all = world_.Objects();
    const auto each = [&](auto apply) {
        ForEachIndex(objects, ObjectWorld::kObjects, [&](int32_t i) { apply(i, all[i]); });
    };
    int32_t a = 0, b = 0;
    double fa = 0, fb = 0, fc = 0;
    std::string text, text2;
    switch (code) {
    case CodeOf("IOBJ"):
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) { o.shape = a; });
        break;
    case CodeOf("ISTA"):
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) {
            o.state = a;
            world_.RestartAnimation(o);
        });
        break;
    case CodeOf("IHID"):
        each([&](int32_t, WorldObject& o) { o.levelStep = kHidingStep; });
        break;
    case CodeOf("ICM"):
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) { o.screenFixed = a != 0; });
        break;
    case CodeOf("IMM"):
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) { o.mode = a; });
        break;
    case CodeOf("ISPE"):
        fa = 1.0;
        args.ReadFloatArgVar(fa);
        each([&](int32_t, WorldObject& o) { o.speed = ToFixed(fa); });
        break;
    case CodeOf("IGRA"):
        fa = 1.0, fc = 1.0;
        args.ReadFloatArgVar(fa);
        args.ReadFloatArgVar(fb);
        args.ReadFloatArgVar(fc);
        each([&](int32_t, WorldObject& o) {
            o.fallBase = ToFixed(fa);
            o.fallAcceleration = ToFixed(fb);
            o.fallLimit = ToFixed(fc);
            o.fallSpeed = 0;
        });
        break;
    case CodeOf("ITYP"):
        args.ReadIntArgVar(a);
        args.ReadIntArgVar(b);
        each([&](int32_t, WorldObject& o) {
            o.collisionFlags = a;
            o.blockingMask = b;
        });
        break;
    case CodeOf("ISC"):
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) { o.collisionResult = a; });
        break;
    case CodeOf("IRC"):
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) { o.collisionResult &= ~a; });
        break;
    case CodeOf("ISVI"):
        fa = -2.0, fb = 2.0;
        args.ReadFloatArgVar(fa);
        args.ReadFloatArgVar(fb);
        each([&](int32_t, WorldObject& o) {
            o.lowerStep = ToFixed(fa);
            o.upperStep = ToFixed(fb);
        });
        break;
    case CodeOf("IPAU"):
        a = -1, b = -1;
        args.ReadIntArgVar(a);
        args.ReadIntArgVar(b);
        each([&](int32_t, WorldObject& o) {
            o.pauseAfterBump = a;
            o.pauseAfterBlock = b;
        });
        break;
    case CodeOf("IAST"): {
        int32_t states[3] = {-3, -3, -3};
        for (int32_t& s : states) args.ReadIntArgVar(s);
        each([&](int32_t, WorldObject& o) {
            for (int p = 0; p < 3; ++p) {
                if (states[p] >= kKeepState) o.poseStates[p] = states[p];
            }
            world_.SetPose(o, o.pose);
        });
        break;
    }
    case CodeOf("ISD"):
        a = -1;
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) {
            if (a == kUnfixFacing) {
                o.facingFixed = false;
                return;
            }
            o.now.facing = a == kFixTargetFacing ? o.target.facing : Mod4(a);
            o.facingFixed = true;
        });
        break;
    case CodeOf("IDIR"):
        a = -1;
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) {
            // A facing below 0 keeps the target facing: the object still takes up its target.
            if (a >= 0) o.target.facing = Mod4(a);
            o.moving = true;
        });
        break;
    case CodeOf("IDDA"):
        a = 1;
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) { o.faceMovement = a != 0; });
        break;
    case CodeOf("ILOO"):
        a = -1;
        args.ReadIntArgVar(a);
        each([&](int32_t, WorldObject& o) { o.lookAt = a; });
        break;
    case CodeOf("ISEE"):
        a = -1;
        args.ReadIntArgVar(a);
        if (!ObjectWorld::IsObject(a)) break;
        each([&](int32_t, WorldObject& o) { world_.TurnToward(o, all[a]); });
        break;
    case CodeOf("IBEH"):
        a = -1, fa = 1.0;
        args.ReadIntArgVar(a);
        args.ReadFloatArgVar(fa);
        each([&](int32_t i, WorldObject&) { world_.PlaceNextTo(i, a, ToFixed(fa)); });
        break;
    case CodeOf("ICHA"):
        a = -1;
        args.ReadIntArgVar(a);
        each([&](int32_t i, WorldObject& o) {
            world_.PlaceNextTo(i, a, kTileUnits);
            o.mode = kFollow;
            o.leader = a;
        });
        break;
    case CodeOf("ISP"):
        args.ReadStringArgVar(text);
        each([&](int32_t, WorldObject& o) {
            o.commands = text;
            o.commandsEnabled = true;
            o.moving = true;
        });
        break;
    case CodeOf("IA"):
        args.ReadStringArgVar(text);
        args.ReadStringArgVar(text2);
        each([&](int32_t i, WorldObject&) { world_.Labels()[i] = ObjectLabels{text, text2}; });
        break;
    default:
        break;
    }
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
    host_.SetCharacterLabels(name[0] - 'A', CutLabel(click, kCharacterLabelBytes), CutLabel(hover, kCharacterLabelBytes));
}
