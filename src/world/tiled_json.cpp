/*
 * Turns untrusted JSON fields, file references and base64 text into checked values. The functions
 * share no state: each returns nothing on a refusal, and those that take `error` put the reason
 * there through fail(). For most fields an absent one is not a refusal but gives a default, while
 * one that is present and wrong is refused.
 */
#include "world/tiled_json.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/shown_text.h"
#include "engine/vfs/game_data.h"

namespace tiled {

namespace {

// T appears only in the return type, so callers must name it. A null `error` drops the reason, and
// on success the callers leave `error` untouched.
template <typename T>
std::optional<T> fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

int base64_digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<double> coordinate(const Value& object, std::string_view key, double fallback, std::string* error) {
    const Value* field = json_field(object, key);
    if (field == nullptr) return fallback;
    const std::optional<double> value = num::finite(*field);
    // The limit itself is accepted: 1,000,000 passes on either side of 0.
    if (!value || std::fabs(*value) > MAX_COORDINATE) {
        return fail<double>(error, fmt::format("\"{}\" is not a number within {} px of 0", key,
                                                  static_cast<int64_t>(MAX_COORDINATE)));
    }
    return value;
}

std::optional<int64_t> whole(const Value& object, std::string_view key, int64_t lo, int64_t hi,
                             std::optional<int64_t> fallback, std::string* error) {
    const Value* field = json_field(object, key);
    if (field == nullptr) {
        // The fallback is returned as given, without a check against `lo` and `hi`. Passing no
        // fallback makes the field required.
        if (fallback) return fallback;
        return fail<int64_t>(error, fmt::format("\"{}\" is missing", key));
    }
    const std::optional<int64_t> value = num::whole(*field, lo, hi);
    if (!value) return fail<int64_t>(error, fmt::format("\"{}\" is not a whole number from {} to {}", key, lo, hi));
    return value;
}

std::optional<std::string> name(const Value& object, std::string* error) {
    const Value* field = json_field(object, "name");
    if (field == nullptr) return std::string();
    if (!field->is_string()) return fail<std::string>(error, "\"name\" is not a text");
    std::string text = field->get<std::string>();
    // The length is in UTF-8 bytes, so an accented letter counts as two or more.
    if (text.size() > MAX_NAME_BYTES) {
        return fail<std::string>(error, fmt::format("a name is longer than {} bytes", MAX_NAME_BYTES));
    }
    return text;
}

std::optional<Value> properties(const Value& object, std::string* error) {
    Value out = Value::object();
    const Value* field = json_field(object, "properties");
    if (field == nullptr) return out;
    // This bounds both forms before anything is copied. A plain number or text has size 1, gets
    // past here and is refused by the list check below.
    if (field->size() > MAX_PROPERTIES) {
        return fail<Value>(error, fmt::format("more than {} custom properties", MAX_PROPERTIES));
    }
    if (field->is_object()) {
        for (const auto& [key, value] : field->items()) {
            if (key.size() > MAX_NAME_BYTES) return fail<Value>(error, "a property name is too long");
            out[key] = value;
        }
        return out;
    }
    if (!field->is_array()) return fail<Value>(error, "\"properties\" is neither a list nor an object");
    for (const Value& entry : *field) {
        const std::optional<std::string> key = json_text(entry, "name");
        const Value* value = json_field(entry, "value");
        if (!key || value == nullptr) return fail<Value>(error, "a custom property lacks its name or value");
        if (key->size() > MAX_NAME_BYTES) return fail<Value>(error, "a property name is too long");
        // A name listed twice keeps its later value. Other members of the entry, such as its type,
        // are dropped.
        out[*key] = *value;
    }
    return out;
}

std::string folder_of(std::string_view game_path) {
    const std::size_t slash = game_path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(game_path.substr(0, slash));
}

std::optional<std::string> resolve(std::string_view folder, std::string_view reference, std::string* error) {
    const std::string shown = shown_text(reference);
    if (reference.empty()) return fail<std::string>(error, "an empty file reference");
    // A colon would allow a drive letter or a URL scheme. The zero byte needs its own search
    // because find_first_of stops reading its character list at the first one.
    if (reference.front() == '/' || reference.find_first_of("\\:") != std::string_view::npos ||
        reference.find('\0') != std::string_view::npos) {
        return fail<std::string>(error, fmt::format("the file reference {} is not a relative game path", shown));
    }
    std::vector<std::string_view> parts;
    // Folder and reference go through the same stack, so a ".." in the reference removes folder
    // parts. From "scenes/maps", "../tiles/a.tsj" drops "maps" and gives "scenes/tiles/a.tsj". An
    // empty folder adds nothing and succeeds.
    auto split_into = [&parts](std::string_view path) -> bool {
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            if (part.empty()) return false;
            if (part == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else if (part != ".") {
                parts.push_back(part);
            }
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
            if (path.empty()) return false;  // a trailing slash names no file
        }
        return true;
    };
    // The stack can also end up empty without climbing too far, as with ".." from the folder
    // "scenes", and then no file is named.
    if (!split_into(folder) || !split_into(reference) || parts.empty()) {
        return fail<std::string>(error, fmt::format("the file reference {} leaves the game data", shown));
    }
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += '/';
        out += part;
    }
    if (std::string why = GameData::path_error(out); !why.empty()) {
        return fail<std::string>(error, fmt::format("the file reference {}: {}", shown, why));
    }
    return out;
}

std::optional<std::vector<uint8_t>> decode_base64(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '=' && text.size() - end < 2) --end;
    // One digit left over after groups of four holds 6 bits, too few for a byte. Padding is
    // optional, but once present it must complete a group: "TQ" and "TQ==" pass, "TQ=" does not.
    if (text.size() % 4 == 1 || (text.size() - end > 0 && text.size() % 4 != 0)) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(end / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const int digit = base64_digit(text[i]);
        if (digit < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        // For "TQ", the digits 19 and 16 make 12 bits, 1232; shifting out the lowest 4 gives the
        // byte 77. At most 12 bits are pending at a time, so older bits that overflow the top of
        // `bits` no longer matter, and bits left at the end are dropped.
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>((bits >> count) & 0xFFu));
        }
    }
    return out;
}

}  // namespace tiled
