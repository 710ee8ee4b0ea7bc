#include "game/map/character_motion.h"

#include <utility>

#include "game/map/fade_level.h"

namespace {

constexpr std::array<int32_t, 4> kWalkTable = {0, 1, 2, 1};
constexpr int32_t kFramesPerWalkCell = kWalkCounterCycle / static_cast<int32_t>(kWalkTable.size());
constexpr int32_t kFramesPerFacing = 3;

// Directions: the codes of moveDir and facing.
enum Direction : int32_t {
    kStanding = -1,
    kSmallerB = 0,
    kLargerA = 1,
    kSmallerA = 2,
    kLargerB = 3,
};

// Positions move in wrapping 32-bit arithmetic.
int32_t Moved(int32_t position, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(delta));
}

int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

// The walk animation's next cell: the column for the counter and facing, then the counter
// moves on through its cycle.
void AnimateWalk(MapCharacter& character) {
    character.frame = WalkFrame(character.walkCounter, character.facing);
    character.walkCounter = character.walkCounter + 1 >= kWalkCounterCycle ? 0 : character.walkCounter + 1;
}

// The direction along the axis with the longer way to go (A when both are as long).
int32_t DirectionTowards(int64_t dA, int64_t dB) {
    if (Magnitude(dA) < Magnitude(dB)) return dB < 0 ? kSmallerB : kLargerB;
    return dA < 0 ? kSmallerA : kLargerA;
}

// The step of the chosen direction, or the stop at the target: the direction moved, or
// kStanding when the character did not move.
int32_t Walk(MapCharacter& c) {
    switch (c.moveDir) {
    case kSmallerB:
        if (c.posB <= c.targetB) break;
        c.posB = Moved(c.posB, -kWalkStep);
        return kSmallerB;
    case kLargerA:
        if (c.targetA <= c.posA) break;
        c.posA = Moved(c.posA, kWalkStep);
        return kLargerA;
    case kSmallerA:
        if (c.posA <= c.targetA) break;
        c.posA = Moved(c.posA, -kWalkStep);
        return kSmallerA;
    case kLargerB:
        if (c.targetB <= c.posB) break;
        c.posB = Moved(c.posB, kWalkStep);
        return kLargerB;
    default: {
        const int64_t dA = int64_t{c.targetA} - c.posA;
        const int64_t dB = int64_t{c.targetB} - c.posB;
        if (dA != 0 || dB != 0) {
            c.moveDir = DirectionTowards(dA, dB);
            c.SetFacing(c.moveDir);
        }
        return kStanding;
    }
    }
    c.moveDir = kStanding;
    return kStanding;
}

}  // namespace

int32_t WalkFrame(int32_t walkCounter, int32_t facing) {
    const uint32_t cell = static_cast<uint32_t>(walkCounter) / kFramesPerWalkCell % kWalkTable.size();
    return static_cast<int32_t>(static_cast<uint32_t>(kWalkTable[cell]) +
                                static_cast<uint32_t>(facing) * static_cast<uint32_t>(kFramesPerFacing));
}

void StepCharacter(MapCharacter& character) {
    StepFadeLevel(character.level, character.step, 0, kFullLevel);
    const int32_t moved = Walk(character);
    if (moved != kStanding) {
        character.SetFacing(moved);
        character.UpdateScreenPoint();
        AnimateWalk(character);
    }
    if (character.crossFade < 1) {
        character.previousFrame = -1;
    } else {
        --character.crossFade;
    }
}

// The facing is chosen along the axis with the longer way to the target (B when both are
// as long); a target on the character's own spot is not turned to.
void FaceLookTargets(MapCharacters& characters) {
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        MapCharacter& character = characters[c];
        const int32_t t = character.lookTarget;
        if (t < 0 || t >= kMapCharacterCount) continue;
        const int64_t dA = int64_t{characters[t].posA} - character.posA;
        const int64_t dB = int64_t{characters[t].posB} - character.posB;
        if (dA == 0 && dB == 0) continue;
        int32_t facing;
        if (Magnitude(dB) < Magnitude(dA)) {
            facing = dA <= 0 ? kSmallerA : kLargerA;
        } else {
            facing = dB <= 0 ? kSmallerB : kLargerB;
        }
        character.SetFacing(facing);
        AnimateWalk(character);
    }
}

void StepCharacters(MapCharacters& characters) {
    for (int32_t c = 0; c < kMapCharacterCount; ++c) StepCharacter(characters[c]);
    FaceLookTargets(characters);
}

bool CharactersMoving(const MapCharacters& characters) {
    for (int32_t i = 0; i < kMapCharacterCount; ++i) {
        const MapCharacter& c = characters[i];
        const bool walking = c.moveDir != kStanding || c.posA != c.targetA || c.posB != c.targetB;
        if (walking || c.step != 0 || c.crossFade > 0) return true;
    }
    return false;
}

DepthOrder SortByDepth(const MapCharacters& characters) {
    DepthOrder order;
    for (int32_t c = 0; c < kMapCharacterCount; ++c) order[static_cast<size_t>(c)] = &characters[c];
    for (size_t i = 0; i < order.size(); ++i) {
        for (size_t j = i; j < order.size(); ++j) {
            if (order[j]->screenY < order[i]->screenY) std::swap(order[i], order[j]);
        }
    }
    return order;
}

int32_t HitTestCharacters(const MapCharacters& characters, POINT point) {
    const DepthOrder order = SortByDepth(characters);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const MapCharacter& c = **it;
        if (c.level <= kFullLevel - 1) continue;
        const int64_t left = c.screenX;
        const int64_t top = c.screenY;
        if (point.x >= left && point.x < left + kCellWidth && point.y >= top && point.y < top + kCellHeight) {
            return c.row;
        }
    }
    return -1;
}

bool SetPointedCharacter(MapCharacters& characters, int32_t character) {
    if (characters.pointedCharacter == character) return false;
    characters.pointedCharacter = character;
    return true;
}
