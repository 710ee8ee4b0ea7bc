#include "platform/gdi/glyph_ink.h"

#include <algorithm>

void GlyphInk::LayInto(MonoBitmap& ink, int64_t penX, int64_t baseline) const {
    const int64_t x0 = penX + left;
    const int64_t y0 = baseline - top;
    const int64_t firstRow = std::max<int64_t>(0, -y0);
    const int64_t lastRow = std::min<int64_t>(bits.height, ink.height - y0);
    // Whole bytes of the glyph's rows shifted into place where they fall inside the ink's
    // width; the pixels of bytes at its sides one by one.
    for (int64_t r = firstRow; r < lastRow; ++r) {
        const uint8_t* source = bits.bits.data() + r * bits.pitch;
        uint8_t* dest = ink.bits.data() + (y0 + r) * ink.pitch;
        for (int32_t k = 0; k < bits.pitch; ++k) {
            const uint8_t b = source[k];
            if (b == 0) continue;
            const int64_t x = x0 + 8 * k;
            if (x >= 0 && x + 8 <= ink.width) {
                const int shift = static_cast<int>(x & 7);
                dest[x >> 3] = static_cast<uint8_t>(dest[x >> 3] | (b >> shift));
                if (shift != 0) dest[(x >> 3) + 1] = static_cast<uint8_t>(dest[(x >> 3) + 1] | (b << (8 - shift)));
                continue;
            }
            for (int bit = 0; bit < 8; ++bit) {
                const int64_t column = x + bit;
                if ((b & (0x80 >> bit)) == 0 || column < 0 || column >= ink.width) continue;
                dest[column >> 3] = static_cast<uint8_t>(dest[column >> 3] | (0x80 >> (column & 7)));
            }
        }
    }
}
