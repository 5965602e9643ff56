/*
 * Pins down a rotating delivery request: time is cut into periods of 1,440 seconds, and the giver
 * and the period decide the item, amount and reward. deliver() takes the goods, pays the coins,
 * stores the period under the giver's name and raises a running total. done(), request_line() and
 * summary() then judge a giver by that stored period. Expected values are literals, so a change to
 * the tables or the rolls fails here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commerce/talvane_commission.h"
#include "professions/prototype_progress.h"

namespace {

// 1,800,000,000 / 1,440 is exactly 1,250,000, so NOW is the first second of its period and a full
// 24 minutes remain.
constexpr int64_t NOW = 1'800'000'000;  // period 1,250,000

struct OfferCase {
    int64_t now;
    const char* giver;
    const char* item;
    int64_t amount;
    int64_t reward;
};

TEST(TalvaneCommission, OffersAreFixedByThePeriod) {
    const OfferCase cases[] = {
        {NOW, "vendor", "carrot_soup", 1, 25},
        {NOW, "fisherman", "trout", 1, 38},
        {NOW, "wizard", "planks", 9, 35},
        // The period's last second still asks the same.
        {1'800'001'439, "vendor", "carrot_soup", 1, 25},
        {1'800'001'439, "fisherman", "trout", 1, 38},
        {1'800'001'439, "wizard", "planks", 9, 35},
        {1'800'001'440, "vendor", "carrot", 6, 44},
        {1'800'001'440, "fisherman", "trout", 2, 70},
        {1'800'001'440, "wizard", "honey", 3, 64},
        {0, "vendor", "omelette", 1, 51},
        {0, "fisherman", "trout", 1, 38},
        {0, "wizard", "rune_stone", 2, 102},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " " << c.giver);
        const std::optional<TalvaneCommission::Offer> offer = TalvaneCommission::offer(c.giver, c.now);
        ASSERT_TRUE(offer);
        // The parentheses keep the commas inside the braces from being read as extra macro
        // arguments.
        EXPECT_EQ(*offer, (TalvaneCommission::Offer{c.giver, c.item, c.amount, c.reward,
                                                    TalvaneCommission::period(c.now)}));
    }
    EXPECT_EQ(TalvaneCommission::period(NOW), 1'250'000);
    EXPECT_FALSE(TalvaneCommission::offer("merchant", NOW));
    EXPECT_EQ(TalvaneCommission::offer("vendor", NOW)->to_data().dump(),
              R"({"giver":"vendor","item":"carrot_soup","amount":1,"reward":25,"period":1250000})");
}

TEST(TalvaneCommission, PeriodsAndMinutesAroundBoundaries) {
    struct Case {
        int64_t now;
        int64_t period;
        int64_t minutes;
    };
    // Periods round down and minutes round up. At 1,800,001,441 there are 1,439 seconds left,
    // which still reads 24; at 1,800,001,500 there are 1,380, exactly 23. Before the epoch,
    // division that truncates toward zero would put -1 in period 0 instead of -1.
    const Case cases[] = {
        {1'800'001'439, 1'250'000, 1},
        {1'800'001'440, 1'250'001, 24},
        {1'800'001'441, 1'250'001, 24},
        {1'800'001'500, 1'250'001, 23},
        {0, 0, 24},
        {-1, -1, 1},
        {-1440, -1, 24},
        {-1441, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(TalvaneCommission::period(c.now), c.period);
        EXPECT_EQ(TalvaneCommission::minutes_left(c.now), c.minutes);
    }
}

TEST(TalvaneCommission, RollsStayInTheTablesForAnyTime) {
    // Times before the epoch and far beyond any clock must neither overflow
    // nor pick outside a giver's wants.
    for (int64_t now : {int64_t{-1}, int64_t{-1'800'000'000}, INT64_MIN, INT64_MAX}) {
        // Each name in ORDER needs an entry in GIVERS(), because the lookup below is dereferenced
        // directly.
        for (std::string_view giver : TalvaneCommission::ORDER) {
            SCOPED_TRACE(testing::Message() << now << " " << giver);
            const std::optional<TalvaneCommission::Offer> offer = TalvaneCommission::offer(giver, now);
            ASSERT_TRUE(offer);
            // One matching want is enough, and both ends of its range count as inside.
            bool listed = false;
            for (const auto& want : TalvaneCommission::GIVERS().find(giver)->wants)
                if (want.item == offer->item)
                    listed = listed || (offer->amount >= want.least && offer->amount <= want.most);
            EXPECT_TRUE(listed) << offer->item << " " << offer->amount;
        }
    }
}

TEST(TalvaneCommission, Plural) {
    struct Case {
        const char* name;
        int64_t amount;
        const char* expected;
    };
    // Lower-casing must also reach Œ and É. The plural mark goes on the words before "de", "au",
    // "aux" or "à", so both words of "poissons grillés" take an s but "pain" does not. Words
    // already ending in s or x stay unchanged, and 0 is singular as in French.
    const Case cases[] = {
        {"Soupe de carottes", 1, "soupe de carottes"},
        {"Soupe de carottes", 2, "soupes de carottes"},
        {"Soupe de carottes", 0, "soupe de carottes"},
        {"Choux gras", 2, "choux gras"},
        {"Baume au miel", 2, "baumes au miel"},
        {"Tarte aux fraises", 3, "tartes aux fraises"},
        {"Planche à pain", 2, "planches à pain"},
        {"Poisson grillé", 2, "poissons grillés"},
        {"Œuf", 2, "œufs"},
        {"Éclat de l'Abysse", 2, "éclats de l'abysse"},
        {"  Pot   de  miel ", 1, "pot de miel"},
        {"", 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneCommission::plural(c.name, c.amount), c.expected) << c.name;
}

TEST(TalvaneCommission, DeliveryPaysRecordsAndCountsOncePerPeriod) {
    PrototypeProgress state;
    state.coins = 100;
    state.items = {{"carrot_soup", 1}, {"trout", 2}};
    state.commissions_total = 4;

    // The reward takes the purse from 100 to 125, and handing over the last soup removes its entry
    // instead of leaving a zero count.
    const RuleResult first = TalvaneCommission::deliver(state, "vendor", NOW);
    EXPECT_EQ(first, (RuleResult{true, "Livré à Liora : 1 soupe de carottes. +25 pièces !"}));
    EXPECT_EQ(state.coins, 125);
    EXPECT_EQ(state.items, (ItemCounts{{"trout", 2}}));
    EXPECT_EQ(state.commissions.get("vendor", -1), 1'250'000);
    EXPECT_EQ(state.commissions_total, 5);
    EXPECT_TRUE(TalvaneCommission::done(state, "vendor", NOW));
    // NOW + 1440 falls in period 1,250,001, which no longer matches the stored 1,250,000, so the
    // giver asks again without any reset.
    EXPECT_FALSE(TalvaneCommission::done(state, "vendor", NOW + 1440));

    // With soup back in the bag, the refusal can only come from the earlier delivery. At NOW + 60,
    // 1,380 seconds remain, hence 23 minutes.
    state.items.set("carrot_soup", 1);
    const PrototypeProgress served = state;
    EXPECT_EQ(TalvaneCommission::deliver(state, "vendor", NOW + 60),
              (RuleResult{false, "Liora a déjà reçu votre livraison. Nouvelle demande dans 23 min."}));
    EXPECT_TRUE(state == served);

    // The other givers are served independently.
    EXPECT_EQ(TalvaneCommission::deliver(state, "fisherman", NOW),
              (RuleResult{true, "Livré à Bertin : 1 truite. +38 pièces !"}));
    EXPECT_EQ(state.items, (ItemCounts{{"trout", 1}, {"carrot_soup", 1}}));
}

TEST(TalvaneCommission, RefusedDeliveriesLeaveTheRecordAsItWas) {
    struct Case {
        const char* name;
        const char* giver;
        int64_t coins;
        ItemCounts bag;
        const char* message;
    };
    // In the vendor row the goods are there, but 999,990 + 25 = 1,000,015 would pass the purse
    // cap, so neither soup nor coins may move.
    const Case cases[] = {
        {"not a giver", "merchant", 10, {{"planks", 9}}, "Personne n'attend cette livraison."},
        {"too few", "wizard", 10, {{"planks", 3}}, "Il vous faut 9 planches (vous en avez 3)."},
        {"none at all", "fisherman", 10, {}, "Il vous faut 1 truite (vous en avez 0)."},
        {"purse would pass the cap", "vendor", 999'990, {{"carrot_soup", 2}}, "Bourse pleine."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrototypeProgress state;
        state.coins = c.coins;
        state.items = c.bag;
        // Period 12 is long past, so this entry must not stop the fisherman row from reaching the
        // check for missing trout.
        state.commissions.set("fisherman", 12);
        state.last_error = "earlier";
        const PrototypeProgress before = state;
        EXPECT_EQ(TalvaneCommission::deliver(state, c.giver, NOW), (RuleResult{false, c.message}));
        EXPECT_TRUE(state == before);
    }
}

// A total already at MAX_COUNT must not block the delivery: it still succeeds while the count
// stands still.
TEST(TalvaneCommission, DeliveryCountStopsAtTheCounterCap) {
    PrototypeProgress state;
    state.items = {{"planks", 9}};
    state.commissions_total = PrototypeProgress::MAX_COUNT;
    EXPECT_TRUE(TalvaneCommission::deliver(state, "wizard", NOW).changed);
    EXPECT_EQ(state.commissions_total, PrototypeProgress::MAX_COUNT);
}

TEST(TalvaneCommission, RequestLines) {
    struct Case {
        const char* giver;
        ItemCounts bag;
        bool served;
        const char* line;
    };
    // A bag without the item goes unmentioned, a partial stock is quoted, and holding at least the
    // 9 asked for brings the call to deliver.
    const Case cases[] = {
        {"wizard", {}, false, "J'aurais besoin de 9 planches. Je vous en donnerais 35 pièces."},
        {"wizard",
         {{"planks", 3}},
         false,
         "J'aurais besoin de 9 planches. Je vous en donnerais 35 pièces. (Vous en avez 3.)"},
        {"wizard",
         {{"planks", 12}},
         false,
         "J'aurais besoin de 9 planches. Je vous en donnerais 35 pièces. Vous les avez : livrez-les-moi !"},
        {"vendor",
         {},
         true,
         "Merci encore pour votre livraison ! Repassez dans 24 min, j'aurai une autre demande."},
        {"merchant", {}, false, ""},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.items = c.bag;
        if (c.served) state.commissions.set(c.giver, TalvaneCommission::period(NOW));
        EXPECT_EQ(TalvaneCommission::request_line(state, c.giver, NOW), c.line);
    }
}

TEST(TalvaneCommission, SummaryListsEveryGiverInOrder) {
    PrototypeProgress state;
    // Stock is shown capped at the amount asked, so 12 planks read 9 / 9. The fisherman's entry is
    // one period old and counts as not delivered.
    state.items = {{"planks", 12}, {"trout", 0}};
    state.commissions.set("vendor", TalvaneCommission::period(NOW));
    state.commissions.set("fisherman", TalvaneCommission::period(NOW) - 1);
    EXPECT_EQ(TalvaneCommission::summary(state, NOW),
              "Liora : livré, merci !\nBertin : truites  0 / 1\nMaître Alder : planches  9 / 9");
}

TEST(TalvaneCommission, UnlockNeedsEveryFirstStepAndAHouse) {
    struct Case {
        const char* name;
        int64_t harvested, crafted, mined, smelted;
        bool house;
        bool unlocked;
    };
    // The first row sits exactly on the thresholds 6, 4, 3 and 1. Each other row lowers one count
    // by one or drops the house, so a condition missing from unlocked() fails its own row.
    const Case cases[] = {
        {"all done", 6, 4, 3, 1, true, true},        {"no house", 6, 4, 3, 1, false, false},
        {"one tree short", 5, 4, 3, 1, true, false}, {"one plank short", 6, 3, 3, 1, true, false},
        {"one ore short", 6, 4, 2, 1, true, false},  {"no ingot", 6, 4, 3, 0, true, false},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.harvested_total = c.harvested;
        state.crafted_total = c.crafted;
        state.mined_total = c.mined;
        state.smelted_total = c.smelted;
        if (c.house) state.plot.house = PlotHouse{"cottage", Vec2i{2, 2}};
        EXPECT_EQ(TalvaneCommission::unlocked(state), c.unlocked) << c.name;
    }
}

TEST(TalvaneCommission, StoredTableIsReadStrictly) {
    using Table = OrderedMap<std::string, int64_t>;
    EXPECT_EQ(TalvaneCommission::commissions_from_value(Value::object()), Table{});
    // A whole number written as 12.0 is accepted, and 9,000,000,000,000 is the largest period
    // allowed.
    EXPECT_EQ(
        TalvaneCommission::commissions_from_value(Value{{"wizard", 12.0}, {"vendor", 9'000'000'000'000}}),
        (Table{{"wizard", 12}, {"vendor", 9'000'000'000'000}}));

    // One bad entry refuses the whole table, as with the valid vendor next to an unknown giver.
    // Booleans and numeric strings are not converted.
    const Value refused[] = {
        Value::array(),          Value{{"vendor", 1}, {"merchant", 1}}, Value{{"vendor", -1}},
        Value{{"vendor", 1.5}},  Value{{"vendor", 9'000'000'000'001}},  Value{{"vendor", true}},
        Value{{"vendor", "12"}},
    };
    for (const Value& value : refused)
        EXPECT_FALSE(TalvaneCommission::commissions_from_value(value)) << value.dump();
}

}  // namespace
