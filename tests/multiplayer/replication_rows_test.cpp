/*
 * Checks how replicated rows, which arrive as loose arrays, are turned into typed data or refused.
 * Player rows may have several lengths, and the first test walks through what each length adds and
 * which wrong types refuse the whole row. The second sends a filled row through to_value and read
 * and compares the two forms. The last covers enemy and resource rows, where an exact length and
 * an index inside the known list are both required.
 */
#include "multiplayer/replication_rows.h"

#include <gtest/gtest.h>

namespace {

// Seven fields are the shortest row that reads; the tail adds the optional ones in order. row({80,
// true}) therefore has nine fields: health 80 and in combat.
Value row(std::initializer_list<Value> tail) {
    Value out = Value::array({5, Value::array({10.0, 20.0}), Value::array({1, 0}), Value::array({0, 1}), "Ana", 1, 3});
    for (const Value& v : tail) out.push_back(v);
    return out;
}

TEST(PlayerRow, ReadsTheFieldsEachLengthCarries) {
    const struct {
        const char* what;
        Value row;
        // Whether the row is accepted at all. The flags after it count only when this is true.
        bool read;
        // Health needs the combat flag beside it: the row of eight fields carries 80 and still
        // reads as having none.
        bool has_health;
        bool down;
        bool boating;
        // A look of the wrong type is the lenient case: it is dropped and the row still reads,
        // while a wrong type in health, combat, down or boating refuses the row.
        bool look;
    } cases[] = {
        {"7 fields: place only", row({}), true, false, false, false, false},
        {"8 fields: health not yet", row({80}), true, false, false, false, false},
        {"9 fields: health and combat, flags false", row({80, true}), true, true, false, false, false},
        {"10 fields with a look", row({80, true, "court_brun"}), true, true, false, false, true},
        {"10 fields, a look that is no text is left out", row({80, true, 4}), true, true, false, false, false},
        {"11 fields: down", row({80, true, "court_brun", true}), true, true, true, false, true},
        {"12 fields: boating", row({80, true, "court_brun", false, true}), true, true, false, true, true},
        {"6 fields", Value::array({5, Value::array({1, 2}), Value::array({0, 0}), Value::array({0, 0}), "A", 0}),
         false, false, false, false, false},
        {"not an array", Value{{"id", 5}}, false, false, false, false, false},
        {"a name that is a number", Value::array({5, Value::array({1, 2}), Value::array({0, 0}), Value::array({0, 0}), 9, 0, -1}),
         false, false, false, false, false},
        {"a position of three", Value::array({5, Value::array({1, 2, 3}), Value::array({0, 0}), Value::array({0, 0}), "A", 0, -1}),
         false, false, false, false, false},
        {"an id of 1.5", Value::array({1.5, Value::array({1, 2}), Value::array({0, 0}), Value::array({0, 0}), "A", 0, -1}),
         false, false, false, false, false},
        {"a floor that is a text", Value::array({5, Value::array({1, 2}), Value::array({0, 0}), Value::array({0, 0}), "A", "0", -1}),
         false, false, false, false, false},
        {"health as a text", row({"80", true}), false, false, false, false, false},
        {"combat as a number", row({80, 1}), false, false, false, false, false},
        {"down as a number", row({80, true, "court_brun", 1}), false, false, false, false, false},
        {"boating as a text", row({80, true, "court_brun", false, "oui"}), false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = PlayerRow::read(c.row);
        ASSERT_EQ(read.has_value(), c.read);
        // A refused row leaves nothing to look into, so the fields are checked for accepted rows
        // only.
        if (!read) continue;
        // These fixed values are those of row(), so a new accepted case must be built with that
        // helper or these checks fail.
        EXPECT_EQ(read->id, 5);
        EXPECT_EQ(read->position, Vec2(10, 20));
        EXPECT_EQ(read->name, "Ana");
        EXPECT_EQ(read->floor, 1);
        EXPECT_EQ(read->slot, 3);
        EXPECT_EQ(read->has_health, c.has_health);
        if (c.has_health) EXPECT_EQ(read->health, 80);
        EXPECT_EQ(read->down, c.down);
        EXPECT_EQ(read->boating, c.boating);
        EXPECT_EQ(read->look.has_value(), c.look);
    }
}

TEST(PlayerRow, AWrittenRowReadsBackTheSame) {
    // Floor, slot and down are left at their defaults, so the trip covers untouched fields as well
    // as filled ones.
    PlayerRow written;
    written.id = 7;
    written.position = {1.5, -2};
    written.facing = {0, 1};
    written.name = "Bea";
    written.has_health = true;
    written.health = 42;
    written.in_combat = true;
    written.look = "court_brun";
    written.boating = true;
    const Value value = written.to_value();
    // The writer gives the full length, so a reader finds every optional field present.
    EXPECT_EQ(value.size(), PlayerRow::FIELDS);
    const auto read = PlayerRow::read(value);
    ASSERT_TRUE(read);
    // Comparing the written forms covers each field to_value puts out, without naming them one by
    // one.
    EXPECT_EQ(read->to_value(), value);
}

TEST(ReplicationRows, EnemyAndResourceRowsNeedTheirLengthAndAKnownIndex) {
    const struct {
        Value row;
        // The expected length also picks the reader: 3 goes to ResourceRow, anything else to
        // EnemyRow.
        std::size_t fields;
        std::optional<std::size_t> index;
    } cases[] = {
        {Value::array({0, 1, 0.5}), 3, 0},
        {Value::array({9, 1, 0.5}), 3, 9},
        {Value::array({10, 1, 0.5}), 3, std::nullopt},  // one past the list
        {Value::array({-1, 1, 0.5}), 3, std::nullopt},
        {Value::array({2.0, 1, 0.5}), 3, 2},
        {Value::array({"2", 1, 0.5}), 3, std::nullopt},
        {Value::array({2, 1}), 3, std::nullopt},
        {Value::array({2, 1, 0.5, 0}), 3, std::nullopt},
        {Value::array({3, Value::array({1, 2}), 10, "idle", 0.0, Value::array({0, 0})}), 6, 3},
        {Value::array({3, Value::array({1, 2}), 10, "idle", 0.0}), 6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.dump());
        // Both readers are told the list holds 10 entries, so 0 to 9 are known and 10 is refused.
        // A whole real such as 2.0 counts as index 2, while the text "2" does not.
        const auto index = c.fields == 3 ? ResourceRow::index(c.row, 10) : EnemyRow::index(c.row, 10);
        EXPECT_EQ(index, c.index);
    }
}

}  // namespace
