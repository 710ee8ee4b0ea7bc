/*
 * Holds the menu steps the scenes share. ChooseMenuItem turns this frame's mouse buttons into an
 * item id, FinishMenu and LeaveMenuFor end a scene's menu, and the slot helpers queue their prompt
 * text before setting the list's items.
 */
#include "game/scenes/game_scene.h"

#include <algorithm>
#include <string>

int32_t GameScene::ChooseMenuItem() {
    const MouseRecord& mouse = Mouse();
    const int32_t id = Ui().menuItemList.IdAt(mouse.Pointer());
    if (mouse.down & MouseRecord::kLeft) {
        if (id > 0) PlayClickSound();
        return id;
    }
    // A right press counts as back only when it is off every item; a right press on an item
    // chooses nothing.
    if ((mouse.down & MouseRecord::kRight) && id < 0) return kBack;
    return -1;
}

void GameScene::FinishMenu(int32_t& stage) {
    stage = kMenuFinished;
    Ui().menuItemList.Hide();
}

void GameScene::LeaveMenuFor(int32_t mode, int32_t& stage) {
    RequestMode(mode);
    FinishMenu(stage);
}

void GameScene::ShowMenu(std::initializer_list<int32_t> ids) {
    MenuItemList::Ids items{};
    // Ids beyond the list's capacity are dropped, and unused entries stay zero from the
    // value-initialised array.
    std::copy_n(ids.begin(), std::min(ids.size(), items.size()), items.begin());
    Ui().menuItemList.SetItems(items);
}

void GameScene::ClearTextPanel() {
    Panel().ClearPage();
    Home();
}

bool GameScene::WipeCovers() {
    const int32_t level = Ui().wipe.level;
    // A negative level means no wipe is running, and a level of kClear or above no longer covers
    // the screen.
    return level >= 0 && level < ScreenWipe::kClear;
}

bool GameScene::AnyButtonEvent() {
    const MouseRecord& mouse = Mouse();
    return mouse.down != 0 || mouse.up != 0;
}

bool GameScene::LeftPressed() { return (Mouse().down & MouseRecord::kLeft) != 0; }

void GameScene::ShowSlotList(std::string_view notice) {
    std::string text = "<STXT 1><HOME>";
    text += notice;
    text += "スロットを選択してください。";
    Pending().Append(text);
    ShowMenu({32, 33, 34, 35, 36, 37});
}

// The list closes before it shows the new items.
void GameScene::AskAboutSlot(int32_t slot, std::string_view question) {
    Home();
    // The slot's caption comes first, then the question, on a fresh page.
    std::string text = "<HOME>" + Slots().SaveSlotCaption(slot, false);
    text += question;
    PlaySound(kQuestionSound);
    Pending().Append(text);
    ShowMenu({kMenuYes, kMenuNo});
}

void GameScene::EnterLoadedGame() { RequestModeFromScript(kModeMap); }

void GameScene::StartNewGame(int32_t& menuStage) {
    // The slots start the new game before the menu stage is marked finished.
    Slots().StartNewGame();
    FinishMenu(menuStage);
}
