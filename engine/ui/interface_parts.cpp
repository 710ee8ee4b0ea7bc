/*
 * Maps each interface part id to a rectangle on one of the sheets, built at compile time from runs
 * of equal-sized parts laid out in rows. DrawPart looks a part up and blits it keyed with
 * clipping. DrawPartFaded draws it through the tile blit pattern by pattern, for fades below the
 * whole level.
 */
#include "engine/ui/interface_parts.h"

#include "engine/ui/clipped_blit.h"
#include "media/blit/blt_params.h"

namespace {

// A run of parts first..last of one size on one sheet: part i sits at
// (x + dx * k mod perRow, y + dy * (k / perRow)) with k = i - first.
struct PartRun {
    // Ids first to last of one run share sheet, width and height; x and y are the first part's top
    // left, and dx and dy are the steps between columns and rows.
    int32_t first, last, sheet, width, height, x, y, dx, dy, perRow;
};

// perRow 0 means the whole run is one row.
// clang-format off
constexpr PartRun kRuns[] = {
    {1, 3, 0, 24, 24, 160, 0, 24, 0, 0},
    {4, 12, 0, 48, 48, 144, 0, 48, 0, 0},
    {13, 28, 0, 16, 16, 0, 192, 16, 0, 0},
    {29, 44, 0, 16, 16, 0, 208, 16, 0, 0},
    {45, 46, 0, 8, 8, 624, 24, 0, 0, 0},
    {47, 47, 0, 8, 8, 632, 24, 0, 0, 0},
    {48, 49, 0, 8, 8, 624, 32, 8, 0, 0},
    {50, 65, 1, 64, 16, 0, 0, 64, 16, 2},
    {66, 69, 0, 32, 32, 160, 96, 32, 0, 0},
    {70, 73, 0, 16, 16, 0, 224, 16, 0, 0},
    {74, 77, 0, 16, 16, 0, 240, 16, 0, 0},
    {78, 81, 0, 16, 16, 64, 224, 16, 0, 0},
    {82, 82, 0, 16, 16, 144, 224, 0, 0, 0},
    {83, 86, 0, 16, 16, 64, 240, 16, 0, 0},
    {87, 87, 0, 16, 16, 144, 240, 0, 0, 0},
    {88, 88, 0, 16, 16, 128, 224, 0, 0, 0},
    {89, 89, 0, 16, 16, 128, 240, 0, 0, 0},
    {90, 92, 0, 16, 88, 160, 32, 16, 0, 0},
    {93, 99, 0, 32, 32, 384, 128, 32, 0, 0},
    {100, 199, 2, 48, 48, 0, 0, 48, 48, 10},
    {200, 207, 3, 16, 16, 0, 0, 16, 0, 0},
    {208, 211, 3, 16, 16, 0, 16, 16, 0, 0},
    {212, 213, 3, 32, 16, 64, 16, 32, 0, 0},
    {214, 217, 3, 32, 16, 0, 32, 32, 0, 0},
    {218, 218, 3, 32, 16, 0, 48, 0, 0, 0},
    {219, 222, 3, 32, 32, 0, 64, 32, 0, 0},
    {223, 226, 3, 32, 32, 0, 96, 32, 0, 0},
};
// clang-format on

using InterfacePartsTable = std::array<InterfacePart, kLastPart + 1>;

// Entry 0 and any id no run covers stay zero-initialised; FindInterfacePart never returns entry 0.
constexpr InterfacePartsTable BuildPartsTable() {
    InterfacePartsTable table{};
    for (const PartRun& run : kRuns) {
        for (int32_t i = run.first; i <= run.last; ++i) {
            const int32_t k = i - run.first;
            // Part 53 in run 50 to 65: k 3, column 3 % 2 = 1, row 3 / 2 = 1, so rect {64, 16, 128,
            // 32} on sheet 1. Part 123: k 23, column 3, row 2, so x 144 and y 96.
            const int32_t column = run.perRow > 0 ? k % run.perRow : k;
            const int32_t row = run.perRow > 0 ? k / run.perRow : 0;
            const LONG x = run.x + run.dx * column;
            const LONG y = run.y + run.dy * row;
            // A run with dx 0 gives every id in it the same rectangle.
            table[static_cast<size_t>(i)] = InterfacePart{RECT{x, y, x + run.width, y + run.height}, run.sheet};
        }
    }
    return table;
}

constexpr InterfacePartsTable kPartsTable = BuildPartsTable();

}  // namespace

const InterfacePart* FindInterfacePart(int32_t part) {
    // The range check keeps the table index in bounds; 0 and negative ids give null.
    if (part < kFirstPart || part > kLastPart) return nullptr;
    return &kPartsTable[static_cast<size_t>(part)];
}

void InterfaceSheets::DrawPart(Surface& target, LONG x, LONG y, int32_t part) {
    const InterfacePart* p = FindInterfacePart(part);
    if (!p) return;
    RestorableImage& sheet = (*this)[p->sheet];
    // A sheet without a surface draws nothing instead of failing in the blit.
    if (!sheet.Interface()) return;
    BltFastClipped(target, x, y, sheet, &p->rect, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

void InterfaceSheets::DrawPartFaded(Surface& target, LONG x, LONG y, int32_t part, int32_t level) {
    if (level >= kWholeLevel) {
        DrawPart(target, x, y, part);
        return;
    }
    const InterfacePart* p = FindInterfacePart(part);
    if (!p) return;
    RestorableImage& sheet = (*this)[p->sheet];
    if (!sheet.Interface()) return;
    RECT source = p->rect;
    // The destination has the part's own size at (x, y).
    RECT dest{x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
    BltParams params;
    params.op = BltOpTile;
    params.colorKey = colorKey;
    // Level 3 draws tile patterns 2, 1 and 0 in turn, each skipping the colour key.
    for (int32_t pattern = level - 1; pattern >= 0; --pattern) {
        params.level = pattern;
        target.BltDispatch(&params, &dest, &sheet, nullptr, &source);
    }
}
