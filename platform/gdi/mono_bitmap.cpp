#include "platform/gdi/mono_bitmap.h"

#include <algorithm>

namespace {

// Ors the source bytes [first, last) of a row, shifted right by `shift` bits, into the
// destination bytes from `dest` on: each destination byte takes the low bits of the source
// byte before it and the high bits of its own. Every byte written lies inside the row.
void OrShiftedBytes(uint8_t* dest, const uint8_t* source, int32_t first, int32_t last, int shift) {
    if (shift == 0) {
        for (int32_t k = first; k < last; ++k) dest[k - first] = static_cast<uint8_t>(dest[k - first] | source[k]);
        return;
    }
    dest[0] = static_cast<uint8_t>(dest[0] | source[first] >> shift);
    for (int32_t k = first + 1; k < last; ++k) {
        dest[k - first] = static_cast<uint8_t>(dest[k - first] | source[k] >> shift | source[k - 1] << (8 - shift));
    }
    dest[last - first] = static_cast<uint8_t>(dest[last - first] | source[last - 1] << (8 - shift));
}

}  // namespace

void MonoBitmap::Lay(const MonoBitmap& source, int64_t x, int64_t y) {
    const int64_t firstRow = std::max<int64_t>(0, -y);
    const int64_t lastRow = std::min<int64_t>(source.height, height - y);
    // The source bytes whose eight pixels all land inside this picture, [firstWhole,
    // lastWhole), are shifted into place a row at a time; the pixels of the bytes at its
    // sides one by one.
    const int64_t firstWhole = x >= 0 ? 0 : (-x + 7) / 8;
    const int64_t lastWhole = std::min<int64_t>(source.pitch, width >= x ? (width - x) / 8 : 0);
    const int shift = static_cast<int>(x & 7);
    const auto layEdgeBytes = [&](const uint8_t* from, uint8_t* to, int64_t first, int64_t last) {
        for (int64_t k = first; k < last; ++k) {
            for (int bit = 0; from[k] != 0 && bit < 8; ++bit) {
                const int64_t column = x + 8 * k + bit;
                if ((from[k] & (0x80 >> bit)) == 0 || column < 0 || column >= width) continue;
                to[column >> 3] = static_cast<uint8_t>(to[column >> 3] | (0x80 >> (column & 7)));
            }
        }
    };
    for (int64_t r = firstRow; r < lastRow; ++r) {
        const uint8_t* from = source.bits.data() + r * source.pitch;
        uint8_t* to = bits.data() + (y + r) * pitch;
        if (firstWhole < lastWhole) {
            OrShiftedBytes(to + ((x + 8 * firstWhole) >> 3), from, static_cast<int32_t>(firstWhole),
                           static_cast<int32_t>(lastWhole), shift);
            layEdgeBytes(from, to, 0, firstWhole);
            layEdgeBytes(from, to, lastWhole, source.pitch);
        } else {
            layEdgeBytes(from, to, 0, source.pitch);
        }
    }
}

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
