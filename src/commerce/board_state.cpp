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
    const auto whole = [](const Value& object, const char* key) {
        return *num::whole(*json_field(object, key), TalvaneBoard::NO_GOAL, num::MAX_REVISION);
    };
    return BoardState{whole(value, "id"), whole(value, "total"), whole(previous, "id"),
                      whole(previous, "total")};
}
