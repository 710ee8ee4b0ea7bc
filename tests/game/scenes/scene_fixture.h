#pragma once
// The game object without a display, in a fresh game folder, for the scenes' tests: the
// wipe is open, the scene menu's items can be shown at once, and a frame's mouse is set by
// hand before the scene's update runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "tests/support/test_support.h"

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        app.Ui().wipe.level = ScreenWipe::kClear;
        app.Ui().wipe.step = 0;
    }

    // The list's items as they stand once its animation has run: the new set fully shown.
    void SettleMenu() {
        MenuItemList& list = app.Ui().menuItemList;
        for (int i = 0; i < 2 * MenuItemList::kFullyShown + 2; ++i) list.Step();
    }
    // The centre of the shown item with the id; fails the test when it is not shown.
    POINT ItemPoint(int32_t id) {
        const MenuItemList& list = app.Ui().menuItemList;
        for (int32_t i = 0; i < list.shown.count; ++i) {
            if (list.shown.ids[static_cast<size_t>(i)] != id) continue;
            const RECT& r = list.shown.rects[static_cast<size_t>(i)];
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        ADD_FAILURE() << "item " << id << " is not shown";
        return POINT{-100, -100};
    }
    // This frame's mouse: the pointer and the buttons that went down and up.
    void SetMouse(POINT at, uint32_t down, uint32_t up = 0) {
        MouseRecord& mouse = app.Mouse();
        mouse.x = static_cast<uint32_t>(at.x);
        mouse.y = static_cast<uint32_t>(at.y);
        mouse.down = down;
        mouse.up = up;
    }
    // A left press on a shown item (the menu settled first).
    void PressItem(int32_t id) {
        SettleMenu();
        SetMouse(ItemPoint(id), MouseRecord::kLeft);
    }
    // A right press far from every item.
    void PressRightOffItems() { SetMouse(POINT{20, 20}, MouseRecord::kRight); }
    // A frame without a button event.
    void NoButtons() { SetMouse(POINT{20, 20}, 0); }

    // The pending script, emptied.
    std::string TakePending() {
        std::string text = app.Pending().Str();
        app.Pending().Clear();
        return text;
    }
    static int Count(std::string_view text, std::string_view part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    MenuItemList::Ids PendingItems() { return app.Ui().menuItemList.pending.ids; }

    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app{layout};
};
