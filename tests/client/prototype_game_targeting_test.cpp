/*
 * Covers how the game chooses what the interact key acts on, and what a press then does.
 * _update_target gathers candidates near the player into interaction_choices, ordered by distance
 * with adjustments by kind, and _select_interaction turns one of them into the target, the prompt
 * and its count. interact then calls the handler for the selected kind and sets the wait before
 * the next press. Targeting tests move real objects and run the update; many dispatch tests write
 * the list by hand and select an entry, so a handler can be reached without arranging the world
 * around it.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "sound_log.h"
#include "client/prototype_game.h"
#include "commerce/talvane_commission.h"
#include "engine/input/key.h"
#include "game_scene.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_fishing.h"
#include "professions/talvane_runes.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_farm.h"
#include "world/talvane_interaction_marker.h"
#include "world/talvane_npc.h"
#include "world/talvane_ruins.h"

namespace {

using Mode = FakeSession::Mode;

// The ids come out in the game's own order, so comparing the whole list also checks the
// priorities.
std::vector<std::string> ids(const PrototypeGame& game) {
    std::vector<std::string> made;
    for (const InteractionCandidate& entry : game.interaction_choices) made.push_back(entry.id);
    return made;
}

bool offered(const PrototypeGame& game, const std::string& id) {
    for (const InteractionCandidate& entry : game.interaction_choices) {
        if (entry.id == id) return true;
    }
    return false;
}

// The hub's trees, in the world's order.
std::vector<PrototypeResource*> trees(const PrototypeGame& game) {
    // Callers take the front or the first three without checking the size, so the hub has to hold
    // at least three trees.
    std::vector<PrototypeResource*> found;
    for (PrototypeResource* node : game.world->resources) {
        if (node->kind == PrototypeResource::Kind::TREE && node->hub) found.push_back(node);
    }
    return found;
}

// A started solo game with its character screen closed, the player standing
// at `point` on the ground.
struct Targeting {
    // Runs in test mode unless told otherwise. The tree-felling test passes an empty list to go
    // through the normal start, and then closes the home screen itself.
    explicit Targeting(std::vector<std::string> arguments = {"--test-mode"}) : scene(std::move(arguments)) {
        game = scene.start();
        scene.frames(1);
    }
    // Another player's avatar, as a session shows it.
    PrototypePlayer* add_peer(int64_t peer, Vec2 at, bool down) {
        auto made = std::make_unique<PrototypePlayer>("Other");
        made->simulation_mode = "replica";
        // Set together with the replica mode before the avatar joins the game, so it is not a
        // second local player for even one step.
        made->local_view = false;
        // The unique_ptr is moved away here; from now on the test works through the raw pointer
        // that add_child returns.
        PrototypePlayer* other = game->add_child(std::move(made));
        other->set_display_name(fmt::format("P{}", peer));
        other->set_position(at);
        other->set_down(down);
        // Registers the avatar with the session under its peer number, the number seen in
        // candidate ids such as "gift:7".
        scene.session->peers.emplace_back(peer, other);
        return other;
    }
    void stand(Vec2 point) {
        // Brings the player down as well as moving it, so a test that went upstairs need not undo
        // that first.
        game->player->set_elevation(0, -1);
        game->player->set_position(point);
    }
    // Somewhere in the hub with nothing to interact with around.
    Vec2 empty_spot() {
        // Tries a point every 20 px, row by row from {40, 40}, and returns the first where an
        // update finds nothing. The player is left standing there with an empty list, which
        // callers build on. If no point qualifies the failure is recorded, but the test carries on
        // with a default point.
        for (double y = 40; y < 600; y += 20) {
            for (double x = 40; x < 900; x += 20) {
                stand({x, y});
                game->_update_target();
                if (game->interaction_choices.empty()) return {x, y};
            }
        }
        ADD_FAILURE() << "no empty spot in the hub";
        return {};
    }
    GameScene scene;
    PrototypeGame* game = nullptr;
};

TEST(PrototypeGameTargeting, NothingInReachHidesPromptAndMarker) {
    Targeting t;
    t.empty_spot();
    EXPECT_EQ(t.scene.hud->prompt, "");
    EXPECT_EQ(t.scene.hud->target_count, 0);
    EXPECT_EQ(t.scene.hud->target_index, 0);
    EXPECT_FALSE(t.game->target_marker->is_visible());
}

TEST(PrototypeGameTargeting, TreeJustOutOfReachIsNotOfferedAndFishingComesAtForty) {
    Targeting t;
    // A shore where the hub's water is within reach.
    Vec2 shore;
    std::string water;
    // Walks a 4 px grid until some water is in reach. Both loops stop as soon as the name is
    // filled, so shore keeps the point that found it.
    for (double y = 0; y < 640 && water.empty(); y += 4) {
        for (double x = 0; x < 960 && water.empty(); x += 4) {
            water = TalvaneFishing::water_near({x, y}, 0);
            shore = {x, y};
        }
    }
    ASSERT_FALSE(water.empty());
    PrototypeResource* tree = trees(*t.game).front();
    const std::string tree_id = "resource:" + std::to_string(tree->net_id);
    t.stand(shore);

    // 39.5 px is nearer than the 40 at which the water is listed, so the tree would sort first if
    // it were offered. It has to be missing altogether.
    tree->set_position(shore + Vec2{39.5, 0});
    t.game->_update_target();
    EXPECT_FALSE(offered(*t.game, tree_id));
    ASSERT_TRUE(offered(*t.game, "fish:" + water));
    // The water is ranked at 40 px, which puts it behind a tree in reach: 38.9 comes before 40.
    EXPECT_DOUBLE_EQ(t.game->interaction_choices.back().distance, 40.0);
    EXPECT_EQ(t.game->interaction_choices.back().id, "fish:" + water);

    // Just inside the reach, the tree comes before the water.
    tree->set_position(shore + Vec2{38.9, 0});
    t.game->_update_target();
    EXPECT_TRUE(offered(*t.game, tree_id));
    EXPECT_EQ(t.game->interaction_choices.back().id, "fish:" + water);
}

TEST(PrototypeGameTargeting, SessionPlayersOrderedByBonusThenIdText) {
    Targeting t;
    const Vec2 here = t.empty_spot();
    t.scene.session->mode = Mode::client;
    // The local player is among the peers too, as number 1, and must not become a candidate: no id
    // in the list below ends in ":1".
    t.scene.session->peers.emplace_back(1, t.game->player);
    t.add_peer(7, here + Vec2{6, 0}, true);
    t.add_peer(12, here + Vec2{20, 0}, true);
    // With peer 7 at 6 px and peer 12 at 20 px the sums are gift:7 at 26, party:7 at 28, gift:12
    // at 40 and party:12 at 42. The two revives tie at -10 despite their different distances, and
    // as text "12" sorts before "7".
    t.game->_update_target();
    // Both fallen players come first at -10, by id text; then the gifts (+20)
    // before the invitations (+22), nearest first.
    EXPECT_EQ(ids(*t.game), (std::vector<std::string>{"revive:12", "revive:7", "gift:7", "party:7", "gift:12",
                                                      "party:12"}));

    // An open invitation is accepted in place of an invitation offer, ahead of the gift.
    t.scene.session->open_invites = {7};
    // The id stays "party:7" while its place changes. At 1.0 it passes gift:7, which is at 26, but
    // remains behind the two revives at -10.
    t.game->_update_target();
    EXPECT_EQ(ids(*t.game)[2], "party:7");
    EXPECT_DOUBLE_EQ(t.game->interaction_choices[2].distance, 1.0);
    // Still six choices, because accepting replaces inviting instead of being added to it.
    EXPECT_EQ(t.scene.hud->prompt, "Relever P12 · 1/6 · F / clic stick droit : cible");

    // A full party offers no invitation.
    t.scene.session->open_invites.clear();
    // Four members fill the party.
    t.scene.session->party = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}};
    t.game->_update_target();
    EXPECT_FALSE(offered(*t.game, "party:7"));
    EXPECT_FALSE(offered(*t.game, "party:12"));
}

TEST(PrototypeGameTargeting, DeliverableCommissionWinsOverTalkWithTheSameVillager) {
    Targeting t;
    // Keeps the first villager in the world's order who gives commissions.
    TalvaneNpc* giver = nullptr;
    for (TalvaneNpc* npc : t.game->world->npcs) {
        if (TalvaneCommission::is_giver(npc->kind) && giver == nullptr) giver = npc;
    }
    ASSERT_NE(giver, nullptr);
    // The offer depends on the time, so it is asked for with the same clock the garden uses.
    const auto offer = TalvaneCommission::offer(giver->kind, TalvaneGarden::now());
    ASSERT_TRUE(offer.has_value());
    // Exactly the requested amount is enough; further down, one less removes the delivery.
    t.game->progress->items.set(offer->item, offer->amount);
    t.stand(giver->position() + Vec2{0, 20});
    t.game->_update_target();
    ASSERT_GE(t.game->interaction_choices.size(), 2u);
    EXPECT_EQ(t.game->interaction_choices[0].id, "deliver:" + giver->kind);
    EXPECT_EQ(t.game->interaction_choices[1].id, "npc:" + giver->display_name);
    EXPECT_EQ(t.game->target_commission, giver->kind);
    // rfind with position 0 is a starts-with test. The middle of the prompt depends on the current
    // offer, so just its start and its count are checked.
    EXPECT_EQ(t.scene.hud->prompt.rfind("Livrer ", 0), 0u);
    EXPECT_NE(t.scene.hud->prompt.find(" · 1/"), std::string::npos);

    // One short of the amount: only the talk.
    t.game->progress->items.set(offer->item, offer->amount - 1);
    t.game->_update_target();
    EXPECT_FALSE(offered(*t.game, "deliver:" + giver->kind));
}

TEST(PrototypeGameTargeting, CyclingWalksThroughAndWalkingAwayDropsTheChoice) {
    Targeting t;
    const Vec2 here = t.empty_spot();
    const std::vector<PrototypeResource*> hub_trees = trees(*t.game);
    const std::vector<PrototypeResource*> three(hub_trees.begin(), hub_trees.begin() + 3);
    // At 10, 20 and 30 px the trees have a clear order with no ties, whatever their direction.
    three[0]->set_position(here + Vec2{0, 10});
    three[1]->set_position(here + Vec2{0, -20});
    three[2]->set_position(here + Vec2{30, 0});
    t.stand(here);
    t.game->_update_target();
    ASSERT_EQ(t.game->interaction_choices.size(), 3u);
    EXPECT_EQ(t.game->target, three[0]);
    EXPECT_TRUE(three[0]->selected);

    // Three choices wrap around after index 2. The walk ends on index 1 on purpose: that tree is
    // not the nearest, so the update that follows can show the choice is kept.
    for (int64_t expected : {1, 2, 0, 1}) {
        t.game->cycle_interaction();
        EXPECT_EQ(t.scene.hud->target_index, expected);
    }
    EXPECT_EQ(t.game->target, three[1]);
    EXPECT_FALSE(three[0]->selected);
    // Sorting again must not bring back the nearest tree while the player has not moved from where
    // the choice was made.
    t.game->_update_target();
    EXPECT_EQ(t.game->target, three[1]);

    // 13 px from where it was picked: back to the nearest.
    t.stand(here + Vec2{-13, 0});
    // From here the first tree is about 16.4 px away and the second 23.9. Both are still in reach,
    // so the change of target comes from dropping the choice and not from losing the tree.
    t.game->_update_target();
    EXPECT_EQ(t.game->target, three[0]);
    EXPECT_EQ(t.game->chosen_target, "");

    // No cycling while a modal view is open.
    t.scene.hud->modal = true;
    t.game->cycle_interaction();
    EXPECT_EQ(t.game->target, three[0]);
}

TEST(PrototypeGameTargeting, UpperFloorOffersOnlyTheHousingTargets) {
    Targeting t;
    const TalvaneNpc* npc = t.game->world->npcs.front();
    t.stand(npc->position() + Vec2{0, 10});
    t.game->_update_target();
    // Shows that the villager is on offer from this very spot. Without it, the empty list upstairs
    // would prove nothing.
    ASSERT_TRUE(offered(*t.game, "npc:" + npc->display_name));
    t.game->player->set_elevation(1, 1);
    t.game->_update_target();
    EXPECT_TRUE(t.game->interaction_choices.empty());
}

// Makes a candidate with nothing but id, kind and data filled in. Two of the same kind get the
// same id, so lists built from it should mix kinds.
InteractionCandidate made(std::string kind, Value data) {
    InteractionCandidate entry;
    // Has to come before kind is moved from on the next line.
    entry.id = kind + ":test";
    entry.kind = std::move(kind);
    entry.data = std::move(data);
    return entry;
}

TEST(PrototypeGameTargeting, PromptsByKind) {
    // A stair's text depends on both the floor and the destination. From 0 it enters and names the
    // house, towards 0 it leaves, and otherwise it goes up or down. Going up from 1 to 2 reads
    // "étage 1", one less than the destination, since floor 1 is the house's own ground level.
    struct Row {
        std::string kind;
        Value data;
        int floor;
        std::string expected;
    };
    // The own plot is slot 1; slot 4 is someone else's.
    const std::vector<Row> rows{
        {"stair", {{"destination", 1}, {"house", "maison_rose"}}, 0, "Entrer : Maison rose"},
        {"stair", {{"destination", 2}}, 1, "Monter à l'étage 1"},
        {"stair", {{"destination", 0}}, 1, "Sortir de la maison"},
        {"stair", {{"destination", 1}}, 2, "Descendre"},
        {"lamp", {{"lit", true}}, 0, "Éteindre la lampe"},
        {"lamp", {{"lit", false}}, 0, "Allumer la lampe"},
        {"chest", {{"slot", 1}}, 0, "Ouvrir votre coffre"},
        {"chest", {{"slot", 4}}, 0, "Coffre privé"},
        {"bed", {{"slot", 1}}, 0, "Choisir ce lit comme foyer"},
        {"bed", {{"slot", 4}}, 0, "Lit privé"},
        {"table", {{"slot", 1}, {"kind", "stove"}}, 0, "Cuisiner au fourneau"},
        {"table", {{"slot", 1}, {"kind", "alembic"}}, 0, "Préparer un baume à l'alambic"},
        {"table", {{"slot", 1}}, 0, "Utiliser l'établi (bois et métal)"},
        {"table", {{"slot", 4}, {"kind", "stove"}}, 0, "Atelier privé"},
        {"rune", {{"index", 1}}, 0, "Toucher la rune de la lune"},
        {"travel", {{"destination", -10}}, 0, "Prendre la barque"},
        {"travel", {{"destination", -1}}, 0, "Accoster : le bourg"},
        {"travel", {{"destination", 1}}, 0, "Accoster : votre île"},
        {"crypt", {{"op", "enter"}, {"label", "Entrer dans la crypte de Talvane"}}, 0,
         "Entrer dans la crypte de Talvane"},
        {"revive", {{"peer", 7}, {"name", "Iris"}}, 0, "Relever Iris"},
        {"party", {{"peer", 7}, {"op", "accept"}, {"name", "Iris"}}, 0, "Rejoindre le groupe de Iris"},
        {"party", {{"peer", 7}, {"op", "invite"}, {"name", "Iris"}}, 0, "Inviter Iris dans le groupe"},
        {"gift", {{"peer", 7}, {"name", "Iris"}}, 0, "Offrir un cadeau à Iris"},
        {"stele", Value::object(), 0, "Lire la stèle"},
        {"fishing", {{"water", "lake"}}, 0, "Pêcher dans la mer"},
        {"market", Value::object(), 0, "Parler à la marchande"},
    };
    Targeting t;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind + " " + dump_json(row.data));
        // The floor is set even for kinds that do not depend on it, so no row inherits the floor
        // of the one before.
        t.game->player->set_elevation(row.floor, row.floor > 0 ? 1 : -1);
        EXPECT_EQ(t.game->interaction_prompt(made(row.kind, row.data)), row.expected);
    }
    // With several targets, the count follows; the cycling hint only outside touch mode.
    t.game->player->set_elevation(0, -1);
    // No update may run between this and the selection, as it would replace the list with what is
    // really nearby.
    t.game->interaction_choices = {made("stele", Value::object()), made("market", Value::object())};
    t.game->_select_interaction(1);
    // The index starts at 0 and the count on view at 1, so selecting 1 of two reads 2/2.
    EXPECT_EQ(t.scene.hud->prompt, "Parler à la marchande · 2/2 · F / clic stick droit : cible");
    EXPECT_TRUE(t.game->target_market);
    EXPECT_FALSE(t.game->target_stele);
    t.scene.hud->touch = true;
    // Touch mode drops the hint about the cycling key but keeps the count.
    t.game->_select_interaction(0);
    EXPECT_EQ(t.scene.hud->prompt, "Lire la stèle · 1/2");
}

TEST(PrototypeGameTargeting, CryptChoicesAndTheirBonuses) {
    Targeting t;
    // Asks crypt_choices directly, so candidates of other kinds such as the stele stay out of
    // these lists. Where the order between kinds matters, the full update is used instead.
    auto choice_ids = [&] {
        std::vector<std::string> found;
        for (const InteractionCandidate& entry : t.game->crypt_choices()) found.push_back(entry.id);
        return found;
    };
    // The ritual comes before reading the same stele, only while the soul is not whole.
    t.stand(TalvaneRuins::STELE() + Vec2{0, 8});
    // A new record starts with a whole soul, so standing at the stele offers no ritual yet.
    EXPECT_TRUE(choice_ids().empty());
    t.game->progress->soul = 50;
    t.game->_update_target();
    ASSERT_GE(t.game->interaction_choices.size(), 2u);
    EXPECT_EQ(t.game->interaction_choices[0].id, "crypt:soul");
    EXPECT_EQ(t.scene.hud->prompt.rfind("Rituel de l'Âme (1 pierre runique) · Âme 50 / 100 · 1/", 0), 0u);
    EXPECT_TRUE(offered(*t.game, "stele"));

    // The entrance answers at 23 px and no longer at 24, as the next pair of lines shows.
    t.stand(TalvaneCrypt::ENTRANCE() + Vec2{0, 23});
    EXPECT_EQ(choice_ids(), (std::vector<std::string>{"crypt:enter"}));
    t.stand(TalvaneCrypt::ENTRANCE() + Vec2{0, 24});
    EXPECT_TRUE(choice_ids().empty());

    // A closed arena offers only the way out.
    t.stand(TalvaneBreach::arrival());
    EXPECT_EQ(choice_ids(), (std::vector<std::string>{"crypt:rift_leave"}));

    // In the crypt, with the imprint: pushing comes before pulling the same block.
    const CryptState& state = t.game->world->crypt;
    // Block 0 is read next to find a place beside it, so there must be one.
    ASSERT_FALSE(state.blocks.empty());
    t.game->progress->imprints.push_back("traction");
    t.stand(TalvaneCrypt::center(TalvaneCrypt::block_cell(state, 0)) + Vec2{0, 10});
    // The spot is worked out from the block's cell. This confirms that it falls inside the crypt,
    // where pushing and pulling are on offer.
    ASSERT_TRUE(TalvaneCrypt::contains(t.game->player->position()));
    t.game->_update_target();
    std::vector<std::string> order = ids(*t.game);
    // Other candidates may stand before, between or after these two, so their positions are
    // compared instead of the whole list.
    const auto push = std::find(order.begin(), order.end(), "crypt:push");
    const auto pull = std::find(order.begin(), order.end(), "crypt:pull");
    ASSERT_NE(push, order.end());
    ASSERT_NE(pull, order.end());
    EXPECT_LT(push, pull);

    // Nothing of the crypt upstairs.
    t.game->player->set_elevation(1, 1);
    EXPECT_TRUE(choice_ids().empty());
}

TEST(PrototypeGameTargeting, NestPictureFollowsTheEggs) {
    Targeting t;
    t.game->_update_target();
    EXPECT_TRUE(t.game->nest_full);
    // An "eggs" entry equal to the current period means they have been taken in this period, which
    // empties the nest. A new record, or a cleared one below, has no entry and shows the nest
    // full.
    t.game->progress->farm.set("eggs", TalvaneFarm::period(TalvaneGarden::now()));
    t.game->_update_target();
    EXPECT_FALSE(t.game->nest_full);
    t.game->progress->farm = {};
    t.game->_update_target();
    EXPECT_TRUE(t.game->nest_full);
}

// --- dispatch ----------------------------------------------------------------

// Every call the press made, wherever it went: the session, the HUD. The actions that check their reach first
// answer from afar; the others are followed to the session.
std::vector<std::string> all_calls(const Targeting& t) {
    // Session calls are listed before HUD calls, so the result does not keep the order in which
    // the two were made. It is meant to be searched, not compared as a sequence.
    std::vector<std::string> calls;
    for (const std::string& call : t.scene.session->calls) calls.push_back("session:" + call);
    for (const std::string& call : t.scene.hud->calls) calls.push_back("hud:" + call);
    return calls;
}

TEST(PrototypeGameDispatch, EachKindCallsItsHandlerAndSetsItsCooldown) {
    // The expected calls must be among those made; further calls do not fail a row. The cooldown
    // is what must be left right after the press, and session puts the row in client mode, where
    // the action becomes a request.
    struct Row {
        std::string kind;
        Value data;
        std::vector<std::string> expected;
        double cooldown;
        bool session = false;
    };
    // Created before the table because two rows need the vendor's index from a real world. The
    // loop below then runs on this same instance.
    Targeting probe;
    // An index into the world's npcs, as the candidate's data carries it. If there were several
    // vendors the last would be kept.
    size_t vendor = 0;
    for (size_t i = 0; i < probe.game->world->npcs.size(); ++i) {
        if (probe.game->world->npcs[i]->kind == "vendor") vendor = i;
    }
    const Value cell = Value::array({2, 3});
    const std::vector<Row> rows{
        {"rune", {{"index", 2}}, {"hud:toast:Approchez-vous de la rune."}, 0.35},
        // Away from every dock and bank: the handlers' own refusals show they were reached.
        {"travel", {{"destination", -10}}, {"hud:toast:Approchez-vous du ponton."}, 0.6},
        {"farm", {{"source", "eggs"}}, {"hud:toast:Approchez-vous."}, 0.4},
        {"party", {{"peer", 7}, {"op", "invite"}, {"name", "P7"}}, {"session:request_party:invite:7"}, 0.5, true},
        {"revive", {{"peer", 7}, {"name", "P7"}}, {"session:request_revive:7"}, 0.5, true},
        {"crypt", {{"op", "enter"}, {"label", "x"}}, {"session:request_crypt:enter"}, 0.35, true},
        {"gift", {{"peer", 7}, {"name", "P7"}}, {"hud:show_gift:P7"}, 0.4, true},
        {"board", Value::object(), {"hud:toast:Approchez-vous du tableau d'entraide."}, 0.4},
        {"stele", Value::object(), {"hud:toast:" + TalvaneRunes::clue(TalvaneGarden::now()), "sound:chat"},
         0.4},
        {"commission", {{"npc", vendor}, {"entry", Value::object()}}, {"hud:toast:Approchez-vous de l'habitant."}, 0.4},
        {"npc", {{"npc", vendor}}, {"sound:chat"}, 0.3},
        {"market", Value::object(), {"hud:show_shop"}, 0.15},
        {"fishing", {{"water", "pond"}}, {"hud:toast:Approchez-vous de l'eau."}, 0.4},
        {"garden", {{"slot", 1}, {"cell", cell}, {"level", 0}, {"entry", Value::object()}},
         {"session:request_garden:1:2,3:"}, 0.32, true},
        {"table", {{"slot", 1}, {"cell", cell}, {"level", 0}}, {"hud:show_inventory:-2:table"}, 0.15},
        {"table", {{"slot", 4}, {"cell", cell}, {"level", 0}}, {"hud:toast:Cet établi appartient à un autre joueur."},
         0.15},
        {"bed", {{"slot", 1}, {"cell", cell}, {"level", 1}, {"revision", 5}}, {"session:request_home:bind:1:1:2,3:5"}, 0.32, true},
        {"lamp", {{"slot", 1}, {"cell", cell}, {"level", 0}, {"revision", 2}, {"lit", true}},
         {"sound:toggle", "session:request_build:toggle_light:1:2,3:torch:0:2:0"}, 0.32, true},
        {"stair", {{"slot", 1}, {"cell", Value::array({0, 0})}, {"source", 0}, {"destination", 1}},
         {"session:request_climb:1:0,0:0:0:1"}, 0.32, true},
    };
    Targeting& t = probe;
    // The party, revive and gift rows name peer 7, so that peer has to exist. It stands 10 px away
    // and is not down.
    t.add_peer(7, t.game->player->position() + Vec2{10, 0}, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind + " " + dump_json(row.data));
        t.scene.session->mode = row.session ? Mode::client : Mode::solo;
        // The wait set by the previous row would otherwise refuse this press.
        t.game->interaction_cooldown = 0.0;
        t.game->interaction_choices = {made(row.kind, row.data)};
        t.game->_select_interaction(0);
        // Cleared after the selection, so that what is searched below was caused by the press
        // itself.
        t.scene.session->calls.clear();
        t.scene.hud->calls.clear();
        // A new log for each row, made just before the press: a "chat" sound from an earlier row
        // cannot satisfy this one.
        SoundLog sounds;
        t.game->interact();
        std::vector<std::string> calls = all_calls(t);
        for (const std::string& name : sounds.names) calls.push_back("sound:" + name);
        for (const std::string& call : row.expected) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
        }
        EXPECT_DOUBLE_EQ(t.game->interaction_cooldown, row.cooldown);
    }
}

TEST(PrototypeGameDispatch, RefusedWhileModalCoolingDownOrDownAndReelsWhileFishing) {
    Targeting t;
    t.empty_spot();
    t.game->interaction_choices = {made("rune", {{"index", 1}})};
    t.game->_select_interaction(0);

    // Three refusals in turn, each undone before the next so that a single cause is in force at a
    // time: an open view, a wait of just 0.01 s, and a player who is down.
    t.scene.hud->modal = true;
    t.game->interact();
    t.scene.hud->modal = false;
    t.game->interaction_cooldown = 0.01;
    t.game->interact();
    t.game->interaction_cooldown = 0.0;
    t.game->player->set_down(true);
    t.game->interact();
    t.game->player->set_down(false);
    // The rune's handler was never reached (it would ask to come closer).
    EXPECT_EQ(t.scene.hud->count("toast:Approchez-vous de la rune."), 0);

    // A filled value means the line is out. The press then reels in and leaves the selected rune
    // alone.
    t.game->fishing = Value{{"water", "pond"}};
    t.game->interact();
    EXPECT_EQ(t.scene.hud->count("toast:Approchez-vous de la rune."), 0);
    // Reeled: the line is in, and the reel's own wait is set.
    EXPECT_TRUE(t.game->fishing.empty());
    EXPECT_DOUBLE_EQ(t.game->interaction_cooldown, 0.8);
}

TEST(PrototypeGameDispatch, EveryWaitIsOverAfterItsWholeNumberOfSteps) {
    // 0.35 s is 21 steps of 1/60 s; a sum of those steps lands a crumb short,
    // and a press on the step the wait ends must still act.
    Targeting t;
    // In steps of 1/60 s these are waits of 0.15, 0.35, 0.4, 0.5 and 0.8 s. The first four appear
    // in the table of handlers above and the last is the reel's.
    for (int steps : {9, 21, 24, 30, 48}) {
        const double wait = steps / 60.0;
        SCOPED_TRACE(wait);
        // All four waits are set to the same length and run down side by side, since they must
        // share the same rounding.
        for (double* left : {&t.game->interaction_cooldown, &t.game->attack_cooldown, &t.game->dodge_cooldown,
                             &t.game->use_cooldown}) {
            *left = wait;
        }
        // One step short, the wait must still be running, so the rounding may not end it early.
        // The final step must land on exactly zero, which is why the checks use EXPECT_EQ and
        // allow no tolerance.
        t.scene.frames(steps - 1);
        EXPECT_GT(t.game->interaction_cooldown, 0.0);
        t.scene.frames(1);
        EXPECT_EQ(t.game->interaction_cooldown, 0.0);
        EXPECT_EQ(t.game->attack_cooldown, 0.0);
        EXPECT_EQ(t.game->dodge_cooldown, 0.0);
        EXPECT_EQ(t.game->use_cooldown, 0.0);
    }
}

TEST(PrototypeGameDispatch, EmptyGardenCellAsksWhichSeedWhenSeveralAreHeld) {
    Targeting t;
    // Online the garden request goes to the session unchecked, so it shows what was asked.
    t.scene.session->mode = Mode::client;
    t.game->progress->items.set("carrot_seeds", 1);
    t.game->progress->items.set("potato_seeds", 1);
    const Value cell = Value::array({1, 0});
    t.game->interaction_choices = {made("garden", {{"slot", 1}, {"cell", cell}, {"entry", Value::object()}})};
    t.game->_select_interaction(0);
    t.game->interact();
    // The press stops at the question: until a seed is picked, nothing is sent to the session.
    EXPECT_EQ(t.scene.hud->count("choose_seed:carrot,potato"), 1);
    EXPECT_TRUE(t.scene.session->calls.empty());
    ASSERT_TRUE(t.scene.hud->seed_chosen);
    // Plays the part of the player's pick by calling the callback the HUD was given, which is why
    // it is asserted to be set just before.
    t.scene.hud->seed_chosen("potato");
    EXPECT_EQ(t.scene.session->calls, (std::vector<std::string>{"request_garden:1:1,0:potato"}));

    // A growing cell is harvested or refused by the handler, whatever the bag holds.
    t.scene.session->calls.clear();
    // The first press left a wait behind that would swallow this one.
    t.game->interaction_cooldown = 0.0;
    // A filled entry skips the question although both seeds are still in the bag, and the request
    // goes out with an empty seed at its end.
    t.game->interaction_choices = {
        made("garden", {{"slot", 1}, {"cell", cell}, {"entry", {{"crop", "carrot"}, {"planted", 1}}}})};
    t.game->_select_interaction(0);
    t.game->interact();
    EXPECT_EQ(t.scene.session->calls, (std::vector<std::string>{"request_garden:1:1,0:"}));
}

TEST(PrototypeGameDispatch, TheVendorOpensHerShopOnlyNearTheMarket) {
    Targeting t;
    size_t vendor = 0;
    for (size_t i = 0; i < t.game->world->npcs.size(); ++i) {
        if (t.game->world->npcs[i]->kind == "vendor") vendor = i;
    }
    t.game->interaction_choices = {made("npc", {{"npc", vendor}})};
    t.game->_select_interaction(0);
    // The market's reach includes 52 px and excludes 52.5. The second value is the number of
    // show_shop calls wanted; the 0.3 s wait is the same in both cases, so the press counts even
    // when no shop opens.
    for (const auto& [offset, shop] : std::vector<std::pair<double, int>>{{52.0, 1}, {52.5, 0}}) {
        SCOPED_TRACE(offset);
        t.scene.hud->calls.clear();
        t.game->interaction_cooldown = 0.0;
        t.stand(t.game->world->market_point + Vec2{offset, 0});
        t.game->interact();
        EXPECT_EQ(t.scene.hud->count("show_shop"), shop);
        EXPECT_DOUBLE_EQ(t.game->interaction_cooldown, 0.3);
    }
}

TEST(PrototypeGameDispatch, SteleShowsTheClueThenTheLoreThenTheClueAgain) {
    Targeting t;
    t.game->interaction_choices = {made("stele", Value::object())};
    t.game->_select_interaction(0);
    t.scene.hud->toasts.clear();
    // Four readings cover one full round and the start of the next: the clue, two pieces of lore,
    // the clue again. Without clearing the wait each time, the readings after the first would be
    // refused.
    for (int reading = 0; reading < 4; ++reading) {
        t.game->interaction_cooldown = 0.0;
        t.game->interact();
    }
    const std::string clue = TalvaneRunes::clue(TalvaneGarden::now());
    EXPECT_EQ(t.scene.hud->toasts, (std::vector<std::string>{clue, std::string(TalvaneRuins::LORE[0]),
                                                             std::string(TalvaneRuins::LORE[1]), clue}));
}

TEST(PrototypeGameDispatch, ThreeStrikesThroughTheLoopFellATree) {
    // No test mode here, so a press travels the whole way from the scripted key through the frame
    // loop to the strike.
    Targeting t(std::vector<std::string>{});
    t.scene.close_home_screen();
    // Past the short wait after a modal view closes.
    t.scene.frames(15);
    // Chosen before the tree is moved, so the tree placed 12 px above it is the sole candidate.
    const Vec2 here = t.empty_spot();
    PrototypeResource* tree = trees(*t.game).front();
    tree->set_position(here + Vec2{0, -12});
    t.stand(here);
    // 0.35 s apart: each press outlasts the 0.32 s cooldown of the one before.
    for (int strike = 0; strike < 3; ++strike) {
        t.scene.script.tap(t.scene.next_step(), Key::e);
        // 0.32 s is 19.2 steps of 1/60 s, so it takes 20 to run out and 21 leave one to spare.
        t.scene.frames(21);
    }
    // The strikes are counted back from the end, because starting the game may have shown toasts
    // of its own.
    const std::vector<std::string>& toasts = t.scene.hud->toasts;
    ASSERT_GE(toasts.size(), 3u);
    EXPECT_EQ(toasts[toasts.size() - 3], "Coupe  ·  1 / 3");
    EXPECT_EQ(toasts[toasts.size() - 2], "Coupe  ·  2 / 3");
    // The third strike shows the gain instead of "3 / 3", and the +3 has to match the wood in the
    // bag.
    EXPECT_EQ(toasts.back().rfind("+3", 0), 0u);
    EXPECT_EQ(t.game->progress->items.get("wood", 0), 3);
    // Felled: no longer offered, so the next pass selects nothing.
    EXPECT_EQ(t.game->target, nullptr);
}

TEST(PrototypeGameDispatch, ResourceOutOfReachOrStationLeavesTheKeyFree) {
    Targeting t;
    const Vec2 here = t.empty_spot();
    PrototypeResource* tree = trees(*t.game).front();
    tree->set_position(here + Vec2{0, -12});
    t.stand(here);
    t.game->_update_target();
    ASSERT_EQ(t.game->target, tree);
    // No update runs after this step, so the target is still the tree, now 42 px away. interact
    // has to check the reach again itself instead of relying on the last update.
    t.stand(here + Vec2{0, 30});
    t.game->interact();
    // A zero wait shows that the press was not used up, so the next one can act at once.
    EXPECT_DOUBLE_EQ(t.game->interaction_cooldown, 0.0);
    EXPECT_EQ(t.scene.hud->count("toast:Coupe"), 0);

    PrototypeResource* sawmill = t.game->world->resources.front();
    // The expected HUD call names the sawmill, so the test first confirms that the world's first
    // resource is one.
    ASSERT_EQ(sawmill->station_id(), "sawmill");
    t.stand(sawmill->position() + Vec2{0, 12});
    t.game->_update_target();
    ASSERT_EQ(t.game->target, sawmill);
    t.game->interact();
    EXPECT_EQ(t.scene.hud->count("show_inventory:" + std::to_string(sawmill->net_id) + ":sawmill"), 1);
    EXPECT_DOUBLE_EQ(t.game->interaction_cooldown, 0.0);
}

TEST(PrototypeGameDispatch, WorkbenchErrors) {
    Targeting t;
    PrototypeProgress& record = *t.game->progress;
    const Vec2i cell{3, 3};
    record.plot.furniture[0].set("craft_table:3,3", FurniturePiece{"craft_table"});
    // Hands the plot to the world's housing once the furniture is in it. The bench has to be in
    // place before this call.
    t.game->world->housing->configure(record.plot);
    // Cells are 16 px wide, so cell 3,3 begins 48 px from the level's origin on both axes. The
    // point used is 48 + 16 = 64 px across and 48 + 8 = 56 px down, and the distances in the rows
    // are counted from it.
    const Vec2 bench = TalvanePlot::level_origin(1, 0) + Vec2{cell.x * 16.0 + 16.0, cell.y * 16.0 + 8.0};
    const Value context{{"slot", 1}, {"level", 0}, {"cell", Value::array({3, 3})}, {"kind", "craft_table"}};
    // Changes one key in a copy, so a row differs from the usable case in a single respect and its
    // message has a single cause.
    auto with = [&](const char* key, Value value) {
        Value changed = context;
        changed[key] = std::move(value);
        return changed;
    };
    struct Row {
        const char* name;
        Value context;
        Vec2 at;
        int level;
        std::string expected;
    };
    // An empty text means the bench can be used. Its reach includes 47 px and excludes 47.5. An
    // unknown slot gets the same answer as no context at all, while a known plot without the piece
    // says that it was removed.
    const std::vector<Row> rows{
        {"usable", context, bench, 0, ""},
        {"47 px is still in reach", context, bench + Vec2{47, 0}, 0, ""},
        {"no context", Value::object(), bench, 0, "Approchez-vous de votre établi."},
        {"no plot there", with("slot", 9), bench, 0, "Approchez-vous de votre établi."},
        {"removed", with("cell", Value::array({4, 4})), bench, 0, "Cet atelier a été retiré."},
        {"other floor", context, bench, 1, "Rejoignez l'établi à son étage."},
        {"too far", context, bench + Vec2{47.5, 0}, 0, "Approchez-vous de l'établi."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        t.game->player->set_elevation(row.level, row.level > 0 ? 1 : -1);
        t.game->player->set_position(row.at);
        EXPECT_EQ(t.game->table_error(row.context), row.expected);
    }
    // A copy of the player's own plot, bench included, moved to slot 5: the furniture is there, so
    // the refusal comes from whose plot it is.
    TalvanePlot other = record.plot;
    other.slot = 5;
    t.game->world->housing->configure(other);
    t.game->player->set_elevation(0, -1);
    // The player is still where the last row left it and was not moved to this bench, yet the
    // answer is about the owner.
    EXPECT_EQ(t.game->table_error(with("slot", 5)), "Cet établi appartient à un autre joueur.");
}

}  // namespace
