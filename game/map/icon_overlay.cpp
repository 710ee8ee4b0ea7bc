#include "game/map/icon_overlay.h"

#include "game/map/dissolve_blit.h"
#include "game/map/fade_level.h"
#include "platform/crt_rand.h"

namespace {

constexpr int32_t kClosedEyesOffset = 4;
constexpr int32_t kClosedEyesFrames = 6;
constexpr int32_t kOpenEyesFrames = 120;
constexpr int32_t kOpenEyesSpread = 121;
constexpr int32_t kWholeLevel = 8;

void StepBlink(MapIcon& icon) {
    if (icon.face == 0 || !icon.blinkEnabled) return;
    if (--icon.blinkTimer >= 1) return;
    if (icon.blinkOffset == 0) {
        icon.blinkTimer = kClosedEyesFrames;
        icon.blinkOffset = kClosedEyesOffset;
    } else {
        icon.blinkOffset = 0;
        icon.blinkTimer = kOpenEyesFrames + CrtRandBelow(kOpenEyesSpread);
    }
}

// Part numbers are sums of script values, so they are taken in 64 bits; one outside the
// table is no part and draws nothing.
const InterfacePart* PartOf(int64_t number) {
    return number >= kFirstPart && number <= kLastPart ? FindInterfacePart(static_cast<int32_t>(number)) : nullptr;
}

void DrawWhole(Surface& target, InterfaceSheets& sheets, const MapIcon& icon, int64_t number) {
    if (PartOf(number)) sheets.DrawPart(target, icon.x, icon.y, static_cast<int32_t>(number));
}

void DrawPatterns(Surface& target, InterfaceSheets& sheets, const MapIcon& icon, int64_t number, int32_t first,
                  int32_t last) {
    const InterfacePart* part = PartOf(number);
    if (part) DrawDissolve(target, icon.x, icon.y, sheets[part->sheet], part->rect, sheets.colorKey, first, last);
}

// The face (eyes open or closed) over the part it replaces: while the face dissolves in,
// the previous part fills the pixels the face does not cover yet.
void DrawIcon(Surface& target, InterfaceSheets& sheets, const MapIcon& icon) {
    const int64_t face = int64_t{icon.face} + icon.blinkOffset;
    if (icon.level >= kWholeLevel) {
        DrawWhole(target, sheets, icon, face);
        return;
    }
    if (icon.level > 0) {
        DrawPatterns(target, sheets, icon, face, 0, icon.level);
        DrawPatterns(target, sheets, icon, icon.previousPart, icon.level, kWholeLevel);
    } else {
        DrawWhole(target, sheets, icon, icon.previousPart);
    }
}

}  // namespace

void StepAndDrawIcons(MapIcons& icons, Surface& target, InterfaceSheets& sheets) {
    for (MapIcon& icon : icons) StepBlink(icon);
    for (const MapIcon& icon : icons) DrawIcon(target, sheets, icon);
    for (MapIcon& icon : icons) StepFadeLevel(icon.level, icon.step, 0, kWholeLevel);
}

bool IconsFading(const MapIcons& icons) {
    for (const MapIcon& icon : icons) {
        if (icon.step != 0) return true;
    }
    return false;
}
