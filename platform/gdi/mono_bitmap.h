#pragma once
// A 1-bit picture: the ink of a text, one bit a pixel, rows top-down, most significant bit
// first, rows padded to whole bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

struct MonoBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes a row
    std::vector<uint8_t> bits;

    // A cleared picture of that size (both at least 0).
    void Reset(int32_t w, int32_t h) {
        width = w;
        height = h;
        pitch = (w + 7) / 8;
        bits.assign(static_cast<size_t>(pitch) * static_cast<size_t>(h), 0);
    }
    bool Test(int32_t x, int32_t y) const {
        return (bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
    }
    // Sets this picture's pixels where the source has ink, the source's top-left corner at
    // (x, y), clipped to this picture.
    void Lay(const MonoBitmap& source, int64_t x, int64_t y);
    // Sets the pixels of the rows [top, top + rows) and columns [left, right), clipped.
    void FillBand(int64_t left, int64_t right, int64_t top, int64_t rows);
    // Sets every pixel whose left neighbour is set: each run of ink one pixel wider on its
    // right (the last column's ink has no room and stays as it is).
    void WidenRight();
};
