#pragma once
// Mode 14, the private event check of the adventure: from the three talent statistics
// (TEC, EXP, FEL) one event family is picked and offered ("PrivateEvent_TEC", "_EXP",
// "_FEL", or "PrivateEvent_Failure" when none fits); accepting it leaves its number for
// the day's events and hands over to the event screen (mode 6), refusing it
// ("PrivateEvent_Cancel") brings the place's menu back. Each stage waits until the script
// has run out.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/saves/saved_game_record.h"
#include "game/scenes/adventure_scene.h"
#include "game/story/statistics.h"

class PrivateEventScene : public virtual AdventureScene {
public:
    // The last stage waits until the mode changes: the offer was answered or failed.
    enum Stage : int32_t { kPick = 0, kOffered = 1, kFailureShown = 2, kAnswered = 3 };
    static constexpr int32_t kEventFamilies = 3;
    static constexpr int32_t kEventsPerFamily = 3;
    // A picked value below this is always offered; otherwise only when every talent is at
    // least kAllTalents.
    static constexpr int32_t kOfferBelow = 60;
    static constexpr int32_t kAllTalents = 40;

    explicit PrivateEventScene(TextLayout& layout) : GameEngine(layout), GameScene(layout), AdventureScene(layout) {}

    // "<J PrivateEvent_Check>" and mode 14 at once (no enter hook).
    bool CheckPrivateEvent() override;
    bool UpdatePrivateEvent() override;

    // The event of the talents that the pick settles on (0 for none): each talent's
    // candidate (its family's event for the talent's level, 0 once done), the lowest value
    // taken, ties decided by coin (bit 14 of a random number); offered when that value is
    // below 60 or every talent is at least 40.
    static int32_t PickPrivateEvent(const StatArray& params, const std::array<int32_t, kPrivateFlagCount>& doneFlags);
    // "TEC" for events 1 to 3, "EXP" for 4 to 6, "FEL" for 7 to 9; empty otherwise.
    static std::string_view EventFamily(int32_t event);

    int32_t PrivateEventStage() const { return stage_; }
    int32_t ChosenPrivateEvent() const { return chosen_; }

private:
    void Pick();
    void Answer(int32_t id);
    // The list's layout from before the offer; without one the place's commands.
    void RestorePlaceMenu();

    int32_t stage_ = kPick;
    int32_t chosen_ = 0;
};
