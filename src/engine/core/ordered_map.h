#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Lets a map keyed by std::string be searched with a string_view or a literal
// without building a std::string first.
template <typename K>
struct OrderedMapHash : std::hash<K> {};

template <>
struct OrderedMapHash<std::string> {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <typename K>
struct OrderedMapEqual : std::equal_to<K> {};

template <>
struct OrderedMapEqual<std::string> : std::equal_to<> {};

// A dictionary that remembers the order in which keys were first set: bag
// contents, costs and rewards are listed, checked and saved in that order.
// The entries live in a vector; a hash index beside it keeps lookups fast.
// The index only finds entries, it never decides an order, so the hash may
// differ between builds without any peer noticing.
template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) set(e.first, e.second);
    }

    // A new key goes to the end; an existing key keeps its place.
    V& set(K key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(std::move(key), std::move(value));
        return _entries.back().second;
    }

    template <typename Q>
    V* find(const Q& key) {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    template <typename Q>
    const V* find(const Q& key) const {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }

    // The value, or `fallback` when the key is missing.
    template <typename Q>
    V get(const Q& key, V fallback = V{}) const {
        const V* value = find(key);
        return value ? *value : fallback;
    }

    template <typename Q>
    bool contains(const Q& key) const {
        return _index.find(key) != _index.end();
    }

    // The other entries keep their order. True when the key was there.
    template <typename Q>
    bool erase(const Q& key) {
        const auto it = _index.find(key);
        if (it == _index.end()) return false;
        const std::size_t at = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < _entries.size(); ++i) _index[_entries[i].first] = i;
        return true;
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    // Entries in insertion order. Change values through set() or find().
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(_entries.size());
        for (const Entry& e : _entries) out.push_back(e.first);
        return out;
    }

    // Equal when the same entries stand in the same order: the order is part
    // of what a map says (it shows in messages and in saved data).
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::vector<Entry> _entries;
    std::unordered_map<K, std::size_t, OrderedMapHash<K>, OrderedMapEqual<K>> _index;
};
