#include "game/game_app.h"

#include <type_traits>

// A hook left without a body, or given one by two scenes, makes GameApp fail to compile;
// this states the first for the reader.
static_assert(!std::is_abstract_v<GameApp>, "every game hook needs its final body");

GameApp::GameApp(TextLayout& layout)
    : GameEngine(layout),
      GameScene(layout),
      AdventureScene(layout),
      TitleMenuScene(layout),
      WeekMapScene(layout),
      ScheduleScene(layout),
      PrivateEventScene(layout),
      EmptyScene(layout),
      EndingScene(layout),
      OptionsScene(layout),
      PrologueScene(layout),
      ExtrasScene(layout),
      GalleryViewerScene(layout),
      MusicModeScene(layout),
      MapModule(layout) {
    Commands().Register(calendar_);
    Commands().Register(story_);
    Commands().Register(worldCommands_);
    Commands().Register(mapState_);
    Commands().Register(gameData_);
}

const char* GameApp::Unsettled() {
    if (const char* moving = MapModule::Unsettled()) return moving;
    if (Mode() == kModeWeekMapMove && PageMoveRunning()) return "the map page moves";
    if (Mode() == kModeSchedule && ScheduleRunning()) return "the schedule's animation runs";
    return nullptr;
}
