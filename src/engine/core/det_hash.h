#pragma once

// The frozen 64-bit hash of a list of integers, texts and byte strings. Board
// goals, breach places, wild seeds, content spots and island flora come from
// it, and the islands that players have edited are stored against them: the
// encoding and the function below must never change.
//
// Encoding of a list of n items, every count and length as 8 bytes little-endian:
//   n
//   then for each item:  tag (1 byte) | payload length | payload bytes
//     integer  tag 0x01, length 8, the value as 8 bytes little-endian two's complement
//     text     tag 0x02, the UTF-8 bytes as given (no normalisation, no terminator)
//     bytes    tag 0x03, the bytes as given
// The hash is FNV-1a 64 (offset basis 0xcbf29ce484222325, prime 0x100000001b3)
// over those bytes, passed through mix64 below so that every input bit reaches
// every output bit.
//
// Because every item carries its type and its length, ["ab", "c"], ["a", "bc"]
// and ["abc"] differ, as do [1], ["\x01"] and a byte string {1}.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace det {

class HashItem {
public:
    enum class Kind : uint8_t { INTEGER = 0x01, TEXT = 0x02, BYTES = 0x03 };

    // Any integer type is taken as its 64-bit two's complement value, so an
    // unsigned value above INT64_MAX hashes like the negative it wraps to.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    HashItem(T value) : _kind(Kind::INTEGER), _integer(static_cast<int64_t>(value)) {}
    HashItem(std::string_view text) : _kind(Kind::TEXT), _payload(text) {}
    HashItem(const std::string& text) : _kind(Kind::TEXT), _payload(text) {}
    HashItem(const char* text) : _kind(Kind::TEXT), _payload(text) {}

    static HashItem bytes(std::span<const uint8_t> data);

    Kind kind() const { return _kind; }
    int64_t integer() const { return _integer; }
    // The text or byte payload; empty for an integer.
    std::string_view payload() const { return _payload; }

private:
    HashItem(Kind kind, std::string payload) : _kind(kind), _payload(std::move(payload)) {}

    Kind _kind;
    int64_t _integer = 0;
    std::string _payload;
};

uint64_t hash(std::span<const HashItem> items);
uint64_t hash(std::initializer_list<HashItem> items);
// Shorthands with the same results as the list forms:
// hash_text(t) == hash({t}), hash_ints(v) == hash of the integers of v in order,
// hash_bytes(b) == hash({HashItem::bytes(b)}).
uint64_t hash_text(std::string_view text);
uint64_t hash_ints(std::span<const int64_t> values);
uint64_t hash_bytes(std::span<const uint8_t> bytes);

// The splitmix64 finaliser: a bijection of 64-bit values with full avalanche.
// Also seeds det::Rng, so it is frozen like the hash.
constexpr uint64_t mix64(uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

}  // namespace det
