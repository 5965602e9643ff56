/*
 * Checks a remote call's argument array against its declared types and rebuilds it in canonical
 * form. The constructor counts the required arguments and marks a bad order; check relies on both
 * before it walks the list, passing each argument given to conform and filling the rest from the
 * fallbacks. One failed argument rejects the whole call, so a caller never gets a partly converted
 * list.
 */
#include "engine/net/arg_schema.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace {

constexpr int64_t INT64_LO = std::numeric_limits<int64_t>::min();
constexpr int64_t INT64_HI = std::numeric_limits<int64_t>::max();
constexpr int64_t INT32_LO = std::numeric_limits<int32_t>::min();
constexpr int64_t INT32_HI = std::numeric_limits<int32_t>::max();

// Conforms both parts to the same type, in order, through ArgSchema::conform. One bad part refuses
// the pair.
std::optional<Value> pair_of(const Value& value, ArgType item) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    Value out = Value::array();
    for (const Value& part : value) {
        std::optional<Value> conformed = ArgSchema::conform(item, part);
        if (!conformed) return std::nullopt;
        out.push_back(std::move(*conformed));
    }
    return out;
}

}  // namespace

ArgSchema::ArgSchema(std::vector<ArgSpec> args) : _args(std::move(args)) {
    bool optional_seen = false;
    for (const ArgSpec& spec : _args) {
        if (spec.fallback) {
            optional_seen = true;
            continue;
        }
        // Check relies on this order. With an optional argument before a required one, _required
        // would be 1, and a list of one value would pass the count yet leave the second argument
        // without a fallback.
        if (optional_seen) _well_formed = false;
        ++_required;
    }
}

std::optional<Value> ArgSchema::conform(ArgType type, const Value& value) {
    switch (type) {
        case ArgType::Int:
            if (const auto n = num::whole(value, INT64_LO, INT64_HI)) return Value(*n);
            return std::nullopt;
        // Wrapping the double makes an integer 3 come out as the real 3.0, so receivers see one
        // number type.
        case ArgType::Real:
            if (const auto d = num::finite(value)) return Value(*d);
            return std::nullopt;
        case ArgType::Bool:
            if (value.is_boolean()) return value;
            return std::nullopt;
        case ArgType::Text:
            if (value.is_string()) return value;
            return std::nullopt;
        case ArgType::Vec2:
            return pair_of(value, ArgType::Real);
        // Not done through pair_of, because ArgType::Int would allow the full int64 range:
        // 2147483648 is a valid Int but not a valid cell part.
        case ArgType::Cell: {
            if (!value.is_array() || value.size() != 2) return std::nullopt;
            Value out = Value::array();
            for (const Value& part : value) {
                const auto n = num::whole(part, INT32_LO, INT32_HI);
                if (!n) return std::nullopt;
                out.push_back(*n);
            }
            return out;
        }
        case ArgType::Array:
            if (value.is_array()) return value;
            return std::nullopt;
        case ArgType::Dictionary:
            if (value.is_object()) return value;
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Value> ArgSchema::check(const Value& args) const {
    if (!_well_formed || !args.is_array()) return std::nullopt;
    if (args.size() < _required || args.size() > _args.size()) return std::nullopt;
    Value out = Value::array();
    for (std::size_t i = 0; i < _args.size(); ++i) {
        if (i < args.size()) {
            std::optional<Value> conformed = conform(_args[i].type, args[i]);
            if (!conformed) return std::nullopt;
            out.push_back(std::move(*conformed));
        } else {
            // Safe to dereference: i is at least args.size(), which is at least _required, and in
            // a well-formed schema every argument from there on has a fallback. With two required
            // and one optional, a list of 2 takes the fallback at index 2. It is copied without
            // conform, so a schema should declare it in canonical form.
            out.push_back(*_args[i].fallback);
        }
    }
    return out;
}
