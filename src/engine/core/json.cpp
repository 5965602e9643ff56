/*
 * Reads JSON text into a Value under limits, writes it back, and picks typed fields out of it.
 * parse_json hands the text to the library's parser, which calls the builder below once per token;
 * a callback that returns false stops the parse. Scalars go through place and containers through
 * open, and both end in insert, which writes into the innermost open container. The num rules
 * decide which stored numbers count as whole or finite, and the json_ readers look a field up
 * first and then apply a type check or one of those rules.
 */
#include "engine/core/json.h"

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Builds the document from the parser's events, refusing it as soon as it
// passes a limit. Objects are filled by appending: the ordered map's own
// insertion searches every key, which makes a large object quadratic, so
// duplicate keys are found here, by a scan while an object is small and by a
// hash index once it grows.
class JsonBuilder : public nlohmann::json_sax<Value> {
public:
    explicit JsonBuilder(const JsonLimits& limits) : _limits(limits) {}

    Value& root() { return _root; }

    bool null() override { return place(Value(nullptr)); }
    bool boolean(bool b) override { return place(Value(b)); }
    bool number_integer(number_integer_t n) override { return place(Value(n)); }
    bool number_unsigned(number_unsigned_t n) override { return place(Value(n)); }
    bool number_float(number_float_t n, const string_t&) override { return place(Value(n)); }
    bool string(string_t& text) override { return place(Value(std::move(text))); }
    // JSON text has no binary type, so a document that produced one is refused.
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(Value::object()); }
    bool start_array(std::size_t) override { return open(Value::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Frame& frame = _open.back();
        // A repeated key counts again, although it adds no member. With a limit of 2, the third
        // key of {"a":1,"a":2,"a":3} is refused.
        if (++frame.members > _limits.members) return false;
        // One pending key is enough for all depths: insert uses it up for the value that follows,
        // before a nested object can announce a key of its own.
        _key = std::move(name);
        return true;
    }

    // Returning false makes sax_parse report failure instead of throwing, so bad syntax takes the
    // same way out as a crossed limit.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Objects up to this many members find a repeated key by scanning.
    static constexpr std::size_t SCAN_MEMBERS = 16;
    using Members = Value::object_t::Container;

    // One container that is still open. `value` points into its parent's storage, which stays put
    // because new values go only to the innermost container; the parent grows again only after
    // this frame is popped. `index` stays null for arrays and small objects.
    struct Frame {
        Value* value = nullptr;
        std::size_t members = 0;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool count() { return ++_values <= _limits.values; }

    bool open(Value container) {
        // Tested before the container is stored. With depth 1, [1] passes, while the inner array
        // of [[1]] finds one frame open and is refused.
        if (static_cast<int>(_open.size()) >= _limits.depth) return false;
        // The container is put in its parent first and filled there, so closing it needs no copy
        // and only drops the frame.
        Value* slot = insert(std::move(container));
        if (slot == nullptr) return false;
        _open.push_back(Frame{slot, 0, nullptr});
        return true;
    }

    bool close() {
        _open.pop_back();
        return true;
    }

    bool place(Value value) { return insert(std::move(value)) != nullptr; }

    // Puts a value where the document stands and gives where it landed.
    Value* insert(Value value) {
        // Scalars and containers both pass here, so this single count covers the whole document:
        // [1,2] counts three values.
        if (!count()) return nullptr;
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& frame = _open.back();
        if (frame.value->is_array()) {
            auto& items = *frame.value->get_ptr<Value::array_t*>();
            items.push_back(std::move(value));
            return &items.back();
        }
        Members& members = *frame.value->get_ptr<Value::object_t*>();
        if (const std::optional<std::size_t> at = find(frame, members)) {
            // The new value takes the old one's position. {"a":1,"b":2,"a":3} becomes a=3, b=2.
            members[*at].second = std::move(value);
            return &members[*at].second;
        }
        // Must run before the append: the key is still intact here, and members.size() is the
        // position the new member is about to get.
        if (frame.index) frame.index->emplace(_key, members.size());
        members.emplace_back(std::move(_key), std::move(value));
        // The index is built once, when the 17th member has gone in, from all the members so far.
        // After that, the line above the append keeps it up to date.
        if (!frame.index && members.size() > SCAN_MEMBERS) {
            frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t i = 0; i < members.size(); ++i) frame.index->emplace(members[i].first, i);
        }
        return &members.back().second;
    }

    // Gives the position of the pending key among the members, or nothing when it is new. It reads
    // _key, so it has to be called before insert moves the key away.
    std::optional<std::size_t> find(const Frame& frame, const Members& members) const {
        if (frame.index) {
            const auto it = frame.index->find(_key);
            if (it == frame.index->end()) return std::nullopt;
            return it->second;
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == _key) return i;
        }
        return std::nullopt;
    }

    const JsonLimits& _limits;
    Value _root;
    std::vector<Frame> _open;
    std::string _key;
    std::size_t _values = 0;
};

}  // namespace

std::optional<Value> parse_json(std::string_view text, const JsonLimits& limits) {
    // The lexer takes a NUL byte for the end of the text, which would let
    // whatever follows it through unread.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    try {
        JsonBuilder builder(limits);
        // Strict mode refuses text after the document, and comments count as syntax errors.
        if (!Value::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/false)) {
            return std::nullopt;
        }
        return std::move(builder.root());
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
    // Unsigned storage is tested first because is_number_integer() is true for it as well. Read as
    // int64_t, 18446744073709551615 would turn into -1 and could pass a range that allows
    // negatives.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        n = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // 3.0 equals its floor and goes on; 3.5 has floor 3 and is refused. The cast below is
        // defined only for a finite value in range, so these tests have to come first.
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
    // Integers beyond 2^53 are rounded to a nearby double: 9007199254740993 comes back as
    // 9007199254740992.
    const double d = value.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace num

// The pointer leads into `object` and lasts only while that object is alive and unchanged. A field
// that holds null is found and gives a pointer, unlike a missing key.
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
    // No type check is needed before this, since whole() refuses anything that is not a number. A
    // missing field and one out of range look the same to the caller.
    return num::whole(*field, lo, hi);
}

std::optional<double> json_real(const Value& object, std::string_view key) {
    const Value* field = json_field(object, key);
    if (field == nullptr) return std::nullopt;
    return num::finite(*field);
}
