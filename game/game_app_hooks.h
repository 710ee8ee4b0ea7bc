#pragma once
// The game object's hooks as the save slots and the calendar commands call them: each
// forwards to the engine hook of the same name.

#include "engine/frame/game_engine.h"
#include "game/map/state/map_characters.h"
#include "game/saves/save_game_hooks.h"
#include "game/story/calendar_step_hook.h"

class GameAppHooks final : public SaveGameHooks, public CalendarStepHook {
public:
    explicit GameAppHooks(GameEngine& engine) : engine_(engine) {}

    void ResetCharacters() override { engine_.ResetCharacters(); }
    bool CanLoadCharacters(ArchiveFile& slot) override { return MapCharacters::CanLoad(slot); }
    bool LoadCharacters(ArchiveFile& slot) override { return engine_.LoadCharacters(slot); }
    bool SaveCharacters(ArchiveFile& slot) override { return engine_.SaveCharacters(slot); }
    void OnCalendarReset() override { engine_.OnCalendarReset(); }
    void OnCalendarStep(bool notify) override { engine_.OnCalendarStep(notify ? 1 : 0); }

private:
    GameEngine& engine_;
};
