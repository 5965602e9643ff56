// The shop and the gift panels against the real shop and gift rules and the
// solo game's answers: what each button gives, what is disabled when, and
// how a request's wait ends.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "client/handler_scene.h"
#include "commerce/talvane_gift.h"
#include "commerce/talvane_shop.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "panel_fixture.h"
#include "ui/talvane_gift_panel.h"
#include "ui/talvane_shop_panel.h"
#include "world/prototype_world.h"

namespace {

using Trade = std::tuple<std::string, std::string, int64_t>;
using Gift = std::pair<std::string, int64_t>;

// Both panels on their own interfaces beside a solo game, wired as the HUD
// wires them: requests go to the controller (unless a row keeps them back to
// watch the wait) and its answers come back to the panel that asked.
struct Exchange {
    // The signal and HUD callbacks hold this, so an Exchange must not be copied or moved once
    // built.
    HandlerScene scene{{"--test-mode"}};
    PanelFixture<TalvaneShopPanel> shop;
    PanelFixture<TalvaneGiftPanel> gift;
    // When false, a request is still logged but never reaches the game. No answer comes back, and
    // the panel stays in its wait until the row ends it.
    bool answer = true;
    std::vector<Trade> trades;
    std::vector<Gift> gifts;

    Exchange() {
        PrototypeGame& game = *scene.game;
        // The bag is emptied so that the lists show just what a row puts in. The coins are left as
        // they are, so a row that depends on the purse sets it itself.
        game.progress->items = {};
        scene.stand(game.world->market_point + Vec2{10, 0});
        // The HUD port names the panel that the answer is for. An answer for the shop leaves a
        // waiting gift panel alone, and the other way round.
        scene.hud->on_finish = [this](HudPort::Panel panel, const std::string& message) {
            if (panel == HudPort::Panel::shop) shop.panel->finish_request(message);
            if (panel == HudPort::Panel::gift) gift.panel->finish_request(message);
        };
        // Logged before the answer is asked for, so trades holds what the panel sent, whether the
        // game accepts it, refuses it or is not asked.
        shop.panel->trade_requested.connect([this](const std::string& op, const std::string& item, int64_t n) {
            trades.emplace_back(op, item, n);
            if (answer) scene.game->request_trade(op, item, n);
        });
        gift.panel->gift_requested.connect([this](const std::string& item, int64_t n) {
            gifts.emplace_back(item, n);
            if (answer) scene.game->request_gift(item, n);
        });
    }
    PrototypeProgress& record() { return *scene.game->progress; }
    void open_shop() { shop.panel->open(scene.game->progress); }
    void open_gift() { gift.panel->open(scene.game->progress, "Maëlle"); }

    // Both parts are needed, since a caption such as "Tout" can stand on the rows of several
    // items. Returns null when there is no such offer. The panel rebuilds its offers, so look a
    // button up again after a request instead of keeping the pointer.
    Button* offer(const std::string& item, const std::string& caption) const {
        for (const TalvaneGiftPanel::Offer& o : gift.panel->offers()) {
            if (o.item == item && o.button->text() == caption) return o.button;
        }
        return nullptr;
    }
    // The texts of the gift list's rows, top to bottom.
    std::vector<std::string> gift_lines() const {
        std::vector<std::string> out;
        for (Node* row : gift.panel->list()->children()) {
            if (auto* label = dynamic_cast<Label*>(row)) out.push_back(label->text());
            if (auto* name = row->find_child<Label>("Nom")) out.push_back(name->text());
        }
        return out;
    }
    // Looks at the disabled flag and not at visibility, so the buttons of hidden sale rows count
    // too. A false result means that every button on both sides is disabled.
    bool any_shop_button_enabled() const {
        for (const auto& [item, b] : shop.panel->buy_buttons())
            if (!b.one->is_disabled() || !b.five->is_disabled()) return true;
        for (const auto& [item, row] : shop.panel->sell_rows())
            if (!row.one->is_disabled() || !row.all->is_disabled()) return true;
        return false;
    }
};

struct Row {
    const char* name;
    std::function<void(Exchange&)> act;
};

}  // namespace

TEST(TalvaneExchangePanels, EdgeCases) {
    const std::vector<Row> rows{
        {"a purse of 7: both coin buttons keep their captions and give 7",
         [](Exchange& x) {
             x.record().coins = 7;
             // Kept back so that the solo refusal does not come into it: the row is about the
             // amounts sent, min(10, 7) and min(50, 7), both 7.
             x.answer = false;
             x.open_gift();
             EXPECT_EQ(x.gift_lines(), (std::vector<std::string>{"Pièces  ·  7"}));
             Button* ten = x.offer("coins", "×10");
             Button* fifty = x.offer("coins", "×50");
             ASSERT_NE(ten, nullptr);
             ASSERT_NE(fifty, nullptr);
             x.gift.click(*ten);
             // Ends the first wait by hand. Without it the second button would still be disabled
             // and its click would send nothing.
             x.gift.panel->finish_request("");
             x.gift.click(*x.offer("coins", "×50"));
             EXPECT_EQ(x.gifts, (std::vector<Gift>{{"coins", 7}, {"coins", 7}}));
         }},
        {"150 wood: the gift's Tout gives 99, the shop's sale Tout asks 150 and the rule refuses",
         [](Exchange& x) {
             // An empty purse has no coin row, which leaves the wood as the single line of the
             // list.
             x.record().coins = 0;
             x.record().items.set("wood", 150);
             x.open_gift();
             EXPECT_EQ(x.gift_lines(), (std::vector<std::string>{"Bois  ·  150"}));
             x.answer = false;
             x.gift.click(*x.offer("wood", "Tout"));
             // The gift panel cuts the amount down itself: 150 held, 99 sent.
             EXPECT_EQ(x.gifts, (std::vector<Gift>{{"wood", 99}}));

             x.answer = true;
             x.open_shop();
             const TalvaneShopPanel::SaleRow& wood = x.shop.panel->sell_rows().at("wood");
             EXPECT_EQ(wood.name->text(), "Bois ×150");
             // The sale sends the whole pile of 150 uncut. The refusal comes from the game, which
             // accepts 1 to 99, and the bag must still hold 150 afterwards.
             x.shop.click(*wood.all);
             EXPECT_EQ(x.trades, (std::vector<Trade>{{"sell", "wood", 150}}));
             EXPECT_EQ(x.shop.panel->result_line()->text(), "Choisissez entre 1 et 99.");
             EXPECT_EQ(x.record().quantity("wood"), 150);
             EXPECT_TRUE(x.any_shop_button_enabled()) << "the refusal ends the wait";
         }},
        {"an empty bag and an empty purse: only the empty line",
         [](Exchange& x) {
             x.record().coins = 0;
             x.open_gift();
             EXPECT_EQ(x.gift_lines(), (std::vector<std::string>{"Votre sac est vide."}));
             EXPECT_TRUE(x.gift.panel->offers().empty());
             EXPECT_EQ(x.gift.panel->purse_line()->text(), "0 pièces");
             EXPECT_EQ(x.gift.panel->title()->text(), "Offrir à Maëlle");
             EXPECT_EQ(x.gift.panel->result_line()->text(), "Touchez ×1, ×5 ou Tout pour offrir.");
         }},
        {"items the catalog does not know are left out; ×5 gives what the bag holds",
         [](Exchange& x) {
             x.record().coins = 0;
             // Goes straight into the bag under an id with no catalog entry. The panel must skip
             // it without a blank or broken row.
             x.record().items.set("no_such_thing", 4);
             x.record().items.set("carrot", 3);
             x.answer = false;
             x.open_gift();
             EXPECT_EQ(x.gift_lines(), (std::vector<std::string>{"Carotte  ·  3"}));
             x.gift.click(*x.offer("carrot", "×5"));
             // Three carrots are held, so ×5 sends min(5, 3) = 3.
             EXPECT_EQ(x.gifts, (std::vector<Gift>{{"carrot", 3}}));
             EXPECT_EQ(x.gift.panel->result_line()->text(), "Envoi…");
             for (const TalvaneGiftPanel::Offer& o : x.gift.panel->offers())
                 EXPECT_TRUE(o.button->is_disabled()) << "rebuilt disabled while waiting: " << o.button->text();
         }},
        {"a purse for one seed packet but not five: ×1 enabled, ×5 disabled",
         [](Exchange& x) {
             // One coin short of five packets, worked out from the price table: at 2 coins each, 2
             // × 5 − 1 = 9. The texts further down fix the price at 2, so they have to change with
             // it.
             x.record().coins = TalvaneShop::SELLS().get("carrot_seeds") * 5 - 1;
             x.open_shop();
             const TalvaneShopPanel::BuyButtons& seeds = x.shop.panel->buy_buttons().at("carrot_seeds");
             EXPECT_FALSE(seeds.one->is_disabled());
             EXPECT_TRUE(seeds.five->is_disabled());
             EXPECT_TRUE(x.shop.panel->buy_buttons().at("calf").one->is_disabled());
             EXPECT_EQ(x.shop.panel->purse_line()->text(), "9 pièces");
             x.shop.click(*seeds.one);
             EXPECT_EQ(x.record().quantity("carrot_seeds"), 1);
             EXPECT_EQ(x.shop.panel->result_line()->text(), "Acheté : 1 × Graines de carotte pour 2 pièce(s).");
             // Hands over the record as a progress update would; the purse line then reads 9 − 2 =
             // 7.
             x.shop.panel->update_progress(x.scene.game->progress);
             EXPECT_EQ(x.shop.panel->purse_line()->text(), "7 pièces");
         }},
        {"a sale row leaves with its item and comes back with it",
         [](Exchange& x) {
             x.record().items.set("carrot", 1);
             x.open_shop();
             // This reference is used again after the sale and after the update, so the panel has
             // to keep its sale rows and hide or show them, not rebuild them.
             const TalvaneShopPanel::SaleRow& carrot = x.shop.panel->sell_rows().at("carrot");
             EXPECT_TRUE(carrot.row->is_visible());
             // The wood row exists although no wood is held; at() would throw if it did not.
             EXPECT_FALSE(x.shop.panel->sell_rows().at("wood").row->is_visible());
             x.shop.click(*carrot.one);
             EXPECT_EQ(x.record().quantity("carrot"), 0);
             // No update_progress was called: the answer to the sale is enough to hide the row.
             EXPECT_FALSE(carrot.row->is_visible());
             x.record().items.set("carrot", 2);
             x.shop.panel->update_progress(x.scene.game->progress);
             EXPECT_TRUE(carrot.row->is_visible());
             EXPECT_EQ(carrot.name->text(), "Carotte ×2");
         }},
        {"in solo play any gift button answers that gifts are made online, and the buttons come back",
         [](Exchange& x) {
             x.record().coins = 30;
             x.record().items.set("wood", 2);
             x.open_gift();
             for (const char* caption : {"×10", "Tout"}) {
                 SCOPED_TRACE(caption);
                 // Ties each caption to its item, and looks the button up anew on each pass,
                 // because the previous answer may have replaced the offers.
                 Button* button = x.offer(std::string(caption) == "×10" ? "coins" : "wood", caption);
                 ASSERT_NE(button, nullptr);
                 x.gift.click(*button);
                 EXPECT_EQ(x.gift.panel->result_line()->text(), TalvaneGift::SOLO_ONLY);
                 EXPECT_FALSE(x.gift.panel->pending());
                 for (const TalvaneGiftPanel::Offer& o : x.gift.panel->offers()) EXPECT_FALSE(o.button->is_disabled());
             }
             // Both requests went out, yet the refusal has taken nothing from the purse.
             EXPECT_EQ(x.record().coins, 30);
             EXPECT_EQ(x.gifts, (std::vector<Gift>{{"coins", 10}, {"wood", 2}}));
         }},
        {"while a trade waits every shop button is disabled and the result line keeps its text",
         [](Exchange& x) {
             // Coins for the buying side and wood for the selling side, so that buttons on both
             // sides would be enabled if it were not for the wait.
             x.record().coins = 100;
             x.record().items.set("wood", 3);
             x.answer = false;
             x.open_shop();
             x.shop.click(*x.shop.panel->buy_buttons().at("carrot_seeds").five);
             EXPECT_TRUE(x.shop.panel->pending());
             EXPECT_FALSE(x.any_shop_button_enabled());
             // The shop keeps its idle text while it waits, unlike the gift panel, which changes
             // its line to "Envoi…".
             EXPECT_EQ(x.shop.panel->result_line()->text(), TalvaneShopPanel::IDLE);
             // A new record meanwhile keeps the wait; a second press sends nothing.
             x.shop.panel->update_progress(x.scene.game->progress);
             EXPECT_FALSE(x.any_shop_button_enabled());
             // Called directly, because a disabled button would stop a click before it got this
             // far. This shows that the panel's own check for a running wait holds too.
             x.shop.panel->_trade("sell", "wood", 1);
             EXPECT_EQ(x.trades, (std::vector<Trade>{{"buy", "carrot_seeds", 5}}));
             // Opening again forgets a wait whose answer never came.
             x.open_shop();
             EXPECT_FALSE(x.shop.panel->pending());
             EXPECT_TRUE(x.any_shop_button_enabled());
         }},
        {"a Tout with nothing held, or a shop without a record, sends nothing",
         [](Exchange& x) {
             // The shop has not been opened yet, so it has no record to trade against. The next
             // two calls test an amount of 0.
             x.shop.panel->_trade("buy", "carrot_seeds", 1);
             x.open_shop();
             x.shop.panel->_trade("sell", "wood", 0);
             x.gift.panel->_gift("coins", 0);
             EXPECT_TRUE(x.trades.empty());
             EXPECT_TRUE(x.gifts.empty());
             // A request that is not sent must not start a wait either, since no answer would come
             // to end it.
             EXPECT_FALSE(x.shop.panel->pending());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Exchange x;
        row.act(x);
    }
}

TEST(TalvaneExchangePanels, TheShopIsLaidOutAsTheStall) {
    Exchange x;
    x.open_shop();
    // Sizes and positions are not settled until the layout has run, and the checks below and the
    // click on the veil depend on them.
    x.shop.kit.layout();
    TalvaneShopPanel& shop = *x.shop.panel;
    EXPECT_TRUE(shop.close_button()->has_focus());
    EXPECT_EQ(shop.title()->text(), "Liora, marchande du village");
    EXPECT_GE(shop.window()->size().x, 940.0);
    EXPECT_GE(shop.window()->size().y, 520.0);
    EXPECT_TRUE(x.shop.kit.click(Vec2{5, 5})) << "the veil keeps the press from the world";
    // Rows in the rule's table order, each with its price and two small buttons that take no focus.
    std::vector<std::string> order;
    // Finds the rows by node name, so renaming "Achats", "Lignes", "Nom" or "Prix" in the panel
    // breaks this loop with a null pointer and not with a readable failure.
    for (Node* row : shop.find_child("Achats")->find_child("Lignes")->children()) {
        order.push_back(row->find_child<Label>("Nom")->text() + " " + row->find_child<Label>("Prix")->text());
    }
    // An ASSERT, so that front() below is not reached with a list of the wrong length.
    ASSERT_EQ(order.size(), TalvaneShop::SELLS().size());
    EXPECT_EQ(order.front(), "Graines de carotte 2 p.");
    const TalvaneShopPanel::BuyButtons& seeds = shop.buy_buttons().at("carrot_seeds");
    EXPECT_EQ(seeds.one->size(), (Vec2{64, 46}));
    EXPECT_EQ(seeds.one->focus_mode(), FocusMode::none);
    EXPECT_GE(shop.find_child<Control>("Achats")->size().y, 330.0);
}
