#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"

// The types a remote call's argument may have on the wire.
enum class ArgType {
    Int,         // an integer, or a finite whole-valued real, within int64
    Real,        // a finite number; an integer is taken as a real
    Bool,        // true or false, never a number
    Text,        // a text (the codec has already checked its size and UTF-8)
    Vec2,        // an array of 2 reals
    Cell,        // an array of 2 ints within int32
    Array,       // one nested array, whatever it holds
    Dictionary,  // one nested map with text keys
};

struct ArgSpec {
    std::string name;
    ArgType type = ArgType::Int;
    // Set for an optional argument; only trailing arguments may have one.
    std::optional<Value> fallback;
};

// The argument list of one remote call: its types in order, with the
// defaults that fill in trailing arguments a sender left out.
class ArgSchema {
public:
    ArgSchema() = default;
    // A required argument after an optional one is a programming error:
    // the schema then accepts nothing, which its own tests show at once.
    explicit ArgSchema(std::vector<ArgSpec> args);

    const std::vector<ArgSpec>& args() const { return _args; }
    std::size_t required() const { return _required; }
    std::size_t total() const { return _args.size(); }
    bool well_formed() const { return _well_formed; }

    // The arguments in their one canonical form (ints as int64, reals as
    // doubles, vec2 and cell as 2-element arrays) with the missing trailing
    // defaults appended; nothing when the count or any type is wrong.
    std::optional<Value> check(const Value& args) const;

    // Whether one value has a type; gives the canonical form.
    static std::optional<Value> conform(ArgType type, const Value& value);

private:
    std::vector<ArgSpec> _args;
    std::size_t _required = 0;
    bool _well_formed = true;
};
