#pragma once
// The eight places of the town that the week map's destinations lead to: each place's
// background picture and the person met there, and the scene menu of each destination.
// Destinations 4 and 5 have two people, one of them met on the days whose weekday slot
// carries the random marker.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/menu_item_list.h"

inline constexpr int32_t kPlaceCount = 8;
// The record's variant of a visit without a person (the schedule's).
inline constexpr int32_t kNoPersonVariant = 255;

struct Place {
    std::string_view background;  // "BG01" to "BG08"; empty outside the table
    char person = 0;              // the letter of the person met, 0 for nobody
    int32_t variant = 0;          // what the visit leaves in the record's variant field
};

// The place of destination 0 to 7 on a day whose weekday slot has dayMarker as its second
// value: 4 meets C (variant 67), or K (75) on a marked day; 5 meets M (77), or L (76) on a
// marked day; the others their one person with variant 0. Outside 0 to 7: no background,
// nobody, variant 0.
Place PlaceOf(int32_t destination, int32_t dayMarker);
// "CH_%c" for a person's letter; empty for nobody.
std::string PersonPicture(char person);
// The scene menu of destination 0 to 9 (8 and 9 are the two lesson menus) for the variant
// that the visit set; no items for other destinations.
MenuItemList::Ids PlaceItems(int32_t destination, int32_t variant);
