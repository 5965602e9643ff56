/*
 * Exercises the bag of the progress record: how units fill slots, and which exchanges of items are
 * allowed. An exchange is a map of removals and a map of additions; transaction_error gives the
 * reason for a refusal, and transact applies the exchange or stores that reason in last_error. The
 * tests hold the two to the same answer and require a refusal to leave the bag untouched. Amounts
 * are checked first, then shortages, then the limit per item, and last the room in the bag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/talvane_catalog.h"
#include "professions/progress_test_support.h"
#include "professions/prototype_progress.h"
#include "world/talvane_hub.h"

namespace {

// These are compared in full with the record's messages, so a change of wording must be made here
// too. The shortage message is written out in the tests, as it carries amounts and an item name.
const std::string INVALID = "Quantité ou objet invalide.";
const std::string LIMIT = "Limite de stockage atteinte.";
const std::string FULL = "Sac plein : transformez des ressources pour libérer de la place.";

// Units of `id` that fill exactly `slots` slots, the last one partly.
int64_t units_for_slots(std::string_view id, int64_t slots) {
    // With stacks of 20, three slots give 2 * 20 + 1 = 41 units. One unit less would fill only two
    // slots, so tests can step across a slot boundary with a single unit.
    return (slots - 1) * stack_of(id) + 1;
}

TEST(PrototypeProgress, NewRecordStartsAtItsInitialValues) {
    const PrototypeProgress p;
    EXPECT_TRUE(p.items.empty());
    EXPECT_EQ(p.coins, 20);
    EXPECT_EQ(p.health, 100);
    EXPECT_EQ(p.soul, 100);
    EXPECT_EQ(p.class_id, "warrior");
    EXPECT_EQ(p.player_position, TalvaneHub::RESPAWN());
    EXPECT_EQ(p.player_level, 0);
    // -1 stands for no plot slot, because 0 is a valid one. The crypt and breach claims also start
    // at -1, while the ruins claim starts at 0.
    EXPECT_EQ(p.player_plot_slot, -1);
    EXPECT_EQ(p.plot.slot, -1);
    EXPECT_EQ(p.crypt_claimed, -1);
    EXPECT_EQ(p.breach_claimed, -1);
    EXPECT_EQ(p.ruins_claimed, 0);
    // These must be empty objects, not null, so both the type and the emptiness are checked.
    EXPECT_TRUE(p.character.is_object() && p.character.empty());
    EXPECT_TRUE(p.home.is_object() && p.home.empty());
    EXPECT_TRUE(p.board.is_object() && p.board.empty());
    EXPECT_FALSE(p.legacy_overflow);
    EXPECT_FALSE(p.archived_previous);
}

TEST(PrototypeProgress, WholeNumberTestsOfStoredData) {
    const struct {
        Value value;
        bool integer;
        bool revision;
    } cases[] = {
        {0, true, true},
        {1'000'000, true, true},
        {1'000'000.0, true, true},
        {1'000'001, false, true},
        {9'000'000'000'000, false, true},
        {9'000'000'000'001, false, false},
        {-1, false, false},
        {2.5, false, false},
        {true, false, false},
        {"3", false, false},
        {nullptr, false, false},
    };
    // Both bounds are inclusive: 1,000,000 for an amount and 9,000,000,000,000 for a revision. A
    // double passes when it is whole, as 1,000,000.0 is, but a boolean does not count as 1.
    for (const auto& c : cases) {
        EXPECT_EQ(PrototypeProgress::_valid_integer(c.value), c.integer) << c.value.dump();
        EXPECT_EQ(PrototypeProgress::_valid_revision(c.value), c.revision) << c.value.dump();
    }
}

TEST(PrototypeProgress, TransactionChecksInOrder) {
    const struct {
        const char* name;
        ItemCounts bag;
        ItemCounts removals;
        ItemCounts additions;
        std::string error;
        ItemCounts bag_after;  // when allowed
    } cases[] = {
        {"nothing asked", {{"wood", 2}}, {}, {}, "", {{"wood", 2}}},
        {"zero", {{"wood", 2}}, {{"wood", 0}}, {}, INVALID, {}},
        {"negative", {{"wood", 2}}, {}, {{"wood", -1}}, INVALID, {}},
        {"above the bound", {}, {}, {{"wood", 1'000'001}}, INVALID, {}},
        {"unknown item", {}, {}, {{"diamond", 1}}, INVALID, {}},
        {"bad addition beats a shortage", {}, {{"wood", 9}}, {{"wood", 0}}, INVALID, {}},
        {"shortage", {{"egg", 3}}, {{"egg", 5}}, {}, "Il manque 2 œuf : 5 requis, 3 dans le sac.", {}},
        {"first short removal named",
         {{"wood", 1}},
         {{"wood", 1}, {"iron_ore", 4}, {"egg", 2}},
         {},
         "Il manque 4 minerai de fer : 4 requis, 0 dans le sac.",
         {}},
        {"take 5 give 3", {{"wood", 5}, {"egg", 1}}, {{"wood", 5}}, {{"wood", 3}}, "", {{"wood", 3}, {"egg", 1}}},
        {"emptied entry removed", {{"wood", 5}, {"egg", 1}}, {{"wood", 5}}, {}, "", {{"egg", 1}}},
        {"new items go last", {{"egg", 1}}, {}, {{"wood", 2}}, "", {{"egg", 1}, {"wood", 2}}},
        {"999,999 plus 2", {{"wood", 999'999}}, {}, {{"wood", 2}}, LIMIT, {}},
    };
    // Both maps are validated before the bag is looked at, so a zero addition is reported ahead of
    // missing wood. Among several shortages the first removal that falls short is named: the iron
    // ore, not the egg listed after it. In the last row 999,999 + 2 passes 1,000,000, and the
    // limit is reported rather than the full bag.
    for (const auto& c : cases) {
        PrototypeProgress p;
        p.items = c.bag;
        EXPECT_EQ(p.transaction_error(c.removals, c.additions), c.error) << c.name;
        EXPECT_EQ(p.transact(c.removals, c.additions), c.error.empty()) << c.name;
        EXPECT_EQ(p.last_error, c.error) << c.name;
        // A refused exchange must not be half applied, so the bag is then compared with its
        // starting content.
        EXPECT_EQ(p.items, c.error.empty() ? c.bag_after : c.bag) << c.name;
    }
}

TEST(PrototypeProgress, StorageLimitCountsTheRemovalOfTheSameItem) {
    // A count this large only exists in a bag carried over from older data.
    PrototypeProgress p;
    p.items.set("wood", 999'999);
    // Without the flag the slot rule would refuse this bag, which is far beyond 30 slots, and hide
    // the limit tested here.
    p.legacy_overflow = true;
    // Removals count first: 999,999 - 1 + 2 is exactly 1,000,000 and allowed, while adding 3 makes
    // 1,000,001. The last check would also pass the limit, but the missing egg is reported before
    // it.
    EXPECT_EQ(p.transaction_error({{"wood", 1}}, {{"wood", 2}}), "");
    EXPECT_EQ(p.transaction_error({{"wood", 1}}, {{"wood", 3}}), LIMIT);
    EXPECT_EQ(p.transaction_error({{"egg", 1}}, {{"wood", 2}}), "Il manque 1 œuf : 1 requis, 0 dans le sac.");
}

TEST(PrototypeProgress, FullBagTakesOnlyWhatFitsItsStacks) {
    PrototypeProgress p;
    // Twenty-nine full stacks and a single unit in the thirtieth slot. That slot has room for a
    // stack less one, so adding a whole stack would need a thirty-first.
    p.items.set("wood", units_for_slots("wood", TalvaneCatalog::CAPACITY));
    ASSERT_EQ(p.used_slots(), 30);
    EXPECT_EQ(p.transaction_error({}, {{"wood", stack_of("wood") - 1}}), "");
    EXPECT_EQ(p.transaction_error({}, {{"wood", stack_of("wood")}}), FULL);
    EXPECT_EQ(p.transaction_error({}, {{"egg", 1}}), FULL);
    // Freeing a slot makes room for a new item in the same change.
    EXPECT_EQ(p.transaction_error({{"wood", 1}}, {{"egg", 1}}), "");
}

TEST(PrototypeProgress, LegacyOverflowMayOnlyShrink) {
    // 31 slots of wood and one of planks: 32 in all, carried over from older data.
    const int64_t wood = units_for_slots("wood", 31);
    const int64_t stack = stack_of("wood");
    const struct {
        const char* name;
        ItemCounts removals;
        ItemCounts additions;
        std::string error;
        bool overflow_after;
    } cases[] = {
        {"pure addition into an existing stack", {}, {{"planks", 1}}, FULL, true},
        {"same slots, something removed", {{"wood", 1}}, {{"iron_ore", 1}}, "", true},
        {"fewer slots but still over", {{"wood", 1}}, {}, "", true},
        {"more slots than now", {{"wood", 1}}, {{"iron_ore", 1}, {"egg", 1}}, FULL, true},
        {"craft that frees more than it adds", {{"wood", stack + 1}}, {{"iron_ore", 1}}, "", true},
        {"down to 30 slots clears the flag", {{"wood", stack + 1}, {"planks", 1}}, {}, "", false},
        {"nothing asked", {}, {}, "", true},
    };
    // An overfull bag accepts an exchange that removes something and does not raise the slot
    // count. Taking 1 wood leaves 30 full stacks, so one iron ore brings the total back to 32 and
    // passes, while ore and an egg make 33 and fail. The craft row ends with 29 slots of wood, one
    // of planks and one of ore: 31, so the flag stays.
    for (const auto& c : cases) {
        PrototypeProgress p;
        p.items = {{"wood", wood}, {"planks", 1}};
        p.legacy_overflow = true;
        ASSERT_EQ(p.used_slots(), 32);
        EXPECT_EQ(p.transact(c.removals, c.additions), c.error.empty()) << c.name;
        EXPECT_EQ(p.last_error, c.error) << c.name;
        EXPECT_EQ(p.legacy_overflow, c.overflow_after) << c.name;
    }

    // Once cleared the flag stays cleared: the bag is held to 30 slots again.
    PrototypeProgress p;
    p.items = {{"wood", units_for_slots("wood", 31)}};
    p.legacy_overflow = true;
    // Removing the single unit in slot 31 leaves 30 full stacks, which is within capacity. The egg
    // below would need a new slot and is refused like in any full bag.
    ASSERT_TRUE(p.transact({{"wood", 1}}, {}));
    EXPECT_FALSE(p.legacy_overflow);
    EXPECT_FALSE(p.transact({}, {{"egg", 1}}));
    EXPECT_EQ(p.last_error, FULL);
}

TEST(PrototypeProgress, AmountsFromDataAreWholeNumbersOnly) {
    const struct {
        const char* removals;
        const char* additions;
        std::string error;
        int64_t wood_after;  // when allowed
    } cases[] = {
        {R"({})", R"({"wood": 2.0})", "", 7},
        {R"({"wood": 3})", R"({})", "", 2},
        {R"({})", R"({})", "", 5},
        {R"({})", R"({"wood": 2.5})", INVALID, 0},
        {R"({"wood": true})", R"({})", INVALID, 0},
        {R"({})", R"({"wood": "3"})", INVALID, 0},
        {R"({})", R"({"wood": null})", INVALID, 0},
        {R"({})", R"({"wood": 0})", INVALID, 0},
        {R"({})", R"({"wood": -1})", INVALID, 0},
        {R"({})", R"({"wood": 1000001})", INVALID, 0},
        {R"({})", R"({"diamond": 1})", INVALID, 0},
        {R"([])", R"({})", INVALID, 0},
        {R"({})", R"("wood")", INVALID, 0},
        {R"(null)", R"(null)", INVALID, 0},
        {R"({"wood": 9})", R"({})", "Il manque 4 bois : 9 requis, 5 dans le sac.", 0},
    };
    // These rows use the overloads that take parsed JSON. Each side must be an object, so a list,
    // a string or null is refused even when nothing is asked, whereas two empty objects are a
    // valid exchange that changes nothing.
    for (const auto& c : cases) {
        const std::optional<Value> removals = parse_json(c.removals);
        const std::optional<Value> additions = parse_json(c.additions);
        // Tests that both texts parsed, not what they hold: the text "null" gives a present
        // optional with a null value inside.
        ASSERT_TRUE(removals && additions);
        PrototypeProgress p;
        p.items.set("wood", 5);
        const PrototypeProgress before = p;
        EXPECT_EQ(p.transaction_error(*removals, *additions), c.error) << c.removals << c.additions;
        EXPECT_EQ(p.transact(*removals, *additions), c.error.empty()) << c.removals << c.additions;
        if (c.error.empty()) {
            EXPECT_EQ(p.quantity("wood"), c.wood_after) << c.removals << c.additions;
            EXPECT_EQ(p.last_error, "");
        } else {
            expect_refused_unchanged(p, before, c.error);
        }
    }
}

TEST(PrototypeProgress, RefusedTransactionLeavesTheRecordAsItWas) {
    const struct {
        ItemCounts removals;
        ItemCounts additions;
    } refused[] = {
        {{{"wood", 8}}, {{"planks", 1}}},
        {{{"wood", 1}}, {{"planks", 0}}},
        {{}, {{"iron_ore", 999'999}}},
        {{{"wood", 1}}, {{"trout", units_for_slots("trout", 31)}}},
    };
    // One row per kind of refusal, against a bag of 7 wood and 2 iron ore: a shortage, an invalid
    // amount, the limit (2 + 999,999 = 1,000,001) and a lack of room (601 trout need 31 slots).
    for (const auto& c : refused) {
        PrototypeProgress p = lived_in_record();
        const PrototypeProgress before = p;
        EXPECT_FALSE(p.transact(c.removals, c.additions));
        EXPECT_FALSE(p.last_error.empty());
        // The message is taken from the record itself, so this compares the other fields; the
        // wording is covered by the tests above.
        expect_refused_unchanged(p, before, p.last_error);
    }
}

TEST(PrototypeProgress, SlotsAndStacks) {
    ASSERT_EQ(stack_of("trout"), 20);
    // 45 trout make two full stacks and one of 5. Exactly 40 make two with no empty third, and the
    // wood takes a slot of its own because items do not share one.
    EXPECT_EQ(PrototypeProgress::used_slots({{"trout", 45}}), 3);
    EXPECT_EQ(PrototypeProgress::used_slots({{"trout", 40}, {"wood", 1}}), 3);
    EXPECT_EQ(PrototypeProgress::used_slots({}), 0);

    PrototypeProgress p;
    p.items = {{"egg", 2}, {"trout", 45}, {"wood", 3}};
    EXPECT_EQ(p.used_slots(), 5);
    EXPECT_EQ(p.quantity("trout"), 45);
    EXPECT_EQ(p.quantity("perch"), 0);
    // Catalog order, whatever order the bag was filled in.
    const std::vector<BagSlot> expected{{"wood", 3}, {"trout", 20}, {"trout", 20}, {"trout", 5}, {"egg", 2}};
    EXPECT_EQ(p.stacks(), expected);
}

TEST(PrototypeProgress, OverflowingBagListsOnlyWhatFits) {
    PrototypeProgress p;
    // 567 trout take 28 full slots and one of 7, so with the wood and the eggs the bag needs 31.
    // The list stops at 30 in catalog order, which puts wood first and leaves out the eggs at the
    // end.
    p.items = {{"trout", 20 * 28 + 7}, {"egg", 3}, {"wood", 1}};
    p.legacy_overflow = true;
    const std::vector<BagSlot> slots = p.stacks();
    ASSERT_EQ(slots.size(), 30u);
    EXPECT_EQ(slots.front(), (BagSlot{"wood", 1}));
    EXPECT_EQ(slots[28], (BagSlot{"trout", 20}));
    EXPECT_EQ(slots.back(), (BagSlot{"trout", 7}));
}

}  // namespace
