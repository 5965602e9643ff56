#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Stored and transmitted data at the boundary. Objects keep their keys in
// the order they were written, so saves and messages read back the same.
using Value = nlohmann::ordered_json;

// Bounds on one JSON document, checked while it is read so that a hostile
// file is refused as soon as it crosses one: arrays and objects nested
// deeper than `depth`, an object with more than `members` keys, or more than
// `values` values in all (every scalar, array and object counts one). Each
// kind of file sets its own from the largest file the game can write.
struct JsonLimits {
    int depth = 64;
    std::size_t members = 4'096;
    std::size_t values = std::size_t{1} << 20;
};

// Reads a whole JSON document in one pass whose cost grows linearly with the
// text. Nothing (never an exception) for invalid JSON, trailing garbage, a NUL
// byte anywhere, invalid UTF-8 in a string, a lone surrogate escape, a number
// too large for a double, or a document past one of `limits`. A key given
// twice keeps its first place and its last value.
std::optional<Value> parse_json(std::string_view text, const JsonLimits& limits = {});

// Compact with indent -1, else pretty with that many spaces per level.
// Invalid UTF-8 in strings becomes U+FFFD instead of failing.
std::string dump_json(const Value& value, int indent = -1);

// Numbers read back from JSON may be reals even where a whole number belongs
// ("3.0" for 3). These rules accept a whole number in either form and refuse
// everything else; a real becomes an integer only once it is known to be
// finite, whole and in range.
namespace num {

// An integer (signed or unsigned storage) or a finite whole-valued real within
// [lo, hi]. Booleans, texts, null, fractions, NaN, infinities and values out of
// range give nothing.
std::optional<int64_t> whole(const Value& value, int64_t lo, int64_t hi);

constexpr int64_t MAX_INTEGER = 1'000'000;
constexpr int64_t MAX_REVISION = 9'000'000'000'000;

// A whole number from 0 to 1,000,000: counts, amounts, versions.
bool valid_integer(const Value& value);
// A whole number from 0 to 9,000,000,000,000: revisions, periods, times.
bool valid_revision(const Value& value);

// Any finite number (integers included) as a double; booleans give nothing.
std::optional<double> finite(const Value& value);

}  // namespace num

// Typed reads of one field of an object. Each gives nothing when `object` is
// not an object, the key is missing or the value has another type.
const Value* json_field(const Value& object, std::string_view key);
std::optional<std::string> json_text(const Value& object, std::string_view key);
std::optional<bool> json_bool(const Value& object, std::string_view key);
std::optional<int64_t> json_whole(const Value& object, std::string_view key, int64_t lo, int64_t hi);
std::optional<double> json_real(const Value& object, std::string_view key);
