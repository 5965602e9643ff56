/*
 * Hashes lists of typed items by streaming their encoding, byte by byte, through one running
 * state. Each entry point feeds the item count first, then the items in order, and takes the mixed
 * state at the end. The shorthands write the same bytes as the list form without building HashItem
 * objects, so a change to one path must be matched in the others.
 */
#include "engine/core/det_hash.h"

namespace det {

namespace {

// Feeds the encoding straight into FNV-1a without building it in memory.
class EncodingHasher {
public:
    void byte(uint8_t value) {
        _state ^= value;
        _state *= FNV_PRIME;
    }
    void u64(uint64_t value) {
        // Shifting, rather than copying memory, fixes the low byte first on any machine: 258 feeds
        // 2, 1 and then six zeros.
        for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void integer_item(int64_t value) {
        byte(static_cast<uint8_t>(HashItem::Kind::INTEGER));
        u64(8);
        u64(static_cast<uint64_t>(value));
    }
    void payload_item(HashItem::Kind kind, std::string_view payload) {
        byte(static_cast<uint8_t>(kind));
        u64(payload.size());
        for (char c : payload) byte(static_cast<uint8_t>(c));
    }
    uint64_t finish() const { return mix64(_state); }

private:
    static constexpr uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325ULL;
    static constexpr uint64_t FNV_PRIME = 0x100000001b3ULL;
    uint64_t _state = FNV_OFFSET_BASIS;
};

// A view, not a copy: the bytes must outlive it. HashItem::bytes makes its own string from it.
std::string_view as_chars(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

HashItem HashItem::bytes(std::span<const uint8_t> data) {
    return HashItem(Kind::BYTES, std::string(as_chars(data)));
}

uint64_t hash(std::span<const HashItem> items) {
    EncodingHasher hasher;
    // An empty list still feeds its count, eight zero bytes.
    hasher.u64(items.size());
    for (const HashItem& item : items) {
        if (item.kind() == HashItem::Kind::INTEGER) {
            hasher.integer_item(item.integer());
        } else {
            hasher.payload_item(item.kind(), item.payload());
        }
    }
    return hasher.finish();
}

uint64_t hash(std::initializer_list<HashItem> items) {
    return hash(std::span<const HashItem>(items.begin(), items.size()));
}

uint64_t hash_text(std::string_view text) {
    EncodingHasher hasher;
    // Stands for the item count of a one-element list; without it the result would differ from
    // hash({text}).
    hasher.u64(1);
    hasher.payload_item(HashItem::Kind::TEXT, text);
    return hasher.finish();
}

uint64_t hash_ints(std::span<const int64_t> values) {
    EncodingHasher hasher;
    hasher.u64(values.size());
    for (int64_t value : values) hasher.integer_item(value);
    return hasher.finish();
}

uint64_t hash_bytes(std::span<const uint8_t> bytes) {
    EncodingHasher hasher;
    hasher.u64(1);
    hasher.payload_item(HashItem::Kind::BYTES, as_chars(bytes));
    return hasher.finish();
}

}  // namespace det
