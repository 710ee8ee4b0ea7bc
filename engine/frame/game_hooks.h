#pragma once
// The game hooks that GameEngine declares without a body of its own: each is given its one
// body by the scene class that owns it. Every list names the hooks of one scene class as
// X(return type, name, (parameter types)), so GameEngine declares them all pure and a
// scene class defines its own list; a concrete game object that misses one, or gets one
// from two scenes, does not compile.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/script_engine.h"
#include "engine/ui/command_bar_ids.h"
#include "engine/ui/date_widget.h"
#include "media/archive/archive_file.h"
#include "platform/win_types.h"

class ColorKeyedImage;
class Surface;

// Characters, map and event modes (3, 6, 50, 53), the profile view and the calendar. The
// map's script commands reach the map through these with the values they read; the
// character commands act on the characters' state directly.
#define KOV_MAP_MODULE_HOOKS(X)                                                                       \
    X(void, ResetCharacters, ())                                                                      \
    X(bool, LoadCharacters, (ArchiveFile&))                                                           \
    X(bool, SaveCharacters, (ArchiveFile&))                                                           \
    X(bool, ShowMapCommandHelp, (int32_t))                                                            \
    X(bool, OnMapCommand, (int32_t))                                                                  \
    X(bool, OnEventCommand, (int32_t))                                                                \
    X(bool, OnClouTag, (int32_t, int32_t, int32_t))                                                   \
    X(bool, OnWtexTag, (int32_t))                                                                     \
    X(bool, OnAreaTag, (bool))                                                                        \
    X(bool, OnRoomTag, (bool))                                                                        \
    X(bool, ShowMapPanel, (int32_t, int32_t, int32_t))                                                \
    X(bool, ShowMapPanelAt, (int32_t, int32_t, int32_t, int32_t))                                     \
    X(bool, OnOchrTag, (std::string_view))                                                            \
    X(bool, SceneInput, ())                                                                           \
    X(bool, UpdateMapAnimation, ())                                                                   \
    X(bool, OnOareTag, (int32_t))                                                                     \
    X(bool, OnCareTag, (int32_t))                                                                     \
    X(bool, ShowMapBasePanel, ())                                                                     \
    X(bool, LoadWallpaper, (std::string_view))                                                        \
    X(bool, PrepareWallpaper, ())                                                                     \
    X(bool, ShowProfilePanel, (int32_t))                                                              \
    X(bool, GetProfilePanelPlacement, (ColorKeyedImage&))                                             \
    X(bool, OnLebgTag, (int32_t))                                                                     \
    X(bool, OnLbssTag, (int32_t, int32_t))                                                            \
    X(bool, OnLbsTag, ())                                                                             \
    X(bool, LeaveProfileView, ())                                                                     \
    X(bool, IsOnAdvanceButton, (POINT))                                                               \
    X(bool, OnCalendarStep, (int32_t))                                                                \
    X(bool, OnCalendarReset, ())                                                                      \
    X(bool, InitMap, ())                                                                              \
    X(bool, OnTpfrTag, ())                                                                            \
    X(bool, OnLogTag, (int32_t, std::string_view))                                                    \
    X(bool, OnLayTag, (int32_t, std::string_view, int32_t, int32_t, bool, int32_t, int32_t, int32_t)) \
    X(bool, LoadMapMasks, ())                                                                         \
    X(bool, OnTlayTag, (int32_t))                                                                     \
    X(bool, EnterMap, ())                                                                             \
    X(bool, UpdateMap, ())                                                                            \
    X(bool, EnterEventStart, ())                                                                      \
    X(bool, UpdateEventStart, ())                                                                     \
    X(bool, EnterSite, ())                                                                            \
    X(bool, UpdateSite, ())                                                                           \
    X(bool, DrawMapOverlay, ())                                                                       \
    X(bool, Draw3D, ())                                                                               \
    X(bool, RestoreCloudMasks, ())

// The object world, which the game object owns: its timer and zone events (their texts run
// in front of the pending script), its step and its drawing in the frame, the surface it
// draws on, and its pictures after lost surfaces.
#define KOV_OBJECT_WORLD_HOOKS(X)       \
    X(void, RunWorldEvents, ())         \
    X(void, TickWorld, ())              \
    X(void, BuildWorldDrawList, ())     \
    X(void, DrawWorld, ())              \
    X(void, SetWorldTarget, (Surface*)) \
    X(bool, RestoreWorldImages, ())

// The saved game, which the game object owns: the date of its calendar that the date
// widget shows.
#define KOV_SAVED_GAME_HOOKS(X) X(CalendarDate, ShownDate, ())

// The extras menu (mode 7).
#define KOV_EXTRAS_SCENE_HOOKS(X)         \
    X(bool, OnBoptTag, (GameCommand&))    \
    X(void, PrepareExtrasMenu, (int32_t)) \
    X(bool, OnExtrasCommand, (int32_t))

// The music mode (mode 20).
#define KOV_MUSIC_MODE_SCENE_HOOKS(X)  \
    X(bool, OnMusicCommand, (int32_t)) \
    X(bool, EnterMusic, ())            \
    X(bool, UpdateMusic, ())

// The picture gallery (modes 15 and 16).
#define KOV_GALLERY_VIEWER_SCENE_HOOKS(X) \
    X(bool, OnGalleryCommand, (int32_t))  \
    X(bool, EnterGallery, ())             \
    X(bool, EnterGalleryEvents, ())

// The title menu (mode 2).
#define KOV_TITLE_MENU_SCENE_HOOKS(X) \
    X(bool, EnterTitleMenu, ())       \
    X(bool, UpdateTitleMenu, ())

// The game's command handling, which the game object owns with the saved game: command
// ids (names, the mode handlers, the title commands, yes/no, the profile), the command
// bar's stored set, and a save slot's caption with its time for the hover help.
#define KOV_GAME_COMMAND_HOOKS(X)                       \
    X(bool, OnCommand, (int32_t))                       \
    X(void, SetCommandBarItems, (const CommandBarIds&)) \
    X(std::string, SaveSlotHelpCaption, (int32_t))

// All of them: what an engine standing alone (a test's) has to define.
#define KOV_SCENE_GAME_HOOKS(X)       \
    KOV_MAP_MODULE_HOOKS(X)           \
    KOV_EXTRAS_SCENE_HOOKS(X)         \
    KOV_MUSIC_MODE_SCENE_HOOKS(X)     \
    KOV_GALLERY_VIEWER_SCENE_HOOKS(X) \
    KOV_TITLE_MENU_SCENE_HOOKS(X)     \
    KOV_OBJECT_WORLD_HOOKS(X)         \
    KOV_SAVED_GAME_HOOKS(X)           \
    KOV_GAME_COMMAND_HOOKS(X)

#define KOV_DECLARE_PURE_HOOK(Type, Name, Parameters) virtual Type Name Parameters = 0;
// A scene's body for a hook whose behaviour the scene does not have yet: nothing is done,
// and the result is false (a point at the origin).
#define KOV_DEFINE_IDLE_HOOK(Type, Name, Parameters) \
    Type Name Parameters override { return Type(); }

// The hooks with a body of their own in GameEngine that does nothing and answers false
// (or zero); the scenes of the matching modes override some of them. EnterMode4 and
// UpdateMode4 are the hooks of mode 4, the empty mode: no scene overrides them.
#define KOV_FALSE_GAME_HOOKS(X)                                       \
    X(bool, OnOcmdTag, (GameCommand&))                                \
    X(bool, UpdateAdventure, ())                                      \
    X(bool, UpdateMode4, ())                                          \
    X(bool, UpdateEnding, ())                                         \
    X(bool, UpdateMapGraphics, ())                                    \
    X(bool, UpdateExtras, ())                                         \
    X(bool, UpdateOptions, ())                                        \
    X(bool, UpdatePrologue, ())                                       \
    X(bool, UpdateWeekMapMove, ())                                    \
    X(bool, UpdateSchedule, ())                                       \
    X(bool, UpdatePrivateEvent, ())                                   \
    X(bool, UpdateGallery, ())                                        \
    X(bool, EnterAdventure, ())                                       \
    X(bool, EnterMode4, ())                                           \
    X(bool, EnterEnding, ())                                          \
    X(bool, EnterMapGraphics, ())                                     \
    X(bool, EnterExtras, ())                                          \
    X(bool, EnterOptions, ())                                         \
    X(bool, EnterPrologue, ())                                        \
    X(bool, EnterSchedule, ())                                        \
    X(bool, EnterPrivateEvent, ())                                    \
    X(bool, CheckPrivateEvent, ())                                    \
    X(bool, ShowAdventureMenu, ())                                    \
    X(bool, OnEndTag, (GameCommand&))                                 \
    X(int32_t, CountUnlockedPictures, (int32_t))                      \
    X(bool, OnImapTag, (int32_t, int32_t, std::string_view, int32_t)) \
    X(bool, OnPrepTag, ())                                            \
    X(bool, OnFaceTag, (int32_t, int32_t, int32_t, bool))

#define KOV_DECLARE_FALSE_HOOK(Type, Name, Parameters) \
    virtual Type Name Parameters { return Type(); }
