// What a server sends every client about the shared world: the wild-island
// rotation, the crypt puzzle, the breach, the help board, resource tuples and
// enemy rows. The first byte picks the reader, the rest is the message. A
// state taken in must send itself on unchanged: reading what it writes gives
// it back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "audio/talvane_audio.h"
#include "combat/talvane_enemy.h"
#include "commerce/board_state.h"
#include "engine/core/json.h"
#include "engine/scene/scene_tree.h"
#include "fuzz_support.h"
#include "ui/talvane_world_text.h"
#include "world/breach_state.h"
#include "world/crypt_state.h"
#include "world/prototype_resource.h"
#include "world/talvane_wild.h"
#include "world/wild_state.h"

namespace {

// Two optionals are compared at the end, so a second read that refuses the written text fails just
// as one that gives another state does. A message refused at the first read has nothing to check.
template <typename State>
void states_read_back(const Value& message, const char* what) {
    const std::optional<State> state = State::from_data(message);
    if (!state) return;
    const std::string written = dump_json(state->to_data());
    const std::optional<Value> reread = parse_json(written);
    fuzz::expect(reread.has_value(), what, written);
    fuzz::expect(State::from_data(*reread) == state, what, written);
}

void wild(const Value& message) {
    WildState state;
    if (!state.apply_data(message)) return;
    fuzz::expect(state.featured >= 0 && state.featured < WildState::ISLANDS, "the featured island is one of four");
    WildState again;
    fuzz::expect(again.apply_data(*parse_json(dump_json(state.to_data()))) && again == state,
                 "a wild state reads back", dump_json(state.to_data()));
}

// Both nodes are made replicas before they take a tuple in. The regrowth time is compared exactly,
// so the written text must carry enough digits to give the same double back.
void resource(const Value& message) {
    PrototypeResource node;
    node.network_replica = true;
    if (!node.apply_network_state(message)) return;
    fuzz::expect(node.hits >= 0 && node.hits <= PrototypeResource::STRIKES, "hits stay 0 to 3");
    fuzz::expect(node.regrow_remaining >= 0.0 && node.regrow_remaining <= TalvaneWild::CHEST_LOCKED,
                 "regrowth stays 0 to the chest lock");
    PrototypeResource copy;
    copy.network_replica = true;
    const std::string written = dump_json(node.network_state());
    fuzz::expect(copy.apply_network_state(*parse_json(written)), "a resource tuple reads back", written);
    fuzz::expect(copy.hits == node.hits && copy.regrow_remaining == node.regrow_remaining,
                 "a resource tuple reads back the same", written);
}

// The tree is built at the first enemy message and kept for later ones. The sinks go in before it,
// so sounds and damage numbers raised by a row end in functions that do nothing.
void enemy(const Value& message) {
    static SceneTree* tree = [] {
        TalvaneAudio::install_sfx_sink([](std::string_view, Vec2, double) {});
        TalvaneWorldText::install_number_sink([](Node2D&, int64_t, bool) -> Node* { return nullptr; });
        return new SceneTree();
    }();
    TalvaneEnemy* slime = tree->root()->add_child(std::make_unique<TalvaneEnemy>());
    slime->configure("slime");
    slime->network_replica = true;
    // The result is not looked at: the checks below must hold whether the row was taken in or
    // refused.
    slime->apply_network_state(message);
    // Twice: the second row meets a replica already moved by the first.
    slime->apply_network_state(message);
    fuzz::expect(slime->health() >= 0 && slime->health() <= slime->max_health(), "health stays in its range");
    const auto state = static_cast<int64_t>(slime->state());
    fuzz::expect(state >= 0 && state <= 5, "the state is one of six");
    // Infinity would pass the second test alone, so the finite test comes with it.
    fuzz::expect(std::isfinite(slime->timer()) && slime->timer() >= 0.0, "the timer is finite and not negative");
    fuzz::expect(std::isfinite(slime->position().x) && std::isfinite(slime->position().y), "the position is finite");
    // An enemy row has to parse as JSON here, but unlike the other states it is not read back and
    // compared.
    const std::string written = dump_json(slime->network_state());
    fuzz::expect(parse_json(written).has_value(), "an enemy row writes JSON", written);
    // The tree outlives this call, so the enemy is taken out again; otherwise enemies would pile
    // up from input to input.
    tree->root()->remove_child(slime);
}

}  // namespace

// The fuzzer calls this once, before the first input, so the game data is mounted a single time
// for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::mount_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no reader to pick, and `size - 1` below would wrap round to a
    // huge length.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::optional<Value> message = parse_json(text);
    if (!message) return 0;
    // The remainder makes every first byte valid: 7 gives 1, the crypt, and 255 gives 3, the
    // board. A remainder of 5 falls to the enemy rows.
    switch (data[0] % 6) {
        case 0: wild(*message); break;
        case 1: states_read_back<CryptState>(*message, "a crypt state reads back"); break;
        case 2: states_read_back<BreachState>(*message, "a breach state reads back"); break;
        case 3: states_read_back<BoardState>(*message, "a board reads back"); break;
        case 4: resource(*message); break;
        default: enemy(*message); break;
    }
    return 0;
}
