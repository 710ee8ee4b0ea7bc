/*
 * Reads the state of a font and of the ink cache for tools. Each call runs under the GDI mutex.
 * DescribeFont copies the realised font's file, face index and sizes, and the other two calls
 * switch the caches and read their counters.
 */
#include "platform/gdi/font_info.h"

#include "platform/gdi/gdi_state.h"

bool DescribeFont(HFONT handle, FontDescription& out) {
    GdiState& gdi = GdiState::Get();
    std::lock_guard<std::mutex> lock(gdi.Mutex());
    const HFONT__* font = gdi.FindFont(handle);
    if (!font) return false;
    const RealisedFont& realised = *font->realised;
    out.family = font->family;
    out.file = realised.File().Path();
    // Masked to the face within the file, without the named-instance bits.
    out.index = static_cast<int>(realised.File().Face()->face_index & 0xFFFF);
    out.vertical = realised.Realisation().vertical;
    out.yPpem = realised.Realisation().yPpem;
    out.xPpem = realised.Realisation().xPpem;
    out.ascent = realised.Ascent();
    out.height = realised.Height();
    return true;
}

void SetInkCacheEnabled(bool on) {
    GdiState& gdi = GdiState::Get();
    std::lock_guard<std::mutex> lock(gdi.Mutex());
    gdi.SetCachesEnabled(on);
}

InkCacheStats GetInkCacheStats() {
    GdiState& gdi = GdiState::Get();
    std::lock_guard<std::mutex> lock(gdi.Mutex());
    return gdi.Ink().Stats();
}
