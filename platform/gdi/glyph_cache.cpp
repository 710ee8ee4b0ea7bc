/*
 * Maps a realisation, glyph index and turned flag to rasterised ink, counting an estimated byte
 * cost per store and emptying the whole map when a store would pass the limit.
 */
#include "platform/gdi/glyph_cache.h"

#include <utility>

#include "platform/gdi/ink_cache.h"

size_t GlyphKeyHash::operator()(const GlyphKey& key) const {
    uint64_t h = 0xCBF29CE484222325ull;
    MixRealisation(h, key.font);
    // The glyph index moves left one bit to make room for the turned flag in bit 0.
    h = (h ^ (static_cast<uint64_t>(key.glyph) << 1 | (key.turned ? 1u : 0u))) * 0x100000001B3ull;
    return static_cast<size_t>(h);
}

const GlyphInk* GlyphCache::Find(const GlyphKey& key) const {
    const auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const GlyphInk& GlyphCache::Store(const GlyphKey& key, GlyphInk&& ink) {
    const size_t cost = sizeof(GlyphKey) + sizeof(GlyphInk) + ink.bits.bits.size();
    // Clearing before the insert means the new ink always stays.
    if (bytes_ + cost > byteLimit_) Clear();
    bytes_ += cost;
    return glyphs_.insert_or_assign(key, std::move(ink)).first->second;
}

void GlyphCache::Clear() {
    glyphs_.clear();
    bytes_ = 0;
}
