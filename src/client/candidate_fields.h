#pragma once

#include <cstdint>
#include <string>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

// Readers of a targeting candidate's data, shared by the prompt and the
// dispatch: a field that is missing or of another type reads as the fallback,
// because the data comes from several builders and is never checked on its own.
namespace candidate_fields {

inline int64_t whole(const Value& data, const char* key, int64_t fallback = -1) {
    const auto found = data.find(key);
    return found != data.end() && found->is_number() ? found->get<int64_t>() : fallback;
}

inline std::string text(const Value& data, const char* key, std::string fallback = {}) {
    const auto found = data.find(key);
    return found != data.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// The "cell" pair, or (0, 0).
inline Vec2i cell(const Value& data) {
    const auto found = data.find("cell");
    if (found == data.end() || !found->is_array() || found->size() != 2 || !(*found)[0].is_number() ||
        !(*found)[1].is_number()) {
        return {};
    }
    return {(*found)[0].get<int>(), (*found)[1].get<int>()};
}

}  // namespace candidate_fields
