#include "platform/gdi/mono_bitmap.h"

#include <algorithm>

void MonoBitmap::FillBand(int64_t left, int64_t right, int64_t top, int64_t rows) {
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t x1 = std::min<int64_t>(right, width);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t y1 = std::min<int64_t>(top + rows, height);
    for (int64_t y = y0; y < y1; ++y) {
        uint8_t* row = bits.data() + y * pitch;
        for (int64_t x = x0; x < x1; ++x) row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
    }
}

void MonoBitmap::WidenRight() {
    if (pitch == 0) return;
    // The padding bits of a row's last byte stay clear.
    const uint8_t lastByteMask = static_cast<uint8_t>(width % 8 == 0 ? 0xFF : 0xFF << (8 - width % 8));
    // Right to left, so each byte still reads its left neighbour's old bits.
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = bits.data() + static_cast<size_t>(y) * pitch;
        for (int32_t k = pitch - 1; k >= 0; --k) {
            const uint8_t carry = k > 0 ? static_cast<uint8_t>(row[k - 1] << 7) : 0;
            row[k] = static_cast<uint8_t>(row[k] | row[k] >> 1 | carry);
        }
        row[pitch - 1] &= lastByteMask;
    }
}
