/*
 * Checks gifts of coins or items between two progress records. error() judges a gift without
 * carrying it out, and apply() gives the same verdict before it moves anything, so a refusal
 * leaves both records as they were. The two sides must be distinct objects, not merely records
 * with different contents.
 */
#include <gtest/gtest.h>

#include <string>

#include "commerce/talvane_gift.h"
#include "data/talvane_catalog.h"
#include "professions/prototype_progress.h"

namespace {

struct GiftCase {
    const char* name;
    int64_t giver_coins;
    ItemCounts giver_bag;
    int64_t receiver_coins;
    ItemCounts receiver_bag;
    const char* item;
    int64_t amount;
    std::string error;
};

// Wood fills each slot to its stack limit, so another kind of item finds no room.
ItemCounts full_bag() {
    return {{"wood", TalvaneCatalog::CAPACITY * TalvaneCatalog::item("wood")->max_stack}};
}

TEST(TalvaneGift, RefusalsMoveNothing) {
    // The limits are tested with enough in hand: 20,000 coins cover 10,000, and 150 wood cover
    // 100, so only the amount can be at fault. For the receiver's purse, 999,990 + 10 = 1,000,000
    // is already too much.
    const GiftCase cases[] = {
        {"coins above the most", 20'000, {}, 0, {}, "coins", 10'000, "Montant invalide."},
        {"no coins", 20, {}, 0, {}, "coins", 0, "Montant invalide."},
        {"coins missing", 15, {}, 0, {}, "coins", 20, "Il vous manque 5 pièce(s)."},
        {"receiver's purse", 50, {}, 999'990, {}, "coins", 10, "Sa bourse est pleine."},
        {"unknown item", 20, {}, 0, {}, "gold_bar", 1, "Objet inconnu."},
        {"items above the most", 20, {{"wood", 150}}, 0, {}, "wood", 100, "Quantité invalide."},
        {"no items", 20, {{"wood", 150}}, 0, {}, "wood", 0, "Quantité invalide."},
        {"held fewer, name as stored", 20, {{"trout", 2}}, 0, {}, "trout", 3, "Vous n'avez que 2 Truite."},
        {"receiver's bag", 20, {{"trout", 3}}, 0, full_bag(), "trout", 3, "Son sac est plein."},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrototypeProgress giver;
        giver.coins = c.giver_coins;
        giver.items = c.giver_bag;
        PrototypeProgress receiver;
        receiver.coins = c.receiver_coins;
        receiver.items = c.receiver_bag;
        const PrototypeProgress giver_before = giver;
        const PrototypeProgress receiver_before = receiver;

        // Both calls run before the records are compared, so a change made by either one is
        // caught.
        EXPECT_EQ(TalvaneGift::error(giver, receiver, c.item, c.amount), c.error);
        EXPECT_EQ(TalvaneGift::apply(giver, receiver, c.item, c.amount), c.error);
        EXPECT_TRUE(giver == giver_before);
        EXPECT_TRUE(receiver == receiver_before);
    }
}

TEST(TalvaneGift, GivingToOneselfIsRefusedBeforeAnything) {
    PrototypeProgress self;
    self.coins = 100;
    EXPECT_EQ(TalvaneGift::apply(self, self, "coins", 10), "Choisissez une autre personne.");
    EXPECT_EQ(self.coins, 100);
    // A record equal to the giver but distinct from it is another person.
    PrototypeProgress twin = self;
    // Identity is what counts, not equality. error() is used so that the twin stays untouched.
    EXPECT_EQ(TalvaneGift::error(self, twin, "coins", 10), "");
}

TEST(TalvaneGift, CoinsAndItemsMove) {
    PrototypeProgress giver;
    giver.coins = 10'000;
    giver.items = {{"trout", 3}, {"wood", 4}};
    PrototypeProgress receiver;
    receiver.coins = 5;
    receiver.items = {{"wood", 1}};

    // 9,999 is the largest coin gift: 10,000 drops to 1 and 5 rises to 10,004.
    EXPECT_EQ(TalvaneGift::apply(giver, receiver, "coins", 9'999), "");
    EXPECT_EQ(giver.coins, 1);
    EXPECT_EQ(receiver.coins, 10'004);

    // Giving the whole stack removes the giver's entry, and the wood on both sides stays put.
    EXPECT_EQ(TalvaneGift::apply(giver, receiver, "trout", 3), "");
    EXPECT_EQ(giver.items, (ItemCounts{{"wood", 4}}));
    EXPECT_EQ(receiver.items, (ItemCounts{{"wood", 1}, {"trout", 3}}));
}

// Coins are worded in singular or plural, while items keep their catalog name unchanged after the
// count.
TEST(TalvaneGift, Labels) {
    EXPECT_EQ(TalvaneGift::label("coins", 1), "1 pièce");
    EXPECT_EQ(TalvaneGift::label("coins", 2), "2 pièces");
    EXPECT_EQ(TalvaneGift::label("abyss_shard", 2), "2 × Éclat de l'Abysse");
}

}  // namespace
