#pragma once
// The command bar's twelve places, one command id each as a signed byte: the set the
// script gives the bar, and the last one with an id above 0 that the saved game keeps.

#include <array>
#include <cstdint>

inline constexpr int kCommandBarPlaces = 12;
using CommandBarIds = std::array<int8_t, kCommandBarPlaces>;
