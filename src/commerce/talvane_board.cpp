/*
 * Runs the village's rotating help order: derives it from the clock, takes gifts out of a player's
 * progress, counts them on a BoardState and pays givers. act() ties this together: it rotates the
 * board, then either claims a due reward or gives units. The player's record and the board are
 * linked by goal id, and a reward stays due only while the board holds that goal as current or
 * previous. Stored values are checked at each read, so a broken record counts as none.
 */
#include "commerce/talvane_board.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "commerce/item_names.h"
#include "commerce/talvane_shop.h"
#include "engine/core/det.h"
#include "professions/prototype_progress.h"
#include "world/talvane_hub.h"

namespace {

constexpr const char* CLAIM_PROMPT = "Recevoir la récompense d'entraide (%d pièces)";
constexpr const char* FILLED_PROMPT = "Entraide réussie : %d / %d %s";
constexpr const char* GIVE_PROMPT = "Donner %s au tableau d'entraide (%d / %d)";
constexpr const char* BOARD_PROMPT = "Tableau d'entraide : %d / %d %s";
constexpr const char* FILLED =
    "Commande d'entraide remplie, merci à toutes et à tous ! Prochaine commande dans %d min.";
constexpr const char* GATHERING =
    "Le bourg rassemble %d %s (%d / %d). Encore %d min pour réunir la commande.";
constexpr const char* GIVEN = "+%d %s pour le bourg (%d / %d).";
constexpr const char* NOW_FILLED = " Commande remplie : venez chercher votre récompense !";
constexpr const char* NOTHING_TO_CLAIM = "Aucune récompense d'entraide à retirer.";
constexpr const char* THANKS = "Merci pour votre aide ! +%d pièces.";
constexpr const char* HASH_SALT = "talvane-board";

// Past this a time no longer counts whole seconds in a double.
constexpr double LATEST_TIME = 9e15;

struct Record {
    int64_t goal = 0;
    int64_t given = 0;
    bool claimed = false;
};

// The player's record when it names a goal; nothing when it is empty, or
// holds anything the stored form would refuse (a broken record gives no
// reward and is replaced by the next gift).
std::optional<Record> read_record(const Value& value) {
    // The lower bound 0 keeps NO_GOAL out of a record, so a goal read here cannot match an unset
    // id on a board.
    const std::optional<int64_t> goal = TalvaneBoard::stored_id(value, "goal", 0);
    const std::optional<int64_t> given = json_whole(value, "given", 0, TalvaneBoard::MAX_GIVEN);
    const std::optional<bool> claimed = json_bool(value, "claimed");
    if (!goal || !given || !claimed) return std::nullopt;
    return Record{*goal, *given, *claimed};
}

Value record_value(const Record& record) {
    return Value{{"goal", record.goal}, {"given", record.given}, {"claimed", record.claimed}};
}

bool valid_pair(const Value& value) {
    return value.is_object() && TalvaneBoard::stored_id(value, "id", TalvaneBoard::NO_GOAL) &&
           json_whole(value, "total", 0, TalvaneBoard::MAX_TOTAL);
}

// The range test comes before the cast, which is undefined for a double that int64_t cannot hold.
// An unusable time counts as 0, so minutes_left() answers a full 120 for it.
int64_t whole_seconds(double unix) {
    if (!std::isfinite(unix) || std::fabs(unix) > LATEST_TIME) return 0;
    return static_cast<int64_t>(std::floor(unix));
}

}  // namespace

Vec2 TalvaneBoard::POINT() {
    return TalvaneHub::SIGN();
}

int64_t TalvaneBoard::goal_id(double unix) {
    if (!std::isfinite(unix) || std::fabs(unix) > LATEST_TIME) return NO_GOAL;
    return det::floor_div(whole_seconds(unix), SPAN);
}

TalvaneBoard::Goal TalvaneBoard::goal(int64_t id) {
    // Depends on the id and the salt alone, which is how peers agree without exchanging the order.
    // Changing the salt, or the length or sequence of GOALS, can change what an existing id stands
    // for, even one in progress.
    const uint64_t hash = det::hash({det::HashItem(id), det::HashItem(HASH_SALT)});
    return GOALS[static_cast<std::size_t>(hash % GOALS.size())];
}

// For 8 honey the solo target is (16 + 4) / 5 = 4, since 40 % is 3.2.
int64_t TalvaneBoard::target(int64_t id, bool shared) {
    const int64_t amount = goal(id).amount;
    if (shared) return amount;
    // 40 % rounded up, in whole numbers: ceil(2 × amount / 5).
    return std::max<int64_t>(1, (2 * amount + 4) / 5);
}

int64_t TalvaneBoard::minutes_left(double unix) {
    const int64_t seconds = SPAN - det::pos_mod(whole_seconds(unix), SPAN);
    return (seconds + 59) / 60;
}

BoardState TalvaneBoard::empty() {
    return BoardState{};
}

bool TalvaneBoard::rotate(BoardState& board, double unix) {
    const int64_t current = goal_id(unix);
    // Any other id moves the board, so after a gap of several spans the last order it held becomes
    // previous, not the one just before the current. Calling again in the same span changes
    // nothing.
    if (board.id == current) return false;
    board.previous_id = board.id;
    board.previous_total = board.total;
    board.id = current;
    board.total = 0;
    return true;
}

BoardState TalvaneBoard::solo_board(const PrototypeProgress& state, double unix) {
    BoardState board = empty();
    board.id = goal_id(unix);
    if (const std::optional<Record> record = read_record(state.board)) {
        // A record of the current goal fills the current total; one of another goal takes the
        // previous slot, which keeps its reward claimable after the order changes.
        if (record->goal == board.id) {
            board.total = record->given;
        } else {
            board.previous_id = record->goal;
            board.previous_total = record->given;
        }
    }
    return board;
}

bool TalvaneBoard::valid_board(const Value& value) {
    const Value* previous = json_field(value, "previous");
    return valid_pair(value) && previous != nullptr && valid_pair(*previous);
}

std::optional<int64_t> TalvaneBoard::stored_id(const Value& object, std::string_view key, int64_t lo) {
    const Value* value = json_field(object, key);
    if (!value) return std::nullopt;
    // Integers are taken as they are, beyond the reach of a double's digits.
    if (!value->is_number_float()) return num::whole(*value, lo, num::MAX_REVISION);
    const double number = value->get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    // The floor is taken before the range test: -0.5 becomes -1, refused when `lo` is 0 but
    // accepted as NO_GOAL when it is -1.
    const double whole_part = std::floor(number);
    if (whole_part < static_cast<double>(lo) || whole_part > static_cast<double>(num::MAX_REVISION)) return std::nullopt;
    return static_cast<int64_t>(whole_part);
}

bool TalvaneBoard::valid_record(const Value& value) {
    return record_from_value(value).has_value();
}

std::optional<Value> TalvaneBoard::record_from_value(const Value& value) {
    if (!value.is_object()) return std::nullopt;
    // An empty record is valid yet names no goal, so it is answered before read_record(), which
    // would refuse it.
    if (value.empty()) return Value::object();
    const std::optional<Record> record = read_record(value);
    if (!record) return std::nullopt;
    return record_value(*record);
}

bool TalvaneBoard::_completed(const BoardState& board, int64_t id, bool shared) {
    if (id < 0) return false;
    if (id == board.id) return board.total >= target(id, shared);
    if (id == board.previous_id) return board.previous_total >= target(id, shared);
    return false;
}

bool TalvaneBoard::claimable(const PrototypeProgress& state, const BoardState& board, bool shared) {
    const std::optional<Record> record = read_record(state.board);
    return record && record->given > 0 && !record->claimed && _completed(board, record->goal, shared);
}

int64_t TalvaneBoard::reward(int64_t given) {
    // Starts from 10, adds 3 coins a unit and reaches the 250 cap at 80 units; 10 units pay 40.
    return std::min(MAX_REWARD, 10 + 3 * std::clamp<int64_t>(given, 0, MAX_GIVEN));
}

std::string TalvaneBoard::item_name(int64_t id) {
    return item_names::display(goal(id).item);
}

std::string TalvaneBoard::prompt(const PrototypeProgress& state, const BoardState& board, bool shared) {
    // The cases follow the order act() takes, so on an up-to-date board the prompt names what the
    // action will do. A true claimable() also proves that the record reads, which the dereference
    // relies on.
    if (claimable(state, board, shared))
        return fmt::sprintf(CLAIM_PROMPT, reward(read_record(state.board)->given));
    const int64_t needed = target(board.id, shared);
    const std::string name = item_name(board.id);
    if (board.total >= needed) return fmt::sprintf(FILLED_PROMPT, board.total, needed, name);
    if (state.quantity(goal(board.id).item) > 0) return fmt::sprintf(GIVE_PROMPT, name, board.total, needed);
    return fmt::sprintf(BOARD_PROMPT, board.total, needed, name);
}

BoardResult TalvaneBoard::act(PrototypeProgress& state, BoardState& board, double unix, bool shared) {
    rotate(board, unix);
    // Claiming comes before giving because a gift to a new goal overwrites the record, and with it
    // the reward still due. One use does one or the other.
    if (claimable(state, board, shared)) return claim(state, board, shared);

    const int64_t minutes = minutes_left(unix);
    const Goal wanted = goal(board.id);
    const int64_t needed = target(board.id, shared);
    const std::string name = item_name(board.id);
    if (board.total >= needed) return {{false, fmt::sprintf(FILLED, minutes)}, false};
    // With 55 of 60 delivered, a player holding 10 gives 5, so no unit is taken beyond what the
    // order lacks.
    const int64_t amount = std::min({state.quantity(wanted.item), needed - board.total, MAX_GIVE});
    if (amount <= 0) {
        return {{false, fmt::sprintf(GATHERING, needed, name, board.total, needed, minutes)}, false};
    }

    // A gift to another goal starts a fresh record: an unclaimed reward of an
    // older goal is lost here.
    std::optional<Record> record = read_record(state.board);
    if (!record || record->goal != board.id) record = Record{board.id, 0, false};
    // Units leave the bag first; on a refusal the record and the board's total are still
    // untouched.
    if (!state.transact(ItemCounts{{std::string(wanted.item), amount}}, {})) {
        return {{false, state.last_error}, false};
    }
    // Capped to the range read_record() accepts, since a larger count would make the whole record
    // unreadable.
    record->given = std::min(record->given + amount, MAX_GIVEN);
    state.board = record_value(*record);
    board.total = std::min(board.total + amount, MAX_TOTAL);

    std::string message = fmt::sprintf(GIVEN, amount, name, board.total, needed);
    if (board.total >= needed) message += NOW_FILLED;
    return {{true, std::move(message)}, true};
}

BoardResult TalvaneBoard::claim(PrototypeProgress& state, const BoardState& board, bool shared) {
    if (!claimable(state, board, shared)) return {{false, NOTHING_TO_CLAIM}, false};
    Record record = *read_record(state.board);
    // A nearly full purse is paid what it has room for, down to nothing.
    const int64_t paid = std::clamp<int64_t>(TalvaneShop::MAX_COINS - state.coins, 0, reward(record.given));
    state.coins += paid;
    // Set whatever was paid, so a reward cut short by the purse is not owed later: with room for 4
    // coins, a reward of 40 pays 4 and is closed.
    record.claimed = true;
    state.board = record_value(record);
    return {{true, fmt::sprintf(THANKS, paid)}, false};
}
