/*
 * Runs the prologue: entering clears the panel and queues InitPrologue, and updates leave for the
 * title only when the active state gets the title item.
 */
#include "game/scenes/prologue_scene.h"

bool PrologueScene::EnterPrologue() {
    state_ = kActive;
    ClearTextPanel();
    Pending().Append("<J InitPrologue>");
    return true;
}

// Only a left press on an item counts here.
bool PrologueScene::UpdatePrologue() {
    DrawBackground();
    if (WipeCovers() || !LeftPressed()) return true;
    const int32_t id = ChooseMenuItem();
    if (state_ == kActive && id == kBackToTitle) {
        Ui().menuItemList.flag = false;
        LeaveMenuFor(kModeTitleMenu, state_);
    }
    return true;
}
