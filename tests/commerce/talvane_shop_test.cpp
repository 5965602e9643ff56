/*
 * Runs the shop's buying and selling against a player's record. trade_error() only judges a trade,
 * while trade() judges it and, if it passes, moves coins and goods together. Each table row goes
 * through both calls, which must agree. The last tests guard the price tables behind them.
 */
#include <gtest/gtest.h>

#include <string>

#include "commerce/talvane_shop.h"
#include "data/talvane_catalog.h"
#include "professions/prototype_progress.h"

namespace {

struct TradeCase {
    const char* name;
    int64_t coins;
    ItemCounts bag;
    const char* operation;
    const char* item;
    int64_t amount;
    // For a refused row this text is expected from both trade_error() and trade(); for a completed
    // one only trade() reports it.
    std::string message;
    bool changed;
    // The two "after" fields are compared only for completed trades; refused rows are held against
    // a snapshot instead.
    int64_t coins_after;
    ItemCounts bag_after;
};

// A bag with every one of its 30 slots taken by wood.
ItemCounts full_bag() {
    return {{"wood", TalvaneCatalog::CAPACITY * TalvaneCatalog::item("wood")->max_stack}};
}

TEST(TalvaneShop, TradesAndRefusals) {
    // A calf costs 90, so five need 450 and 449 falls one short. Amounts run from 1 to 99, and the
    // 120 wood in hand show that the range, not the stock, refuses 100. The "steal" row is wrong
    // in operation, item and amount at once, which fixes that the operation is checked first. Five
    // feasts at 220 would take 999,000 to 1,000,100, past the cap; four stop at 999,880, and a
    // purse may reach 999,999 exactly.
    const TradeCase cases[] = {
        {"short of one coin", 449, {}, "buy", "calf", 5, "Il vous manque 1 pièce(s).", false, 449, {}},
        {"exact coins",
         450,
         {},
         "buy",
         "calf",
         5,
         "Acheté : 5 × Veau pour 450 pièce(s).",
         true,
         0,
         {{"calf", 5}}},
        {"full bag", 500, full_bag(), "buy", "calf", 1,
         "Sac plein : transformez des ressources pour libérer de la place.", false, 500, full_bag()},
        {"above the most",
         10,
         {{"wood", 120}},
         "sell",
         "wood",
         100,
         "Choisissez entre 1 et 99.",
         false,
         10,
         {{"wood", 120}}},
        {"nothing",
         10,
         {{"wood", 120}},
         "sell",
         "wood",
         0,
         "Choisissez entre 1 et 99.",
         false,
         10,
         {{"wood", 120}}},
        {"sold only",
         10,
         {{"carrot_seeds", 5}},
         "sell",
         "carrot_seeds",
         1,
         "La marchande ne fait pas commerce de cet objet.",
         false,
         10,
         {{"carrot_seeds", 5}}},
        {"bought only",
         10,
         {},
         "buy",
         "wood",
         1,
         "La marchande ne fait pas commerce de cet objet.",
         false,
         10,
         {}},
        {"not an item",
         10,
         {},
         "sell",
         "gold_bar",
         1,
         "La marchande ne fait pas commerce de cet objet.",
         false,
         10,
         {}},
        {"operation first", 10, {}, "steal", "gold_bar", 0, "Échange inconnu.", false, 10, {}},
        {"operation is exact",
         10,
         {{"wood", 5}},
         "Sell",
         "wood",
         1,
         "Échange inconnu.",
         false,
         10,
         {{"wood", 5}}},
        {"held fewer, lower-cased",
         10,
         {{"abyss_shard", 1}},
         "sell",
         "abyss_shard",
         2,
         "Vous n'avez que 1 éclat de l'abysse.",
         false,
         10,
         {{"abyss_shard", 1}}},
        {"purse would pass the cap",
         999'000,
         {{"feast", 5}},
         "sell",
         "feast",
         5,
         "Bourse pleine.",
         false,
         999'000,
         {{"feast", 5}}},
        {"purse just under the cap",
         999'000,
         {{"feast", 5}},
         "sell",
         "feast",
         4,
         "Vendu : 4 × Festin pour 880 pièce(s).",
         true,
         999'880,
         {{"feast", 1}}},
        {"purse filled to the cap",
         999'998,
         {{"wood", 1}},
         "sell",
         "wood",
         1,
         "Vendu : 1 × Bois pour 1 pièce(s).",
         true,
         999'999,
         {}},
    };
    for (const TradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrototypeProgress state;
        state.coins = c.coins;
        state.items = c.bag;
        state.last_error = "earlier";
        // Taken after the setup is complete, so it holds the exact state that both calls start
        // from.
        const PrototypeProgress before = state;

        // This has to run before trade(), which may change the very record being judged.
        const std::string check = TalvaneShop::trade_error(state, c.operation, c.item, c.amount);
        EXPECT_EQ(check, c.changed ? "" : c.message);
        EXPECT_TRUE(state == before) << "the check changed the record";

        const RuleResult result = TalvaneShop::trade(state, c.operation, c.item, c.amount);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.changed, c.changed);
        if (c.changed) {
            EXPECT_EQ(state.coins, c.coins_after);
            EXPECT_EQ(state.items, c.bag_after);
        } else {
            EXPECT_TRUE(state == before) << "a refused trade changed the record";
        }
    }
}

TEST(TalvaneShop, PriceReadsTheTableOfTheOperation) {
    EXPECT_EQ(TalvaneShop::price("buy", "calf"), 90);
    EXPECT_EQ(TalvaneShop::price("sell", "calf"), -1);
    EXPECT_EQ(TalvaneShop::price("sell", "feast"), 220);
    // An operation other than "buy" reads the selling prices, so price() does not validate the
    // operation; trade_error() does. An item absent from the chosen table gives -1.
    EXPECT_EQ(TalvaneShop::price("anything", "wood"), 1);
    EXPECT_EQ(TalvaneShop::price("buy", "wood"), -1);
}

// Keeping the tables apart means that nothing bought here can be sold back, so no price pair can
// be turned into endless profit.
TEST(TalvaneShop, TablesNameCatalogItemsAndNeverTheSameOne) {
    for (const auto& [id, unit] : TalvaneShop::SELLS()) {
        EXPECT_TRUE(TalvaneCatalog::is_item(id)) << id;
        EXPECT_FALSE(TalvaneShop::BUYS().contains(id)) << id;
        // Prices must stay above 0, since -1 stands for an item that is not traded and 0 would
        // make it free.
        EXPECT_GT(unit, 0) << id;
    }
    // Overlap is symmetric, so the loop above has already ruled it out for this table too.
    for (const auto& [id, unit] : TalvaneShop::BUYS()) {
        EXPECT_TRUE(TalvaneCatalog::is_item(id)) << id;
        EXPECT_GT(unit, 0) << id;
    }
}

}  // namespace
