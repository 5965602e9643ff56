/*
 * Turns a player's state into a JSON array row and back, and judges the shape and index of enemy
 * and resource rows. The numbers and vectors pass through ArgSchema::conform before they are read,
 * so a wrong type ends as an empty optional. PlayerRow::read finds its fields by position, so the
 * order in to_value and the indexes in read must change together.
 */
#include "multiplayer/replication_rows.h"

#include <cmath>

#include "engine/net/arg_schema.h"

namespace {

std::optional<int64_t> whole(const Value& value) {
    const auto conformed = ArgSchema::conform(ArgType::Int, value);
    if (!conformed) return std::nullopt;
    return conformed->get<int64_t>();
}

std::optional<Vec2> vector(const Value& value) {
    const auto conformed = ArgSchema::conform(ArgType::Vec2, value);
    if (!conformed) return std::nullopt;
    return Vec2{(*conformed)[0].get<double>(), (*conformed)[1].get<double>()};
}

Value vector_value(Vec2 v) { return Value::array({v.x, v.y}); }

std::optional<std::size_t> row_index(const Value& row, std::size_t fields, std::size_t count) {
    if (!row.is_array() || row.size() != fields) return std::nullopt;
    const auto index = whole(row[0]);
    // With a count of 5, indexes 0 to 4 pass while 5 and -1 give nothing; a count of 0 refuses
    // every row.
    if (!index || *index < 0 || static_cast<uint64_t>(*index) >= count) return std::nullopt;
    return static_cast<std::size_t>(*index);
}

}  // namespace

Value PlayerRow::to_value() const {
    // The full 12 fields are written whatever has_health says, so a row made here reads back with
    // has_health set and a missing look as an empty text.
    return Value::array({id, vector_value(position), vector_value(velocity), vector_value(facing), name, floor, slot,
                         health, in_combat, look.value_or(""), down, boating});
}

std::optional<PlayerRow> PlayerRow::read(const Value& row) {
    if (!row.is_array() || row.size() < LEAST) return std::nullopt;
    PlayerRow out;
    const auto id = whole(row[0]);
    const auto position = vector(row[1]);
    const auto velocity = vector(row[2]);
    const auto facing = vector(row[3]);
    const auto floor = whole(row[5]);
    const auto slot = whole(row[6]);
    if (!id || !position || !velocity || !facing || !row[4].is_string() || !floor || !slot) return std::nullopt;
    out.id = *id;
    out.position = *position;
    out.velocity = *velocity;
    out.facing = *facing;
    out.name = row[4].get<std::string>();
    out.floor = *floor;
    out.slot = *slot;
    // A row of 7 or 8 fields ends here with health 0, so callers must test has_health before they
    // trust that number.
    if (row.size() < WITH_HEALTH) return out;

    const auto health = whole(row[7]);
    if (!health || !row[8].is_boolean()) return std::nullopt;
    out.has_health = true;
    out.health = *health;
    out.in_combat = row[8].get<bool>();
    if (row.size() > 9 && row[9].is_string()) out.look = row[9].get<std::string>();
    if (row.size() > 10) {
        if (!row[10].is_boolean()) return std::nullopt;
        out.down = row[10].get<bool>();
    }
    if (row.size() > 11) {
        if (!row[11].is_boolean()) return std::nullopt;
        out.boating = row[11].get<bool>();
    }
    return out;
}

std::optional<std::size_t> EnemyRow::index(const Value& row, std::size_t count) {
    return row_index(row, FIELDS, count);
}

std::optional<std::size_t> ResourceRow::index(const Value& row, std::size_t count) {
    return row_index(row, FIELDS, count);
}
