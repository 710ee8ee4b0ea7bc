#pragma once
// The town's 19 sites, numbered 1 to 19 as scripts and picture names count them: the map
// page each lies on and its point on the screen. Entry 0 and any other number are none.

#include <array>
#include <cstdint>

#include "platform/win_types.h"

inline constexpr int32_t kMapPageCount = 3;

// 2 for sites 1..7, 1 for 8..14, 0 for 15..19; -1 for any other number.
constexpr int32_t SitePage(int32_t site) {
    if (site >= 1 && site <= 7) return 2;
    if (site >= 8 && site <= 14) return 1;
    if (site >= 15 && site <= 19) return 0;
    return -1;
}

// The site's screen point; (0, 0) for any other number.
constexpr POINT SitePoint(int32_t site) {
    constexpr std::array<POINT, 20> kPoints = {{
        {0, 0},     {176, 120}, {264, 168}, {344, 208}, {400, 200}, {232, 72},  {280, 96},
        {456, 168}, {376, 152}, {224, 232}, {368, 248}, {440, 216}, {272, 120}, {216, 152},
        {304, 200}, {392, 24},  {416, 176}, {248, 160}, {416, 232}, {368, 256},
    }};
    return site >= 0 && site < static_cast<int32_t>(kPoints.size()) ? kPoints[static_cast<size_t>(site)] : kPoints[0];
}
