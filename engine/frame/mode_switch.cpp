// Mode numbers of the game engine: requests applied when the screen wipe has closed, the
// switches at once, and the enter and update hooks of each mode.

#include "engine/frame/game_engine.h"

bool GameEngine::RequestMode(int32_t mode) {
    ui_.menuItemList.Hide();
    ui_.wipe.StartClosing();
    pendingMode_ = mode;
    return true;
}

bool GameEngine::RequestModeFromScript(int32_t mode) {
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
    modeBeforePrevious_ = previousMode_;
    previousMode_ = mode_;
    mode_ = mode;
    return true;
}

void GameEngine::ReturnToPreviousMode() {
    if (previousMode_ == kModeNone) return;
    mode_ = previousMode_;
    previousMode_ = modeBeforePrevious_;
    modeBeforePrevious_ = kModeNone;
}

bool GameEngine::ApplyPendingMode() {
    if (pendingMode_ == kModeNone) return false;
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

bool GameEngine::EnterModeHook(int32_t mode) {
    switch (mode) {
    case kModeAdventure: return EnterAdventure();
    case kModeTitleMenu: return EnterTitleMenu();
    case kModeMap: return EnterMap();
    case kModeEmpty: return EnterMode4();
    case kModeEnding: return EnterEnding();
    case kModeMapGraphics: return EnterMapGraphics();
    case kModeExtras: return EnterExtras();
    case kModeQuit: return EnterQuit();
    case kModeOptions: return EnterOptions();
    case kModePrologue: return EnterPrologue();
    case kModeSchedule: return EnterSchedule();
    case kModePrivateEvent: return EnterPrivateEvent();
    case kModeGallery: return EnterGallery();
    case kModeEventGallery: return EnterGalleryEvents();
    case kModeMusic: return EnterMusic();
    case kModeEventStart: return EnterEventStart();
    case kModeSite: return EnterSite();
    default: return false;
    }
}

bool GameEngine::UpdateModeHook(int32_t mode) {
    switch (mode) {
    case kModeAdventure: return UpdateAdventure();
    case kModeTitleMenu: return UpdateTitleMenu();
    case kModeMap: return UpdateMap();
    case kModeEmpty: return UpdateMode4();
    case kModeEnding: return UpdateEnding();
    case kModeMapGraphics: return UpdateMapGraphics();
    case kModeExtras: return UpdateExtras();
    case kModeOptions: return UpdateOptions();
    case kModePrologue: return UpdatePrologue();
    case kModeCommandQuery: return UpdateCommandQuery();
    case kModeWeekMapMove: return UpdateWeekMapMove();
    case kModeSchedule: return UpdateSchedule();
    case kModePrivateEvent: return UpdatePrivateEvent();
    case kModeGallery:
    case kModeEventGallery: return UpdateGallery();
    case kModeMusic: return UpdateMusic();
    case kModeEventStart: return UpdateEventStart();
    case kModeSite: return UpdateSite();
    default: return false;
    }
}
