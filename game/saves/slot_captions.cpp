/*
 * Gives the text pieces of a save-slot caption from fixed tables, and writes and checks the
 * save-time text. Each returned view points into static storage, and an input out of range gives
 * an empty view instead of a read past a table.
 */
#include "game/saves/slot_captions.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<std::string_view, 10> kFullWidthDigits = {"０", "１", "２", "３", "４",
                                                               "５", "６", "７", "８", "９"};
constexpr std::array<std::string_view, 7> kWeekdayTexts = {"(日)", "(月)", "(火)", "(水)", "(木)", "(金)", "(土)"};
constexpr std::array<std::string_view, 3> kPhaseTexts = {"日中", "日没", "深夜"};

// "10" to "69" laid out two bytes each.
constexpr std::array<char, 2 * (kNumberTextCount - 10)> MakeHalfWidthNumbers() {
    std::array<char, 2 * (kNumberTextCount - 10)> digits{};
    for (int n = 10; n < kNumberTextCount; ++n) {
        digits[static_cast<size_t>(2 * (n - 10))] = static_cast<char>('0' + n / 10);
        digits[static_cast<size_t>(2 * (n - 10) + 1)] = static_cast<char>('0' + n % 10);
    }
    return digits;
}
constexpr auto kHalfWidthNumbers = MakeHalfWidthNumbers();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field printed with "%Nd" of a non-negative number: blanks, then at least one digit.
bool IsBlankPaddedNumber(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    // An all-blank field is refused, and so is a sign or a blank after the digits: ' 7' passes,
    // while '-7' and '7 ' fail.
    if (i == field.size()) return false;
    for (; i < field.size(); ++i) {
        if (!IsDigit(field[i])) return false;
    }
    return true;
}

bool IsDigits(std::string_view field) {
    for (char c : field) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

}  // namespace

std::string_view NumberText(int32_t n) {
    if (n < 0 || n >= kNumberTextCount) return {};
    if (n < 10) return kFullWidthDigits[static_cast<size_t>(n)];
    return std::string_view(kHalfWidthNumbers.data() + 2 * (n - 10), 2);
}

std::string_view WeekdayText(int32_t weekday) {
    if (weekday < 0 || weekday >= static_cast<int32_t>(kWeekdayTexts.size())) return {};
    return kWeekdayTexts[static_cast<size_t>(weekday)];
}

std::string_view PhaseText(int32_t phase) {
    if (phase < 0 || phase >= static_cast<int32_t>(kPhaseTexts.size())) return {};
    return kPhaseTexts[static_cast<size_t>(phase)];
}

std::string SaveTimeText(const std::tm& local) {
    char text[64];
    // Date fields are padded by blanks and time fields by zeros: month 3 becomes ' 3' and minute 3
    // becomes '03'. A year above 9999 makes the text longer than IsSaveTimeText accepts.
    std::snprintf(text, sizeof text, "%4d/%2d/%2d  %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool IsSaveTimeText(std::string_view text) {
    // "yyyy/mm/dd  hh:mm:ss"
    if (text.size() != 20) return false;
    if (text[4] != '/' || text[7] != '/' || text.substr(10, 2) != "  " || text[14] != ':' || text[17] != ':') {
        return false;
    }
    // The time fields must be two digits, since %02d never pads with blanks.
    return IsBlankPaddedNumber(text.substr(0, 4)) && IsBlankPaddedNumber(text.substr(5, 2)) &&
           IsBlankPaddedNumber(text.substr(8, 2)) && IsDigits(text.substr(12, 2)) && IsDigits(text.substr(15, 2)) &&
           IsDigits(text.substr(18, 2));
}
