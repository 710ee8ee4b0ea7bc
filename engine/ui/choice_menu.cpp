/*
 * Keeps up to three answers, each with a screen rectangle and two pre-rendered surfaces. Open arms
 * the menu, and Update then moves the highlight by pointer or keys, redrawing on change, until a
 * choice latches chosen. Result reads the outcome, and Close disarms it.
 */
#include "engine/ui/choice_menu.h"

#include <algorithm>

#include "engine/ui/offscreen_surface.h"
#include "engine/ui/rect_hit.h"

namespace {

// A system-memory surface of the size in the format, filled with black.
bool CreateBlack(Surface& surface, IDirectDraw7* dd, const DDPIXELFORMAT& format, LONG width, LONG height) {
    // Only a failed creation returns false. The fill's result is not checked.
    if (FAILED(CreateOffscreenSurface(surface, dd, width, height, format))) return false;
    surface.ColorFill(0, nullptr);
    return true;
}

}  // namespace

void ChoiceMenu::Open(int32_t n) {
    // Example: n 5 gives 3 answers. The -2 in current forces a redraw on the first Update.
    count = std::clamp(n, 0, kItems);
    current = -2;
    active = true;
    chosen = false;
}

void ChoiceMenu::Close() {
    count = 0;
    current = -1;
    active = false;
    chosen = false;
}

bool ChoiceMenu::SetItem(IDirectDraw7* dd, const DDPIXELFORMAT& format, int32_t k, const RECT& rect, POINT origin) {
    // k packs item and surface: k 3 is item 1, highlighted. Either parity rebuilds both surfaces
    // of the item.
    if (k < 0 || k / 2 >= kItems) return false;
    Item& item = items[static_cast<size_t>(k / 2)];
    item.hit = rect;
    item.origin = origin;
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // Both surfaces are attempted even if the first fails.
    const bool normal = CreateBlack(item.normal, dd, format, width, height);
    const bool highlighted = CreateBlack(item.highlighted, dd, format, width, height);
    return normal && highlighted;
}

Surface* ChoiceMenu::ItemSurface(int32_t k) {
    if (k < 0 || k / 2 >= kItems) return nullptr;
    Item& item = items[static_cast<size_t>(k / 2)];
    return k % 2 == 0 ? &item.normal : &item.highlighted;
}

int32_t ChoiceMenu::HitTest(POINT point) const {
    for (int32_t i = 0; i < count && i < kItems; ++i) {
        if (HoldsPoint(items[static_cast<size_t>(i)].hit, point)) return i;
    }
    return -1;
}

void ChoiceMenu::Update(Surface& target, MouseRecord& mouse, const KeyActions& keys) {
    if (!active || chosen || count <= 0) return;
    const POINT pointer = mouse.Pointer();
    const int32_t hit = HitTest(pointer);
    // The pointer's answer wins. Otherwise the highlight stays, and -1 or -2 start at 0. Up and
    // down wrap: with 3 answers, up from 0 gives 2.
    int32_t s = hit >= 0 ? hit : std::max(current, 0);
    if (keys.Pressed(kActionUp)) s = s <= 0 ? count - 1 : s - 1;
    if (keys.Pressed(kActionDown)) s = s >= count - 1 ? 0 : s + 1;
    // current < -1 catches the -2 left by Open, so the answers are drawn once even when s is 0.
    if (s != current || current < -1) {
        current = s;
        Redraw(target);
    }
    if (current < 0) return;
    if (keys.Pressed(kActionChoose)) {
        chosen = true;
    } else if (hit >= 0 && (mouse.down & MouseRecord::kLeft)) {
        mouse.ClearEvents();
        chosen = true;
    }
}

void ChoiceMenu::Redraw(Surface& target) {
    for (int32_t i = 0; i < count && i < kItems; ++i) {
        Item& item = items[static_cast<size_t>(i)];
        Surface& source = i == current ? item.highlighted : item.normal;
        if (!source.Interface()) continue;
        // The screen rectangle is moved into the target's coordinates. Example: hit (100, 300,
        // 400, 330) with origin (80, 280) gives (20, 20, 320, 50).
        RECT dest{item.hit.left - item.origin.x, item.hit.top - item.origin.y, item.hit.right - item.origin.x,
                  item.hit.bottom - item.origin.y};
        target.Blt(&dest, source.Interface(), nullptr, DDBLT_WAIT, nullptr);
    }
}
