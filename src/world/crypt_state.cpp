/*
 * Turns the shared crypt puzzle into a JSON object and back, checking the whole value before
 * reading any part of it.
 */
#include "world/crypt_state.h"

#include "world/talvane_crypt.h"

Value CryptState::to_data() const {
    Value cells = Value::array();
    // The list order is kept: a block is known only by its place in it.
    for (Vec2i cell : blocks) cells.push_back(Value::array({cell.x, cell.y}));
    return Value{{"blocks", std::move(cells)}, {"gate", gate}, {"revealed", revealed}, {"lever", lever},
                 {"boss_down", boss_down}};
}

std::optional<CryptState> CryptState::from_data(const Value& value) {
    if (!TalvaneCrypt::valid_state(value)) return std::nullopt;
    CryptState state;
    for (const Value& entry : *json_field(value, "blocks")) {
        // Cells count from 0, so SIZE - 1 is the last column or row.
        state.blocks.push_back({static_cast<int>(*num::whole(entry[0], 0, TalvaneCrypt::SIZE.x - 1)),
                                static_cast<int>(*num::whole(entry[1], 0, TalvaneCrypt::SIZE.y - 1))});
    }
    state.gate = *json_bool(value, "gate");
    state.lever = *json_bool(value, "lever");
    state.boss_down = *json_bool(value, "boss_down");
    state.revealed = *num::finite(*json_field(value, "revealed"));
    return state;
}
