/*
 * Turns the board's current and previous id and total into stored data and back, refusing data
 * that valid_board rejects.
 */
#include "commerce/board_state.h"

#include "commerce/talvane_board.h"

Value BoardState::to_data() const {
    return Value{
        {"id", id}, {"total", total}, {"previous", Value{{"id", previous_id}, {"total", previous_total}}}};
}

std::optional<BoardState> BoardState::from_data(const Value& value) {
    if (!TalvaneBoard::valid_board(value)) return std::nullopt;
    const Value& previous = *json_field(value, "previous");
    // valid_board has checked every field read here.
    const auto id = [](const Value& object) { return *TalvaneBoard::stored_id(object, "id", TalvaneBoard::NO_GOAL); };
    const auto total = [](const Value& object) {
        return *num::whole(*json_field(object, "total"), 0, TalvaneBoard::MAX_TOTAL);
    };
    // The nested object uses the same two keys as the outer one, so both readers serve both pairs.
    return BoardState{id(value), total(value), id(previous), total(previous)};
}
