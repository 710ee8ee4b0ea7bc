#pragma once
// The script commands that build and drive the object world: a command family of the world
// codes (all but SCAL, which the interface commands answer) and of GMAP and ISTE (which the
// picture commands leave to the world), on a world and a host. Every one of them consumes
// its tag.

#include "engine/script/command_family.h"
#include "game/world/object_world.h"
#include "game/world/world_host.h"

class WorldCommands final : public CommandFamily {
public:
    WorldCommands(ObjectWorld& world, WorldHost& host) : world_(world), host_(host) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    // False for a code that is not a world command.
    bool RunCode(CommandCode code, ArgumentCursor& args);

    // Building the sprite data and the ground.
    void SetPart(ArgumentCursor& args);                     // CHIP
    void SetPartBoxes(ArgumentCursor& args);                // CBB
    void SetHitStyles(ArgumentCursor& args);                // CHS
    void SetAnimation(ArgumentCursor& args, bool withSet);  // CANI, CAF
    void SetAnimationSet(ArgumentCursor& args);             // CFAC
    void SetComponentStates(ArgumentCursor& args);          // CUBE
    void SetShapeSlots(ArgumentCursor& args);               // OBJ
    void SetComponentShapes(ArgumentCursor& args);          // CBOB
    void LoadImages(ArgumentCursor& args);                  // CIMG
    void SetTileType(ArgumentCursor& args);                 // GEO
    void FillGround(ArgumentCursor& args);                  // FGMA
    void LayRows(ArgumentCursor& args);                     // GMAP

    // Placing and driving objects.
    void PlaceObject(ArgumentCursor& args);    // ISET
    void PlaceOnScreen(ArgumentCursor& args);  // IPUT
    void SetVelocity(ArgumentCursor& args);    // IVEL
    void WalkObjectTo(ArgumentCursor& args);   // IWAL
    // The commands that take an object range and then their values; false for another code.
    bool SetObjectValues(CommandCode code, ArgumentCursor& args);
    void WalkObjectsRelative(ArgumentCursor& args);  // ISTE

    // Questions.
    void Export(ArgumentCursor& args);                // IGET
    void Probe(ArgumentCursor& args, bool absolute);  // IVI, IVIW
    void FindPath(ArgumentCursor& args);              // IFP
    void CommandsOf(ArgumentCursor& args);            // IGP
    void PickGround(ArgumentCursor& args);            // PICK
    void Cursor();                                    // GCUR

    // Events.
    void DefineTimers(ArgumentCursor& args);   // TE
    void ControlTimers(ArgumentCursor& args);  // CTE
    void DefineZone(ArgumentCursor& args);     // IEE
    void ControlZones(ArgumentCursor& args);   // CIEE

    // Neighbours.
    void SetHotSpot(ArgumentCursor& args);          // A
    void SetCharacterLabels(ArgumentCursor& args);  // CA

    ObjectWorld& world_;
    WorldHost& host_;
};
