#pragma once
// The player character's ten statistics and their random growth.

#include <array>
#include <cstdint>

inline constexpr int kStatCount = 10;
using StatArray = std::array<int32_t, kStatCount>;

enum StatIndex : int {
    kStatRsn,
    kStatInt,
    kStatAtr,
    kStatNbl,
    kStatSen,
    kStatIdp,
    kStatDms,
    kStatTec,
    kStatFel,
    kStatExp,
};

// The script names, in index order (GETP and SETP copy them to and from variables).
extern const std::array<const char*, kStatCount> kStatNames;

inline constexpr int kGrowthRows = 6;
inline constexpr int kGrowthColumns = 2;
inline constexpr int32_t kStatCap = 64;

// Tries to raise the statistic that growth row and column name: the chance is 70 when its
// first rival statistic is below the second, else 90; a success adds 2, capped at 64.
// grownStat receives that statistic (-1 for a row or column outside the table, which
// never grows). Draws one random number for a valid cell.
bool GrowStat(StatArray& params, int32_t row, int32_t column, int32_t& grownStat);
