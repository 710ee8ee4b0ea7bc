/*
 * Fades the shown picture between levels 0 and 8. SetPicture names a new picture and starts a fade
 * out. Draw moves the level each frame and, once the fade out ends at 0, loads, keys and fades in
 * the named picture.
 */
#include "engine/ui/picture_layer.h"

#include "engine/ui/clipped_blit.h"
#include "media/blit/blt_params.h"

void PictureLayer::SetPicture(std::string_view newName) {
    // At level 0 the next Draw loads at once, because -1 is clamped back to 0 with step 0.
    step = -1;
    name.assign(newName);
}

void PictureLayer::Prepare(const DDPIXELFORMAT& format) { picture.ApplyColorKey(format); }

void PictureLayer::Draw(Surface& target, IDirectDraw7* dd, ArchiveFile& archive, const DDPIXELFORMAT& format) {
    DrawAtLevel(target);
    level += step;
    if (step < 0 && level < 0) {
        level = 0;
        step = 0;
    } else if (step > 0 && level > kWholeLevel) {
        level = kWholeLevel;
        step = 0;
    }
    // Clearing name below makes this load happen once per SetPicture.
    if (level != 0 || name.empty()) return;
    picture.Release();
    picture.LoadNamedImage(dd, archive, name, &format);
    Prepare(format);
    name.clear();
    level = 0;
    step = 1;
}

void PictureLayer::DrawAtLevel(Surface& target) {
    if (level <= 0 || !picture.Interface() || FAILED(picture.RefreshDesc())) return;
    RECT source{0, 0, static_cast<LONG>(picture.Desc().dwWidth), static_cast<LONG>(picture.Desc().dwHeight)};
    if (level >= kWholeLevel) {
        LONG x = place.x, y = place.y;
        if (!ClipToTarget(target, x, y, source)) return;
        RECT dest{x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
        target.Blt(&dest, picture.Interface(), &source, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
        return;
    }
    RECT dest{place.x, place.y, place.x + source.right, place.y + source.bottom};
    BltParams params;
    params.op = BltOpTile;
    params.colorKey = picture.colorKey;
    // Level 3 draws patterns 0, 1 and 2 over each other, so each level adds one pattern.
    for (int32_t pattern = 0; pattern < level; ++pattern) {
        params.level = pattern;
        target.BltDispatch(&params, &dest, &picture, nullptr, &source);
    }
}
