/*
 * Grows a statistic. A growth table cell picks TEC, EXP or FEL, a pair of rival statistics sets
 * the chance, and one random draw decides a raise of 2, up to the cap.
 */
#include "game/story/statistics.h"

#include <algorithm>

#include "platform/crt_rand.h"

const std::array<const char*, kStatCount> kStatNames = {"RSN", "INT", "ATR", "NBL", "SEN",
                                                        "IDP", "DMS", "TEC", "FEL", "EXP"};

namespace {

// Each row names the statistic that each growth column raises; rows 0 to 2 give the same statistic
// in both columns.
constexpr int32_t kGrowthKind[kGrowthRows][kGrowthColumns] = {
    {kStatTec, kStatTec}, {kStatExp, kStatExp}, {kStatFel, kStatFel},
    {kStatTec, kStatExp}, {kStatTec, kStatFel}, {kStatExp, kStatFel},
};

// For a growing statistic: when params[lower] < params[upper] the chance is the first.
struct GrowthRule {
    int32_t lower;
    int32_t upper;
    int32_t chanceWhenLower;
    int32_t chanceOtherwise;
};

// Any statistic other than TEC and FEL compares ATR with INT; in the growth table that case is
// EXP.
GrowthRule RuleFor(int32_t stat) {
    switch (stat) {
    case kStatTec: return {kStatIdp, kStatNbl, 70, 90};
    case kStatFel: return {kStatSen, kStatRsn, 70, 90};
    default: return {kStatAtr, kStatInt, 70, 90};
    }
}

}  // namespace

bool GrowStat(StatArray& params, int32_t row, int32_t column, int32_t& grownStat) {
    if (row < 0 || row >= kGrowthRows || column < 0 || column >= kGrowthColumns) {
        grownStat = -1;
        return false;
    }
    const int32_t stat = kGrowthKind[row][column];
    grownStat = stat;
    const GrowthRule rule = RuleFor(stat);
    const int32_t chance = params[rule.lower] < params[rule.upper] ? rule.chanceWhenLower : rule.chanceOtherwise;
    const int32_t draw = CrtRandBelow(100);
    // Fails only when the draw is above the chance, so a draw equal to the chance still succeeds.
    if (draw > chance) return false;
    // The sum is taken in 64 bits so that adding 2 cannot overflow. 63 becomes 64, and 64 stays
    // 64.
    params[stat] = static_cast<int32_t>(std::min<int64_t>(int64_t{params[stat]} + 2, kStatCap));
    return true;
}
