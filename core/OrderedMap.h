#pragma once
// A map that keeps insertion order (the master-data caches iterate in their query's ORDER BY) with
// allocation-free lookup. Entries are stored in a vector: references stay valid until the next insertion.
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(const K& key) const { return index_.count(key) != 0; }

    /// Throws std::out_of_range when the key is absent.
    V& At(const K& key) {
        if (V* v = Find(key)) return *v;
        throw std::out_of_range("key not found: " + keyText(key));
    }
    const V& At(const K& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("key not found: " + keyText(key));
    }

    /// Add-only insertion: throws std::invalid_argument when the key is already present.
    V& Add(const K& key, V value) {
        if (Contains(key)) throw std::invalid_argument("duplicate key: " + keyText(key));
        return append(key, std::move(value));
    }
    /// Replaces the value of a present key in its place, or appends a new entry.
    V& Set(const K& key, V value) {
        if (V* v = Find(key)) return *v = std::move(value);
        return append(key, std::move(value));
    }
    /// The value of the key, appending a default one when absent.
    V& GetOrAdd(const K& key) {
        if (V* v = Find(key)) return *v;
        return append(key, V{});
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const value_type& front() const { return entries_.front(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

private:
    V& append(const K& key, V value) {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }
    static std::string keyText(const K& key) {
        if constexpr (std::is_arithmetic_v<K>)
            return std::to_string(key);
        else
            return "?";
    }

    std::vector<value_type> entries_;
    std::unordered_map<K, size_t> index_;
};
