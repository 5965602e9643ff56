// The server's gameplay handlers: each refusal in its order with its text,
// hostile values, ranges exactly at their limit and one pixel beyond, gesture
// gaps, and what a failed save takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/prototype_game.h"
#include "combat/talvane_enemy.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "engine/core/clock.h"
#include "housing/talvane_garden.h"
#include "commerce/talvane_shop.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"
#include "multiplayer/gameplay_village.h"
#include "professions/talvane_fishing.h"
#include "professions/talvane_runes.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_farm.h"
#include "world/talvane_island.h"
#include "world/talvane_npc.h"
#include "world/talvane_sea.h"

namespace {

constexpr int64_t HUGE_ID = int64_t{1} << 40;
const std::string LONG_TEXT(4096, 'x');

// One request of a table: how the scene is set just before it, the call and
// its arguments, the answer. `quick` sends it right after the previous one,
// inside every gesture gap.
struct Row {
    const char* name;
    std::function<void()> setup;
    const char* call;
    Value args;
    std::string answer;
    bool quick = false;
};

void run_rows(GameplayVillage& village, int id, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        if (row.setup) row.setup();
        const bool next_quick = i + 1 < rows.size() && rows[i + 1].quick;
        EXPECT_EQ(village.ask(id, row.call, row.args, next_quick ? 2 : 21), row.answer);
    }
}

Value placeless(Value data) {
    for (const char* key : {"position", "elevation", "elevation_slot"}) data.erase(key);
    return data;
}

// The first bank of the hub, in reading order, where a player can fish.
Vec2 bank(std::string& water) {
    for (double y = 8; y < PrototypeWorld::WORLD_HEIGHT - 8; y += 4) {
        for (double x = 8; x < PrototypeWorld::WORLD_WIDTH - 8; x += 4) {
            water = TalvaneFishing::water_near({x, y});
            if (!water.empty()) return {x, y};
        }
    }
    return Vec2::no_point();
}

TEST(TalvaneNetworkGameplay, ItemUseAndStationCraftRefuseInOrder) {
    GameplayVillage v;
    const int ana = v.ana;
    PrototypeProgress& p = v.progress(ana);
    const int own = static_cast<int>(p.plot.slot);
    const int other = static_cast<int>(v.progress(v.bea).plot.slot);
    const Vec2i bench{2, 3};
    p.plot.furniture[0].set(TalvaneFurniture::key("craft_table", bench), FurniturePiece{"craft_table", 0});
    p.items.set("wood", 40);
    const Vec2 point = TalvanePlot::level_origin(own, 0) + Vec2{bench.x * 16.0 + 16.0, bench.y * 16.0 + 8.0};
    const auto table = [&](int64_t slot, int64_t level, Vec2i cell, const std::string& kind) {
        return Value::array({slot, level, Value::array({cell.x, cell.y}), "planks", 1, kind});
    };
    run_rows(v, ana,
             {
                 {"not usable", nullptr, "_use_command", Value::array({"wood"}), "Cet objet ne s'utilise pas."},
                 {"a 4 KiB item", nullptr, "_use_command", Value::array({LONG_TEXT}), "Cet objet ne s'utilise pas."},
                 {"none in the bag", [&] { p.items.set("healing_balm", 0); }, "_use_command",
                  Value::array({"healing_balm"}), "Aucun baume de soin dans le sac."},
                 {"full health", [&] { p.items.set("healing_balm", 2); }, "_use_command",
                  Value::array({"healing_balm"}), "Vos PV sont déjà au maximum."},
                 {"healed", [&] { p.health = 10; }, "_use_command", Value::array({"healing_balm"}), "Baume de soin : +35 PV."},
                 {"again within 1 s", [&] { p.health = 10; }, "_use_command", Value::array({"healing_balm"}),
                  "Attendez un instant avant d'en reprendre."},

                 {"another player's bench", nullptr, "_table_command", table(other, 0, bench, "craft_table"),
                  "Cet établi appartient à un autre joueur."},
                 {"slot 2^40", nullptr, "_table_command", table(HUGE_ID, 0, bench, "craft_table"),
                  "Cet établi appartient à un autre joueur."},
                 {"slot -1", nullptr, "_table_command", table(-1, 0, bench, "craft_table"),
                  "Cet établi appartient à un autre joueur."},
                 {"unknown kind", nullptr, "_table_command", table(own, 0, bench, "forge_of_dreams"),
                  "Cet atelier a été retiré."},
                 {"level 4", nullptr, "_table_command", table(own, 4, bench, "craft_table"),
                  "Cet atelier a été retiré."},
                 {"level 2^40", nullptr, "_table_command", table(own, HUGE_ID, bench, "craft_table"),
                  "Cet atelier a été retiré."},
                 {"no bench there", nullptr, "_table_command", table(own, 0, {9, 9}, "craft_table"),
                  "Cet atelier a été retiré."},
                 {"upstairs", [&] { v.stand(ana, point, 1, own); }, "_table_command",
                  table(own, 0, bench, "craft_table"), "Rejoignez l'établi à son étage."},
                 {"one pixel beyond 47", [&] { v.stand(ana, point + Vec2{48, 0}); }, "_table_command",
                  table(own, 0, bench, "craft_table"), "Approchez-vous de l'établi."},
                 {"exactly 47", [&] { v.stand(ana, point + Vec2{47, 0}); }, "_table_command",
                  table(own, 0, bench, "craft_table"), "+1 Planche"},
                 {"inside the gesture", nullptr, "_table_command", table(own, 0, bench, "craft_table"),
                  "Attendez la fin du geste.", true},
             });
}

TEST(TalvaneNetworkGameplay, RunesGiftsAndTheBoardRefuseInOrder) {
    GameplayVillage v;
    const int ana = v.ana, bea = v.bea;
    const Vec2 pedestal = TalvaneRunes::PEDESTALS().at(0);
    const int64_t pedestals = static_cast<int64_t>(TalvaneRunes::PEDESTALS().size());
    const Vec2 square{700, 700};
    v.progress(ana).items.set("wood", 5);
    const auto gift = [](int64_t target, const std::string& item, int64_t amount) {
        return Value::array({target, item, amount});
    };
    run_rows(v, ana,
             {
                 {"pedestal -1", nullptr, "_rune_command", Value::array({-1}), "Rien ne se passe."},
                 {"past the last pedestal", nullptr, "_rune_command", Value::array({pedestals}), "Rien ne se passe."},
                 {"pedestal 2^40", nullptr, "_rune_command", Value::array({HUGE_ID}), "Rien ne se passe."},
                 {"upstairs", [&] { v.stand(ana, pedestal, 1, 0); }, "_rune_command", Value::array({0}),
                  "Approchez-vous de la rune."},
                 {"one pixel beyond 36", [&] { v.stand(ana, pedestal + Vec2{37, 0}); }, "_rune_command",
                  Value::array({0}), "Approchez-vous de la rune."},
                 {"exactly 36", [&] { v.stand(ana, pedestal + Vec2{36, 0}); }, "_rune_command", Value::array({0}),
                  "La rune du soleil grésille et toutes s'éteignent. Relisez la stèle."},
                 {"inside the gesture", nullptr, "_rune_command", Value::array({0}), "Attendez la fin du geste.",
                  true},

                 {"to oneself", [&] { v.stand(ana, square); }, "_gift_command", gift(ana, "wood", 1),
                  "Cette personne n'est plus là."},
                 {"to nobody", nullptr, "_gift_command", gift(99, "wood", 1), "Cette personne n'est plus là."},
                 {"to peer 2^40", nullptr, "_gift_command", gift(HUGE_ID, "wood", 1),
                  "Cette personne n'est plus là."},
                 {"to peer 1 of a dedicated server", nullptr, "_gift_command", gift(1, "wood", 1),
                  "Cette personne n'est plus là."},
                 {"upstairs beside her", [&] { v.stand(bea, square + Vec2{10, 0}, 1, 0); }, "_gift_command",
                  gift(bea, "wood", 1), "Rapprochez-vous de Bea pour lui offrir quelque chose."},
                 {"one pixel beyond 60", [&] { v.stand(bea, square + Vec2{61, 0}); }, "_gift_command",
                  gift(bea, "wood", 1), "Rapprochez-vous de Bea pour lui offrir quelque chose."},
                 {"amount 0", [&] { v.stand(bea, square + Vec2{60, 0}); }, "_gift_command", gift(bea, "wood", 0),
                  "Quantité invalide."},
                 {"amount -1", nullptr, "_gift_command", gift(bea, "wood", -1), "Quantité invalide."},
                 {"amount INT64_MAX", nullptr, "_gift_command", gift(bea, "wood", INT64_MAX), "Quantité invalide."},
                 {"unknown item", nullptr, "_gift_command", gift(bea, LONG_TEXT, 1), "Objet inconnu."},
                 {"exactly 60", nullptr, "_gift_command", gift(bea, "wood", 2), "Offert à Bea : 2 × Bois."},
                 {"inside its 0.25 s", nullptr, "_gift_command", gift(bea, "wood", 1), "Attendez un instant.", true},

                 {"board upstairs", [&] { v.stand(ana, TalvaneBoard::POINT(), 1, 0); }, "_board_command",
                  Value::array(), "Approchez-vous du tableau d'entraide, sur la place."},
                 {"one pixel beyond 46", [&] { v.stand(ana, TalvaneBoard::POINT() + Vec2{0, 47}); }, "_board_command",
                  Value::array(), "Approchez-vous du tableau d'entraide, sur la place."},
                 {"exactly 46", [&] { v.stand(ana, TalvaneBoard::POINT() + Vec2{0, 46}); }, "_board_command",
                  Value::array(), "Le bourg rassemble 8 Pot de miel (0 / 8). Encore 107 min pour réunir la commande."},
                 {"inside the gesture", nullptr, "_board_command", Value::array(), "Attendez la fin du geste.", true},
             });
    EXPECT_EQ(v.progress(ana).items.get("wood"), 3);
    EXPECT_EQ(v.progress(bea).items.get("wood"), 2);
}

TEST(TalvaneNetworkGameplay, FarmDeliveriesAndTheMarketRefuseInOrder) {
    GameplayVillage v;
    const int ana = v.ana;
    PrototypeProgress& p = v.progress(ana);
    const std::string source = TalvaneFarm::SOURCES().at(0);
    const Vec2 farm = TalvaneFarm::point(source, &p);
    const double reach = TalvaneFarm::reach(source) + 12.0;
    TalvaneNpc* vendor = v.server.scene.game->commission_npc("vendor");
    ASSERT_NE(vendor, nullptr);
    const Vec2 market = v.server.world().market_point;
    const auto trade = [](const std::string& op, const std::string& item, int64_t amount) {
        return Value::array({op, item, amount});
    };
    run_rows(v, ana,
             {
                 {"unknown source", nullptr, "_farm_command", Value::array({"moon"}), "Rien à récolter ici."},
                 {"an animal she does not have", nullptr, "_farm_command", Value::array({"pet:cow:99,99"}),
                  "Rien à récolter ici."},
                 {"a 4 KiB source", nullptr, "_farm_command", Value::array({LONG_TEXT}), "Rien à récolter ici."},
                 {"upstairs", [&] { v.stand(ana, farm, 1, 0); }, "_farm_command", Value::array({source}),
                  "Approchez-vous."},
                 {"one pixel beyond", [&] { v.stand(ana, farm + Vec2{reach + 1, 0}); }, "_farm_command",
                  Value::array({source}), "Approchez-vous."},
                 {"exactly at reach", [&] { v.stand(ana, farm + Vec2{reach, 0}); }, "_farm_command",
                  Value::array({source}), "+3 œufs frais"},
                 {"inside the gesture", nullptr, "_farm_command", Value::array({source}), "Attendez la fin du geste.",
                  true},

                 {"unknown giver", nullptr, "_deliver_command", Value::array({"dragon"}),
                  "Personne n'attend cette livraison."},
                 {"a 4 KiB giver", nullptr, "_deliver_command", Value::array({LONG_TEXT}),
                  "Personne n'attend cette livraison."},
                 {"upstairs", [&] { v.stand(ana, vendor->position(), 1, 0); }, "_deliver_command",
                  Value::array({"vendor"}), "Approchez-vous de l'habitant."},
                 // The villager walks: a margin of a step's walk on either side of 40.
                 {"beyond 40", [&] { v.stand(ana, vendor->position() + Vec2{42, 0}); }, "_deliver_command",
                  Value::array({"vendor"}), "Approchez-vous de l'habitant."},
                 {"within 40", [&] { v.stand(ana, vendor->position() + Vec2{38, 0}); }, "_deliver_command",
                  Value::array({"vendor"}), "Il vous faut 5 carottes (vous en avez 0)."},

                 {"market upstairs", [&] { v.stand(ana, market, 1, 0); }, "_trade_command", trade("buy", "seeds", 1),
                  "Approchez-vous de l'étal de la marchande."},
                 {"one pixel beyond 52", [&] { v.stand(ana, market + Vec2{53, 0}); }, "_trade_command",
                  trade("sell", "wood", 1), "Approchez-vous de l'étal de la marchande."},
                 {"unknown operation", [&] { v.stand(ana, market + Vec2{52, 0}); }, "_trade_command",
                  trade("steal", "wood", 1), "Échange inconnu."},
                 {"amount 0", nullptr, "_trade_command", trade("sell", "wood", 0), "Choisissez entre 1 et 99."},
                 {"amount -1", nullptr, "_trade_command", trade("sell", "wood", -1), "Choisissez entre 1 et 99."},
                 {"amount INT64_MAX", nullptr, "_trade_command", trade("sell", "wood", INT64_MAX), "Choisissez entre 1 et 99."},
                 {"unknown item", nullptr, "_trade_command", trade("buy", LONG_TEXT, 1), "La marchande ne fait pas commerce de cet objet."},
             });
}

TEST(TalvaneNetworkGameplay, CryptTravelFishingAndGardenRefuseInOrder) {
    GameplayVillage v;
    const int ana = v.ana;
    PrototypeProgress& p = v.progress(ana);
    const int own = static_cast<int>(p.plot.slot);
    const int other = static_cast<int>(v.progress(v.bea).plot.slot);
    const Vec2 entrance = TalvaneCrypt::ENTRANCE();
    const Vec2 exit = TalvaneCrypt::center(TalvaneCrypt::EXIT());
    std::string water;
    const Vec2 shore = bank(water);
    ASSERT_FALSE(water.empty());
    // A slot nobody holds, and Bea's island, each seen from their dock.
    int empty_slot = 0;
    while (v.net().plot_records.count(empty_slot) != 0) ++empty_slot;
    const auto boat_at = [&](int slot) {
        return [&, slot] {
            v.stand(ana, TalvaneIsland::dock(slot));
            v.actor(ana).set_boating(true, TalvaneIsland::arrival(-1));
        };
    };
    const Vec2i cell{0, 0};
    const Vec2 bed = TalvanePlot::garden_cell_center(own, cell);
    const auto garden = [&](int64_t slot, Vec2i at, const std::string& crop) {
        return Value::array({slot, Value::array({at.x, at.y}), crop});
    };
    run_rows(v, ana,
             {
                 {"crypt upstairs", [&] { v.stand(ana, entrance, 1, 0); }, "_crypt_command", Value::array({"enter"}),
                  "Descendez au rez-de-chaussée."},
                 {"one pixel beyond 36", [&] { v.stand(ana, entrance + Vec2{37, 0}); }, "_crypt_command",
                  Value::array({"enter"}), "Approchez-vous de l'entrée."},
                 {"exactly 36", [&] { v.stand(ana, entrance + Vec2{36, 0}); }, "_crypt_command",
                  Value::array({"enter"}), "Vous descendez dans la crypte de Talvane. Le Veilleur vous attend."},
                 {"inside its 0.3 s", nullptr, "_crypt_command", Value::array({"enter"}), "Attendez la fin du geste.",
                  true},
                 {"exit one pixel beyond 38", [&] { v.stand(ana, exit + Vec2{39, 0}); }, "_crypt_command",
                  Value::array({"leave"}), "Approchez-vous de la sortie."},
                 {"exit exactly 38", [&] { v.stand(ana, exit + Vec2{38, 0}); }, "_crypt_command",
                  Value::array({"leave"}), "Retour au grand air."},
                 {"unknown operation", nullptr, "_crypt_command", Value::array({LONG_TEXT}), "Action inconnue."},
                 {"the rift while it is closed", [&] { v.stand(ana, {700, 700}); }, "_crypt_command",
                  Value::array({"rift_enter"}), "La brèche n'est pas ouverte."},
                 {"leaving an arena one is not in", nullptr, "_crypt_command", Value::array({"rift_leave"}),
                  "Vous n'êtes pas dans la brèche."},

                 {"embark away from a dock", [&] { v.stand(ana, {700, 700}); }, "_travel_command",
                  Value::array({TalvaneSea::EMBARK}), "Approchez-vous du ponton."},
                 {"landing on foot", nullptr, "_travel_command", Value::array({other}), "Vous n'êtes pas en barque."},
                 {"slot 2^40", boat_at(other), "_travel_command", Value::array({HUGE_ID}), "Destination inconnue."},
                 {"slot -3", nullptr, "_travel_command", Value::array({-3}), "Destination inconnue."},
                 {"a slot without a plot", boat_at(empty_slot), "_travel_command", Value::array({empty_slot}),
                  "Personne n'habite cette île : on ne peut pas y accoster."},
                 {"Bea's island", boat_at(other), "_travel_command", Value::array({other}), "Vous accostez sur une île voisine. Soyez le bienvenu !"},

                 {"unknown operation", [&] { v.stand(ana, shore); }, "_fish_command", Value::array({"jump", water}),
                  "Approchez-vous de l'eau."},
                 {"unknown water", nullptr, "_fish_command", Value::array({"cast", "sea"}), "Approchez-vous de l'eau."},
                 {"a reel without a cast", nullptr, "_fish_command", Value::array({"reel", water}),
                  "Lancez d'abord la ligne."},
                 {"cast", nullptr, "_fish_command", Value::array({"cast", water}), ""},
                 {"cast inside the gesture", nullptr, "_fish_command", Value::array({"cast", water}),
                  "Attendez la fin du geste.", true},
                 // The other water is out of reach from this bank: the line comes in.
                 {"reel toward the other water", nullptr, "_fish_command",
                  Value::array({"reel", water == "pond" ? "lake" : "pond"}), "Approchez-vous de l'eau."},
                 {"reel after that", nullptr, "_fish_command", Value::array({"reel", water}),
                  "Lancez d'abord la ligne."},
                 {"cast again", nullptr, "_fish_command", Value::array({"cast", water}), ""},
                 {"away from the water", [&] { v.stand(ana, {700, 700}); }, "_fish_command",
                  Value::array({"reel", water}), "Approchez-vous de l'eau."},
                 {"back on the bank", [&] { v.stand(ana, shore); }, "_fish_command", Value::array({"reel", water}),
                  "Lancez d'abord la ligne."},

                 {"another player's garden", nullptr, "_garden_command", garden(other, cell, ""), "Potager privé."},
                 {"slot 2^40", nullptr, "_garden_command", garden(HUGE_ID, cell, ""), "Potager privé."},
                 {"a cell off the strip", nullptr, "_garden_command", garden(own, {-100, 40}, ""),
                  "Choisissez une case du potager."},
                 {"upstairs", [&] { v.stand(ana, bed, 1, own); }, "_garden_command", garden(own, cell, ""),
                  "Approchez-vous de la case du potager."},
                 {"one pixel beyond 39", [&] { v.stand(ana, bed + Vec2{40, 0}); }, "_garden_command",
                  garden(own, cell, ""), "Approchez-vous de la case du potager."},
                 {"a crop of 17 letters", [&] { v.stand(ana, bed + Vec2{39, 0}); }, "_garden_command",
                  garden(own, cell, std::string(17, 'c')), "Culture inconnue."},
                 {"a 4 KiB crop", nullptr, "_garden_command", garden(own, cell, LONG_TEXT), "Culture inconnue."},
                 {"exactly 39", [&] { p.items.set("carrot_seeds", 2); }, "_garden_command", garden(own, cell, "carrot"),
                  "Carottes semées. Récolte dans 3 minutes."},
                 {"inside the gesture", nullptr, "_garden_command", garden(own, cell, "carrot"),
                  "Attendez la fin du geste.", true},
             });
    // The sowing reached the other client with the plot's new revision.
    const auto plots = v.peer(v.bea).of("_plot_state");
    ASSERT_FALSE(plots.empty());
    EXPECT_EQ(plots.back()[0], p.plot.to_data());
    EXPECT_EQ(p.plot.revision, 1);
}

// Each accepted change whose account save fails: the failure's text, the
// progress as it was, and what else is put back or still sent.
TEST(TalvaneNetworkGameplay, AFailedSaveTakesTheChangeBack) {
    struct Failure {
        const char* name;
        // Makes the request succeed once the save works; returns its call and arguments.
        std::function<std::pair<const char*, Value>(GameplayVillage&)> prepare;
        std::string answer;
        // Extra checks after the failure.
        std::function<void(GameplayVillage&)> after = nullptr;
        bool bea_fails = false;
    };
    const auto outdoors = [](GameplayVillage& v, Vec2 at) { v.stand(v.ana, at); };
    const std::vector<Failure> failures = {
        {"item use",
         [](GameplayVillage& v) {
             v.progress(v.ana).health = 10;
             // In a fight, so no point comes back while the request waits.
             v.server.session().accounts.find(v.ana)->combat_until = 1e9;
             v.progress(v.ana).items.set("healing_balm", 1);
             return std::pair{"_use_command", Value::array({"healing_balm"})};
         },
         "Sauvegarde serveur impossible : objet conservé.",
         [](GameplayVillage& v) {
             // The balm may be used again at once: the cool-down starts only with a kept use.
             v.mend_saves(v.ana);
             EXPECT_NE(v.ask(v.ana, "_use_command", Value::array({"healing_balm"})),
                       "Attendez un instant avant d'en reprendre.");
         }},
        {"station craft",
         [](GameplayVillage& v) {
             PrototypeProgress& p = v.progress(v.ana);
             const int own = static_cast<int>(p.plot.slot);
             p.plot.furniture[0].set(TalvaneFurniture::key("craft_table", {2, 3}), FurniturePiece{"craft_table", 0});
             p.items.set("wood", 40);
             v.stand(v.ana, TalvanePlot::level_origin(own, 0) + Vec2{2 * 16.0 + 16.0, 3 * 16.0 + 8.0});
             return std::pair{"_table_command",
                              Value::array({own, 0, Value::array({2, 3}), "planks", 1, "craft_table"})};
         },
         "Sauvegarde serveur impossible. Fabrication annulée."},
        {"trade",
         [outdoors](GameplayVillage& v) {
             v.progress(v.ana).items.set("wood", 5);
             outdoors(v, v.server.world().market_point);
             return std::pair{"_trade_command", Value::array({"sell", "wood", 2})};
         },
         "Sauvegarde serveur impossible : échange annulé."},
        {"farm",
         [outdoors](GameplayVillage& v) {
             const std::string source = TalvaneFarm::SOURCES().at(0);
             outdoors(v, TalvaneFarm::point(source, &v.progress(v.ana)));
             return std::pair{"_farm_command", Value::array({source})};
         },
         "Sauvegarde serveur impossible. Récolte annulée."},
        {"gift, the receiver's save failing",
         [](GameplayVillage& v) {
             v.progress(v.ana).items.set("wood", 5);
             v.stand(v.ana, {700, 700});
             v.stand(v.bea, {710, 700});
             return std::pair{"_gift_command", Value::array({v.bea, "wood", 2})};
         },
         "Sauvegarde serveur impossible : cadeau annulé.",
         [](GameplayVillage& v) {
             EXPECT_EQ(v.progress(v.bea).items.get("wood"), 0);
             // The giver's file was written back as it was, and the receiver heard nothing.
             PrototypeProgress stored;
             ASSERT_TRUE(stored.load_from(v.path(v.ana)));
             EXPECT_EQ(stored.items.get("wood"), 5);
             EXPECT_TRUE(v.peer(v.bea).of("_combat_notice").empty());
             EXPECT_TRUE(v.peer(v.bea).of("_progress_push").empty());
         },
         true},
        {"landing",
         [](GameplayVillage& v) {
             const int other = static_cast<int>(v.progress(v.bea).plot.slot);
             v.stand(v.ana, TalvaneIsland::dock(other));
             v.actor(v.ana).set_boating(true, TalvaneIsland::arrival(-1));
             return std::pair{"_travel_command", Value::array({other})};
         },
         "Sauvegarde serveur impossible : voyage annulé.",
         [](GameplayVillage& v) {
             const int other = static_cast<int>(v.progress(v.bea).plot.slot);
             EXPECT_TRUE(v.actor(v.ana).boating());
             EXPECT_EQ(v.actor(v.ana).position(), TalvaneIsland::dock(other));
         }},
        {"the rune puzzle's claim",
         [](GameplayVillage& v) {
             const auto order = TalvaneRunes::order(TalvaneGarden::now());
             for (int press = 0; press < 3; ++press) {
                 v.stand(v.ana, TalvaneRunes::PEDESTALS().at(static_cast<std::size_t>(order[press])));
                 v.ask(v.ana, "_rune_command", Value::array({order[press]}));
             }
             v.stand(v.ana, TalvaneRunes::PEDESTALS().at(static_cast<std::size_t>(order[3])));
             return std::pair{"_rune_command", Value::array({order[3]})};
         },
         "Sauvegarde serveur impossible. Cachette refermée.",
         [](GameplayVillage& v) {
             // The solved sequence is used up even so.
             EXPECT_EQ(v.account(v.ana).runes["sequence"], Value::array());
         }},
        {"a crypt ritual",
         [](GameplayVillage& v) {
             v.stand(v.ana, TalvaneCrypt::center(TalvaneCrypt::KEEPER()));
             return std::pair{"_crypt_command", Value::array({"learn"})};
         },
         "Sauvegarde serveur impossible.",
         [](GameplayVillage& v) {
             EXPECT_EQ(v.server.world().crypt.to_data(), TalvaneCrypt::fresh().to_data());
             EXPECT_TRUE(v.peer(v.bea).of("_crypt_state").empty());
         }},
        {"the help board, not broadcast",
         [](GameplayVillage& v) {
             const TalvaneBoard::Goal goal = TalvaneBoard::goal(TalvaneBoard::goal_id(Clock::current().unix_time()));
             v.progress(v.ana).items.set(std::string(goal.item), 99);
             v.stand(v.ana, TalvaneBoard::POINT());
             v.server.world().board = TalvaneBoard::empty();
             TalvaneBoard::rotate(v.server.world().board, Clock::current().unix_time());
             return std::pair{"_board_command", Value::array()};
         },
         "Sauvegarde serveur impossible. Rien n'a été donné.",
         [](GameplayVillage& v) {
             BoardState expected = TalvaneBoard::empty();
             TalvaneBoard::rotate(expected, Clock::current().unix_time());
             EXPECT_EQ(v.server.world().board.to_data(), expected.to_data());
             EXPECT_TRUE(v.peer(v.bea).of("_board_state").empty());
         }},
        {"a delivery",
         [](GameplayVillage& v) {
             const auto offer = TalvaneCommission::offer("vendor", TalvaneGarden::now());
             v.progress(v.ana).items.set(offer->item, offer->amount);
             v.stand(v.ana, v.server.scene.game->commission_npc("vendor")->position() + Vec2{10, 0});
             return std::pair{"_deliver_command", Value::array({"vendor"})};
         },
         "Sauvegarde serveur impossible. Livraison annulée."},
        {"a catch",
         [](GameplayVillage& v) {
             std::string water;
             v.stand(v.ana, bank(water));
             const double delay = TalvaneFishing::bite_delay(v.progress(v.ana).fish_casts);
             v.ask(v.ana, "_fish_command", Value::array({"cast", water}), static_cast<int>(delay * 60) + 6);
             return std::pair{"_fish_command", Value::array({"reel", water})};
         },
         "Sauvegarde serveur impossible. Prise perdue."},
        {"garden, still published",
         [](GameplayVillage& v) {
             PrototypeProgress& p = v.progress(v.ana);
             p.items.set("carrot_seeds", 3);
             v.stand(v.ana, TalvanePlot::garden_cell_center(static_cast<int>(p.plot.slot), {0, 0}));
             return std::pair{"_garden_command", Value::array({p.plot.slot, Value::array({0, 0}), "carrot"})};
         },
         "Sauvegarde serveur impossible. Potager inchangé.",
         [](GameplayVillage& v) {
             const auto plots = v.peer(v.bea).of("_plot_state");
             ASSERT_FALSE(plots.empty());
             EXPECT_EQ(plots.back()[0], v.progress(v.ana).plot.to_data());
         }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        GameplayVillage v;
        const auto [call, args] = failure.prepare(v);
        const Value before = v.progress(v.ana).to_data();
        const Value bea_before = v.progress(v.bea).to_data();
        const std::size_t plots_before = v.peer(v.bea).of("_plot_state").size();
        v.fail_saves(failure.bea_fails ? v.bea : v.ana);
        EXPECT_EQ(v.ask(v.ana, call, args), failure.answer);
        // Every save writes where the actor stands, the failed ones included.
        EXPECT_EQ(placeless(v.progress(v.ana).to_data()), placeless(before));
        EXPECT_EQ(placeless(v.progress(v.bea).to_data()), placeless(bea_before));
        EXPECT_EQ(placeless(v.last_state(v.ana)), placeless(before));
        if (failure.after) {
            failure.after(v);
        } else {
            EXPECT_EQ(v.peer(v.bea).of("_plot_state").size(), plots_before);
        }
    }
}

TEST(TalvaneNetworkGameplay, ARepeatedGiftIdGivesOnce) {
    GameplayVillage v;
    v.progress(v.ana).items.set("wood", 5);
    v.stand(v.ana, {700, 700});
    v.stand(v.bea, {720, 700});
    const Value gift = Value::array({v.bea, "wood", 2});
    EXPECT_EQ(v.ask_as(v.ana, 5, "_gift_command", gift), "Offert à Bea : 2 × Bois.");
    EXPECT_EQ(v.ask_as(v.ana, 5, "_gift_command", gift), "Offert à Bea : 2 × Bois.");
    EXPECT_EQ(v.progress(v.ana).items.get("wood"), 3);
    EXPECT_EQ(v.progress(v.bea).items.get("wood"), 2);
    // The receiver heard of it once, with its new bag.
    EXPECT_EQ(v.peer(v.bea).of("_combat_notice"), std::vector<Value>{Value::array({"Ana vous offre 2 × Bois."})});
    ASSERT_EQ(v.peer(v.bea).of("_progress_push").size(), 1u);
    EXPECT_EQ(v.peer(v.bea).of("_progress_push")[0][0]["items"]["wood"], 2);
}

TEST(TalvaneNetworkGameplay, TradesHaveNoGestureGapButFarmCollectionsDo) {
    GameplayVillage v;
    v.progress(v.ana).items.set("wood", 10);
    v.stand(v.ana, v.server.world().market_point);
    const std::string first = v.ask(v.ana, "_trade_command", Value::array({"sell", "wood", 1}), 6);
    const std::string second = v.ask(v.ana, "_trade_command", Value::array({"sell", "wood", 1}), 6);
    EXPECT_EQ(first, second);
    EXPECT_EQ(v.progress(v.ana).items.get("wood"), 8);

    const std::vector<std::string> sources = TalvaneFarm::SOURCES();
    v.stand(v.ana, TalvaneFarm::point(sources.at(0), &v.progress(v.ana)));
    EXPECT_NE(v.ask(v.ana, "_farm_command", Value::array({sources.at(0)}), 6), "Attendez la fin du geste.");
    EXPECT_EQ(v.ask(v.ana, "_farm_command", Value::array({sources.at(0)}), 6), "Attendez la fin du geste.");
}

// The reel is judged on the server's own time of the cast, with 0.4 s of
// slack on either side of the bite's window.
TEST(TalvaneNetworkGameplay, TheReelIsJudgedOnTheServersCastTime) {
    const auto fish = [](const PrototypeProgress& p) {
        return p.items.get("roach", 0) + p.items.get("perch", 0) + p.items.get("trout", 0);
    };
    const double delay = TalvaneFishing::bite_delay(0);
    const double late = delay + TalvaneFishing::WINDOW;
    const struct {
        const char* name;
        double waited;
        bool caught;
    } rows[] = {
        {"0.45 s early", delay - 0.45, false},
        {"0.35 s early", delay - 0.35, true},
        {"0.35 s late", late + 0.35, true},
        {"0.45 s late", late + 0.45, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameplayVillage v;
        ASSERT_EQ(v.progress(v.ana).fish_casts, 0);
        std::string water;
        v.stand(v.ana, bank(water));
        const int steps = static_cast<int>(std::lround(row.waited * 60));
        EXPECT_EQ(v.ask(v.ana, "_fish_command", Value::array({"cast", water}), steps), "");
        v.ask(v.ana, "_fish_command", Value::array({"reel", water}));
        EXPECT_EQ(fish(v.progress(v.ana)), row.caught ? 1 : 0);
        // A miss still counts the cast.
        EXPECT_EQ(v.progress(v.ana).fish_casts, 1);
    }
}

// Landing needs a plot record for the slot, whether its owner is online or not.
TEST(TalvaneNetworkGameplay, LandingOnAnOfflineOwnersIsland) {
    constexpr int ISLAND = 9;
    GameplayVillage v([](const std::string& folder) {
        PrototypeProgress owner;
        owner.plot.slot = ISLAND;
        ASSERT_EQ(owner.save_to(TalvaneSaveFolder::account_path(folder, TalvaneIdentity::account_key(secret_of('c')))),
                  0);
    });
    ASSERT_EQ(v.net().plot_records.count(ISLAND), 1u);
    v.stand(v.ana, TalvaneIsland::dock(ISLAND));
    v.actor(v.ana).set_boating(true, TalvaneIsland::arrival(-1));
    const std::string answer = v.ask(v.ana, "_travel_command", Value::array({ISLAND}));
    EXPECT_EQ(answer, TalvaneIsland::arrival_message(ISLAND, static_cast<int>(v.progress(v.ana).plot.slot)));
    EXPECT_FALSE(v.actor(v.ana).boating());
    EXPECT_EQ(v.actor(v.ana).position(), TalvaneIsland::arrival(ISLAND));
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(v.path(v.ana)));
    EXPECT_EQ(stored.player_position, TalvaneIsland::arrival(ISLAND));

    // Embarking again writes nothing: at sea the saved place is the boat's dock.
    const std::string file = v.file(v.ana);
    v.stand(v.ana, TalvaneIsland::dock(ISLAND));
    EXPECT_EQ(v.ask(v.ana, "_travel_command", Value::array({TalvaneSea::EMBARK})),
              "En barque ! Conduisez-la jusqu'à un ponton pour accoster.");
    EXPECT_TRUE(v.actor(v.ana).boating());
    EXPECT_EQ(v.file(v.ana), file);
}

// A seal rewards everyone inside the arena once, and the closing breach
// then puts them all outside; the other player hears both by notice.
TEST(TalvaneNetworkGameplay, ASealRewardsTheWholeArenaOnceAndEmptiesIt) {
    GameplayVillage v;
    FakeClock& clock = v.server.scene.runner.clock();
    const double open = std::floor(clock.unix_time() / TalvaneBreach::PERIOD) * TalvaneBreach::PERIOD +
                        TalvaneBreach::WARN + 60;
    clock.set_unix_time(open);
    PrototypeWorld& world = v.server.world();
    world.update_breach(open);
    for (TalvaneEnemy* guard : world.breach_guards) ASSERT_TRUE(guard->take_damage(1000, std::string("test")));
    v.progress(v.ana).imprints.push_back("revelation");
    v.stand(v.ana, TalvaneBreach::core() + Vec2{0, 20});
    v.stand(v.bea, TalvaneBreach::arrival());
    const int64_t ana_coins = v.progress(v.ana).coins, bea_coins = v.progress(v.bea).coins;

    const std::string answer = v.ask(v.ana, "_crypt_command", Value::array({"seal"}));
    const int64_t cycle = world.breach.cycle;
    EXPECT_TRUE(world.breach.sealed);
    EXPECT_EQ(v.progress(v.ana).coins, ana_coins + TalvaneBreach::REWARD_COINS);
    EXPECT_EQ(v.progress(v.bea).coins, bea_coins + TalvaneBreach::REWARD_COINS);
    EXPECT_EQ(v.progress(v.bea).breach_claimed, cycle);
    // The reward's text follows the seal's own, after one blank.
    // Bea hears her reward, then the closing; the requester's reward ends the answer.
    std::vector<std::string> notices;
    for (const Value& notice : v.peer(v.bea).of("_combat_notice")) notices.push_back(notice[0].get<std::string>());
    const auto closing = std::find(notices.begin(), notices.end(), TalvaneBreach::CLOSING);
    ASSERT_NE(closing, notices.end());
    ASSERT_NE(closing, notices.begin());
    const std::string& reward = *(closing - 1);
    ASSERT_GT(answer.size(), reward.size() + 1);
    EXPECT_EQ(answer.substr(answer.size() - reward.size() - 1), " " + reward);
    // Both stand outside now, and every client has the sealed state.
    for (const int id : {v.ana, v.bea}) {
        EXPECT_FALSE(TalvaneBreach::arena_contains(v.actor(id).position()));
        EXPECT_EQ(v.actor(id).position(), TalvaneBreach::outside(cycle));
    }
    ASSERT_FALSE(v.peer(v.bea).of("_breach_state").empty());
    EXPECT_EQ(v.peer(v.bea).of("_breach_state").back()[0], world.breach.to_data());

    // Back in and sealing again gives nothing more.
    v.stand(v.ana, TalvaneBreach::core() + Vec2{0, 20});
    v.ask(v.ana, "_crypt_command", Value::array({"seal"}));
    EXPECT_EQ(v.progress(v.ana).coins, ana_coins + TalvaneBreach::REWARD_COINS);
}

// A listen server: what the server sends the host arrives by direct call.
TEST(TalvaneNetworkGameplay, TheHostHearsOfAGiftByDirectCall) {
    SessionScene scene({});
    scene.start();
    ASSERT_EQ(scene.session->start_server(DedicatedServer::PORT, "Hôte", "", false), 0);
    TalvaneNetwork& session = *scene.session;
    RawPeer guest(*scene.net, DedicatedServer::PORT);
    const auto pump = [&](int count) {
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            guest.poll();
            guest.flush();
        }
    };
    pump(3);
    guest.hello("Cli", secret_of('c'));
    pump(70);
    ASSERT_EQ(session.accounts.size(), 2u);
    const int guest_id = session.accounts.keys().back();
    PrototypePlayer* host_player = scene.game->player;
    host_player->set_position({700, 700});
    (*session.actor_map.find(guest_id))->set_position({720, 700});
    session.accounts.find(guest_id)->progress->items.set("wood", 4);
    guest.send("_gift_command", Value::array({1, 1, "wood", 3}));
    pump(3);
    EXPECT_EQ(scene.hud->last_toast(), "Cli vous offre 3 × Bois.");
    EXPECT_EQ(scene.game->progress->items.get("wood", 0), 3);
    // The host's own gift back is judged at once, with peer id 1.
    scene.hud->gift = true;
    scene.game->progress->items.set("wood", 3);
    pump(21);
    EXPECT_GT(session.request_gift(guest_id, "wood", 1), 0);
    EXPECT_EQ(scene.hud->last_finished(), "Offert à Cli : 1 × Bois.");
    pump(3);
    EXPECT_EQ(guest.of("_combat_notice").back()[0], "Hôte vous offre 1 × Bois.");
}

}  // namespace
