/*
 * Draws the map characters. StepAndDrawCharacters first moves them for the frame, then draws them
 * in the order SortByDepth gives, so later characters cover earlier ones. Each character's cell
 * comes from CharacterCell. A character below the full level dissolves in by its level. A fully
 * shown one is blitted with clipping, and then its previous cell dissolves over it by crossFade.
 */
#include "game/map/character_drawing.h"

#include "engine/ui/clipped_blit.h"
#include "game/map/dissolve_blit.h"

namespace {

void DrawCharacter(Surface& target, ColorKeyedImage& sheet, const MapCharacter& c) {
    // A level of 0 or below draws nothing.
    if (c.level <= 0) return;
    RECT cell;
    if (!CharacterCell(sheet, c.frame, c.row, cell)) return;
    if (c.level < kFullLevel) {
        DrawDissolve(target, c.screenX, c.screenY, sheet, cell, sheet.colorKey, 0, c.level);
        return;
    }
    // Cut at the screen's edges like the dissolve, so a character half off the screen
    // shows its visible half at every level.
    BltFastClipped(target, c.screenX, c.screenY, sheet, &cell, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    RECT previous;
    // StepCharacter sets previousFrame to -1 once crossFade runs out, and CharacterCell rejects
    // that as a negative column.
    if (c.crossFade > 0 && CharacterCell(sheet, c.previousFrame, c.row, previous)) {
        DrawDissolve(target, c.screenX, c.screenY, sheet, previous, sheet.colorKey, 0, c.crossFade);
    }
}

}  // namespace

bool CharacterCell(Surface& sheet, int32_t frame, int32_t row, RECT& cell) {
    if (!sheet.Interface()) return false;
    // The 64-bit products keep a large frame or row from wrapping. Example: frame 2 and row 1 give
    // left 96 and top 64, for a cell 96..144 by 64..128.
    const int64_t left = int64_t{frame} * kCellWidth;
    const int64_t top = int64_t{row} * kCellHeight;
    const int64_t width = sheet.Desc().dwWidth;
    const int64_t height = sheet.Desc().dwHeight;
    if (left < 0 || top < 0 || left + kCellWidth > width || top + kCellHeight > height) return false;
    cell = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + kCellWidth),
                static_cast<LONG>(top + kCellHeight)};
    return true;
}

void DrawCharacters(Surface& target, ColorKeyedImage& sheet, const DepthOrder& order) {
    for (const MapCharacter* character : order) DrawCharacter(target, sheet, *character);
}

void StepAndDrawCharacters(MapCharacters& characters, Surface& target, ColorKeyedImage& sheet) {
    StepCharacters(characters);
    DrawCharacters(target, sheet, SortByDepth(characters));
}
