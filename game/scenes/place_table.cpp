/*
 * Answers lookups on a fixed eight-row table of places. PlaceOf picks a row by destination and,
 * for rows with a second person, chooses one by the day marker. PersonPicture builds a person's
 * picture name, and PlaceItems gives each destination's menu ids.
 */
#include "game/scenes/place_table.h"

#include <array>

#include "game/saves/saved_game_record.h"

namespace {

struct PlaceRow {
    std::string_view background;
    char person;
    char marked;  // the person met on a marked day, 0 when the same
};

constexpr std::array<PlaceRow, kPlaceCount> kPlaces = {{
    {"BG01", 'B', 0},
    {"BG02", 'F', 0},
    {"BG03", 'G', 0},
    {"BG04", 'H', 0},
    {"BG05", 'C', 'K'},
    {"BG06", 'M', 'L'},
    {"BG07", 'I', 0},
    {"BG08", 'J', 0},
}};

bool InPlaces(int32_t destination) { return destination >= 0 && destination < kPlaceCount; }

}  // namespace

Place PlaceOf(int32_t destination, int32_t dayMarker) {
    if (!InPlaces(destination)) return Place{};
    const PlaceRow& row = kPlaces[static_cast<size_t>(destination)];
    if (row.marked == 0) return Place{row.background, row.person, 0};
    // Example: destination 4 on a day with the random marker meets 'K', variant 75; on any other
    // day it meets 'C', variant 67.
    const char person = dayMarker == kRandomMarker ? row.marked : row.person;
    return Place{row.background, person, static_cast<int32_t>(person)};
}

std::string PersonPicture(char person) {
    if (person == 0) return std::string();
    return std::string("CH_") + person;
}

MenuItemList::Ids PlaceItems(int32_t destination, int32_t variant) {
    switch (destination) {
    case 0: return {2, 61, 47};
    case 1: return {6, 11, 47};
    case 2: return {7, 12, 47, 13};
    case 3: return {8, 14, 47, 15};
    case 4: return {variant == 'C' ? 3 : 1, 47};
    // Any variant but 'M', the no-person 255 included, gives item 56.
    case 5: return {variant != 'M' ? 56 : 1, 47};
    case 6: return {9, 16, 47, 17};
    case 7: return {10, 18, 47, 19};
    case 8: return {20, 21, 22};
    case 9: return {23, 24, 25};
    default: return {};
    }
}
