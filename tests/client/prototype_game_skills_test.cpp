/*
 * Exercises casting, talents, class changes and emotes on a real PrototypeGame with a logging
 * session and HUD. cast_skill finds the skill from the slot and the record's class, checks
 * cooldown, energy and floor, then applies the effect itself in solo play or sends a request in
 * client mode. Both table tests build a new scene for each row, so energy, cooldowns and enemy
 * health cannot carry over. Refusals show up as toasts or class results, successes as changes to
 * the record, the slimes or the buffs.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_skill_fx.h"
#include "engine/scene/y_sort.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/prototype_world.h"

namespace {

// Enough hunter experience for every talent point.
constexpr int64_t HUNTER_MASTER = TalvaneJobs::MAX_XP;

// Returns the first non-empty label text found depth first in the player's bubble. A missing
// bubble, a hidden one and one without text all give an empty string, so that result does not tell
// them apart.
std::string bubble_text(const PrototypePlayer& player) {
    if (player.bubble() == nullptr || !player.bubble()->is_visible()) return {};
    // A lambda declared with auto could not call itself by name in its own body, hence the
    // std::function captured by reference.
    std::function<std::string(const Node&)> find = [&find](const Node& node) -> std::string {
        if (const auto* label = dynamic_cast<const Label*>(&node)) return label->text();
        for (const Node* child : node.children()) {
            if (std::string text = find(*child); !text.empty()) return text;
        }
        return {};
    };
    return find(*player.bubble());
}

TEST(PrototypeGameSkills, CastChecksUseTheTalentCost) {
    struct Row {
        const char* name;
        std::string class_id;
        std::vector<std::string> talents;
        double energy;
        double ready_in;  // of the slot 0 skill
        int floor;
        std::string toast;  // "" when the cast goes through
    };
    // The cooldown row has 2.2 s left and must read 3, rounded up. Spark costs 10 energy, so 8 is
    // too little; with the talent it costs 10 - 4 = 6, so 8 is enough and 2 remain.
    const std::vector<Row> rows{
        {"cooldown shows whole seconds up", "warrior", {}, 100, 2.2, 0, "Frappe lourde : encore 3 s."},
        {"energy below the cost", "mage", {}, 8, 0, 0, "Pas assez d'énergie."},
        {"the talent lowers the cost by 4", "mage", {"m_barrier", "m_focus"}, 8, 0, 0, ""},
        {"upstairs", "warrior", {}, 100, 0, 1, "Les compétences se lancent au rez-de-chaussée."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameScene scene({"--test-mode"});
        PrototypeGame* game = scene.start();
        game->player->set_position({480, 320});
        PrototypeProgress& record = *game->progress;
        record.class_id = row.class_id;
        if (!row.talents.empty()) record.talents.set(row.class_id, row.talents);
        const std::string skill = row.class_id == "mage" ? "spark" : "heavy_strike";
        game->energy = row.energy;
        // A cooldown is kept as the clock time at which the skill is ready again, not as time
        // left, so the row's value is added to the clock. With 0 the skill is ready at once.
        game->skill_ready.set(skill, game->skill_clock + row.ready_in);
        if (row.floor != 0) game->player->set_elevation(row.floor, 1);
        // Drops the toasts shown while starting, so a refusal can be compared as the complete
        // list.
        scene.hud->toasts.clear();

        game->cast_skill(0);
        if (row.toast.empty()) {
            // Just one row has an empty toast, so this branch can state the mage's numbers
            // outright: cost 6 and 1.5 s until the next cast. A second successful row with another
            // skill would need them moved into the table.
            EXPECT_DOUBLE_EQ(game->energy, row.energy - 6);
            EXPECT_DOUBLE_EQ(*game->skill_ready.find(skill), game->skill_clock + 1.5);
            EXPECT_EQ(scene.hud->last_toast(), "Étincelle");
        } else {
            EXPECT_EQ(scene.hud->toasts, (std::vector<std::string>{row.toast}));
            // A refused cast must cost nothing.
            EXPECT_DOUBLE_EQ(game->energy, row.energy);
        }
    }
}

TEST(PrototypeGameSkills, ModalOrBuildModeCastsNothingAndOnlineSpendsAtOnce) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.hud->toasts.clear();
    scene.hud->modal = true;
    // An open view swallows the cast without a word: no toast, and the energy stays at 100.
    game->cast_skill(0);
    EXPECT_TRUE(scene.hud->toasts.empty());
    EXPECT_DOUBLE_EQ(game->energy, 100.0);

    scene.hud->modal = false;
    scene.session->mode = FakeSession::Mode::client;
    scene.session->request_result = -1;
    // The facing travels with the request, so it is fixed here to give a known "1,0" in the
    // session's log.
    game->player->facing = {1, 0};
    game->cast_skill(0);
    // 15 of the 100 energy are gone and the cooldown is running although the request answered -1.
    // The client spends at the moment of casting and does not roll back on that answer.
    EXPECT_DOUBLE_EQ(game->energy, 85.0);
    ASSERT_NE(game->skill_ready.find("heavy_strike"), nullptr);
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_skill:0:1,0"}));
    EXPECT_TRUE(scene.hud->toasts.empty());
}

// Two slimes ahead of the player along +x, 20 and 30 px away.
struct Range {
    // Binds to scene.game, so scene.start() must come first and the scene must outlive this
    // object. The first wild area needs at least two guards.
    explicit Range(GameScene& scene) : game(*scene.game) {
        near = game.world->wild_content[0].guards[0];
        far = game.world->wild_content[0].guards[1];
        // Measured from the spawn point rather than the current position, so the layout does not
        // depend on where the slime has wandered.
        const Vec2 here = near->spawn + Vec2{-40, 0};
        game.player->set_position(here);
        game.player->facing = {1, 0};
        near->set_position(here + Vec2{20, 0});
        far->set_position(here + Vec2{30, 1});
    }
    PrototypeGame& game;
    TalvaneEnemy* near;
    TalvaneEnemy* far;
};

TEST(PrototypeGameSkills, EffectsByShape) {
    struct Row {
        const char* name;
        std::string class_id;
        int slot;
        int64_t near_loss;
        int64_t far_loss;
        // Holds what is particular to the skill's shape. It may be empty, and the loop then skips
        // it.
        std::function<void(PrototypeGame&, const Range&)> check;
    };
    // The two numbers after the slot are the health the near and the far slime must lose. Spark
    // gives 13 and 0 because it stops at the nearest, whirlwind 14 and 14; two zeros mark a skill
    // that leaves the slimes alone.
    const std::vector<Row> rows{
        {"spark hits only the nearest on its line", "mage", 0, 13, 0, {}},
        {"whirlwind hits every enemy in its circle", "warrior", 1, 14, 14, {}},
        {"frost bolt slows what it hits", "mage", 1, 10, 10,
         [](PrototypeGame&, const Range& range) {
             EXPECT_DOUBLE_EQ(range.near->slow_time, 3.0);
             EXPECT_DOUBLE_EQ(range.far->slow_time, 3.0);
         }},
        {"charge dashes along the line", "warrior", 2, 12, 12,
         [](PrototypeGame& game, const Range&) { EXPECT_GT(game.player->dodge_time(), 0.0); }},
        {"war cry guards the caster", "warrior", 3, 0, 0,
         [](PrototypeGame& game, const Range&) {
             // guard_until is optional, so it is asserted before it is read. ASSERT_TRUE returns
             // from the enclosing function, which works here because the lambda returns void.
             ASSERT_TRUE(game.buffs.guard_until.has_value());
             EXPECT_DOUBLE_EQ(*game.buffs.guard_until, game.skill_clock + 6.0);
             // A skill that hurts nobody must not put the caster in combat.
             EXPECT_EQ(game.combat_time, 0.0);
         }},
        {"barrier shields for 8 s", "mage", 3, 0, 0,
         [](PrototypeGame& game, const Range&) {
             EXPECT_EQ(game.buffs.shield, 30);
             EXPECT_DOUBLE_EQ(*game.buffs.shield_until, game.skill_clock + 8.0);
         }},
        {"a heal on an ally heals the player alone", "healer", 0, 0, 0,
         [](PrototypeGame& game, const Range&) {
             // Health is set to 50 before the cast, so the heal is worth 28. The record and the
             // avatar each hold the value and have to agree.
             EXPECT_EQ(game.progress->health, 78);
             EXPECT_EQ(game.player->health(), 78);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameScene scene({"--test-mode"});
        PrototypeGame* game = scene.start();
        Range range(scene);
        game->progress->class_id = row.class_id;
        game->progress->health = 50;
        // Counted before the cast, so that exactly one added child can be asked for afterwards.
        const size_t effects = game->world->actors->children().size();

        game->cast_skill(row.slot);
        EXPECT_EQ(range.near->max_health() - range.near->health(), row.near_loss);
        EXPECT_EQ(range.far->max_health() - range.far->health(), row.far_loss);
        if (row.near_loss > 0) {
            // A hit sets the combat timer to its full length. Exact equality holds because no
            // frame runs between the cast and this check.
            EXPECT_EQ(game->combat_time, TalvaneCombat::COMBAT_DURATION);
        }
        if (row.check) row.check(*game, range);
        // Every solo cast draws its flash among the actors.
        EXPECT_EQ(game->world->actors->children().size(), effects + 1);
        EXPECT_NE(dynamic_cast<TalvaneSkillFx*>(game->world->actors->children().back()), nullptr);
    }
}

TEST(PrototypeGameSkills, ADoubleDefeatShowsTheLastLootAndGrantsBoth) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    Range range(scene);
    // Whirlwind takes 14 from each slime, so both are weakened by 20 first to let a single cast
    // finish them together.
    range.near->take_damage(20, TalvaneEnemy::Key{std::string("test")});
    range.far->take_damage(20, TalvaneEnemy::Key{std::string("test")});
    game->cast_skill(1);  // whirlwind
    EXPECT_FALSE(range.near->alive());
    EXPECT_FALSE(range.far->alive());
    // Both defeats pay out although one toast remains on view: 1 + 1 gel and 10 + 10 hunter
    // experience.
    EXPECT_EQ(game->progress->quantity("slime_gel"), 2);
    EXPECT_EQ(TalvaneJobs::xp(*game->progress, "hunter"), 20);
    EXPECT_EQ(scene.hud->last_toast(), "Gobelin vaincu ! +1 gelée visqueuse.");
}

TEST(PrototypeGameSkills, TalentsLearnAndResetPerClass) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    PrototypeProgress& record = *game->progress;
    // Talent points come from hunter experience, so without this the requests below would have no
    // points to spend.
    record.jobs.set("hunter", HUNTER_MASTER);

    game->request_talent("w_heavy");
    EXPECT_EQ(scene.hud->class_result, "Talent appris : Coup appuyé.");
    EXPECT_EQ(scene.hud->count("refresh_classes"), 1);
    // Learning in combat is allowed; only the reset waits.
    game->combat_time = 2.0;
    game->request_talent("w_sweep");
    EXPECT_EQ(record.talents.find("warrior")->size(), 2u);
    game->request_talent("reset");
    EXPECT_EQ(scene.hud->class_result, "Réinitialisez vos talents hors combat.");
    game->combat_time = 0.0;

    // Set on the record directly, without request_class: the mage starts with no talents while the
    // warrior's two stay stored under their own class.
    record.class_id = "mage";
    game->request_talent("reset");
    EXPECT_EQ(scene.hud->class_result, "Aucun talent à reprendre.");
    game->request_talent("m_spark");
    game->request_talent("reset");
    EXPECT_EQ(scene.hud->class_result, "Talents repris : vos points sont de nouveau libres.");
    // A reset removes the class's entry altogether instead of leaving an empty list.
    EXPECT_EQ(record.talents.find("mage"), nullptr);
    // The warrior's tree is another class's: untouched.
    ASSERT_NE(record.talents.find("warrior"), nullptr);
    EXPECT_EQ(*record.talents.find("warrior"), (std::vector<std::string>{"w_heavy", "w_sweep"}));

    // Static, so it runs on a bare record without a game. The warrior's talent is unknown here
    // because the record is now a mage's.
    EXPECT_EQ(PrototypeGame::apply_talent(record, "w_heavy", false).message, "Talent inconnu pour cette classe.");

    scene.session->mode = FakeSession::Mode::client;
    // With -1 from the session the player is asked to wait, and the record stays as it was: in a
    // session the talent is not learned locally in advance.
    scene.session->request_result = -1;
    game->request_talent("m_spark");
    EXPECT_EQ(scene.hud->last_toast(), "Connexion en cours. Patientez.");
    EXPECT_EQ(record.talents.find("mage"), nullptr);
}

TEST(PrototypeGameSkills, ClassChangesOnlyOutOfCombat) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    PrototypeProgress& record = *game->progress;
    // Values no reset would produce, so the checks can show that changing class neither refills
    // the energy nor clears a cooldown.
    game->energy = 40.0;
    game->skill_ready.set("heavy_strike", 99.0);

    game->combat_time = 1.0;
    game->request_class("mage");
    EXPECT_EQ(record.class_id, "warrior");
    EXPECT_EQ(scene.hud->class_result, "Changez de classe hors combat.");

    game->combat_time = 0.0;
    game->request_class("archer");
    EXPECT_EQ(record.class_id, "archer");
    EXPECT_EQ(scene.hud->class_result, "Vous suivez désormais la voie du archer.");
    EXPECT_DOUBLE_EQ(game->energy, 40.0);
    EXPECT_DOUBLE_EQ(*game->skill_ready.find("heavy_strike"), 99.0);

    // An unknown class is dropped in silence, with no HUD call at all.
    scene.hud->calls.clear();
    game->request_class("pirate");
    EXPECT_TRUE(scene.hud->calls.empty());
    EXPECT_EQ(record.class_id, "archer");

    scene.session->mode = FakeSession::Mode::client;
    scene.hud->classes = true;
    // In a session the class is asked for and the panel closed, but the record still says archer
    // because nothing is changed locally.
    game->request_class("mage");
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_class:mage"}));
    EXPECT_FALSE(scene.hud->classes);
    EXPECT_EQ(record.class_id, "archer");
}

TEST(PrototypeGameSkills, Emotes) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // The open chat tells whether an emote was taken: an unknown one leaves it open, a known one
    // closes it.
    scene.hud->chat = true;
    game->send_emote("pirouette");
    EXPECT_TRUE(scene.hud->chat);
    EXPECT_EQ(bubble_text(*game->player), "");

    game->send_emote("salut");
    EXPECT_FALSE(scene.hud->chat);
    EXPECT_EQ(bubble_text(*game->player), "* Vous salue de la main *");
    // The name in the bubble comes from the character. Before one was set, the text above spoke of
    // "Vous".
    game->progress->character = Value{{"name", "Ana"}, {"look", "default"}};
    game->send_emote("ici");
    EXPECT_EQ(bubble_text(*game->player), "* Ana fait signe : par ici ! *");

    scene.session->mode = FakeSession::Mode::client;
    // Online an emote leaves as a chat command, its id behind a slash.
    game->send_emote("danse");
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_chat:/danse"}));
}

}  // namespace
