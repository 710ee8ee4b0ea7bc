#pragma once
// The command ids the game's buttons send. The command bar's choices and the script's EXEC go
// to OnCommand, which hands an id to the current mode's handler, so one id can mean one thing
// on the map and another on the title; the menu item list's buttons go to the scene whose
// menu shows them. Each name says what the id does where it is taken.

#include <cstdint>

// The title commands: the command bar in every mode without a handler of its own, and the
// ids the map does not take.
inline constexpr int32_t kNewGameCommand = 9;
inline constexpr int32_t kPrologueCommand = 10;
inline constexpr int32_t kExtrasCommand = 11;
// The bar's load and save items name what the slot command does with the slot item after
// them; the bar's slot items 26 to 32 stand for the slots 0 to 6.
inline constexpr int32_t kLoadItem = 12;
inline constexpr int32_t kSaveItem = 13;
inline constexpr int32_t kSlotCommand = 14;
inline constexpr int32_t kFirstBarSlotItem = 26;
inline constexpr int32_t kLastBarSlot = 6;
// The quit item: after the slot command it leaves for the title; chosen itself it plays the
// page sound on the title and the map, and goes back out of a site, the extras and the music
// mode.
inline constexpr int32_t kQuitItem = 18;
// Back: out of the profile view, a site, the extras and the music mode.
inline constexpr int32_t kBackItem = 19;
// The title's other ids that play the page sound.
inline constexpr int32_t kFirstSoundCommand = 27;
inline constexpr int32_t kLastSoundCommand = 34;

// The command query (mode 11): its yes and no.
inline constexpr int32_t kQueryYes = 16;
inline constexpr int32_t kQueryNo = 17;

// The profile view (mode 51): the profiles of the characters 'A' to 'E'.
inline constexpr int32_t kFirstProfileCommand = 21;
inline constexpr int32_t kLastProfileCommand = 25;

// The map (mode 3) and a site (mode 50).
inline constexpr int32_t kNextPhaseCommand = 1;
inline constexpr int32_t kFirstMapPageCommand = 2;  // 2 to 4 show the map pages 0 to 2
inline constexpr int32_t kLastMapPageCommand = 4;
inline constexpr int32_t kHideMapPageCommand = 5;
inline constexpr int32_t kEnterSiteCommand = 11;
inline constexpr int32_t kInertMapCommand = 15;  // a button of the map and a site that does nothing
// While the profile item is the bar's return item, the map's ids are the profile view's.
inline constexpr int32_t kProfileItem = 37;
inline constexpr int32_t kLeaveSiteCommand = 1006;
// A site's topic buttons: a jump to the topic of the character met there; their hover help
// is the topic's help.
inline constexpr int32_t kTopicCommand = 1007;
// The next day on the map; at a site, staying there.
inline constexpr int32_t kNextDayCommand = 1008;

// The music player: the music mode (mode 20), the extras' player strip and the galleries.
inline constexpr int32_t kPreviousTrackCommand = 70;
inline constexpr int32_t kStopTrackCommand = 71;
inline constexpr int32_t kPlayTrackCommand = 72;
inline constexpr int32_t kNextTrackCommand = 73;
inline constexpr int32_t kPlayPreviousTrackCommand = 74;
inline constexpr int32_t kPlayNextTrackCommand = 75;

// The menu item list's buttons every scene menu shares: yes, no, and the six save-slot
// buttons 32 to 37 for the slots 1 to 6.
inline constexpr int32_t kMenuYes = 45;
inline constexpr int32_t kMenuNo = 46;
inline constexpr int32_t kFirstSlotButton = 32;
inline constexpr int32_t kLastSlotButton = 37;
