/*
 * Maps a text layout id to its fixed screen rectangle with one switch. Ids that share a rectangle
 * fall through together.
 */
#include "engine/ui/text_layouts.h"

RECT TextLayoutRect(int32_t id) {
    switch (id) {
    case -3: return RECT{312, 64, 533, 84};
    case -2: return RECT{284, 96, 525, 376};
    case -1: return RECT{168, 12, 640, 26};
    case 1: return RECT{67, 356, 446, 428};
    case 2:
    case 4: return RECT{67, 356, 572, 428};
    case 3: return RECT{80, 48, 585, 432};
    case 5: return RECT{120, 384, 583, 428};
    case 6:
    case 11: return RECT{70, 360, 571, 420};
    case 12: return RECT{70, 380, 571, 400};
    case 13: return RECT{70, 400, 571, 420};
    case 51: return RECT{120, 384, 581, 444};
    case 52: return RECT{120, 404, 581, 424};
    case 53: return RECT{120, 424, 581, 444};
    // Ids 0, 7 to 10 and 14 to 50 land here, as does any id below -3 or above 53.
    default: return RECT{0, 0, 0, 0};
    }
}
