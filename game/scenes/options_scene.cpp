/*
 * Runs the options menu. Entering shows its three items and queues the InitOption label. Each
 * update waits until no wipe covers the screen and a button event came, then turns the chosen item
 * into leaving for the title, the gallery or the extras, passing state_ along.
 */
#include "game/scenes/options_scene.h"

bool OptionsScene::EnterOptions() {
    state_ = kActive;
    ShowMenu({kGallery, kBackToTitle, kExtras});
    Ui().menuItemList.flag = false;
    ClearTextPanel();
    Pending().Append("<J InitOption>");
    return true;
}

bool OptionsScene::UpdateOptions() {
    DrawBackground();
    if (WipeCovers() || !AnyButtonEvent()) return true;
    const int32_t id = ChooseMenuItem();
    if (state_ != kActive) return true;
    switch (id) {
    // Back is handled like the title item.
    case kBack:
    case kBackToTitle: LeaveMenuFor(kModeTitleMenu, state_); break;
    case kGallery:
        if (CountUnlockedPictures(0) > 0) {
            LeaveMenuFor(kModeGallery, state_);
        } else {
            // The menu goes while the message waits; the options come back after it.
            Ui().menuItemList.flag = false;
            Pending().Append("<HOME>まだ利用できません。<P><MODE 9>");
            FinishMenu(state_);
        }
        break;
    case kExtras: LeaveMenuFor(kModeExtras, state_); break;
    default: break;
    }
    return true;
}
