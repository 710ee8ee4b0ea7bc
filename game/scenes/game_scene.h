#pragma once
// The game side every scene class stands on: the engine, plus the saved game and the save
// slots that the game object owns, and the few steps all scene menus share: how a press
// chooses an item, how a scene ends its menu, and the texts around the save slots.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/frame/game_engine.h"
#include "engine/ui/command_ids.h"
#include "game/saves/save_slots.h"
#include "game/saves/saved_game_record.h"

class GameScene : public virtual GameEngine {
public:
    // The menu stage of a scene whose menu is done until the mode changes: no press acts.
    static constexpr int32_t kMenuFinished = -1;
    static constexpr int32_t kBack = MenuItemList::kBackId;
    static constexpr char kQuestionSound[] = "SE03.WAV";

    explicit GameScene(TextLayout& layout) : GameEngine(layout) {}

    // The game object's saved game and save slots.
    virtual SavedGameRecord& Record() = 0;
    virtual SaveSlots& Slots() = 0;

protected:
    // The choice of this frame on the scene menu: a left press gives the id of the item under
    // the pointer (-1 on none; an id above 0 plays the click), a right press on no item
    // kBack; anything else, the release of a click among it, -1. Only the press chooses, so
    // one click never chooses twice.
    int32_t ChooseMenuItem();
    // The scene's menu is over until its mode changes: the list hides and stage becomes
    // kMenuFinished, so clicks that turn the pages of the text it started choose nothing.
    void FinishMenu(int32_t& stage);
    // A mode request that ends the menu: while the list closes, before the wipe starts to
    // cover the screen, no click can choose again.
    void LeaveMenuFor(int32_t mode, int32_t& stage);
    // Up to six items; the list shows them after it has closed.
    void ShowMenu(std::initializer_list<int32_t> ids);
    // The text panel emptied: its surface filled, its page wait off, the pen home.
    void ClearTextPanel();
    // The screen wipe covers the screen (levels 0 to 7): menus take no clicks then.
    bool WipeCovers();
    // A mouse button went down or up this frame.
    bool AnyButtonEvent();
    bool LeftPressed();

    static bool IsSlotItem(int32_t id) { return id >= kFirstSlotButton && id <= kLastSlotButton; }
    static int32_t SlotOfItem(int32_t id) { return id - kFirstSlotButton + 1; }
    // "<STXT 1><HOME>" + notice + "スロットを選択してください。" and the six slot items.
    void ShowSlotList(std::string_view notice = {});
    // The question about slot n ("<HOME>" + its caption + question) with its sound, the pen
    // home first, then the items yes and no.
    void AskAboutSlot(int32_t slot, std::string_view question);
    // The game just loaded goes on in the map: mode 3, at once with the map's set-up when
    // the current mode is 50.
    void EnterLoadedGame();
    // A new game (the slots' new-game text in front of the pending script), and the menu
    // whose stage is given ended.
    void StartNewGame(int32_t& menuStage);
    // Today's weekday slot (the first of the seven).
    WeekdaySlot& Today() { return Record().weekdaySlots[0]; }
};
