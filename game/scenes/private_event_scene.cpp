/*
 * Runs the private event check as a stage machine driven by UpdatePrivateEvent. CheckPrivateEvent
 * queues the check label and switches mode at once, Pick chooses an event from the record's
 * statistics and done flags, Answer handles the yes/no menu, and a failure hands back once its
 * label has played. Every stage acts only once the pending script is empty. An accepted event is
 * stored in scene word 2, which the week map's holiday offer also reads.
 */
#include "game/scenes/private_event_scene.h"

#include <algorithm>

#include "game/map/map_names.h"
#include "game/scenes/place_table.h"
#include "platform/crt_rand.h"

namespace {

constexpr size_t kPendingEventWord = 2;  // of the record's scene words
constexpr int32_t kLevelStep = 20;
constexpr int32_t kNoPick = 256;
constexpr int32_t kCoinBit = 1 << 14;

struct Talent {
    int stat;
    std::array<int32_t, 4> events;  // by level, the statistic / 20
};

// In the order the pick looks at them: a later talent takes the pick only when lower, or
// on the coin when equal.
constexpr std::array<Talent, PrivateEventScene::kEventFamilies> kTalents = {{
    {kStatTec, {0, 1, 2, 3}},
    {kStatExp, {0, 4, 5, 6}},
    {kStatFel, {0, 7, 8, 9}},
}};

// Statistics of a saved game may be any number: the level is kept within the table.
size_t LevelOf(int32_t value) { return static_cast<size_t>(std::clamp(value / kLevelStep, 0, 3)); }

}  // namespace

std::string_view PrivateEventScene::EventFamily(int32_t event) {
    if (event < 1 || event > kEventFamilies * kEventsPerFamily) return {};
    constexpr std::string_view kFamilies[kEventFamilies] = {"TEC", "EXP", "FEL"};
    // Events run 1 to 9 in families of three: event 5 gives (5 - 1) / 3 = 1, which is EXP.
    return kFamilies[(event - 1) / kEventsPerFamily];
}

int32_t PrivateEventScene::PickPrivateEvent(const StatArray& params,
                                            const std::array<int32_t, kPrivateFlagCount>& doneFlags) {
    int32_t best = kNoPick;
    int32_t picked = 0;
    for (const Talent& talent : kTalents) {
        const int32_t value = params[static_cast<size_t>(talent.stat)];
        // Example: a value of 45 is level 2, so TEC's candidate is event 2; for a value below 20
        // the candidate is 0.
        int32_t event = talent.events[LevelOf(value)];
        // A done candidate becomes 0 but still competes on its value, so the lowest talent can
        // make the pick 0.
        if (doneFlags[static_cast<size_t>(event)] > 0) event = 0;
        // A random number is drawn only on a tie, and the later talent wins the tie when bit 14 is
        // set.
        if (value < best || (value == best && (CrtRand() & kCoinBit) != 0)) {
            best = value;
            picked = event;
        }
    }
    const bool allTalents = std::all_of(kTalents.begin(), kTalents.end(), [&params](const Talent& t) {
        return params[static_cast<size_t>(t.stat)] >= kAllTalents;
    });
    // Example: TEC 30, EXP 50 and FEL 70 pick TEC's event 1 with best 30, which is under 60, so
    // the event is offered.
    return best < kOfferBelow || allTalents ? picked : 0;
}

bool PrivateEventScene::CheckPrivateEvent() {
    Ui().menuItemList.flag = false;
    Pending().Append("<J PrivateEvent_Check>");
    stage_ = kPick;
    SetModeNow(kModePrivateEvent);
    return true;
}

bool PrivateEventScene::UpdatePrivateEvent() {
    DrawBackground();
    if (!Pending().Empty()) return true;
    switch (stage_) {
    case kPick: Pick(); break;
    case kOffered:
        if (AnyButtonEvent()) Answer(ChooseMenuItem());
        break;
    // After the failure label has played, the adventure's mode and menu come back.
    case kFailureShown:
        ReturnToPreviousMode();
        ShowAdventureMenu();
        stage_ = kAnswered;
        break;
    default: break;
    }
    return true;
}

void PrivateEventScene::Pick() {
    chosen_ = PickPrivateEvent(Record().params, Record().privateFlags);
    if (chosen_ == 0) {
        Pending().Append("<J PrivateEvent_Failure>");
        stage_ = kFailureShown;
        return;
    }
    Pending().Append("<J PrivateEvent_" + std::string(EventFamily(chosen_)) + ">");
    PlaySound(kQuestionSound);
    ShowMenu({kMenuYes, kMenuNo});
    stage_ = kOffered;
}

void PrivateEventScene::Answer(int32_t id) {
    if (id == kMenuYes) {
        Record().sceneWords[kPendingEventWord] = chosen_;
        Ui().menuItemList.flag = false;
        // The adventure's menu must not take clicks while the event screen comes.
        Ui().menuItemList.Hide();
        ReturnToPreviousMode();
        Pending().Append("<MODE 6>");
        stage_ = kAnswered;
    } else if (id == kMenuNo || id == kBack) {
        Pending().Append("<J PrivateEvent_Cancel>");
        RestorePlaceMenu();
        Ui().menuItemList.flag = false;
        ReturnToPreviousMode();
        stage_ = kAnswered;
    }
}

void PrivateEventScene::RestorePlaceMenu() {
    MenuItemList& list = Ui().menuItemList;
    if (list.saved.count > 0) {
        list.RestoreSaved();
    } else {
        list.SetItems(PlaceItems(Record().currentSite, Record().variant));
    }
}
