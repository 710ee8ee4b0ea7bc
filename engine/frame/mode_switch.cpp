// Mode numbers of the game engine: requests applied when the screen wipe has closed, the
// switches at once, and the enter and update hooks of each mode.

#include "engine/frame/game_engine.h"

// The switch is deferred: the menu list hides, the wipe starts closing, and ApplyPendingMode makes
// the change later. A second request made before then replaces the first.
bool GameEngine::RequestMode(int32_t mode) {
    ui_.menuItemList.Hide();
    ui_.wipe.StartClosing();
    pendingMode_ = mode;
    return true;
}

bool GameEngine::RequestModeFromScript(int32_t mode) {
    // Only a switch from event start to map or site happens at once, with no wipe, calling InitMap
    // or EnterSite instead of the enter hook; every other case goes through RequestMode.
    if (mode_ != kModeEventStart || (mode != kModeMap && mode != kModeSite)) return RequestMode(mode);
    modeBeforePrevious_ = previousMode_;
    previousMode_ = kModeEventStart;
    mode_ = mode;
    if (mode == kModeMap) {
        InitMap();
    } else {
        EnterSite();
    }
    return true;
}

bool GameEngine::SetModeNow(int32_t mode) {
    // No hook runs. The history is two deep: with before-previous A, previous B and mode C,
    // SetModeNow(D) leaves B, C and D, and A is dropped.
    modeBeforePrevious_ = previousMode_;
    previousMode_ = mode_;
    mode_ = mode;
    return true;
}

void GameEngine::ReturnToPreviousMode() {
    // With history A, B and mode C, a first call gives mode B, a second gives mode A, and a third
    // does nothing.
    if (previousMode_ == kModeNone) return;
    mode_ = previousMode_;
    previousMode_ = modeBeforePrevious_;
    modeBeforePrevious_ = kModeNone;
}

bool GameEngine::ApplyPendingMode() {
    if (pendingMode_ == kModeNone) return false;
    // kModeDeferredText is not entered as a mode: it runs deferredText_ as script on a cleared
    // page and leaves the mode history as it was.
    if (pendingMode_ != kModeDeferredText) {
        modeBeforePrevious_ = previousMode_;
        previousMode_ = mode_;
        mode_ = pendingMode_;
        pendingMode_ = kModeNone;
        EnterModeHook(mode_);
        return true;
    }
    ui_.panel.ClearPage();
    Home();
    PrependScript(deferredText_);
    RunScript(false);
    deferredText_.clear();
    pendingMode_ = kModeNone;
    return true;
}

// The scene hooks of each mode that has any; a mode without an enter or update hook has none
// in its entry (null), a mode without an entry neither.
const GameEngine::ModeHooks* GameEngine::FindModeHooks(int32_t mode) {
    // The table is searched in order, so the first entry for a mode wins; both gallery modes share
    // UpdateGallery.
    static constexpr ModeHooks kModeHooks[] = {
        {kModeAdventure, &GameEngine::EnterAdventure, &GameEngine::UpdateAdventure},
        {kModeTitleMenu, &GameEngine::EnterTitleMenu, &GameEngine::UpdateTitleMenu},
        {kModeMap, &GameEngine::EnterMap, &GameEngine::UpdateMap},
        {kModeEmpty, &GameEngine::EnterMode4, &GameEngine::UpdateMode4},
        {kModeEnding, &GameEngine::EnterEnding, &GameEngine::UpdateEnding},
        {kModeMapGraphics, &GameEngine::EnterMapGraphics, &GameEngine::UpdateMapGraphics},
        {kModeExtras, &GameEngine::EnterExtras, &GameEngine::UpdateExtras},
        {kModeQuit, &GameEngine::EnterQuit, nullptr},
        {kModeOptions, &GameEngine::EnterOptions, &GameEngine::UpdateOptions},
        {kModePrologue, &GameEngine::EnterPrologue, &GameEngine::UpdatePrologue},
        {kModeCommandQuery, nullptr, &GameEngine::UpdateCommandQuery},
        {kModeWeekMapMove, nullptr, &GameEngine::UpdateWeekMapMove},
        {kModeSchedule, &GameEngine::EnterSchedule, &GameEngine::UpdateSchedule},
        {kModePrivateEvent, &GameEngine::EnterPrivateEvent, &GameEngine::UpdatePrivateEvent},
        {kModeGallery, &GameEngine::EnterGallery, &GameEngine::UpdateGallery},
        {kModeEventGallery, &GameEngine::EnterGalleryEvents, &GameEngine::UpdateGallery},
        {kModeMusic, &GameEngine::EnterMusic, &GameEngine::UpdateMusic},
        {kModeEventStart, &GameEngine::EnterEventStart, &GameEngine::UpdateEventStart},
        {kModeSite, &GameEngine::EnterSite, &GameEngine::UpdateSite},
    };
    for (const ModeHooks& hooks : kModeHooks) {
        if (hooks.mode == mode) return &hooks;
    }
    return nullptr;
}

bool GameEngine::EnterModeHook(int32_t mode) {
    const ModeHooks* hooks = FindModeHooks(mode);
    // False both when no hook runs and when the hook itself returns false.
    return hooks && hooks->enter && (this->*hooks->enter)();
}

bool GameEngine::UpdateModeHook(int32_t mode) {
    const ModeHooks* hooks = FindModeHooks(mode);
    return hooks && hooks->update && (this->*hooks->update)();
}
