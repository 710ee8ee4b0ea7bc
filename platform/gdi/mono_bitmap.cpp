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
