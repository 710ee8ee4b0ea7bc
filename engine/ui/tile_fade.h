#pragma once
// The tile fade of the text panel's frame: one signed level per tile of a 64 x 32 grid and
// a common offset that moves by a step each frame. A tile shows once level + offset
// reaches -8 and slides into place from up to 8 pixels away; opening draws the levels so
// the tiles come in diagonally from the top left with a little randomness, closing so
// they leave the same way. The counter runs 64 frames after a close.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

class TileFade {
public:
    static constexpr int kColumns = 64;
    static constexpr int kRows = 32;
    static constexpr int32_t kCloseFrames = 64;

    // Every level 8 (all in place) or -9 (all gone); offset, step and counter 0.
    void ShowAll();
    void HideAll();
    // Random levels from the runtime generator, drawn row by row, column by column.
    void StartOpen();
    void StartClose();
    // The counter counts down to 0; the offset moves by the step, within -128..128.
    void Step();

    // Layout -1 shows every tile; other layouts a tile whose level + offset is -8 or more.
    bool IsVisible(int column, int row, int32_t layout) const;
    // How far a tile is from its place: v = 8 - level - offset within 0..8; layout -1 none,
    // layouts 1 to 6 (v, 0), others (v, v).
    POINT Displacement(int column, int row, int32_t layout) const;

    int8_t Level(int column, int row) const { return levels_[Index(column, row)]; }

    int32_t offset = 0;
    int32_t step = 0;
    int32_t counter = 0;

private:
    // Columns and rows outside the grid are clamped to its edge.
    static size_t Index(int column, int row);
    void Fill(int8_t level);

    std::array<int8_t, kColumns * kRows> levels_{};
};
