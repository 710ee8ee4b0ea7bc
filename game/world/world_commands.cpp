// The world commands' dispatch, the sprite data and ground commands, and the events.

#include "game/world/world_commands.h"

#include "game/world/world_command_args.h"

namespace {

// clang-format off
constexpr CommandCode kCodes[] = {
    CodeOf("OBJ"),  CodeOf("CUBE"), CodeOf("CBB"),  CodeOf("CBOB"), CodeOf("CHIP"), CodeOf("CHS"),  CodeOf("CANI"),
    CodeOf("CAF"),  CodeOf("CFAC"), CodeOf("ISET"), CodeOf("IPUT"), CodeOf("ICM"),  CodeOf("IMM"),  CodeOf("ICHA"),
    CodeOf("IBEH"), CodeOf("IVEL"), CodeOf("IHID"), CodeOf("ITYP"), CodeOf("ISC"),  CodeOf("ISD"),  CodeOf("IPAU"),
    CodeOf("IAST"), CodeOf("IDIR"), CodeOf("IDDA"), CodeOf("ISPE"), CodeOf("IGRA"), CodeOf("ILOO"), CodeOf("IOBJ"),
    CodeOf("ISTA"), CodeOf("IRC"),  CodeOf("ISVI"), CodeOf("ISEE"), CodeOf("IEE"),  CodeOf("CIEE"), CodeOf("TE"),
    CodeOf("CTE"),  CodeOf("IA"),   CodeOf("IVI"),  CodeOf("IVIW"), CodeOf("IWAL"), CodeOf("GEO"),  CodeOf("FGMA"),
    CodeOf("PICK"), CodeOf("GCUR"), CodeOf("VIEW"), CodeOf("VROT"), CodeOf("IGET"), CodeOf("IFP"),  CodeOf("IGP"),
    CodeOf("ISP"),  CodeOf("CIMG"), CodeOf("CA"),   CodeOf("A"),    CodeOf("CDTR"),
    // Of the picture commands.
    CodeOf("GMAP"), CodeOf("ISTE"),
};
// clang-format on

}  // namespace

// Codes in this table without a case in RunCode, such as ISVI or IPAU, fall through to
// SetObjectValues.
std::span<const CommandCode> WorldCommands::Codes() const { return kCodes; }

CommandResult WorldCommands::Run(GameCommand& command) {
    // NotAnswered is returned only when RunCode gives false, which can only come from
    // SetObjectValues.
    return RunCode(command.code, command.args) ? CommandResult::EndStep : CommandResult::NotAnswered;
}

bool WorldCommands::RunCode(CommandCode code, ArgumentCursor& args) {
    // Every explicit case counts as handled, even when its arguments were out of range and nothing
    // changed.
    switch (code) {
    case CodeOf("CHIP"): SetPart(args); break;
    case CodeOf("CBB"): SetPartBoxes(args); break;
    case CodeOf("CHS"): SetHitStyles(args); break;
    case CodeOf("CANI"): SetAnimation(args, false); break;
    case CodeOf("CAF"): SetAnimation(args, true); break;
    case CodeOf("CFAC"): SetAnimationSet(args); break;
    case CodeOf("CUBE"): SetComponentStates(args); break;
    case CodeOf("OBJ"): SetShapeSlots(args); break;
    case CodeOf("CBOB"): SetComponentShapes(args); break;
    case CodeOf("CIMG"): LoadImages(args); break;
    case CodeOf("GEO"): SetTileType(args); break;
    case CodeOf("FGMA"): FillGround(args); break;
    case CodeOf("GMAP"): LayRows(args); break;
    case CodeOf("VIEW"): {
        int32_t rotation = 0;
        // A missing argument leaves rotation 0. SetViewRotation stores it through Mod4.
        args.ReadIntArgVar(rotation);
        world_.SetViewRotation(rotation);
        break;
    }
    case CodeOf("VROT"): {
        int32_t turn = 0;
        args.ReadIntArgVar(turn);
        // The rotation turns relative to the current one through TurnFacing.
        world_.SetViewRotation(TurnFacing(world_.ViewRotation(), turn));
        break;
    }
    case CodeOf("ISET"): PlaceObject(args); break;
    case CodeOf("IPUT"): PlaceOnScreen(args); break;
    case CodeOf("IVEL"): SetVelocity(args); break;
    case CodeOf("IWAL"): WalkObjectTo(args); break;
    case CodeOf("ISTE"): WalkObjectsRelative(args); break;
    case CodeOf("IGET"): Export(args); break;
    case CodeOf("IVI"): Probe(args, false); break;
    case CodeOf("IVIW"): Probe(args, true); break;
    case CodeOf("IFP"): FindPath(args); break;
    case CodeOf("IGP"): CommandsOf(args); break;
    case CodeOf("PICK"): PickGround(args); break;
    case CodeOf("GCUR"): Cursor(); break;
    case CodeOf("TE"): DefineTimers(args); break;
    case CodeOf("CTE"): ControlTimers(args); break;
    case CodeOf("IEE"): DefineZone(args); break;
    case CodeOf("CIEE"): ControlZones(args); break;
    case CodeOf("A"): SetHotSpot(args); break;
    case CodeOf("CA"): SetCharacterLabels(args); break;
    case CodeOf("CDTR"): {
        // The reads start from 1 and 99 as the first and last track.
        int32_t first = 1, last = 99;
        args.ReadIntArg(first);
        args.ReadIntArg(last);
        host_.SetMusicTracks(first, last);
        break;
    }
    default: return SetObjectValues(code, args);
    }
    return true;
}

void WorldCommands::SetPart(ArgumentCursor& args) {
    int32_t index = 0, image = 0;
    RECT source{-1, -1, -1, -1};
    args.ReadIntArg(index);
    args.ReadIntArg(image);
    args.ReadIntArg(source.left);
    args.ReadIntArg(source.top);
    args.ReadIntArg(source.right);
    args.ReadIntArg(source.bottom);
    const int32_t width = WrapSub(source.right, source.left), height = WrapSub(source.bottom, source.top);
    // The default anchor comes from the source rectangle. For example, 0,0,64,48 gives width 64
    // and height 48, so the anchor is 32, 48 - 16 = 32.
    int32_t anchorX = width >> 1, anchorY = WrapSub(height, width / 4);
    args.ReadIntArg(anchorX);
    args.ReadIntArg(anchorY);
    // Every argument is read before the index check, so an index out of range still consumes them.
    if (!InTable(index, ObjectWorld::kParts)) return;
    WorldPart& part = world_.Parts()[index];
    part.image = image;
    part.source = source;
    part.anchorX = anchorX;
    part.anchorY = anchorY;
}

void WorldCommands::SetPartBoxes(ArgumentCursor& args) {
    IndexRange parts;
    args.ReadRangeArg(parts);
    double v[6] = {};
    int given = 0;
    while (given < 6 && args.ReadFloatArg(v[given])) ++given;
    WorldBox box;
    if (given >= 4) {
        box = {ToFixed(v[0]), ToFixed(v[1]), ToFixed(v[2]), ToFixed(v[3]), ToFixed(v[4]), ToFixed(v[5])};
    } else {
        // Width, height and depth: centred on x and z, standing on y = 0.
        box = {ToFixed(-v[0] / 2), 0, ToFixed(-v[2] / 2), ToFixed(v[0] / 2), ToFixed(v[1]), ToFixed(v[2] / 2)};
    }
    ForEachIndex(parts, ObjectWorld::kParts, [&](int32_t i) { world_.Parts()[i].box = box; });
}

void WorldCommands::SetHitStyles(ArgumentCursor& args) {
    IndexRange parts;
    // Parts get style 3 when the style argument is not read.
    int32_t style = 3;
    args.ReadRangeArgVar(parts);
    args.ReadIntArgVar(style);
    ForEachIndex(parts, ObjectWorld::kParts, [&](int32_t i) { world_.Parts()[i].hitStyle = style; });
}

void WorldCommands::SetAnimation(ArgumentCursor& args, bool withSet) {
    int32_t index = 0;
    PartAnimation animation;
    args.ReadIntArg(index);
    args.ReadIntArg(animation.hold);
    for (AnimationFrame& frame : animation.frames) {
        // Frames not given keep duration -1, which is the end marker where Animate stops the
        // sequence.
        frame = AnimationFrame{-1, -1};
        args.ReadIntArg(frame.duration);
        args.ReadIntArg(frame.part);
    }
    if (!InTable(index, ObjectWorld::kAnimations)) return;
    world_.Animations()[index] = animation;
    // CAF also points the set with the same index at this animation in all four directions. kSets
    // equals kAnimations, so the index checked above fits both tables.
    if (withSet) world_.Sets()[index].animations.fill(index);
}

void WorldCommands::SetAnimationSet(ArgumentCursor& args) {
    int32_t index = 0;
    AnimationSet set;
    args.ReadIntArg(index);
    for (int d = 0; d < 4; ++d) {
        args.ReadIntArg(set.animations[d]);
        // A missing direction plays the one before it.
        if (d > 0 && set.animations[d] < 0) set.animations[d] = set.animations[d - 1];
    }
    if (InTable(index, ObjectWorld::kSets)) world_.Sets()[index] = set;
}

void WorldCommands::SetComponentStates(ArgumentCursor& args) {
    IndexRange components, states;
    int32_t set = -1;
    args.ReadRangeArg(components);
    args.ReadRangeArg(states);
    args.ReadIntArg(set);
    // Every component and state pair inside both clipped ranges gets the same set.
    ForEachIndex(components, ObjectWorld::kComponents, [&](int32_t c) {
        ForEachIndex(states, ObjectWorld::kStates, [&](int32_t s) { world_.Components()[c].sets[s] = set; });
    });
}

void WorldCommands::SetShapeSlots(ArgumentCursor& args) {
    IndexRange shapes, slots;
    ShapeSlot slot;
    double x = 0, y = 0, z = 0;
    args.ReadRangeArg(shapes);
    args.ReadRangeArg(slots);
    args.ReadIntArg(slot.component);
    args.ReadFloatArg(x);
    args.ReadFloatArg(y);
    args.ReadFloatArg(z);
    slot.x = ToFixed(x);
    slot.y = ToFixed(y);
    slot.z = ToFixed(z);
    // The same slot record, with its component and fixed-point offset, is copied into every slot
    // of every shape in the ranges.
    ForEachIndex(shapes, ObjectWorld::kShapes, [&](int32_t s) {
        ForEachIndex(slots, ObjectWorld::kSlots, [&](int32_t k) { world_.Shapes()[s].slots[k] = slot; });
    });
}

void WorldCommands::SetComponentShapes(ArgumentCursor& args) {
    int32_t component = 0;
    // With no slot range given, only slot 0 is written.
    IndexRange states, shapes, slots{0, 1};
    double x = 0, y = 0, z = 0;
    args.ReadIntArgVar(component);
    args.ReadRangeArgVar(states);
    args.ReadRangeArgVar(shapes);
    args.ReadRangeArgVar(slots);
    args.ReadFloatArgVar(x);
    args.ReadFloatArgVar(y);
    args.ReadFloatArgVar(z);
    if (!InTable(component, ObjectWorld::kComponents)) return;
    // Each state in range points at the set with the same number as the component, so component
    // and set share one index.
    ForEachIndex(states, ObjectWorld::kStates, [&](int32_t s) { world_.Components()[component].sets[s] = component; });
    const ShapeSlot slot{component, ToFixed(x), ToFixed(y), ToFixed(z)};
    ForEachIndex(shapes, ObjectWorld::kShapes, [&](int32_t s) {
        ForEachIndex(slots, ObjectWorld::kSlots, [&](int32_t k) { world_.Shapes()[s].slots[k] = slot; });
    });
}

void WorldCommands::LoadImages(ArgumentCursor& args) {
    IndexRange slots;
    std::string name;
    int32_t systemMemory = 0;
    args.ReadRangeArgVar(slots);
    args.ReadStringArgVar(name);
    args.ReadIntArgVar(systemMemory);
    ForEachIndex(slots, ObjectWorld::kImages, [&](int32_t i) {
        RestorableImage& image = world_.Images()[i];
        // An empty name releases both the image and its master copy.
        if (name.empty()) {
            image.Release();
            image.Master().Release();
            return;
        }
        // The memory choice is stored before loading, and the colour key is applied only when the
        // load succeeds.
        image.neverVideoMemory = systemMemory != 0;
        if (image.LoadNamedImage(host_.DirectDraw(), host_.MainArchive(), name, &host_.DisplayFormat())) {
            image.ApplyColorKey();
        }
    });
}

void WorldCommands::SetTileType(ArgumentCursor& args) {
    std::string code;
    // SetTileType with no code clears the whole tile type table.
    if (!args.ReadStringArg(code)) {
        world_.TileTypes().Clear();
        return;
    }
    double height = 0;
    TileType type;
    args.ReadFloatArgVar(height);
    args.ReadIntArgVar(type.value);
    args.ReadIntArgVar(type.shape);
    args.ReadIntArgVar(type.flags);
    type.height = ToFixed(height);
    int32_t key = 0;
    // A code that KeyOf cannot turn into a key changes nothing.
    if (TileTypeTable::KeyOf(code, key)) world_.TileTypes().Set(key, type);
}

void WorldCommands::FillGround(ArgumentCursor& args) {
    double height = 0;
    std::string code;
    args.ReadFloatArgVar(height);
    args.ReadStringArg(code);
    world_.FillHeights(ToFixed(height), code);
}

void WorldCommands::LayRows(ArgumentCursor& args) {
    double x = 0, height = 0, z = 0;
    int32_t counter = 0;
    args.ReadFloatArgVar(x);
    args.ReadFloatArgVar(height);
    args.ReadFloatArgVar(z);
    args.ReadIntArgVar(counter);
    // Rows start 0.125 above the given z, and each further row string lies half a unit lower. For
    // example, z 2 gives rows at 2.125, 1.625 and 1.125. counter carries across rows, so the
    // object numbers continue.
    z += 0.125;
    std::string row;
    while (args.ReadStringArg(row)) {
        world_.GridRow(x, ToFixed(height), z, counter, row);
        z -= 0.5;
    }
}

void WorldCommands::DefineTimers(ArgumentCursor& args) {
    IndexRange timers;
    int32_t interval = -1, limit = -1;
    std::string label, user;
    args.ReadRangeArgVar(timers);
    args.ReadIntArgVar(interval);
    args.ReadIntArgVar(limit);
    args.ReadStringArgVar(label);
    args.ReadStringArgVar(user);
    // Every timer in the clipped range gets the same definition.
    ForEachIndex(timers, WorldEvents::kTimers,
                 [&](int32_t i) { world_.Events().DefineTimer(i, interval, limit, label, user); });
}

void WorldCommands::ControlTimers(ArgumentCursor& args) {
    IndexRange timers;
    int32_t code = 0;
    args.ReadRangeArgVar(timers);
    args.ReadIntArgVar(code);
    ForEachIndex(timers, WorldEvents::kTimers, [&](int32_t i) { world_.Events().ControlTimer(i, code); });
}

void WorldCommands::DefineZone(ArgumentCursor& args) {
    int32_t zone = 0;
    ZoneDefinition d;
    double radius = 0, offsetA = 0, offsetB = 0;
    args.ReadIntArgVar(zone);
    args.ReadRangeArgVar(d.rangeA);
    args.ReadRangeArgVar(d.rangeB);
    args.ReadIntArgVar(d.metric);
    args.ReadFloatArgVar(radius);
    args.ReadStringArgVar(d.entryLabel);
    args.ReadStringArgVar(d.repeatLabel);
    args.ReadStringArgVar(d.followUpLabel);
    args.ReadFloatArgVar(offsetA);
    args.ReadFloatArgVar(offsetB);
    args.ReadIntArgVar(d.autoCode);
    // Radius and offsets are stored as fixed point. A zone out of range is ignored after all
    // arguments are read.
    d.radius = ToFixed(radius);
    d.offsetA = ToFixed(offsetA);
    d.offsetB = ToFixed(offsetB);
    if (InTable(zone, WorldEvents::kZones)) world_.Events().DefineZone(zone, d);
}

void WorldCommands::ControlZones(ArgumentCursor& args) {
    IndexRange zones;
    int32_t code = 0;
    args.ReadRangeArgVar(zones);
    args.ReadIntArgVar(code);
    // A nonzero code is applied to every zone in range. Code 0 instead asks for the zones'
    // variables.
    if (code != 0) {
        ForEachIndex(zones, WorldEvents::kZones, [&](int32_t i) { world_.Events().ControlZone(i, code); });
        return;
    }
    // Each zone's variables replace the one before: the range's last zone is prepended.
    std::string text;
    ForEachIndex(zones, WorldEvents::kZones, [&](int32_t i) { text = world_.Events().ZoneVariables(i); });
    // Nothing is prepended when the range was empty or the last zone gave no text.
    if (!text.empty()) host_.Prepend(text);
}
