/*
 * Keeps whole-text ink in least-recently-used order. The list holds entries most recent first, and
 * the map points each key at its list node. Find moves a hit to the front; Store adds at the front
 * and evicts from the back until the byte total fits the limit. Stats count hits, misses, bytes
 * and entries.
 */
#include "platform/gdi/ink_cache.h"

#include <functional>

void MixRealisation(uint64_t& h, const FontRealisation& f) {
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(f.fileId);
    mix(static_cast<uint32_t>(f.xPpem));
    mix(static_cast<uint32_t>(f.yPpem));
    mix((f.vertical ? 1u : 0u) | (f.style.bold ? 2u : 0u) | (f.style.italic ? 4u : 0u) | (f.style.underline ? 8u : 0u) |
        (f.style.strikeOut ? 16u : 0u));
}

size_t InkKeyHash::operator()(const InkKey& key) const {
    uint64_t h = std::hash<std::string_view>()(key.text);
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    MixRealisation(h, key.font);
    mix(static_cast<uint32_t>(key.width));
    mix(static_cast<uint32_t>(key.height));
    mix(static_cast<uint64_t>(key.originX));
    mix(static_cast<uint64_t>(key.originY));
    return static_cast<size_t>(h);
}

const MonoBitmap* InkCache::Find(const InkKey& key) {
    if (!enabled_) return nullptr;
    auto it = index_.find(key);
    if (it == index_.end()) {
        ++stats_.misses;
        return nullptr;
    }
    ++stats_.hits;
    // splice relinks the node without invalidating the iterator kept in index_.
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->ink;
}

void InkCache::Store(const InkKey& key, const MonoBitmap& ink) {
    const size_t cost = CostOf(key, ink);
    // An existing key is neither replaced nor moved to the front. With the 8 MiB limit, ink
    // costing over 1 MiB is never kept.
    if (!enabled_ || cost > byteLimit_ / 8 || index_.count(key) != 0) return;
    entries_.push_front(Entry{key, ink});
    index_.emplace(key, entries_.begin());
    stats_.bytes += cost;
    // The new entry costs at most an eighth of the limit, so eviction always stops before reaching
    // it.
    while (stats_.bytes > byteLimit_ && !entries_.empty()) {
        Entry& last = entries_.back();
        // The cost is recomputed from the stored copies, matching what was added.
        stats_.bytes -= CostOf(last.key, last.ink);
        index_.erase(last.key);
        entries_.pop_back();
    }
    stats_.entries = entries_.size();
}

void InkCache::Clear() {
    index_.clear();
    entries_.clear();
    stats_.bytes = 0;
    stats_.entries = 0;
}

void InkCache::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) Clear();
}
