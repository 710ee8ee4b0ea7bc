#pragma once
// The ink of whole DrawTextA calls, kept so that a text drawn again in the same font and
// bitmap size is copied instead of rasterised. Keyed on everything that decides the ink;
// bounded in bytes, the least recently used entries go first. A hit gives exactly the ink
// a fresh rasterisation would.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/font_info.h"
#include "platform/gdi/mono_bitmap.h"
#include "platform/gdi/realised_font.h"

struct InkKey {
    FontRealisation font;
    int32_t width = 0;  // of the ink picture
    int32_t height = 0;
    int64_t originX = 0;  // where the text starts inside it
    int64_t originY = 0;
    std::string text;
    bool operator==(const InkKey&) const = default;
};

// Mixes the fields of a font realisation into an FNV-style hash.
void MixRealisation(uint64_t& hash, const FontRealisation& font);

struct InkKeyHash {
    size_t operator()(const InkKey& key) const;
};

class InkCache {
public:
    explicit InkCache(size_t byteLimit) : byteLimit_(byteLimit) {}

    // The kept ink, or null.
    const MonoBitmap* Find(const InkKey& key);
    // Keeps a copy unless it is larger than an eighth of the limit.
    void Store(const InkKey& key, const MonoBitmap& ink);
    void Clear();

    bool Enabled() const { return enabled_; }
    // Switched off, nothing is found or kept (and what was kept is dropped).
    void SetEnabled(bool on);
    const InkCacheStats& Stats() const { return stats_; }

private:
    struct Entry {
        InkKey key;
        MonoBitmap ink;
    };
    static size_t CostOf(const InkKey& key, const MonoBitmap& ink) {
        return sizeof(Entry) + key.text.size() + ink.bits.size();
    }

    size_t byteLimit_;
    bool enabled_ = true;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<InkKey, std::list<Entry>::iterator, InkKeyHash> index_;
    InkCacheStats stats_;
};
