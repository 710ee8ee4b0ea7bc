// The object world's draw list, its drawing into the target surface and picking.

#include <algorithm>

#include "game/world/object_world.h"

// Rebuilds the list from scratch on each call. It adds one entry for each shape slot of a placed
// object (shape and state not negative, level above 0) whose animation and shown part exist.
// order_ is reset to entry order first, and only its first drawCount_ pointers are sorted.
void ObjectWorld::BuildDrawList() {
    drawCount_ = 0;
    for (int k = 0; k < kDrawEntries; ++k) order_[k] = &entries_[k];
    for (int32_t i = 0; i < kObjects; ++i) {
        const WorldObject& o = objects_[i];
        if (o.shape < 0 || o.state < 0 || o.level <= 0) continue;
        const ObjectShape* shape = ShapeOf(o);
        if (!shape) continue;
        const int32_t direction = TurnFacing(viewRotation_, o.now.facing);
        for (int k = 0; k < kSlots; ++k) {
            const ShapeSlot& slot = shape->slots[k];
            const PartAnimation* animation = SlotAnimation(o, slot, direction);
            if (!animation) continue;
            const int32_t part = animation->frames[o.channels[k].Shown()].part;
            if (!PartAt(part)) continue;
            const RotatedPoint offset = Rotate(slot.x, slot.z, o.now.facing);
            DrawEntry& entry = entries_[drawCount_++];
            entry.part = part;
            entry.object = i;
            // A world-placed object projects its position plus the slot offset turned by its
            // facing, with slot.y added unturned and the y sum taken in 64 bits.
            if (!o.screenFixed) {
                const ScreenPoint p =
                    ProjectInView(o.now.x + offset.x, int64_t{o.now.y} + slot.y, o.now.z + offset.z, viewRotation_);
                entry.depth = p.depth;
                entry.screenX = p.x;
                entry.screenY = p.y;
            } else {
                // A screen-fixed object projects only its slot offset, taken relative to 320,240
                // and moved to the object's own screen point and depth. For example, an offset
                // projected to (330, 250) on an object at screen (100, 50) lands at (110, 60).
                const ScreenPoint p = ProjectInView(offset.x, slot.y, offset.z, viewRotation_);
                entry.depth = WrapAdd(p.depth, o.now.depth);
                entry.screenX = WrapAdd(p.x - 320, o.now.screenX);
                entry.screenY = WrapAdd(p.y - 240, o.now.screenY);
            }
        }
    }
    // Deepest first, so nearer parts are drawn later over farther ones, and PickAt, walking
    // backwards, meets the front-most part first. Only the pointers move; entries_ keeps its build
    // order.
    std::sort(order_.begin(), order_.begin() + drawCount_,
              [](const DrawEntry* a, const DrawEntry* b) { return a->depth > b->depth; });
}

// The entry's point minus the part's anchor, sized as the source rectangle. For example, screenX
// 100, anchorX 16 and a source from 0 to 32 give left 84 and right 116.
RECT ObjectWorld::DrawRect(const DrawEntry& entry) const {
    const WorldPart& part = parts_[entry.part];
    RECT r;
    r.left = WrapSub(entry.screenX, part.anchorX);
    r.top = WrapSub(entry.screenY, part.anchorY);
    r.right = WrapAdd(r.left, WrapSub(part.source.right, part.source.left));
    r.bottom = WrapAdd(r.top, WrapSub(part.source.bottom, part.source.top));
    return r;
}

// Blits back to front with the source colour key, so key-coloured pixels stay transparent.
void ObjectWorld::Draw() {
    if (!target_) return;
    for (int k = 0; k < drawCount_; ++k) {
        const DrawEntry& entry = *order_[k];
        const WorldPart& part = parts_[entry.part];
        if (part.image < 0 || part.image >= kImages) continue;
        RECT source = part.source;
        RECT dest = DrawRect(entry);
        // A part that leaves the surface, or whose image is not loaded, is not drawn.
        target_->Blt(&dest, images_[part.image].Interface(), &source, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    }
}

// Returns the object of the front-most pickable part under (x, y), or -1 when none is. Rectangles
// include their left and top edges and exclude their right and bottom edges.
int32_t ObjectWorld::PickAt(int32_t x, int32_t y) const {
    for (int k = drawCount_ - 1; k >= 0; --k) {
        const DrawEntry& entry = *order_[k];
        const WorldPart& part = parts_[entry.part];
        if (part.hitStyle <= 0) continue;
        const RECT r = DrawRect(entry);
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        if (!(part.hitStyle & WorldPart::kDiamondBit)) return entry.object;
        const int32_t width = WrapSub(part.source.right, part.source.left);
        const int32_t height = WrapSub(part.source.bottom, part.source.top);
        // Diamond test around the rectangle's centre, with the vertical term counted twice. For
        // example, a part 64 by 32 at (0, 0) has its centre at (32, 16) and accepts points whose
        // weighted sum is at most 30.
        const int64_t cx = int64_t{r.left} + (width >> 1), cy = int64_t{r.top} + (height >> 1);
        if (PickDistance(cx - x) + 2 * PickDistance(cy - y) <= int64_t{height} - 2) return entry.object;
    }
    return -1;
}

bool ObjectWorld::SetHovered(int32_t index) {
    const bool changed = hovered_ != index;
    hovered_ = index;
    return changed;
}

// Tries every loaded image even after one fails; true only when none failed.
bool ObjectWorld::RestoreImages() {
    bool restored = true;
    for (RestorableImage& image : images_) {
        if (image.Interface() && !image.Restore()) restored = false;
    }
    return restored;
}
