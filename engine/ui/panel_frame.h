#pragma once
// The text panel's frame, drawn by layout from interface parts around the text surface at
// (x, y): the message windows' one-row strips (layouts 1, 2, 4) faded at the frame's fade
// level; the map window (6, 11 to 13) and the boxes of the other layouts as grids of
// 16-pixel tiles that slide in with the tile fade; the help strip (-1) as long as the text
// written so far.

#include <cstdint>

#include "engine/ui/interface_parts.h"
#include "engine/ui/tile_fade.h"

struct PanelFrameState {
    int32_t layout = 0;
    POINT origin{0, 0};     // the text surface's place on screen
    int32_t fadeLevel = 0;  // 0..8, for the faded layouts
    int32_t penX = 0;       // the text window's pen, for the help strip's length
};

void DrawPanelFrame(Surface& target, InterfaceSheets& sheets, const TileFade& fade, const PanelFrameState& frame);
// Every tile the layout's frame draws is shown and in its place (the strips and the help
// strip have none that move).
bool PanelFrameTilesInPlace(const TileFade& fade, int32_t layout);

// The help strip's pieces after its first: (pen x + 24) / 24 + 1, within 1 to 27.
int32_t HelpStripLength(int32_t penX);
