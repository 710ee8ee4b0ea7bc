#pragma once
// The object world: a small isometric world of script-driven objects that stand on a
// height grid, walk, turn, fall, bump into each other and trigger events. Scripts fill
// every table (the world commands); the frame ticks it, builds its draw list and draws it
// into its target surface; the map picks objects with the pointer.
//
// The tables are heap storage (the game object is a local of the entry routine), made once
// at construction.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/world/grid_path_search.h"
#include "game/world/height_grid.h"
#include "game/world/world_events.h"
#include "game/world/world_records.h"
#include "media/image_surface.h"

// One sprite part of the draw list.
struct DrawEntry {
    int32_t depth = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t part = 0;
    int32_t object = 0;
};

class ObjectWorld {
public:
    static constexpr int kImages = 64;
    static constexpr int kParts = 1024;
    static constexpr int kAnimations = 512;
    static constexpr int kSets = 512;
    static constexpr int kComponents = 512;
    static constexpr int kShapes = 512;
    static constexpr int kObjects = 256;
    static constexpr int kSlots = ObjectShape::kSlots;
    static constexpr int kStates = WorldComponent::kStates;
    static constexpr int kDrawEntries = kObjects * kSlots;

    ObjectWorld();
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    // Once per frame: commands, movement, look-at, animation, levels, overlaps, gravity.
    void Tick();
    // One entry per shown part, sorted back to front (greatest depth first).
    void BuildDrawList();
    // Blits the draw list into the target surface with the parts' colour keys.
    void Draw();
    // The front-most object whose part is under the point; -1 none.
    int32_t PickAt(int32_t x, int32_t y) const;
    // The object under the pointer as the map last reported it; true when it changed.
    bool SetHovered(int32_t index);
    int32_t Hovered() const { return hovered_; }
    // Restores the loaded image slots after lost surfaces; true when all succeed.
    bool RestoreImages();
    void SetTarget(Surface* surface) { target_ = surface; }

    // Events, in the frame's order: every timer, the zone test, every zone, the zone frame end.
    bool FireTimer(int i, std::string& text) { return events_.FireTimer(i, text); }
    void TestZones() { events_.TestZones(objects_); }
    bool FireZone(int i, std::string& text) { return events_.FireZone(i, text); }
    void EndZoneFrame() { events_.EndZoneFrame(); }
    WorldEvents& Events() { return events_; }

    // Tables.
    std::vector<RestorableImage>& Images() { return images_; }
    std::vector<WorldPart>& Parts() { return parts_; }
    std::vector<PartAnimation>& Animations() { return animations_; }
    std::vector<AnimationSet>& Sets() { return sets_; }
    std::vector<WorldComponent>& Components() { return components_; }
    std::vector<ObjectShape>& Shapes() { return shapes_; }
    std::vector<WorldObject>& Objects() { return objects_; }
    const std::vector<WorldObject>& Objects() const { return objects_; }
    std::vector<ObjectLabels>& Labels() { return labels_; }
    HeightGrid& Heights() { return *heights_; }
    TileTypeTable& TileTypes() { return tileTypes_; }
    // The draw list as the last BuildDrawList left it, in drawing order.
    const DrawEntry* const* DrawOrder() const { return order_.data(); }
    int DrawCount() const { return drawCount_; }
    // Where an entry's part lands on the screen (its source rectangle's size).
    RECT DrawRect(const DrawEntry& entry) const;

    int32_t ViewRotation() const { return viewRotation_; }
    void SetViewRotation(int32_t rotation) { viewRotation_ = Mod4(rotation); }

    static bool IsObject(int32_t i) { return i >= 0 && i < kObjects; }

    // Pose, state and facing of one object.
    void SetPose(WorldObject& object, int32_t pose);
    // Only a state of -1 or more that differs from the current one; the animation restarts.
    void SetState(WorldObject& object, int32_t state);
    // Every channel from its start, one animation step, then every countdown + 1.
    void RestartAnimation(WorldObject& object);
    static void SetFacing(WorldObject& object, int32_t facing);
    void Hold(WorldObject& object, int32_t ticks);

    // Placing and walking (the setters behind the commands).
    void Place(WorldObject& object, int32_t x, int32_t y, int32_t z, int32_t facing);
    void PlaceOnScreen(WorldObject& object, int32_t screenX, int32_t screenY, int32_t depth, int32_t facing);
    // Next to the other object at a distance against the own facing, when the spot is free.
    void PlaceNextTo(int32_t i, int32_t other, int32_t distance);
    // Takes a new target (snapped to the ground); refused when it would overlap.
    bool TryTarget(int32_t i, const Placement& target);
    // IWAL: a facing below 0 keeps the target facing.
    bool WalkTo(int32_t i, int32_t x, int32_t y, int32_t z, int32_t facing);
    // ISTE: forward a and sideways b from the target along the target facing, then turn d.
    void WalkRelative(int32_t i, int32_t forward, int32_t side, int32_t turn);
    // Turns the object once toward the other (the look-at rule).
    void TurnToward(WorldObject& object, const WorldObject& other);
    // IGET's text (projecting a world object into its screen fields first).
    std::string ExportObject(int32_t i);

    // Terrain.
    // The footprint height of an object at a point with a facing: how far its lowest-lying
    // part box sits under the ground there (0 when none does); the flags under its boxes
    // are ORed into flags.
    int64_t FootprintHeight(const WorldObject& object, int64_t x, int64_t y, int64_t z, int32_t facing,
                            int32_t& flags) const;
    // The footprint height with the object so low that only the terrain counts: what the
    // step test compares.
    int64_t GroundHeight(const WorldObject& object, int64_t x, int64_t z, int32_t facing, int32_t& flags) const;
    // Whether a step of a height difference onto ground with these flags is allowed.
    static bool StepFits(const WorldObject& object, int64_t diff, int32_t flags) {
        return object.lowerStep < diff && diff < object.upperStep && (flags & object.blockingMask) == 0;
    }
    // The height difference of a step between two points (their y ignored) and whether the
    // object may take it.
    bool StepAllowed(const WorldObject& object, int64_t fromX, int64_t fromZ, int32_t fromFacing, int64_t toX,
                     int64_t toZ, int32_t toFacing, int64_t& diff) const;
    // IVI and IVIW: the height difference to a point and whether it can be walked to.
    std::string ProbeText(const WorldObject& object, int64_t x, int64_t z, int32_t facing) const;
    // FGMA: every cell at a height, with a tile type's height and value added.
    void FillHeights(int32_t height, const std::string& code);
    // GMAP's row: tiles of a text laid from (x, z), with objects placed on tiles that have
    // a shape (counter is the next object number).
    void GridRow(double x, int32_t height, double z, int32_t& counter, const std::string& row);
    // PICK: the highest ground cell drawn under a screen point; false when none.
    bool ScreenPick(int32_t screenX, int32_t screenY, int32_t limitsObject, int32_t& x, int32_t& y, int32_t& z) const;

    // IFP's text for an object (nothing for an index outside the table).
    bool FindPath(int32_t i, int32_t budget, bool haveDestination, int32_t x, int32_t y, int32_t z, std::string& text);

private:
    enum class PartChoice { Terrain, Shown };

    // The animation a slot plays in a direction; null when a table entry is absent.
    const PartAnimation* SlotAnimation(const WorldObject& object, const ShapeSlot& slot, int32_t direction) const;
    const WorldPart* PartAt(int32_t index) const;
    const ObjectShape* ShapeOf(const WorldObject& object) const;
    // Calls visit(box) for each part box of the object at a point with a facing.
    template <typename Visit>
    void ForEachBox(const WorldObject& object, int64_t x, int64_t y, int64_t z, int32_t facing, PartChoice choice,
                    Visit visit) const;
    bool BoxesOverlap(const WorldObject& a, const Placement& at, const WorldObject& b, const Placement& bAt) const;

    // Tick steps.
    void RunCommands(WorldObject& object, int32_t i);
    bool TakeMovementCommand(int32_t i, char command);
    bool Move(WorldObject& object);
    void MoveToward(WorldObject& object, bool alongX, int64_t distance);
    void Follow(WorldObject& object);
    void UndoFailedStep(WorldObject& object);
    void Animate(WorldObject& object);
    void StepLevel(WorldObject& object);
    void RefreshShownParts();
    void TestOverlaps();
    int32_t BumpPause(const WorldObject& object) const;
    bool TestMovingOverlap(int32_t mover);
    void ApplyGravity(WorldObject& object);
    // Target y raised onto the ground under it (fall speed 0) when it lies below.
    void SnapToGround(WorldObject& object);
    // The object's new target refused by an overlap: the old one back.
    bool RefuseTarget(WorldObject& object, const Placement& old, bool hold);

    Surface* target_ = nullptr;
    std::vector<RestorableImage> images_;
    int32_t viewRotation_ = 0;
    std::vector<WorldPart> parts_;
    std::vector<PartAnimation> animations_;
    std::vector<AnimationSet> sets_;
    std::vector<WorldComponent> components_;
    std::vector<ObjectShape> shapes_;
    std::vector<WorldObject> objects_;
    WorldEvents events_;
    TileTypeTable tileTypes_;
    std::unique_ptr<HeightGrid> heights_;
    std::unique_ptr<GridPathSearch> pathSearch_;
    std::vector<ObjectLabels> labels_;
    int32_t hovered_ = 0;
    std::vector<DrawEntry> entries_;
    std::vector<const DrawEntry*> order_;
    int drawCount_ = 0;
};
