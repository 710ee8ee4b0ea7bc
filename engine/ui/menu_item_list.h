#pragma once
// The scene menu: up to six command buttons in a column whose last button stands at the
// list's position. A new set closes the shown buttons first and opens again with it;
// every frame the state moves one step toward 12 (fully shown) while visible and toward 0
// while hidden. The buttons are the command bar's faces (face = id), drawn keyed when fully
// shown, the one under the pointer 2 pixels higher, and dissolved while opening or closing.

#include <array>
#include <cstdint>

#include "engine/input/mouse_record.h"
#include "media/surface.h"
#include "platform/win_types.h"

class MenuItemList {
public:
    static constexpr int kItems = 6;
    static constexpr int32_t kFullyShown = 12;
    static constexpr int32_t kHighestFace = 71;
    static constexpr int32_t kBackId = -2;  // a right press on no button

    using Ids = std::array<int32_t, kItems>;
    struct PendingIds {
        int32_t count = 0;  // the leading ids above 0
        Ids ids{};
    };
    struct ShownButtons {
        int32_t count = 0;
        std::array<RECT, kItems> rects{};
        Ids ids{};
    };

    // The new set waits while the list closes, then opens; the set it replaces is kept as
    // the saved copy.
    void SetItems(const Ids& ids);
    // The set before the last SetItems comes back.
    void RestoreSaved();
    // Hidden, and a reopen still waiting is dropped.
    void Hide() {
        visible = false;
        reopen_ = false;
    }
    void Show() { visible = true; }

    // The shown button holding the point, -1 unless the list is fully shown.
    int32_t HitTest(POINT point) const;
    // The command id of the shown button holding the point, -1 for none.
    int32_t IdAt(POINT point) const;
    // The id this frame's press chose: the button under the pointer when a button went
    // down, kBackId for a right press on no button, -1 otherwise.
    int32_t ChosenId(const MouseRecord& mouse) const;
    // Hidden and still on screen: a closing screen wipe waits for it.
    bool IsClosing() const { return !visible && state >= 1 && state <= kFullyShown; }
    // Fully shown, or closed with no new set waiting to open.
    bool AtRest() const { return visible ? state >= kFullyShown : state <= 0 && !reopen_; }

    // One frame of the animation.
    void Step();
    // The shown buttons from the faces (colour key key), faded below state 12; the one
    // under the pointer rises when fully shown.
    void Draw(Surface& target, Surface& faces, uint32_t key, POINT pointer) const;

    POINT position{560, 400};
    int32_t state = 0;
    bool visible = true;
    bool flag = true;  // cleared by the scenes and STGE; the drawing does not read it
    ShownButtons shown;
    PendingIds pending;
    PendingIds saved;

private:
    void CopyPendingIn();

    bool reopen_ = false;
};
