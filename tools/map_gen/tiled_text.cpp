/*
 * Turns a JSON value into text by recursion: a value that fits is written on one line, and a
 * longer object or array is opened up, its members facing the same choice one level deeper. A
 * "data" array whose owner has a "width" skips that choice and is cut into map rows. The text
 * grows in one string that dump starts empty and ends with a newline.
 */
#include "tiled_text.h"

namespace {

constexpr std::size_t LINE = 240;

std::string inline_text(const Value& value) {
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + dump_json(Value(key)) + ": " + inline_text(item);
            first = false;
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + inline_text(value[i]);
        return out + "]";
    }
    return dump_json(value);
}

// The caller has already written the indentation and the key, so only the value is appended,
// without a newline after it.
void write(std::string& out, const Value& value, int depth, const Value* owner, const std::string& key) {
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    // A tile layer's cells, row by row as on the map.
    if (key == "data" && value.is_array() && owner != nullptr && owner->contains("width")) {
        const std::size_t width = (*owner)["width"].get<std::size_t>();
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i % width == 0) out += inner;
            out += dump_json(value[i]);
            if (i + 1 < value.size()) out += ",";
            // With a width of 3 and 6 cells, lines end after cells 2 and 5; the second test also
            // closes a last row that is short.
            if (i % width == width - 1 || i + 1 == value.size()) out += "\n";
        }
        out += pad + "]";
        return;
    }
    const std::string flat = inline_text(value);
    // The 4 stands for the key's two quotes, the colon and the space.
    if (!value.is_structured() || pad.size() + key.size() + flat.size() + 4 <= LINE || value.empty()) {
        out += flat;
        return;
    }
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    for (const auto& [item_key, item] : value.items()) {
        out += inner;
        if (object) out += dump_json(Value(item_key)) + ": ";
        // Array elements pass an empty key, so they add nothing to the width test and cannot match
        // "data".
        write(out, item, depth + 1, &value, object ? item_key : std::string());
        out += ++i < value.size() ? ",\n" : "\n";
    }
    out += pad + (object ? "}" : "]");
}

}  // namespace

namespace tiled_text {

std::string dump(const Value& document) {
    std::string out;
    write(out, document, 0, nullptr, "");
    return out + "\n";
}

}  // namespace tiled_text
