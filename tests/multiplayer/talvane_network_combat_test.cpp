#include <gtest/gtest.h>

#include <fmt/printf.h>

#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_skill_fx.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_soul.h"
#include "engine/core/files.h"
#include "engine/scene/y_sort.h"
#include "multiplayer/session_server.h"
#include "multiplayer/talvane_party.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"

namespace {

// Far from every enemy of the world: the fights below bring their own.
constexpr Vec2 FIELD{700, 420};

// A dedicated server with three players standing apart in an empty field.
struct Field {
    Field() {
        ana = server.join("Ana", secret_of('a'));
        bea = server.join("Bea", secret_of('b'));
        cai = server.join("Cai", secret_of('c'));
        place(ana, FIELD);
        place(bea, FIELD + Vec2{400, 0});
        place(cai, FIELD + Vec2{0, 400});
        server.pump(1);
    }
    TalvaneNetwork& session() { return server.session(); }
    AccountRecord& record(int id) { return *session().accounts.find(id); }
    PrototypeProgress& progress(int id) { return *record(id).progress; }
    PrototypePlayer& actor(int id) { return **session().actor_map.find(id); }
    RawPeer& peer(int id) { return *server.peers[static_cast<std::size_t>(id - ana)]; }
    void place(int id, Vec2 at, int floor = 0) {
        actor(id).set_elevation(floor, floor > 0 ? 0 : -1);
        actor(id).set_position(at);
    }
    void knock_down(int id) {
        record(id).down_until = session().elapsed + TalvaneSoul::DOWN_TIME;
        progress(id).health = 0;
        actor(id).set_down(true);
    }
    std::vector<std::string> notices(int id) {
        std::vector<std::string> out;
        for (const Value& args : peer(id).of("_combat_notice")) out.push_back(args[0].get<std::string>());
        return out;
    }
    std::string last_notice(int id) {
        const auto all = notices(id);
        return all.empty() ? std::string() : all.back();
    }
    std::string last_receipt(int id) {
        const auto all = peer(id).of("_receipt");
        return all.empty() ? std::string() : all.back()[1].get<std::string>();
    }
    // Living enemies of a kind, nearest the field first.
    std::vector<TalvaneEnemy*> enemies(std::string_view kind, std::size_t count) {
        std::vector<TalvaneEnemy*> out;
        for (TalvaneEnemy* enemy : server.world().enemies) {
            if (enemy->alive() && enemy->kind() == kind && out.size() < count) out.push_back(enemy);
        }
        EXPECT_EQ(out.size(), count);
        return out;
    }
    void make_dir_at_temp(int id) { files::make_dirs(record(id).path + ".tmp"); }

    DedicatedServer server;
    int ana = 0, bea = 0, cai = 0;
    int64_t request = 0;
};

TEST(TalvaneNetworkCombat, AGuardHalvesABlowRoundedUpAndAShieldTakesWhatItHas) {
    Field field;
    TalvaneNetwork& session = field.session();
    struct Row {
        const char* name;
        double guard_for;  // s from now; 0 for none, negative for one run out
        int64_t shield;
        int64_t hit;
        int64_t health;
        int64_t shield_left;
    };
    const Row rows[] = {
        {"bare", 0, 0, 10, 90, 0},
        {"guard: 7 takes 4", 5, 0, 7, 96, 0},
        {"a guard run out", -1, 0, 7, 93, 0},
        {"shield of 25 takes 10 whole", 0, 25, 10, 100, 15},
        {"shield of 3 takes 3 of 10", 0, 3, 10, 93, 0},
        {"guard then shield: 10 → 5 → 0", 5, 25, 10, 100, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AccountRecord& ana = field.record(field.ana);
        ana.progress->health = 100;
        ana.buffs = {};
        if (row.guard_for != 0) ana.buffs.guard_until = session.elapsed + row.guard_for;
        if (row.shield > 0) {
            ana.buffs.shield = row.shield;
            ana.buffs.shield_until = session.elapsed + TalvaneSkills::SHIELD_TIME;
        }
        ana.combat_until = 0;
        session._damage_player(field.ana, row.hit);
        EXPECT_EQ(ana.progress->health, row.health);
        EXPECT_EQ(field.actor(field.ana).health(), row.health);
        EXPECT_EQ(ana.buffs.shield, row.shield_left);
        // Even a blow the shield takes whole starts a fight.
        EXPECT_DOUBLE_EQ(ana.combat_until, session.elapsed + TalvaneCombat::COMBAT_DURATION);
    }
    // Inside a dodge's window the blow is not taken at all.
    AccountRecord& ana = field.record(field.ana);
    ana.progress->health = 100;
    ana.combat_until = 0;
    field.actor(field.ana).start_dodge({1, 0});
    session._damage_player(field.ana, 30);
    EXPECT_EQ(ana.progress->health, 100);
    EXPECT_EQ(ana.combat_until, 0);
}

TEST(TalvaneNetworkCombat, ABlowToZeroDownsThePlayerOnlyWithAStandingAllyOnItsFloorWithin160Px) {
    struct Row {
        const char* name;
        double ally_gap;
        int ally_floor;
        bool ally_down;
        bool downed;
    };
    const Row rows[] = {
        {"ally 150 px away", 150, 0, false, true},  {"ally exactly 160 px away", 160, 0, false, true},
        {"ally 161 px away", 161, 0, false, false}, {"ally on another floor", 150, 1, false, false},
        {"ally down too", 150, 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Field field;
        TalvaneNetwork& session = field.session();
        field.place(field.bea, FIELD + Vec2{row.ally_gap, 0}, row.ally_floor);
        // Cai stands upstairs within reach of the call: the call ignores floors.
        field.place(field.cai, FIELD + Vec2{0, 100}, 1);
        if (row.ally_down) field.knock_down(field.bea);
        field.progress(field.ana).soul = 70;
        field.progress(field.ana).health = 8;
        session._damage_player(field.ana, 10);
        field.server.pump(2);
        const AccountRecord& ana = field.record(field.ana);
        if (row.downed) {
            EXPECT_NEAR(ana.down_until, session.elapsed - 2.0 / 60 + TalvaneSoul::DOWN_TIME, 1e-6);
            EXPECT_TRUE(field.actor(field.ana).down());
            EXPECT_EQ(ana.progress->soul, 70);
            EXPECT_EQ(ana.progress->health, 0);
            EXPECT_EQ(field.notices(field.ana),
                      std::vector<std::string>{"À terre ! Un allié peut vous relever pendant 20 s."});
            EXPECT_EQ(field.last_notice(field.bea), "Ana est à terre : approchez-vous et relevez-le !");
            EXPECT_EQ(field.last_notice(field.cai), "Ana est à terre : approchez-vous et relevez-le !");
        } else {
            EXPECT_EQ(ana.down_until, 0);
            EXPECT_FALSE(field.actor(field.ana).down());
            EXPECT_EQ(ana.progress->soul, 60);
            EXPECT_EQ(ana.progress->health, 100);
            EXPECT_EQ(ana.combat_until, 0);
            EXPECT_EQ(field.actor(field.ana).position(), TalvaneCombat::RESPAWN());
            EXPECT_EQ(field.actor(field.ana).floor_index, 0);
            ASSERT_EQ(field.notices(field.ana).size(), 1u);
            EXPECT_EQ(field.last_notice(field.ana).rfind("Mis à terre !", 0), 0u);
            EXPECT_TRUE(field.notices(field.cai).empty());
            // Written at once.
            PrototypeProgress saved;
            ASSERT_TRUE(saved.load_from(ana.path));
            EXPECT_EQ(saved.soul, 60);
        }
    }
}

TEST(TalvaneNetworkCombat, ADownThatRunsOutDefeatsAndARevivalWithin44PxCostsNoSoul) {
    Field field;
    TalvaneNetwork& session = field.session();
    field.place(field.bea, FIELD + Vec2{45, 0});
    field.progress(field.ana).soul = 10;
    field.progress(field.ana).health = 5;
    session._damage_player(field.ana, 5);
    ASSERT_TRUE(field.actor(field.ana).down());
    // Down players are no enemy's target and do not regenerate.
    field.server.pump(60 * 19);
    EXPECT_TRUE(field.actor(field.ana).down());
    EXPECT_EQ(field.progress(field.ana).health, 0);
    field.server.pump(62);
    EXPECT_FALSE(field.actor(field.ana).down());
    EXPECT_EQ(field.progress(field.ana).soul, 0);
    // Broken: full health is 50.
    EXPECT_EQ(field.progress(field.ana).health, TalvaneSoul::BROKEN_HEALTH);
    EXPECT_EQ(field.actor(field.ana).position(), TalvaneCombat::RESPAWN());
    EXPECT_EQ(field.last_notice(field.ana).rfind("Mis à terre !", 0), 0u);
}

TEST(TalvaneNetworkCombat, RevivalRefusesInOrderAndReachesAt44PxNot45) {
    Field field;
    TalvaneNetwork& session = field.session();
    struct Row {
        const char* name;
        int64_t target;
        bool target_down;
        bool reviver_down;
        double gap;
        const char* answer;
    };
    const int64_t bea = field.bea;
    const Row rows[] = {
        {"oneself", field.ana, true, false, 10, "Personne à relever ici."},
        {"absent peer", 99, true, false, 10, "Personne à relever ici."},
        {"no peer id", -1, true, false, 10, "Personne à relever ici."},
        {"beyond every peer id", int64_t{1} << 40, true, false, 10, "Personne à relever ici."},
        {"host's id on a dedicated server", 1, true, false, 10, "Personne à relever ici."},
        {"standing, reviver down too", bea, false, true, 10, "Personne à relever ici."},
        {"reviver down", bea, true, true, 10, "Vous êtes vous-même à terre."},
        {"45 px", bea, true, false, 45, "Approchez-vous pour relever Bea."},
        {"44 px", bea, true, false, 44, "Vous relevez Bea."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field.record(field.ana).down_until = 0;
        field.actor(field.ana).set_down(false);
        field.record(field.bea).down_until = 0;
        field.actor(field.bea).set_down(false);
        if (row.target_down) field.knock_down(field.bea);
        if (row.reviver_down) field.knock_down(field.ana);
        field.progress(field.bea).soul = 80;
        field.place(field.bea, FIELD + Vec2{0, row.gap});
        field.peer(field.ana).send("_revive_command", Value::array({++field.request, row.target}));
        field.server.pump(2);
        EXPECT_EQ(field.last_receipt(field.ana), row.answer);
        // Past the action limit's window before the next row.
        field.server.pump(60);
    }
    EXPECT_FALSE(field.actor(field.bea).down());
    EXPECT_EQ(field.record(field.bea).down_until, 0);
    EXPECT_EQ(field.progress(field.bea).soul, 80);
    EXPECT_GE(field.progress(field.bea).health, TalvaneSoul::REVIVE_HEALTH);
    EXPECT_EQ(field.notices(field.bea).back(), "Ana vous relève ! Aucune perte d'Âme.");
    ASSERT_FALSE(field.peer(field.bea).of("_progress_push").empty());
    PrototypeProgress saved;
    ASSERT_TRUE(saved.load_from(field.record(field.bea).path));
    EXPECT_EQ(saved.health, TalvaneSoul::REVIVE_HEALTH);
}

TEST(TalvaneNetworkCombat, CalmPlayersRegainFourPointsASecondUpToTheirSoulsLimitAndTheFileFollows) {
    Field field;
    field.progress(field.ana).health = 40;
    field.record(field.ana).combat_until = 0;
    field.progress(field.bea).health = 40;
    field.progress(field.bea).soul = 0;
    field.record(field.bea).combat_until = 0;
    // Cai is in a fight and gains nothing.
    field.progress(field.cai).health = 40;
    field.record(field.cai).combat_until = field.session().elapsed + 100;
    field.server.pump(60 * 15 - 6);
    EXPECT_LT(field.progress(field.ana).health, 100);
    field.server.pump(8);
    EXPECT_EQ(field.progress(field.ana).health, 100);
    EXPECT_EQ(field.actor(field.ana).health(), 100);
    EXPECT_EQ(field.progress(field.bea).health, 50);
    EXPECT_EQ(field.progress(field.cai).health, 40);
    field.server.pump(TalvaneNetwork::SAVE_STEPS);
    PrototypeProgress saved;
    ASSERT_TRUE(saved.load_from(field.record(field.ana).path));
    EXPECT_EQ(saved.health, 100);
}

TEST(TalvaneNetworkCombat, ASwingIsIgnoredSilentlyUnlessItsSequenceDirectionFloorAndCooldownAllowIt) {
    Field field;
    TalvaneNetwork& session = field.session();
    field.place(field.bea, FIELD + Vec2{100, 0});
    int64_t sequence = 0;
    const auto swing = [&](int64_t seq, Vec2 direction) {
        field.peer(field.ana).send("_attack_command",
                                   Value::array({seq, Value::array({direction.x, direction.y})}));
        field.server.pump(1);
    };
    const auto effects = [&] { return field.peer(field.bea).of("_action_effect").size(); };

    swing(++sequence, {1, 0});
    ASSERT_EQ(effects(), 1u);
    EXPECT_EQ(field.peer(field.bea).of("_action_effect").back()[2], "sword");
    EXPECT_TRUE(field.peer(field.ana).of("_action_effect").empty());
    EXPECT_NEAR(field.record(field.ana).combat_until, session.elapsed + 6.0, 1e-6);
    // 0.4 s after: still cooling down.
    field.server.pump(23);
    swing(++sequence, {1, 0});
    EXPECT_EQ(effects(), 1u);
    // 0.45 s after the first.
    field.server.pump(2);
    swing(++sequence, {1, 0});
    EXPECT_EQ(effects(), 2u);

    struct Row {
        const char* name;
        int64_t sequence;
        Vec2 direction;
        int floor;
        bool down;
    };
    field.server.pump(60);
    const Row ignored[] = {
        {"a repeated sequence", sequence, {1, 0}, 0, false},
        {"a sequence too far ahead", sequence + 1'000'001, {1, 0}, 0, false},
        {"a direction too short", sequence + 1, {0.05, 0}, 0, false},
        {"a direction too long", sequence + 2, {1.5, 0}, 0, false},
        {"upstairs", sequence + 3, {1, 0}, 1, false},
        {"down", sequence + 4, {1, 0}, 0, true},
    };
    for (const Row& row : ignored) {
        SCOPED_TRACE(row.name);
        field.place(field.ana, FIELD, row.floor);
        if (row.down) field.knock_down(field.ana);
        swing(row.sequence, row.direction);
        field.server.pump(40);
        EXPECT_EQ(effects(), 2u);
        EXPECT_TRUE(field.notices(field.ana).empty());
    }
}

TEST(TalvaneNetworkCombat, ASwingFellingTwoEnemiesGrantsBothLootsSendsOneNoticeAndSharesEachKill) {
    Field field;
    // Bea fights beside Ana in her party; Cai, in it too, is out of reach.
    field.session().parties[7] = {field.ana, field.bea, field.cai};
    for (const int id : {field.ana, field.bea, field.cai}) field.record(id).party = 7;
    field.place(field.bea, FIELD + Vec2{200, 0});
    std::vector<TalvaneEnemy*> slimes = field.enemies("slime", 2);
    for (TalvaneEnemy* slime : slimes) {
        slime->set_position(FIELD + Vec2{10, 0});
        slime->take_damage(slime->max_health() - TalvaneCombat::ATTACK_DAMAGE,
                           TalvaneEnemy::Key{std::string("x")});
    }
    const int64_t gel = field.progress(field.ana).items.get("slime_gel", 0);
    field.peer(field.ana).send("_attack_command", Value::array({1, Value::array({1, 0})}));
    field.server.pump(2);
    EXPECT_FALSE(slimes[0]->alive());
    EXPECT_FALSE(slimes[1]->alive());
    EXPECT_EQ(field.progress(field.ana).items.get("slime_gel", 0), gel + 2);
    EXPECT_EQ(field.notices(field.ana), std::vector<std::string>{"Gobelin vaincu ! +1 gelée visqueuse."});
    EXPECT_EQ(field.peer(field.ana).of("_progress_push").size(), 1u);
    EXPECT_EQ(field.progress(field.bea).jobs.get("hunter", 0), 2 * TalvaneParty::shared_xp("slime"));
    EXPECT_EQ(field.progress(field.cai).jobs.get("hunter", 0), 0);
    PrototypeProgress saved;
    ASSERT_TRUE(saved.load_from(field.record(field.ana).path));
    EXPECT_EQ(saved.items.get("slime_gel", 0), gel + 2);
}

TEST(TalvaneNetworkCombat, ACastIsRefusedWithTheRulesTextAndSpendsNothing) {
    Field field;
    TalvaneNetwork& session = field.session();
    const auto cast = [&](int64_t slot) {
        field.peer(field.ana).send("_skill_command",
                                   Value::array({++field.request, slot, Value::array({1, 0})}));
        field.server.pump(1);
        return field.last_notice(field.ana);
    };
    struct Row {
        const char* name;
        int64_t slot;
        int floor;
        double energy;
        bool down;
        const char* notice;
    };
    const Row rows[] = {
        {"slot 4", 4, 0, 100, false, "Compétence inconnue."},
        {"slot -1", -1, 0, 100, false, "Compétence inconnue."},
        {"slot 2^40", int64_t{1} << 40, 0, 100, false, "Compétence inconnue."},
        {"down", 0, 0, 100, true, "Vous êtes à terre."},
        {"upstairs", 0, 1, 100, false, "Les compétences se lancent au rez-de-chaussée."},
        {"14 energy for 15", 0, 0, 14, false, "Pas assez d'énergie."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field.place(field.ana, FIELD, row.floor);
        field.record(field.ana).down_until = 0;
        if (row.down) field.knock_down(field.ana);
        field.record(field.ana).energy = row.energy;
        const double energy = field.record(field.ana).energy;
        EXPECT_EQ(cast(row.slot), row.notice);
        // Energy refills by the step only.
        EXPECT_NEAR(field.record(field.ana).energy, std::min(100.0, energy + 12.0 / 60), 1e-9);
        EXPECT_EQ(field.record(field.ana).ready.find("heavy_strike"), nullptr);
        field.server.pump(60);
    }

    field.record(field.ana).down_until = 0;
    field.actor(field.ana).set_down(false);
    field.place(field.ana, FIELD);
    field.record(field.ana).energy = 100;
    EXPECT_EQ(cast(0), "Frappe lourde");
    EXPECT_NEAR(field.record(field.ana).energy, 85 + 12.0 / 60, 1e-9);
    // A repeated id is ignored without an answer.
    const std::size_t answered = field.notices(field.ana).size();
    field.peer(field.ana).send("_skill_command", Value::array({field.request, 0, Value::array({1, 0})}));
    field.server.pump(1);
    EXPECT_EQ(field.notices(field.ana).size(), answered);
    // Heavy strike waits 3 s; the wait reads in whole seconds raised.
    field.server.pump(59);
    EXPECT_EQ(cast(0), "Frappe lourde : encore 2 s.");  // 1.98 s left
    field.server.pump(47);
    EXPECT_EQ(cast(0), "Frappe lourde : encore 2 s.");  // 1.2 s left
    (void)session;
}

TEST(TalvaneNetworkCombat, AHealingCastReachesStandingPlayersOfTheCastersFloorAndTellsThem) {
    Field field;
    const int dan = field.server.join("Dan", secret_of('d'));
    field.progress(field.ana).class_id = "healer";
    field.place(field.ana, FIELD);
    field.place(field.bea, FIELD + Vec2{30, 0});
    field.place(field.cai, FIELD + Vec2{0, 30}, 1);
    field.place(dan, FIELD + Vec2{-30, 0});
    field.knock_down(dan);
    field.progress(field.ana).health = 90;
    field.progress(field.bea).health = 40;
    field.progress(field.cai).health = 40;
    field.server.pump(1);
    // Slot 2: Cercle de soin, 18 to every ally within 72 px.
    field.peer(field.ana).send("_skill_command", Value::array({1, 2, Value::array({1, 0})}));
    field.server.pump(2);
    EXPECT_EQ(field.progress(field.ana).health, 100);
    EXPECT_EQ(field.progress(field.bea).health, 58);
    EXPECT_EQ(field.actor(field.bea).health(), 58);
    EXPECT_EQ(field.progress(field.cai).health, 40);
    EXPECT_EQ(field.progress(dan).health, 0);
    EXPECT_EQ(field.last_notice(field.bea), "Cercle de soin : Ana vous soigne.");
    EXPECT_TRUE(field.notices(field.cai).empty());
    EXPECT_EQ(field.last_notice(field.ana), "Cercle de soin");
    // Every client sees the cast, the caster's too.
    ASSERT_EQ(field.peer(field.ana).of("_skill_effect").size(), 1u);
    EXPECT_EQ(field.peer(field.cai).of("_skill_effect").back()[1], "healing_circle");

    // Slot 3: Bouclier lumineux, 25 points on the most hurt within 90 px.
    field.progress(field.bea).health = 70;
    field.progress(field.ana).health = 100;
    field.peer(field.ana).send("_skill_command", Value::array({2, 3, Value::array({1, 0})}));
    field.server.pump(2);
    EXPECT_EQ(field.record(field.bea).buffs.shield, 25);
    EXPECT_EQ(field.record(field.ana).buffs.shield, 0);
    EXPECT_EQ(field.last_notice(field.bea), "Bouclier lumineux : Ana vous protège.");
}

TEST(TalvaneNetworkCombat, ClassAndTalentAnswersFollowTheRulesAndTheFightState) {
    Field field;
    TalvaneNetwork& session = field.session();
    const auto ask = [&](std::string_view call, const std::string& what) {
        field.peer(field.ana).send(call, Value::array({++field.request, what}));
        field.server.pump(2);
        return field.last_receipt(field.ana);
    };
    field.progress(field.ana).class_id = "mage";
    EXPECT_EQ(ask("_class_command", "paladin"), "Classe inconnue.");
    field.record(field.ana).combat_until = session.elapsed + 3;
    EXPECT_EQ(ask("_class_command", "warrior"), "Changez de classe hors combat.");
    EXPECT_EQ(field.progress(field.ana).class_id, "mage");
    field.record(field.ana).combat_until = 0;
    EXPECT_EQ(ask("_class_command", "warrior"), "Vous suivez désormais la voie du guerrier.");
    EXPECT_EQ(field.progress(field.ana).class_id, "warrior");
    PrototypeProgress saved;
    ASSERT_TRUE(saved.load_from(field.record(field.ana).path));
    EXPECT_EQ(saved.class_id, "warrior");

    // Talents: the controller's rule, told whether the player fights.
    struct Row {
        const char* name;
        const char* talent;
        bool fighting;
    };
    const Row rows[] = {
        {"learn in calm", "w_heavy", false},
        {"reset while fighting", "reset", true},
        {"reset in calm", "reset", false},
        {"an unknown id", "z_nothing", false},
    };
    TalvaneJobs::add(field.progress(field.ana), "hunter", 100000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field.record(field.ana).combat_until = row.fighting ? session.elapsed + 3 : 0;
        PrototypeProgress expected;
        ASSERT_TRUE(expected.apply_data(field.progress(field.ana).to_data()));
        const RuleResult rule = PrototypeGame::apply_talent(expected, row.talent, row.fighting);
        const std::size_t pushes = field.peer(field.ana).of("_progress_push").size();
        EXPECT_EQ(ask("_talent_command", row.talent), rule.message);
        EXPECT_EQ(field.progress(field.ana).to_data()["talents"], expected.to_data()["talents"]);
        EXPECT_EQ(field.peer(field.ana).of("_progress_push").size(), pushes + (rule.changed ? 1 : 0));
    }
}

TEST(TalvaneNetworkCombat, UnreportedSavesKeepTheChangeInMemoryAndOnlyLootAndDefeatWarn) {
    struct Row {
        const char* name;
        std::function<void(Field&)> act;
        std::function<bool(Field&)> kept;
        const char* warning;  // "" for none
    };
    const Row rows[] = {
        {"defeat",
         [](Field& f) {
             f.progress(f.ana).health = 5;
             f.session()._damage_player(f.ana, 10);
         },
         [](Field& f) { return f.progress(f.ana).soul == 90; },
         "Mise à terre non sauvegardée ; nouvelle tentative à la prochaine sauvegarde."},
        {"swing loot",
         [](Field& f) {
             TalvaneEnemy* slime = f.enemies("slime", 1)[0];
             slime->set_position(FIELD + Vec2{10, 0});
             slime->take_damage(slime->max_health() - 10, TalvaneEnemy::Key{std::string("x")});
             f.peer(f.ana).send("_attack_command", Value::array({1, Value::array({1, 0})}));
         },
         [](Field& f) { return f.progress(f.ana).items.get("slime_gel", 0) == 1; },
         "Butin non sauvegardé ; nouvelle tentative à la prochaine sauvegarde."},
        {"cast loot",
         [](Field& f) {
             TalvaneEnemy* slime = f.enemies("slime", 1)[0];
             slime->set_position(FIELD + Vec2{10, 0});
             slime->take_damage(slime->max_health() - 10, TalvaneEnemy::Key{std::string("x")});
             f.peer(f.ana).send("_skill_command", Value::array({1, 0, Value::array({1, 0})}));
         },
         [](Field& f) { return f.progress(f.ana).items.get("slime_gel", 0) == 1; }, ""},
        {"class",
         [](Field& f) {
             f.peer(f.ana).send("_class_command", Value::array({1, "archer"}));
         },
         [](Field& f) { return f.progress(f.ana).class_id == "archer"; }, ""},
        {"revival",
         [](Field& f) {
             f.place(f.bea, FIELD + Vec2{10, 0});
             f.knock_down(f.bea);
             f.make_dir_at_temp(f.bea);
             f.peer(f.ana).send("_revive_command", Value::array({1, f.bea}));
         },
         [](Field& f) { return f.progress(f.bea).health == 30 && !f.actor(f.bea).down(); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Field field;
        field.progress(field.ana).items.set("slime_gel", 0);
        field.make_dir_at_temp(field.ana);
        field.server.scene.log.clear();
        row.act(field);
        field.server.pump(2);
        EXPECT_TRUE(row.kept(field));
        const auto& log = field.server.scene.log;
        const bool warned = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return *row.warning != 0 && line.find(row.warning) != std::string::npos;
        });
        EXPECT_EQ(warned, *row.warning != 0);
    }
}

TEST(TalvaneNetworkCombat, AHostIsToldAtOnceAndItsScreenFollowsItsAccount) {
    SessionScene scene({});
    scene.start();
    ASSERT_EQ(scene.session->start_server(DedicatedServer::PORT, "Hôte", "", false), 0);
    TalvaneNetwork& session = *scene.session;
    AccountRecord& host = *session.accounts.find(1);
    scene.game->player->set_position(FIELD);
    host.progress->health = 50;
    host.combat_until = session.elapsed + 3;
    scene.steps(1);
    EXPECT_EQ(scene.game->progress->health, 50);
    EXPECT_TRUE(session.own_in_combat());

    // The host's own cast is judged in the call and told by direct call.
    scene.hud->toasts.clear();
    EXPECT_EQ(session.request_skill(0, {1, 0}), 1);
    EXPECT_EQ(scene.hud->toasts, std::vector<std::string>{"Frappe lourde"});
    EXPECT_EQ(host.energy, 85);

    // A notice a client sends the host is no server's business.
    RawPeer peer(*scene.net, DedicatedServer::PORT);
    for (int i = 0; i < 4 && !peer.connected; ++i) {
        scene.steps(1);
        peer.poll();
    }
    peer.send("_combat_notice", Value::array({"Mis à terre !"}));
    scene.steps(2);
    EXPECT_EQ(scene.hud->toasts, std::vector<std::string>{"Frappe lourde"});
}

TEST(TalvaneNetworkCombat, ACastIsShownOnTheActorLayerAndOnlyOtherActorsSwing) {
    SessionScene scene({});
    scene.start();
    TalvaneNetwork& session = *scene.session;
    PrototypeWorld& world = *scene.game->world;
    auto* other = world.actors->add_child(std::make_unique<PrototypePlayer>("Other"));
    other->set_position(FIELD);
    session.actor_map.set(7, other);
    session.actor_map.set(5, scene.game->player);
    const auto effects = [&] {
        std::size_t count = 0;
        for (Node* child : world.actors->children()) count += dynamic_cast<TalvaneSkillFx*>(child) != nullptr;
        return count;
    };
    const std::size_t before = effects();
    session._skill_effect_local(7, "nova", {1, 0});
    EXPECT_EQ(effects(), before + 1);
    EXPECT_GT(other->action_time(), 0.0);
    session._skill_effect_local(5, "spark", {0, 1});
    EXPECT_EQ(effects(), before + 2);
    EXPECT_EQ(scene.game->player->action_time(), 0.0);
    // An unknown skill or peer shows nothing.
    session._skill_effect_local(7, "fireball", {1, 0});
    session._skill_effect_local(9, "nova", {1, 0});
    EXPECT_EQ(effects(), before + 2);
    session.actor_map.clear();
}

}  // namespace
