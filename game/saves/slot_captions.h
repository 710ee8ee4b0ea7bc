#pragma once
// The texts of save-slot captions: number texts, weekday and phase texts, and the save
// time written into a slot.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

inline constexpr int32_t kNumberTextCount = 70;

// "０" to "９" for 0 to 9, then "10" to "69"; empty outside 0 to 69.
std::string_view NumberText(int32_t n);
// "(日)" to "(土)" for weekday 0 to 6; empty otherwise.
std::string_view WeekdayText(int32_t weekday);
// "日中", "日没", "深夜" for phase 0 to 2; empty otherwise.
std::string_view PhaseText(int32_t phase);

// "yyyy/mm/dd  hh:mm:ss" with the date fields padded by blanks and the time by zeros.
std::string SaveTimeText(const std::tm& local);
// True when text has exactly that form (as a slot's "_savetime_" must, to be shown).
bool IsSaveTimeText(std::string_view text);
