/*
 * The pen position plus the glyph's left and top offsets gives where its bits are laid.
 */
#include "platform/gdi/glyph_ink.h"

void GlyphInk::LayInto(MonoBitmap& ink, int64_t penX, int64_t baseline) const {
    ink.Lay(bits, penX + left, baseline - top);
}
