/*
 * Holds a column of up to six menu buttons and animates them in and out over 12 steps. SetItems
 * stores a pending set and closes the list; Step counts the state down to 0, copies the pending
 * set in and, when a reopen waits, counts back up. HitTest, IdAt and ChosenId answer only when
 * fully shown. Draw blits the faces keyed, or dissolved by tile levels while the state is between
 * 0 and 12.
 */
#include "engine/ui/menu_item_list.h"

#include "engine/ui/button_list.h"
#include "engine/ui/clipped_blit.h"
#include "engine/ui/command_bar.h"
#include "engine/ui/rect_hit.h"
#include "media/blit/tile_routines.h"

namespace {

constexpr int kTileLevels = 8;
constexpr LONG kHoverRise = 2;

// The tile levels 0 to levels - 1 of the source's visible part, skipping the key colour.
void DrawFaded(Surface& target, LONG x, LONG y, Surface& source, RECT sourceRect, uint32_t key, int levels) {
    // Nothing is drawn when the clip leaves no visible part.
    if (!ClipToTarget(target, x, y, sourceRect)) return;
    for (int level = 0; level < levels; ++level) Tile32(target, x, y, source, &sourceRect, key, level);
}

}  // namespace

void MenuItemList::SetItems(const Ids& ids) {
    // The current pending set becomes the saved one before it is overwritten.
    saved = pending;
    pending.ids = ids;
    pending.count = 0;
    while (pending.count < kItems && ids[static_cast<size_t>(pending.count)] > 0) ++pending.count;
    visible = false;
    reopen_ = true;
}

void MenuItemList::RestoreSaved() {
    // The copy is needed because SetItems overwrites saved; two calls in a row swap the two sets
    // back and forth.
    const Ids previous = saved.ids;
    SetItems(previous);
}

int32_t MenuItemList::HitTest(POINT point) const {
    if (state < kFullyShown || shown.count <= 0) return -1;
    for (int32_t i = 0; i < shown.count; ++i) {
        if (HoldsPoint(shown.rects[static_cast<size_t>(i)], point)) return i;
    }
    return -1;
}

int32_t MenuItemList::IdAt(POINT point) const {
    const int32_t i = HitTest(point);
    return i < 0 ? -1 : shown.ids[static_cast<size_t>(i)];
}

int32_t MenuItemList::ChosenId(const MouseRecord& mouse) const {
    if (!(mouse.down & (MouseRecord::kLeft | MouseRecord::kRight))) return -1;
    const int32_t id = IdAt(mouse.Pointer());
    // A right press on a button still returns that button's id.
    if (id < 0 && (mouse.down & MouseRecord::kRight)) return kBackId;
    return id;
}

void MenuItemList::CopyPendingIn() {
    shown.count = pending.count;
    shown.ids = pending.ids;
    for (int32_t i = 0; i < shown.count; ++i) {
        // Button count - 1 has its top at position.y; each earlier button sits one button height
        // higher.
        const LONG top = position.y - (shown.count - 1 - i) * ButtonList::kButtonHeight;
        shown.rects[static_cast<size_t>(i)] =
            RECT{position.x, top, position.x + ButtonList::kButtonWidth, top + ButtonList::kButtonHeight};
    }
}

void MenuItemList::Step() {
    if (visible) {
        // The pending set is copied in only when starting from state 0, so a set cannot change
        // while the list is partly shown.
        if (state <= 0) CopyPendingIn();
        if (state < kFullyShown) ++state;
        return;
    }
    if (state > 0) --state;
    if (state > 0) return;
    // Once closed the shown buttons are emptied; a waiting reopen sets visible again, and the next
    // Step copies the new set in.
    shown.count = 0;
    if (reopen_) {
        reopen_ = false;
        visible = true;
    }
}

void MenuItemList::Draw(Surface& target, Surface& faces, uint32_t key, POINT pointer) const {
    if (state <= 0) return;
    const int32_t hot = HitTest(pointer);
    // The tile levels grow with the state: state 6 gives 6 * 8 / 12 = 4 levels.
    const int levels = state >= kFullyShown ? kTileLevels : state * kTileLevels / kFullyShown;
    for (int32_t i = 0; i < shown.count; ++i) {
        const int32_t face = shown.ids[static_cast<size_t>(i)];
        // Ids outside 1 to 71 have no face and take no space beyond their rectangle.
        if (face < 1 || face > kHighestFace) continue;
        const RECT& r = shown.rects[static_cast<size_t>(i)];
        const RECT source = ButtonFaceRect(face);
        if (levels >= kTileLevels) {
            // HitTest returns -1 until the list is fully shown, so only the fully drawn list
            // raises a button.
            const LONG rise = i == hot ? kHoverRise : 0;
            BltFastClipped(target, r.left, r.top - rise, faces, &source, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        } else {
            DrawFaded(target, r.left, r.top, faces, source, key, levels);
        }
    }
}
