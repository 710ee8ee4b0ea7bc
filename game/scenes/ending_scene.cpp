/*
 * Chooses the ending from the saved statistics and starts its labels, then only draws the
 * background while they run. On the END tag it copies every positive "EV" script variable into the
 * settings' seen-event flags, which the galleries and the extras read.
 */
#include "game/scenes/ending_scene.h"

#include <algorithm>
#include <initializer_list>

#include "game/map/map_names.h"

namespace {

// True only when each listed statistic is strictly above the limit.
bool AllAbove(const StatArray& params, std::initializer_list<int> stats, int32_t limit) {
    return std::all_of(stats.begin(), stats.end(), [&](int stat) { return params[static_cast<size_t>(stat)] > limit; });
}

}  // namespace

int32_t EndingScene::EndingOf(const StatArray& p) {
    if (AllAbove(p, {kStatTec, kStatFel, kStatExp}, 40)) {
        // Example: all three talents at 41 with RSN at 36 gives 3, because the test is strictly
        // above; once the talents pass, the result is never 1 or 4.
        return AllAbove(p, {kStatRsn, kStatInt, kStatAtr, kStatNbl}, 36) ? 2 : 3;
    }
    if (p[kStatRsn] > 24 && p[kStatSen] > 48 && p[kStatIdp] > 32 && p[kStatDms] > 48) return 1;
    if (AllAbove(p, {kStatRsn, kStatInt, kStatAtr, kStatNbl, kStatSen}, 24)) return 4;
    return 0;
}

bool EndingScene::EnterEnding() {
    Ui().menuItemList.flag = false;
    Pending().Append(FormatText("<STGE 1><J InitEnding><J InitEnding%d>", EndingOf(Record().params)));
    return true;
}

bool EndingScene::UpdateEnding() { return DrawBackground(); }

bool EndingScene::OnEndTag(GameCommand& /*command*/) {
    SystemSaveData& settings = Settings();
    for (int n = 0; n < kSeenEventCount; ++n) {
        int32_t seen = 0;
        // A variable that GetInt cannot read, or one at 0 or below, leaves its flag as it was, so
        // flags are only ever set here and never cleared.
        if (GetInt(FormatText("EV%02d", n), seen) && seen > 0) settings.common.seenEvents[static_cast<size_t>(n)] = 1;
    }
    return true;
}
