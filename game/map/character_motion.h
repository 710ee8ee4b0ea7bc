#pragma once
// The sixteen map characters in motion, once a frame: each fades, walks a twentieth of a
// tile towards its target along one axis at a time and turns to the character it faces;
// then they are ordered by depth for drawing (back to front) and for the pointer's hit
// test (front to back).

#include <array>
#include <cstdint>

#include "game/map/state/map_characters.h"
#include "platform/win_types.h"

// Map units a walking character moves in one frame: a tile takes 20 frames.
inline constexpr int32_t kWalkStep = kMapUnitsPerTile / 20;
inline constexpr int32_t kCellWidth = 48;
inline constexpr int32_t kCellHeight = 64;

// The walk animation's cell column: {0, 1, 2, 1}[walkCounter / 8] + 3 * facing.
int32_t WalkFrame(int32_t walkCounter, int32_t facing);

// One frame of one character: the fade, a step towards the target (or the choice of the
// next direction), the walk animation, the cross-dissolve's countdown.
void StepCharacter(MapCharacter& character);
// Every character with a character to face turns to it and walks on the spot.
void FaceLookTargets(MapCharacters& characters);
// The frame's motion of all sixteen: their steps in index order, then the facing pass.
void StepCharacters(MapCharacters& characters);

// Whether a character still walks (or steps around a target it cannot reach), fades or
// dissolves from its previous cell. Walking on the spot while facing another is its rest.
bool CharactersMoving(const MapCharacters& characters);

// The sixteen by screen y, back to front; characters on one row keep the order the
// exchange sort leaves them in.
using DepthOrder = std::array<const MapCharacter*, kMapCharacterCount>;
DepthOrder SortByDepth(const MapCharacters& characters);

// The row (the character's index) of the front-most fully shown character whose 48 x 64
// cell holds the point (right and bottom edges outside); -1 for none.
int32_t HitTestCharacters(const MapCharacters& characters, POINT point);
// The character under the pointer, -1 none; true when it changed.
bool SetPointedCharacter(MapCharacters& characters, int32_t character);
