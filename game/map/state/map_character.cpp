/*
 * Implements the label helpers, the map-to-screen projection, and the frame and facing changes
 * that start a cross-dissolve on a MapCharacter.
 */
#include "game/map/state/map_character.h"

#include <algorithm>
#include <cstring>

namespace {

// This is the screen point of map position (0, 0).
constexpr int32_t kScreenOriginX = 296;
constexpr int32_t kScreenOriginY = 188;

int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

std::string LabelText(const CharacterLabel& label) {
    // strnlen stops at the label's 8 bytes, so reading a full, unterminated label goes no further.
    return std::string(label.data(), strnlen(label.data(), label.size()));
}

void SetLabel(CharacterLabel& label, std::string_view text) {
    label.fill(0);
    // Texts longer than 8 bytes are cut; for shorter ones the remaining bytes stay zero from the
    // fill.
    std::copy_n(text.begin(), std::min(text.size(), label.size()), label.begin());
}

int32_t ScreenXOf(int32_t a, int32_t b) {
    const int32_t scaled = Wrap((static_cast<uint32_t>(a) + static_cast<uint32_t>(b)) * 24u);
    // One tile along both axes, a = b = 64800, gives 129600 * 24 / 64800 = 48, so x = 344; y
    // changes only when a and b differ.
    return scaled / kMapUnitsPerTile + kScreenOriginX;
}

int32_t ScreenYOf(int32_t a, int32_t b) {
    const int32_t scaled = Wrap((static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) * 12u);
    return scaled / kMapUnitsPerTile + kScreenOriginY;
}

void MapCharacter::Reset() {
    moveDir = -1;
    lookTarget = -1;
    row = 0;
    facing = 0;
    frame = 0;
    walkCounter = 0;
    pick.fill(0);
    for (CharacterPlan& plan : plans) {
        for (PhasePlan& phase : plan) phase.fill(PlanCandidate{});
    }
    topics.fill(CharacterTopic{});
    clickLabel.fill(0);
    hoverLabel.fill(0);
    UpdateScreenPoint();
}

void MapCharacter::UpdateScreenPoint() {
    screenX = ScreenXOf(posA, posB);
    screenY = ScreenYOf(posA, posB);
}

void MapCharacter::SetFrame(int32_t n) {
    // A level above 7 means fully shown; a dissolve already running (crossFade of 1 or more) is
    // not restarted, and the old frame is recorded before the new one replaces it.
    if (level > kFullLevel - 1 && previousFrame != frame && crossFade < 1) {
        crossFade = kCrossFadeFrames;
        previousFrame = frame;
    }
    frame = n;
}

void MapCharacter::SetFacing(int32_t f) {
    if (facing == f) return;
    facing = f;
    // Unlike SetFrame this ignores the level, and setting the same facing again returns before
    // touching the dissolve.
    if (previousFrame != frame && crossFade < 1) {
        crossFade = kCrossFadeFrames;
        previousFrame = frame;
    }
}

int32_t CharacterOfLetter(char letter) {
    // 'A' + 16 is 'Q', the first byte past the sixteen characters.
    return letter >= 'A' && letter < 'A' + kMapCharacterCount ? letter - 'A' : -1;
}

int32_t CharacterOfText(std::string_view text) { return text.empty() ? -1 : CharacterOfLetter(text[0]); }
