/*
 * MapLayer keeps a colour-keyed picture with a position and a LayerFade. StartFade and Arrive set
 * up the fade; each frame FadeStep lays one dither pattern onto both the shown background and its
 * master copy, so the two stay alike.
 */
#include "game/map/map_layer.h"

#include "game/map/fade_level.h"
#include "media/blit/blt_params.h"

namespace {

constexpr int32_t kDoneLevel = 8;

}  // namespace

bool MapLayer::LoadPicture(IDirectDraw7* dd, ArchiveFile& archive, std::string_view name, const DDPIXELFORMAT& format) {
    if (!LoadNamedImage(dd, archive, name, &format)) return false;
    ApplyColorKey(format);
    return true;
}

void MapLayer::StartFade(int32_t level, int32_t step, int32_t delay) {
    fade.level = level;
    fade.step = step;
    // The counter starts at delay, so the first pattern also waits delay frames.
    fade.counter = delay;
    fade.delay = delay;
}

void MapLayer::StopFade() {
    fade.step = 0;
    fade.counter = 0;
    fade.delay = 0;
}

// Level 0, step 1, no delay: the first pattern is laid on the next FadeStep.
void MapLayer::RestartFade() { fade = LayerFade{0, 1, 0, 0}; }

void MapLayer::Arrive(POINT at, int32_t level, int32_t delay, uint32_t operation) {
    position = at;
    StartFade(level, 1, delay);
    SetOperation(operation);
}

void MapLayer::FadeStep(RestorableImage& background) {
    // With delay 2, a step falls on every third frame.
    if (fade.counter >= 1) {
        --fade.counter;
        return;
    }
    fade.counter = fade.delay;
    // The counter reloads even while the fade is at rest.
    if (fade.step == 0) return;
    // A level below 0 draws nothing but still steps up, so a start of -3 waits three steps before
    // pattern 0. After pattern 7 the level reaches 8 and StepFadeLevel clears the step.
    TileOnto(background, fade.level);
    TileOnto(background.Master(), fade.level);
    StepFadeLevel(fade.level, fade.step, 0, kDoneLevel);
}

void MapLayer::TileOnto(Surface& target, int32_t level) {
    if (!Interface() || !target.Interface() || level < 0 || level >= kDoneLevel) return;
    // The picture may have been reloaded, so its size is read again before the rectangle is built.
    RefreshDesc();
    RECT dest{position.x, position.y, position.x + static_cast<LONG>(Desc().dwWidth),
              position.y + static_cast<LONG>(Desc().dwHeight)};
    BltParams params;
    params.op = BltOpTile;
    params.level = level;
    params.colorKey = colorKey;
    target.BltDispatch(&params, &dest, this, nullptr, nullptr);
}

void MapLayer::PutOnto(RestorableImage& background, POINT at) {
    if (!Interface()) return;
    for (Surface* target : {static_cast<Surface*>(&background), static_cast<Surface*>(&background.Master())}) {
        target->BltFast(static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), Interface(), nullptr,
                        DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}
