#include "engine/net/wire_codec.h"

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/utf8.h"

namespace {

// Builds the packet's value from the reader's events and stops the reader at
// the first event past a limit. Container sizes arrive with their headers,
// before any element is read, so a header announcing 2^32 items on a short
// packet costs nothing. The reader recurses once per open container, and the
// depth check stops it, so a long run of nested headers never deepens the
// stack past the limit.
class BoundedBuilder : public nlohmann::json_sax<Value> {
public:
    explicit BoundedBuilder(const WireLimits& limits) : _limits(limits) {}

    Value& root() { return _root; }

    bool null() override { return place(Value(nullptr)); }
    bool boolean(bool b) override { return place(Value(b)); }
    bool number_integer(number_integer_t n) override { return place(Value(n)); }
    bool number_unsigned(number_unsigned_t n) override {
        // Every whole number of the game fits int64; a larger one is a forgery.
        if (n > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max())) return false;
        return place(Value(static_cast<int64_t>(n)));
    }
    bool number_float(number_float_t n, const string_t&) override {
        if (!std::isfinite(n)) return false;
        return place(Value(n));
    }
    bool string(string_t& text) override {
        if (!valid_text(text)) return false;
        return place(Value(std::move(text)));
    }
    // Binary and extension values (the reader reports both as binary).
    bool binary(binary_t&) override { return false; }

    bool start_array(std::size_t size) override {
        if (size > _limits.array_items) return false;
        return open(Value::array());
    }
    bool start_object(std::size_t size) override {
        if (size > _limits.map_members) return false;
        return open(Value::object());
    }
    bool end_array() override { return close(); }
    bool end_object() override { return close(); }

    bool key(string_t& name) override {
        if (!valid_text(name)) return false;
        Frame& frame = _open.back();
        if (!frame.keys->insert(name).second) return false;
        _key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Frame {
        Value* value = nullptr;
        std::unique_ptr<std::unordered_set<std::string>> keys;
    };

    bool valid_text(const std::string& text) const {
        return text.size() <= _limits.text_bytes && utf8::is_valid(text);
    }

    bool open(Value container) {
        if (static_cast<int>(_open.size()) >= _limits.depth) return false;
        const bool is_object = container.is_object();
        Value* slot = insert(std::move(container));
        if (slot == nullptr) return false;
        Frame frame{slot, nullptr};
        if (is_object) frame.keys = std::make_unique<std::unordered_set<std::string>>();
        _open.push_back(std::move(frame));
        return true;
    }

    bool close() {
        _open.pop_back();
        return true;
    }

    bool place(Value value) { return insert(std::move(value)) != nullptr; }

    Value* insert(Value value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Value& parent = *_open.back().value;
        if (parent.is_array()) {
            auto& items = *parent.get_ptr<Value::array_t*>();
            items.push_back(std::move(value));
            return &items.back();
        }
        // The key was checked unique, so appending keeps the map linear.
        auto& members = *parent.get_ptr<Value::object_t*>();
        members.emplace_back(std::move(_key), std::move(value));
        return &members.back().second;
    }

    const WireLimits& _limits;
    Value _root;
    std::vector<Frame> _open;
    std::string _key;
};

}  // namespace

std::string WireCodec::encode(int64_t number, const Value& args) {
    if (number < 0 || number > MAX_NUMBER || !args.is_array()) return {};
    Value message = Value::array();
    message.push_back(number);
    for (const Value& arg : args) message.push_back(arg);
    try {
        std::string bytes;
        Value::to_msgpack(message, nlohmann::detail::output_adapter<char>(bytes));
        return bytes;
    } catch (...) {
        return {};
    }
}

std::optional<WireMessage> WireCodec::decode(std::span<const uint8_t> packet, const WireLimits& limits) {
    try {
        BoundedBuilder builder(limits);
        // Strict: the packet must end where its value does.
        if (!Value::sax_parse(packet.begin(), packet.end(), &builder, nlohmann::detail::input_format_t::msgpack,
                              /*strict=*/true)) {
            return std::nullopt;
        }
        Value& root = builder.root();
        if (!root.is_array() || root.empty()) return std::nullopt;
        const std::optional<int64_t> number = num::whole(root.front(), 0, MAX_NUMBER);
        if (!number) return std::nullopt;
        WireMessage message;
        message.number = *number;
        auto& items = *root.get_ptr<Value::array_t*>();
        for (std::size_t i = 1; i < items.size(); ++i) message.args.push_back(std::move(items[i]));
        return message;
    } catch (...) {
        // Only running out of memory gets here; it is still a refusal.
        return std::nullopt;
    }
}

std::optional<WireMessage> WireCodec::decode(std::string_view packet, const WireLimits& limits) {
    return decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(packet.data()), packet.size()), limits);
}
