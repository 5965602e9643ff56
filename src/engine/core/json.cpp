#include "engine/core/json.h"

#include <cmath>
#include <limits>

namespace {

// Counts brackets outside strings. In valid JSON a backslash inside a string
// always escapes exactly the next byte, so skipping it keeps the count exact;
// on invalid JSON a wrong count does not matter, the parser refuses it anyway.
bool nesting_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Value> parse_json(std::string_view text, int max_depth) {
    if (!nesting_within(text, max_depth)) return std::nullopt;
    try {
        Value value = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (...) {
        // Only running out of memory gets here; it is still a refusal.
        return std::nullopt;
    }
}

std::string dump_json(const Value& value, int indent) {
    try {
        return value.dump(indent, ' ', false, Value::error_handler_t::replace);
    } catch (...) {
        return {};
    }
}

namespace num {

std::optional<int64_t> whole(const Value& value, int64_t lo, int64_t hi) {
    int64_t n = 0;
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        n = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        // [-2^63, 2^63) holds exactly the doubles that convert to int64_t.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
        n = static_cast<int64_t>(d);
    } else {
        return std::nullopt;
    }
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

bool valid_integer(const Value& value) {
    return whole(value, 0, MAX_INTEGER).has_value();
}

bool valid_revision(const Value& value) {
    return whole(value, 0, MAX_REVISION).has_value();
}

std::optional<double> finite(const Value& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace num

const Value* json_field(const Value& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> json_text(const Value& object, std::string_view key) {
    const Value* field = json_field(object, key);
    if (field == nullptr || !field->is_string()) return std::nullopt;
    return field->get<std::string>();
}

std::optional<bool> json_bool(const Value& object, std::string_view key) {
    const Value* field = json_field(object, key);
    if (field == nullptr || !field->is_boolean()) return std::nullopt;
    return field->get<bool>();
}

std::optional<int64_t> json_whole(const Value& object, std::string_view key, int64_t lo, int64_t hi) {
    const Value* field = json_field(object, key);
    if (field == nullptr) return std::nullopt;
    return num::whole(*field, lo, hi);
}

std::optional<double> json_real(const Value& object, std::string_view key) {
    const Value* field = json_field(object, key);
    if (field == nullptr) return std::nullopt;
    return num::finite(*field);
}
