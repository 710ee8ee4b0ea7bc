#pragma once
// The map characters on the back buffer, back to front: each cell of the sprite sheet
// (column frame, row the character) at the character's screen point, dissolving in and out
// with its level, and a fully shown character's previous cell dissolving into the new one.

#include "game/map/character_motion.h"
#include "media/image_surface.h"

// The cell (frame * 48, row * 64, 48 x 64) of the sheet; false when it is not wholly
// inside the sheet (then nothing of it is drawn).
bool CharacterCell(Surface& sheet, int32_t frame, int32_t row, RECT& cell);

void DrawCharacters(Surface& target, ColorKeyedImage& sheet, const DepthOrder& order);
// The frame's motion, then the drawing in depth order.
void StepAndDrawCharacters(MapCharacters& characters, Surface& target, ColorKeyedImage& sheet);
