#pragma once
// GameApp: the whole game as one object, at once the engine and every scene. The scenes
// share one GameEngine and one AdventureScene (virtual bases); each game hook has exactly
// one final body, that of GameEngine or of the one scene that overrides it. The game's
// command families register with the script engine when the game object is made.

#include "game/game_app_hooks.h"
#include "game/save_slots.h"
#include "game/saved_game_record.h"
#include "game/scene_classes.h"
#include "game/story_commands.h"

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

    SavedGameRecord& Record() { return record_; }

private:
    SavedGameRecord record_;
    GameAppHooks hooks_{*this};
    SaveSlots slots_{record_, VariableStore(), Pending(), hooks_};
    StoryCommands story_{*this, record_, slots_, Settings(), Clock(), hooks_, hooks_};
};
