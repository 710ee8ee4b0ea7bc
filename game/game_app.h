#pragma once
// GameApp: the whole game as one object, at once the engine and every scene. The scenes
// share one GameEngine and one AdventureScene (virtual bases); each game hook has exactly
// one final body, that of GameEngine or of the one scene that overrides it. The game's
// command families register with the script engine when the game object is made.

#include "game/game_app_hooks.h"
#include "game/game_commands.h"
#include "game/game_data_commands.h"
#include "game/game_world_host.h"
#include "game/map/map_module.h"
#include "game/map/state/map_state_commands.h"
#include "game/saves/save_slots.h"
#include "game/saves/saved_game_record.h"
#include "game/saves/slots_game_access.h"
#include "game/scenes/adventure_scene.h"
#include "game/scenes/empty_scene.h"
#include "game/scenes/ending_scene.h"
#include "game/scenes/extras_scene.h"
#include "game/scenes/gallery_viewer_scene.h"
#include "game/scenes/music_mode_scene.h"
#include "game/scenes/options_scene.h"
#include "game/scenes/private_event_scene.h"
#include "game/scenes/prologue_scene.h"
#include "game/scenes/schedule_scene.h"
#include "game/scenes/title_menu_scene.h"
#include "game/scenes/week_map_scene.h"
#include "game/story/calendar_commands.h"
#include "game/story/story_commands.h"
#include "game/world/object_world.h"
#include "game/world/world_commands.h"

class GameApp final : public TitleMenuScene,
                      public WeekMapScene,
                      public ScheduleScene,
                      public PrivateEventScene,
                      public EmptyScene,
                      public EndingScene,
                      public OptionsScene,
                      public PrologueScene,
                      public ExtrasScene,
                      public GalleryViewerScene,
                      public MusicModeScene,
                      public MapModule {
public:
    explicit GameApp(TextLayout& layout);
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    SavedGameRecord& Record() override { return record_; }
    SaveSlots& Slots() override { return slots_; }
    ObjectWorld& World() override { return world_; }
    GameCommands& CommandIds() { return commands_; }

    // Command ids, the command bar's stored set and the slots' captions: the game's own.
    bool OnCommand(int32_t id) override { return commands_.OnCommand(id); }
    bool RunTitleCommand(int32_t id) override { return commands_.TitleCommand(id); }
    bool ProfileViewCommand(int32_t id) override { return commands_.ProfileCommand(id); }
    void SetCommandBarItems(const CommandBarIds& ids) override {
        Ui().commandBar.SetCommandBarItems(ids, record_.commandBarIds);
    }
    std::string SaveSlotHelpCaption(int32_t slot) override { return slots_.SaveSlotCaption(slot, true); }

    // The engine's answer, then what the scenes still move: the week map's page move and
    // the schedule's animation.
    const char* Unsettled() override;

protected:
    // The object world's hooks: the world is the game object's own.
    void RunWorldEvents() override { FireWorldEvents(world_, worldHost_); }
    void TickWorld() override { world_.Tick(); }
    void BuildWorldDrawList() override { world_.BuildDrawList(); }
    void DrawWorld() override { world_.Draw(); }
    void SetWorldTarget(Surface* target) override { world_.SetTarget(target); }
    bool RestoreWorldImages() override { return world_.RestoreImages(); }
    // The saved game's calendar as the date widget shows it.
    CalendarDate ShownDate() override {
        return CalendarDate{record_.calendar.month, record_.calendar.day, record_.calendar.turn};
    }

private:
    SavedGameRecord record_;
    ObjectWorld world_;
    GameWorldHost worldHost_{*this};
    WorldCommands worldCommands_{world_, worldHost_};
    GameAppHooks hooks_{*this};
    SaveSlots slots_{record_, VariableStore(), Pending(), hooks_};
    SlotsGameAccess storyAccess_{record_, slots_, hooks_};
    CalendarCommands calendar_{*this, storyAccess_, hooks_};
    StoryCommands story_{*this, storyAccess_, Settings(), Clock()};
    MapStateCommands mapState_{*this, record_, Characters()};
    GameCommands commands_{*this, record_, slots_};
    GameDataCommands gameData_{*this, record_, commands_, world_};
};
