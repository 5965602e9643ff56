/*
 * Checks that item counts survive the trip from JSON and back, and that bad input is refused as a
 * whole with an error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/item_counts.h"

namespace {

TEST(ItemCounts, ReadsWholeCountsInTheirOrderAndWritesThemBack) {
    const std::optional<Value> data = parse_json(R"({"planks": 2.0, "wood": 3, "egg": 1000000})");
    ASSERT_TRUE(data);
    const std::optional<ItemCounts> counts = item_counts_from_value(*data);
    ASSERT_TRUE(counts);
    // Keys keep the order of the input rather than being sorted, and the written JSON below
    // depends on it.
    EXPECT_EQ(counts->keys(), (std::vector<std::string>{"planks", "wood", "egg"}));
    EXPECT_EQ(counts->get("planks"), 2);
    EXPECT_EQ(counts->get("egg"), 1'000'000);
    EXPECT_EQ(dump_json(item_counts_to_value(*counts)), R"({"planks":2,"wood":3,"egg":1000000})");

    const std::optional<ItemCounts> empty = item_counts_from_value(Value::object());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(ItemCounts, RefusesAnythingButItemIdsWithCountsFromOneToAMillion) {
    // Ids are case-sensitive, and one bad count spoils the valid wood beside it in the last case.
    const char* cases[] = {
        R"([["wood", 3]])",          R"("wood")",           R"({"coins": 3})",     R"({"Wood": 3})",
        R"({"wood": 0})",            R"({"wood": -1})",     R"({"wood": 2.5})",    R"({"wood": 1000001})",
        R"({"wood": true})",         R"({"wood": "3"})",    R"({"wood": null})",   R"({"wood": 3, "egg": 0})",
    };
    for (const char* text : cases) {
        const std::optional<Value> data = parse_json(text);
        ASSERT_TRUE(data) << text;
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(item_counts_from_value(*data, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
