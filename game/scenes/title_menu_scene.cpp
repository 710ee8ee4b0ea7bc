/*
 * Runs the title menu as a stage machine. stage_ is the main menu, the slot list, or the item id
 * of the slot being confirmed, and each update routes the chosen item to that stage's handler.
 * Loading goes through the list and a confirmation to LoadOrStartNewGame, which Continue also
 * calls directly on slot 0.
 */
#include "game/scenes/title_menu_scene.h"

#include <string>

#include "platform/crt_rand.h"

namespace {

constexpr char kTitleCharacters[] = "BCDFGHIJKL";
// sizeof counts the closing null, so the count is ten letters.
constexpr int32_t kTitleCharacterCount = sizeof kTitleCharacters - 1;
constexpr int32_t kQuickSlot = 0;

}  // namespace

bool TitleMenuScene::EnterTitleMenu() {
    Ui().menuItemList.flag = false;
    // Example: a draw of 3 gives F and the label <LCHR CH_F>.
    const char letter = kTitleCharacters[CrtRandBelow(kTitleCharacterCount)];
    Pending().Append(std::string("<LCHR CH_") + letter + ">");
    OpenMainMenu(true);
    return true;
}

void TitleMenuScene::OpenMainMenu(bool clearPanel) {
    stage_ = kMainMenu;
    previousStage_ = kMainMenu;
    ShowMenu({kNewGameWithPrologue, kNewGame, kContinue, kLoad, kOptions, kQuit});
    Ui().menuItemList.flag = false;
    if (clearPanel) ClearTextPanel();
    Pending().Append("<J InitMenu>");
}

bool TitleMenuScene::UpdateTitleMenu() {
    DrawBackground();
    if (WipeCovers() || !AnyButtonEvent()) return true;
    const int32_t id = ChooseMenuItem();
    if (stage_ == kMainMenu) {
        MainMenuChoice(id);
    } else if (stage_ == kSlotList) {
        SlotListChoice(id);
    } else if (IsSlotItem(stage_)) {
        ConfirmChoice(id);
    }
    return true;
}

void TitleMenuScene::MainMenuChoice(int32_t id) {
    switch (id) {
    case kNewGame: StartNewGame(stage_); break;
    case kNewGameWithPrologue:
        Pending().Append("<CAL 0 0 0 0>");
        LeaveMenuFor(kModePrologue, stage_);
        break;
    case kLoad:
        // previousStage_ records the main menu as where the list came from.
        previousStage_ = stage_;
        OpenSlotList();
        break;
    case kOptions: LeaveMenuFor(kModeOptions, stage_); break;
    case kContinue: LoadOrStartNewGame(kQuickSlot); break;
    case kQuit: LeaveMenuFor(kModeQuit, stage_); break;
    default: break;
    }
}

void TitleMenuScene::OpenSlotList() {
    stage_ = kSlotList;
    ShowSlotList();
}

void TitleMenuScene::SlotListChoice(int32_t id) {
    if (id == kBack) {
        // Back from the list leaves the text panel as it is.
        OpenMainMenu(false);
    } else if (IsSlotItem(id)) {
        AskAboutSlot(SlotOfItem(id), "このデータを読み込みます。<BR>よろしいですか？");
        previousStage_ = kSlotList;
        // The stage becomes the slot's item id, so the next update goes to ConfirmChoice.
        stage_ = id;
    }
}

void TitleMenuScene::ConfirmChoice(int32_t id) {
    switch (id) {
    case kBack: OpenSlotList(); break;
    case kMenuYes: LoadOrStartNewGame(SlotOfItem(stage_)); break;
    // No goes to the main menu and clears the panel; Back goes to the list.
    case kMenuNo: OpenMainMenu(true); break;
    default: break;
    }
}

// A slot that cannot be read starts a new game from the title.
void TitleMenuScene::LoadOrStartNewGame(int32_t slot) {
    if (Slots().LoadSlot(slot)) {
        EnterLoadedGame();
        FinishMenu(stage_);
    } else {
        StartNewGame(stage_);
    }
}
