#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"

using ConnectionId = uint64_t;

// An ordered list of handlers called by emit. Handlers may free the emitter,
// disconnect themselves or others, or connect new ones while it runs: a
// handler added during an emit first hears the next one, a handler removed
// is not called again, and a destroyed signal calls nobody more. A
// connection with an owner node ends when that node is destroyed.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() {
        for (const auto& slot : _state->slots) slot->active = false;
        _state->alive = false;
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // 0 for an empty handler.
    ConnectionId connect(Handler handler, const Node* owner = nullptr) {
        if (!handler) return 0;
        compact();
        auto slot = std::make_shared<Slot>();
        slot->id = _state->next_id++;
        slot->handler = std::move(handler);
        if (owner) {
            slot->owner = owner->ref();
            slot->owned = true;
        }
        _state->slots.push_back(std::move(slot));
        return _state->slots.back()->id;
    }

    bool disconnect(ConnectionId id) {
        for (const auto& slot : _state->slots) {
            if (slot->id == id && slot->live()) {
                slot->active = false;
                compact();
                return true;
            }
        }
        return false;
    }

    void disconnect_all() {
        for (const auto& slot : _state->slots) slot->active = false;
        compact();
    }

    bool is_connected(ConnectionId id) const {
        for (const auto& slot : _state->slots) {
            if (slot->id == id) return slot->live();
        }
        return false;
    }

    size_t connection_count() const {
        size_t count = 0;
        for (const auto& slot : _state->slots) count += slot->live() ? 1 : 0;
        return count;
    }

    void emit(Args... args) const {
        // The state outlives this signal for the length of the emit, so a
        // handler that destroys the emitter leaves the loop something valid.
        std::shared_ptr<State> state = _state;
        const size_t count = state->slots.size();
        ++state->emitting;
        for (size_t i = 0; i < count && state->alive; ++i) {
            std::shared_ptr<Slot> slot = state->slots[i];
            if (!slot->live()) continue;
            slot->handler(args...);
        }
        --state->emitting;
        if (state->alive && state->emitting == 0) compact_state(*state);
    }

private:
    struct Slot {
        ConnectionId id = 0;
        Handler handler;
        NodeRef<Node> owner;
        bool owned = false;
        bool active = true;
        bool live() const { return active && (!owned || owner.get() != nullptr); }
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        ConnectionId next_id = 1;
        int emitting = 0;
        bool alive = true;
    };

    static void compact_state(State& state) {
        std::erase_if(state.slots, [](const std::shared_ptr<Slot>& s) { return !s->live(); });
    }
    // Slots are only erased between emits, so a running emit's indices hold.
    void compact() {
        if (_state->emitting == 0) compact_state(*_state);
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};
