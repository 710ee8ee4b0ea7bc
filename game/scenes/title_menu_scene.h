#pragma once
// Mode 2, the title menu: a new game (at once or through the prologue), the game of the
// quick-save slot, a saved game from the slot list after a confirmation, the options and
// quitting. One of the title characters stands beside the menu; the script labels give the
// look ("InitMenu").

#include <cstdint>

#include "game/scenes/game_scene.h"

class TitleMenuScene : public virtual GameScene {
public:
    // The stages of the menu.
    static constexpr int32_t kMainMenu = 0;
    static constexpr int32_t kSlotList = 28;  // 32 to 37: confirming the load of slot 1 to 6

    // The title's items.
    static constexpr int32_t kNewGameWithPrologue = 27;
    static constexpr int32_t kNewGame = 26;
    static constexpr int32_t kContinue = 31;
    static constexpr int32_t kLoad = 28;
    static constexpr int32_t kOptions = 30;
    static constexpr int32_t kQuit = 47;

    explicit TitleMenuScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    // A random title character ("<LCHR CH_x>"), then the main menu.
    bool EnterTitleMenu() override;
    // The background, then, unless the wipe covers the screen or no button moved, the
    // stage's answer to the item chosen.
    bool UpdateTitleMenu() override;

    int32_t TitleStage() const { return stage_; }
    int32_t TitlePreviousStage() const { return previousStage_; }

private:
    // The main menu's items, the panel cleared (unless reopened from the slot list) and
    // "<J InitMenu>".
    void OpenMainMenu(bool clearPanel);
    void MainMenuChoice(int32_t id);
    void SlotListChoice(int32_t id);
    void ConfirmChoice(int32_t id);
    void OpenSlotList();
    // Slot n's game, or a new game when it cannot be read.
    void LoadOrStartNewGame(int32_t slot);

    int32_t stage_ = kMainMenu;
    int32_t previousStage_ = kMainMenu;
};
