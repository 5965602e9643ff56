/*
 * Checks that a map keyed by text iterates in insertion order and still finds its entries by key
 * after changes. The tests flatten a map into "key=value" strings through one helper, so a single
 * comparison covers keys, values and order. Erasure gets the closest look, because removing an
 * entry shifts the later ones and their lookups have to stay right.
 */
#include "engine/core/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Counts = OrderedMap<std::string, int>;

std::vector<std::string> order(const Counts& map) {
    std::vector<std::string> out;
    for (const auto& [key, value] : map) out.push_back(key + "=" + std::to_string(value));
    return out;
}

TEST(OrderedMap, SetAppendsNewKeysAndKeepsThePlaceOfOldOnes) {
    Counts bag;
    bag.set("wood", 3);
    bag.set("stone", 1);
    bag.set("planks", 2);
    bag.set("wood", 9);
    EXPECT_EQ(order(bag), (std::vector<std::string>{"wood=9", "stone=1", "planks=2"}));
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"wood", "stone", "planks"}));
    EXPECT_EQ(bag.size(), 3u);
}

TEST(OrderedMap, LookupsFindPresentKeysOnly) {
    Counts bag{{"wood", 3}, {"stone", 1}};
    ASSERT_NE(bag.find("wood"), nullptr);
    *bag.find("wood") += 2;
    // The write through the pointer from find() changed the stored entry: 3 + 2 = 5.
    EXPECT_EQ(bag.get("wood"), 5);
    EXPECT_NE(bag.find(std::string_view("stone")), nullptr);
    EXPECT_EQ(bag.find("iron_ingot"), nullptr);
    EXPECT_EQ(bag.get("iron_ingot"), 0);
    EXPECT_EQ(bag.get("iron_ingot", -1), -1);
    EXPECT_TRUE(bag.contains("stone"));
    EXPECT_FALSE(bag.contains("Stone"));
    const Counts& view = bag;
    EXPECT_EQ(*view.find("stone"), 1);
}

TEST(OrderedMap, EraseKeepsTheOrderAndTheIndexOfTheRest) {
    Counts bag{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_TRUE(bag.erase("b"));
    EXPECT_FALSE(bag.erase("b"));
    EXPECT_EQ(order(bag), (std::vector<std::string>{"a=1", "c=3", "d=4"}));
    // Entries after the erased one moved; their lookups must follow them.
    EXPECT_EQ(bag.get("c"), 3);
    EXPECT_EQ(bag.get("d"), 4);
    bag.set("d", 40);
    // An erased key keeps no claim to its old place: "b" was second and now comes last, while "d",
    // still present, is overwritten where it stands.
    bag.set("b", 20);
    EXPECT_EQ(order(bag), (std::vector<std::string>{"a=1", "c=3", "d=40", "b=20"}));
    EXPECT_TRUE(bag.erase("a"));
    EXPECT_TRUE(bag.erase("b"));
    EXPECT_EQ(order(bag), (std::vector<std::string>{"c=3", "d=40"}));
    bag.clear();
    EXPECT_TRUE(bag.empty());
    EXPECT_FALSE(bag.contains("c"));
    bag.set("c", 1);
    EXPECT_EQ(order(bag), (std::vector<std::string>{"c=1"}));
}

TEST(OrderedMap, EqualityIncludesOrder) {
    const Counts a{{"wood", 1}, {"stone", 2}};
    EXPECT_EQ(a, (Counts{{"wood", 1}, {"stone", 2}}));
    EXPECT_NE(a, (Counts{{"stone", 2}, {"wood", 1}}));
    // Same keys in the same order, but one value differs.
    EXPECT_NE(a, (Counts{{"wood", 1}, {"stone", 3}}));
    EXPECT_NE(a, (Counts{{"wood", 1}}));
}

TEST(OrderedMap, ManyKeysStayInOrderThroughErasures) {
    Counts map;
    for (int i = 0; i < 500; ++i) map.set("k" + std::to_string(i), i);
    for (int i = 0; i < 500; i += 3) map.erase("k" + std::to_string(i));
    int expected = 0;
    for (const auto& [key, value] : map) {
        // Multiples of 3 were erased, so the counter steps over them: after k2 it reaches 3, moves
        // to 4 and expects k4.
        if (expected % 3 == 0) ++expected;
        EXPECT_EQ(key, "k" + std::to_string(expected));
        EXPECT_EQ(value, expected);
        EXPECT_EQ(map.get(key), expected);
        ++expected;
    }
    // The last survivor is k499, so ending at 500 shows that no entries are missing from the tail.
    EXPECT_EQ(expected, 500);
}

}  // namespace
