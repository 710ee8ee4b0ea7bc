/*
 * Draws the text panel's frame for a layout. DrawPanelFrame sends the strips to DrawMessageStrip,
 * the help strip to DrawHelpStrip, and the boxes to DrawGrid with one of three tile maps that
 * MakeMap expands at compile time from runs of part numbers. DrawGrid and DrawHelpStrip ask the
 * tile fade whether each tile shows and how far it is shifted. PanelFrameTilesInPlace walks the
 * grid sizes FrameGrid gives, so those sizes must match the maps DrawPanelFrame picks for the same
 * layouts.
 */
#include "engine/ui/panel_frame.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/ui/text_layouts.h"

namespace {

constexpr LONG kTile = 16;
constexpr LONG kStripPiece = 24;
constexpr int32_t kHelpStripMaxLength = 27;

// A part repeated count times along a row of a frame map.
struct PartRun {
    int16_t part;
    int16_t count;
};

template <int Columns, int Rows>
struct FrameMap {
    std::array<std::array<int16_t, Columns>, Rows> parts{};
};

template <int Columns, int Rows>
constexpr FrameMap<Columns, Rows> MakeMap(std::initializer_list<std::initializer_list<PartRun>> rows) {
    // The map is value-initialised, so cells a row's runs do not reach stay part 0. A row's counts
    // must sum to Columns, as in kMapA's top row: 1+6+3+3+3+1+1+10+1+5+1 = 35.
    FrameMap<Columns, Rows> map{};
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const PartRun& run : row) {
            for (int k = 0; k < run.count; ++k) map.parts[r][c++] = run.part;
        }
        ++r;
    }
    return map;
}

// The map window: 35 x 7 tiles.
constexpr auto kMapA = MakeMap<35, 7>({
    {{14, 1}, {20, 6}, {24, 3}, {25, 3}, {26, 3}, {27, 1}, {28, 1}, {18, 10}, {35, 1}, {20, 5}, {15, 1}},
    {{22, 1}, {13, 33}, {23, 1}},
    {{22, 1}, {13, 33}, {23, 1}},
    {{22, 1}, {13, 33}, {23, 1}},
    {{22, 1}, {13, 33}, {23, 1}},
    {{22, 1}, {13, 33}, {23, 1}},
    {{16, 1}, {21, 5}, {34, 1}, {19, 10}, {29, 1}, {30, 1}, {31, 3}, {32, 3}, {33, 3}, {21, 6}, {17, 1}},
});
// The lower lines (layouts 51 to 53): 29 x 4 tiles.
constexpr auto kMapB = MakeMap<29, 4>({
    {{39, 1}, {36, 27}, {42, 1}},
    {{36, 29}},
    {{36, 29}},
    {{40, 1}, {36, 27}, {41, 1}},
});
// Every other box: 29 x 3 tiles.
constexpr auto kMapC = MakeMap<29, 3>({
    {{39, 1}, {36, 27}, {42, 1}},
    {{36, 29}},
    {{40, 1}, {36, 27}, {41, 1}},
});

// The tile grid of a layout's frame; none for the strips and the help strip.
SIZE FrameGrid(int32_t layout) {
    switch (layout) {
    case kHelpStripLayout:
    case 1:
    case 2:
    // A zero grid leaves PanelFrameTilesInPlace's loops empty, so it reports true at once.
    case 4: return SIZE{0, 0};
    case 6:
    case 11:
    case 12:
    case 13: return SIZE{35, 7};
    case 51:
    case 52:
    case 53: return SIZE{29, 4};
    default: return SIZE{29, 3};
    }
}

template <int Columns, int Rows>
void DrawGrid(Surface& target, InterfaceSheets& sheets, const TileFade& fade, int32_t layout, POINT from,
              const FrameMap<Columns, Rows>& map) {
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            if (!fade.IsVisible(c, r, layout)) continue;
            const POINT shift = fade.Displacement(c, r, layout);
            // Tile (c, r) lands 16 pixels per step from the grid's corner, plus its shift; tile
            // (2, 1) unshifted is drawn at from + (32, 16).
            sheets.DrawPart(target, from.x + kTile * c + shift.x, from.y + kTile * r + shift.y, map.parts[r][c]);
        }
    }
}

// Layouts 1, 2 and 4: an end, middles, an end along the top edge.
void DrawMessageStrip(Surface& target, InterfaceSheets& sheets, POINT origin, int middles, int32_t level) {
    // For layout 1, the 23 middles run from origin.x + 5 to origin.x + 357, and the closing end
    // sits at origin.x + 373.
    const LONG y = origin.y - 10;
    sheets.DrawPartFaded(target, origin.x - 11, y, 90, level);
    for (int k = 0; k < middles; ++k) sheets.DrawPartFaded(target, origin.x + 5 + kTile * k, y, 91, level);
    sheets.DrawPartFaded(target, origin.x + 5 + kTile * middles, y, 92, level);
}

void DrawHelpStrip(Surface& target, InterfaceSheets& sheets, const TileFade& fade, const PanelFrameState& frame) {
    const int32_t n = HelpStripLength(frame.penX);
    const LONG left = frame.origin.x - kStripPiece;
    const LONG y = frame.origin.y - 4;
    // The loop is inclusive, so n gives n + 1 pieces. For pen x 50, n is 4 and the parts drawn are
    // 1, 2, 2, 2, 3.
    for (int32_t k = 0; k <= n; ++k) {
        if (!fade.IsVisible(k, 0, frame.layout)) continue;
        const POINT shift = fade.Displacement(k, 0, frame.layout);
        const int32_t part = k == 0 ? 1 : k < n ? 2 : 3;
        sheets.DrawPartFaded(target, left + kStripPiece * k + shift.x, y + shift.y, part, frame.fadeLevel);
    }
}

}  // namespace

bool PanelFrameTilesInPlace(const TileFade& fade, int32_t layout) {
    const SIZE grid = FrameGrid(layout);
    for (int r = 0; r < grid.cy; ++r) {
        for (int c = 0; c < grid.cx; ++c) {
            const POINT shift = fade.Displacement(c, r, layout);
            // The first hidden or displaced tile answers false.
            if (!fade.IsVisible(c, r, layout) || shift.x != 0 || shift.y != 0) return false;
        }
    }
    return true;
}

int32_t HelpStripLength(int32_t penX) {
    // The value is widened to 64 bits so a pen near the int32 limit cannot overflow. Pen x 0 gives
    // 2 and 600 gives 27, while -100 gives (-76)/24 + 1 = -2, which is clamped to 1.
    const int64_t n = (int64_t{penX} + kStripPiece) / kStripPiece + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(n, 1, kHelpStripMaxLength));
}

void DrawPanelFrame(Surface& target, InterfaceSheets& sheets, const TileFade& fade, const PanelFrameState& frame) {
    const POINT o = frame.origin;
    switch (frame.layout) {
    case kHelpStripLayout: DrawHelpStrip(target, sheets, fade, frame); return;
    case 1: DrawMessageStrip(target, sheets, o, 23, frame.fadeLevel); return;
    case 2:
    case 4: DrawMessageStrip(target, sheets, o, 31, frame.fadeLevel); return;
    case 6:
    case 11:
    case 12:
    // The map window's grid starts 30 pixels left of and 26 pixels above the text surface; the
    // other boxes start 2 pixels off on each side.
    case 13: DrawGrid(target, sheets, fade, frame.layout, POINT{o.x - 30, o.y - 26}, kMapA); return;
    case 51:
    case 52:
    case 53: DrawGrid(target, sheets, fade, frame.layout, POINT{o.x - 2, o.y - 2}, kMapB); return;
    default: DrawGrid(target, sheets, fade, frame.layout, POINT{o.x - 2, o.y - 2}, kMapC); return;
    }
}
