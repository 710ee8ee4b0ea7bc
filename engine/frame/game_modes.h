#pragma once
// The game's mode numbers: each names the scene whose enter and update hooks the frame
// runs. 0 is no mode; the pending mode -1 runs the deferred text instead of a scene.

#include <cstdint>

enum GameMode : int32_t {
    kModeDeferredText = -1,
    kModeNone = 0,
    kModeAdventure = 1,
    kModeTitleMenu = 2,
    kModeMap = 3,
    kModeEmpty = 4,
    kModeEnding = 5,
    kModeMapGraphics = 6,
    kModeExtras = 7,
    kModeQuit = 8,
    kModeOptions = 9,
    kModePrologue = 10,
    kModeCommandQuery = 11,
    kModeWeekMapMove = 12,
    kModeSchedule = 13,
    kModePrivateEvent = 14,
    kModeGallery = 15,
    kModeEventGallery = 16,
    kModeMusic = 20,
    kModeEventStart = 50,
    kModeProfileView = 51,
    kModeSite = 53,
};
