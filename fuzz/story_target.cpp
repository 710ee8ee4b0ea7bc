// The saved game's script commands on an input script, registered as the game registers
// them: the story commands (the calendar, the player's names, saving and loading the slots,
// their captions, the frame interval) and the map's state commands, over one saved-game
// record, its map characters and its slots, run for a bounded number of frames of the
// game's budget. Slot 1 holds a game saved before the run, so loads meet a real slot as
// well as empty ones and the ones the script saved.
//
// The input is read as fuzz_script.h says.

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "engine/settings/frame_timer.h"
#include "engine/settings/system_save_data.h"
#include "fuzz/fuzz_save_hooks.h"
#include "fuzz/fuzz_script.h"
#include "fuzz/fuzz_target.h"
#include "game/map/state/map_state_commands.h"
#include "game/saves/save_slots.h"
#include "game/saves/slots_game_access.h"
#include "game/story/calendar_commands.h"
#include "game/story/story_commands.h"

namespace {

constexpr int kFrames = 20;
constexpr double kFrameBudget = 500.0;

struct StoryGame {
    StoryGame() {
        engine.Commands().Register(calendar);
        engine.Commands().Register(story);
        engine.Commands().Register(mapState);
    }

    RecordingLayout layout;
    ScriptEngine engine{layout};
    SavedGameRecord record;
    FuzzSaveHooks hooks;
    SystemSaveData settings;
    FrameTimer frameTimer;
    SaveSlots slots{record, engine.VariableStore(), engine.Pending(), hooks};
    SlotsGameAccess access{record, slots, hooks};
    CalendarCommands calendar{engine, access, hooks};
    StoryCommands story{engine, access, settings, frameTimer};
    MapStateCommands mapState{engine, record, hooks.characters};
};

}  // namespace

void FuzzStory(std::string_view input) {
    StoryGame game;
    FuzzCheck(game.slots.SaveSlot(1), "a new game saves");
    AddScriptLabels(input, game.engine.ScriptArchive());
    game.engine.Pending().Assign("<J main>");
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint32_t status = game.engine.Run(kFrameBudget, kStatusPageBreak | kStatusEndOfText);
        game.layout.ClearEvents();
        if (status & kStatusEndOfText) break;
    }
    FuzzCheck(game.engine.VariableStore().DataBytes() <= TextWindowSprite::kVariableStoreLimit,
              "the variables stay within their limit");
    for (int32_t n = 0; n <= 6; ++n) game.slots.SaveSlotCaption(n, true);
}
