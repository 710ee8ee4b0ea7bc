// A save slot on an input: its caption and emptiness as the menus ask, then a load into the
// live variables, record and map characters; a slot that loads is saved again as another
// slot, which must load back to the same record, characters and variables.

#include <map>
#include <string>

#include "engine/script/pending_script.h"
#include "engine/script/text_window_sprite.h"
#include "fuzz/fuzz_save_hooks.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/fuzz_target.h"
#include "game/saves/save_slots.h"

namespace {

// The live state a slot is loaded into, as the game holds it.
struct LiveGame {
    LiveGame() { variables.SetDataLimit(TextWindowSprite::kVariableStoreLimit); }

    SavedGameRecord record;
    ArchiveFile variables;
    PendingScript pending;
    FuzzSaveHooks hooks;
    SaveSlots slots{record, variables, pending, hooks};
};

// The variables by name (a load may enumerate them in another order than the save).
std::map<std::string, std::string> Variables(ArchiveFile& store) {
    std::map<std::string, std::string> all;
    for (auto pos = store.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        const ArchiveEntry* entry = store.NextEntry(pos, &name);
        all[name] = std::string(entry->data.View());
    }
    return all;
}

}  // namespace

void FuzzSavedGame(std::string_view input) {
    if (!WriteScratchFile(SaveSlotFileName(1), input)) return;
    LiveGame game;
    game.slots.SaveSlotCaption(1, true);
    const bool empty = game.slots.IsSlotEmpty(1);
    const bool loaded = game.slots.LoadSlot(1);
    FuzzCheck(!loaded || !empty, "a slot that loads is not empty");
    if (!loaded) return;
    for (char letter = 'A'; letter <= 'F'; ++letter) game.record.MessageListText(letter);
    game.record.PickFreeWeekday();

    FuzzCheck(game.slots.SaveSlot(2), "a loaded game saves");
    LiveGame again;
    FuzzCheck(again.slots.LoadSlot(2), "a saved game loads");
    FuzzCheck(again.record.Serialize() == game.record.Serialize(), "a saved game loads the same record");
    FuzzCheck(again.hooks.characters.SaveBlock() == game.hooks.characters.SaveBlock(),
              "a saved game loads the same characters");
    FuzzCheck(Variables(again.variables) == Variables(game.variables), "a saved game loads the same variables");
}
