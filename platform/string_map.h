#pragma once
// The class library's string-keyed hash map: 17 buckets, h = h * 33 + (signed) byte.
// Its enumeration order (bucket 0 to 16, newest key first inside a bucket) is part of
// the archive file format, so it is kept exactly; a side index makes lookups O(1).

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

inline constexpr uint32_t kStringMapBuckets = 17;

inline uint32_t StringMapHash(std::string_view key) {
    uint32_t h = 0;
    for (char c : key) {
        h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return h;
}

inline uint32_t StringMapBucket(std::string_view key) { return StringMapHash(key) % kStringMapBuckets; }

template <typename T>
class StringMap {
    struct Node {
        std::string key;
        T value;
    };
    using Bucket = std::list<Node>;

public:
    // An enumeration position: the bucket and the node inside it.
    class Position {
    public:
        bool AtEnd() const { return bucket_ >= kStringMapBuckets; }

    private:
        friend class StringMap;
        uint32_t bucket_ = kStringMapBuckets;
        typename Bucket::iterator node_{};
    };

    StringMap() = default;
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;

    size_t Size() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }

    T* Find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }
    const T* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }

    // Finds the key or inserts a default value first in its bucket; second is true when inserted.
    std::pair<T*, bool> FindOrInsert(std::string_view key) {
        if (T* found = Find(key)) return {found, false};
        Bucket& bucket = buckets_[StringMapBucket(key)];
        bucket.push_front(Node{std::string(key), T{}});
        auto node = bucket.begin();
        index_.emplace(std::string_view(node->key), node);
        return {&node->value, true};
    }

    bool Remove(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        auto node = it->second;
        index_.erase(it);
        buckets_[StringMapBucket(node->key)].erase(node);
        return true;
    }

    void Clear() {
        index_.clear();
        for (Bucket& bucket : buckets_) bucket.clear();
    }

    Position First() {
        Position pos;
        pos.bucket_ = 0;
        SkipEmpty(pos, true);
        return pos;
    }

    // Gives the entry at pos and advances pos; pos must not be at its end.
    std::pair<const std::string*, T*> Next(Position& pos) {
        Node& node = *pos.node_;
        ++pos.node_;
        SkipEmpty(pos, false);
        return {&node.key, &node.value};
    }

    template <typename F>
    void ForEach(F&& visit) {
        for (Bucket& bucket : buckets_) {
            for (Node& node : bucket) visit(static_cast<const std::string&>(node.key), node.value);
        }
    }
    template <typename F>
    void ForEach(F&& visit) const {
        for (const Bucket& bucket : buckets_) {
            for (const Node& node : bucket) visit(node.key, node.value);
        }
    }

private:
    void SkipEmpty(Position& pos, bool fresh) {
        if (fresh) {
            if (pos.bucket_ < kStringMapBuckets) pos.node_ = buckets_[pos.bucket_].begin();
        }
        while (pos.bucket_ < kStringMapBuckets && pos.node_ == buckets_[pos.bucket_].end()) {
            ++pos.bucket_;
            if (pos.bucket_ < kStringMapBuckets) pos.node_ = buckets_[pos.bucket_].begin();
        }
    }

    struct ViewHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::array<Bucket, kStringMapBuckets> buckets_;
    std::unordered_map<std::string_view, typename Bucket::iterator, ViewHash, std::equal_to<>> index_;
};
