/*
 * Checks the work a server does on the shared world at regular steps: announcing and closing the
 * breach, renewing the crypt and turning the wild islands. Each of these tests sets the fake wall
 * clock to a chosen point of a cycle, places the players, pumps enough steps for the duty to fall
 * due, then compares the world with the messages its peers received. Another test calls a client's
 * state handlers directly to see which data they take.
 */
#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "combat/talvane_enemy.h"
#include "commerce/talvane_board.h"
#include "engine/core/clock.h"
#include "multiplayer/session_server.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_island.h"
#include "world/talvane_wild.h"

namespace {

// Outside both the arena and the crypt, so a player left here is not moved and does not keep the
// crypt waiting.
constexpr Vec2 FIELD{700, 420};
// Pumping this many steps in a row reaches exactly one multiple of the interval, wherever the step
// count stood before.
constexpr int DUTY = TalvaneNetwork::SAVE_STEPS;

// A dedicated server whose wall clock the test sets, with two players.
struct Shared {
    // The world is built at `unix`.
    explicit Shared(double unix)
        : server([unix](const std::string&) {
              // Runs before the world exists, so the world already starts from this time. The cast
              // to a reference throws if the current clock is not the fake one.
              dynamic_cast<FakeClock&>(Clock::current()).set_unix_time(unix);
          }) {
        ana = server.join("Ana", secret_of('a'));
        bea = server.join("Bea", secret_of('b'));
        put(ana, FIELD);
        put(bea, FIELD + Vec2{20, 0});
    }
    TalvaneNetwork& session() { return server.session(); }
    PrototypeWorld& world() { return server.world(); }
    PrototypePlayer& actor(int id) { return **session().actor_map.find(id); }
    // Peers are stored in joining order and ids follow one another, so Ana is at index 0 and Bea,
    // one id higher, at index 1.
    RawPeer& peer(int id) { return *server.peers[static_cast<std::size_t>(id - ana)]; }
    void put(int id, Vec2 at) {
        // Puts the actor on the ground floor with no plot (-1), so that the position is read as a
        // place in the open world.
        actor(id).set_elevation(0, -1);
        actor(id).set_position(at);
    }
    void set_time(double unix) { server.scene.runner.clock().set_unix_time(unix); }
    std::size_t count(int id, std::string_view call) { return peer(id).of(call).size(); }
    std::vector<std::string> notices(int id) {
        std::vector<std::string> out;
        for (const Value& args : peer(id).of("_combat_notice")) out.push_back(args[0].get<std::string>());
        return out;
    }

    DedicatedServer server;
    int ana = 0, bea = 0;
};

// A cycle start well inside the fake clock's range.
constexpr double CYCLE = 1'700'001'000.0 - 1'700'001'000 % TalvaneBreach::PERIOD;

TEST(TalvaneNetworkWorld, TheBreachIsAnnouncedAtItsOpeningOnlyWhenTheServerStartedMidWarning) {
    // CYCLE is a whole multiple of the period, so this is sixty seconds into a cycle, before the
    // opening at WARN.
    Shared shared(CYCLE + 60);
    shared.server.pump(DUTY * 2);
    EXPECT_TRUE(shared.notices(shared.ana).empty());
    EXPECT_EQ(shared.count(shared.ana, "_breach_state"), 0u);

    shared.set_time(CYCLE + TalvaneBreach::WARN + 10);
    shared.server.pump(DUTY);
    for (const int id : {shared.ana, shared.bea}) {
        ASSERT_EQ(shared.notices(id).size(), 1u);
        // The seconds left as the clock read at the duty, within these five seconds.
        bool told = false;
        // The text depends on the time it was made, which is not known to the second, so the
        // notice may match any of the seven values from 10 to 16 seconds after the opening.
        for (double t = CYCLE + TalvaneBreach::WARN + 10; t <= CYCLE + TalvaneBreach::WARN + 16; t += 1) {
            told = told || shared.notices(id)[0] == TalvaneBreach::describe(shared.world().breach, t);
        }
        EXPECT_TRUE(told) << shared.notices(id)[0];
        ASSERT_EQ(shared.count(id, "_breach_state"), 1u);
        EXPECT_EQ(shared.peer(id).of("_breach_state")[0][0], shared.world().breach.to_data());
    }
    // The same moment is not said twice.
    shared.server.pump(DUTY);
    EXPECT_EQ(shared.notices(shared.ana).size(), 1u);
}

TEST(TalvaneNetworkWorld, TheCalmSaysNothingAndSendsEveryoneStillInTheArenaOutWithANotice) {
    // The server starts with the breach already open. No opening notice follows, which is why
    // Ana's list at the end holds the closing line alone.
    Shared shared(CYCLE + TalvaneBreach::WARN + 30);
    shared.server.pump(DUTY);
    // A corner of the arena, away from its guards.
    shared.put(shared.ana, TalvaneBreach::ARENA.position + Vec2{4, 4});
    shared.put(shared.bea, FIELD);
    // A pending movement order has to be dropped along with the move, or she would walk on from
    // the place she is sent to.
    shared.actor(shared.ana).command_direction = {1, 0};
    shared.server.pump(DUTY);
    // Open: nobody is moved.
    EXPECT_TRUE(TalvaneBreach::arena_contains(shared.actor(shared.ana).position()));

    // One second after the open phase ends.
    const double calm = CYCLE + TalvaneBreach::WARN + TalvaneBreach::OPEN + 1;
    shared.set_time(calm);
    shared.server.pump(DUTY);
    // The place outside depends on the cycle number, so the expected value is worked out from the
    // same moment.
    EXPECT_EQ(shared.actor(shared.ana).position(), TalvaneBreach::outside(TalvaneBreach::cycle(calm)));
    EXPECT_EQ(shared.actor(shared.ana).command_direction, Vec2{});
    EXPECT_EQ(shared.notices(shared.ana),
              std::vector<std::string>{"La faille se referme : retour au bourg."});
    EXPECT_TRUE(shared.notices(shared.bea).empty());
    EXPECT_EQ(shared.actor(shared.bea).position(), FIELD);
    EXPECT_EQ(shared.count(shared.ana, "_breach_state"), 0u);
}

TEST(TalvaneNetworkWorld, TheCryptWaitsForItsLastVisitorThenIsMadeNewAndSent) {
    Shared shared(CYCLE + 900);
    // Untouched, with its lord whole: nothing is sent.
    shared.server.pump(DUTY * 2);
    EXPECT_EQ(shared.count(shared.bea, "_crypt_state"), 0u);

    // A corner, away from the lord.
    const Vec2 inside = TalvaneCrypt::rect().position + Vec2{4, 4};
    shared.put(shared.ana, inside);
    shared.world().crypt.gate = true;
    shared.world().crypt.lever = true;
    // Two duties pass with the gate and lever changed; Ana's presence alone holds the renewal
    // back.
    shared.server.pump(DUTY * 2);
    EXPECT_TRUE(shared.world().crypt.gate);
    EXPECT_EQ(shared.count(shared.bea, "_crypt_state"), 0u);

    // With Ana gone the crypt is empty, so the next duty finds it both changed and free to renew.
    shared.put(shared.ana, FIELD);
    shared.server.pump(DUTY);
    EXPECT_EQ(shared.world().crypt, TalvaneCrypt::fresh());
    ASSERT_EQ(shared.count(shared.bea, "_crypt_state"), 1u);
    EXPECT_EQ(shared.peer(shared.bea).of("_crypt_state")[0][0], TalvaneCrypt::fresh().to_data());

    // A felled lord alone is reason enough (a hurt one walks home and heals).
    TalvaneEnemy* lord = shared.world().crypt_boss;
    ASSERT_NE(lord, nullptr);
    lord->take_damage(lord->max_health(), TalvaneEnemy::Key{std::string("x")});
    // Both players stand in the field, so only the lord's death can cause this second renewal. The
    // count of 2 shows one message for each.
    shared.server.pump(DUTY);
    EXPECT_TRUE(lord->alive());
    EXPECT_EQ(lord->health(), lord->max_health());
    EXPECT_EQ(shared.count(shared.bea, "_crypt_state"), 2u);
}

TEST(TalvaneNetworkWorld, ANewEpochTurnsTheNextIslandNobodyStandsOn) {
    // Rounds down to a whole period and adds one, which always gives a later boundary. With a
    // period of 1000 it would be 1'700'006'400 - 400 + 1000 = 1'700'007'000.
    const double epoch_start = 1'700'006'400.0 - 1'700'006'400 % TalvaneWild::PERIOD + TalvaneWild::PERIOD;
    struct Row {
        const char* name;
        std::vector<int> occupied;  // wild indexes, after the featured one in turn
        int turned;                 // steps after the featured one; -1 for none
    };
    const Row rows[] = {
        {"nobody on the islands", {}, 1},
        {"someone on the next", {1}, 2},
        {"all four taken", {0, 1, 2, 3}, -1},
    };
    // Steps are counted from the featured island and wrap at four. In the second row, with island
    // 3 featured, the next is 0; it is occupied, so the turn goes to (3 + 2) % 4 = 1.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shared shared(epoch_start - 100);
        // The last row needs four players, one for each island. Braces evaluate in order, so Cai
        // joins before Dan.
        const std::vector<int> others{shared.server.join("Cai", secret_of('c')),
                                      shared.server.join("Dan", secret_of('d'))};
        const std::vector<int> everyone{shared.ana, shared.bea, others[0], others[1]};
        const int featured = shared.world().wild().featured;
        // Held by value, so that it keeps the old seeds when the world's own state changes.
        const WildState before = shared.world().wild();
        for (std::size_t i = 0; i < row.occupied.size(); ++i) {
            const int index = (featured + row.occupied[i]) % 4;
            // A corner of the island's cell, away from its guards.
            shared.put(everyone[i],
                       TalvaneIsland::cell_rect(TalvaneIsland::COUNT + index).position + Vec2{4, 4});
        }
        // One duty runs in the old epoch first, so the change seen afterwards comes from crossing
        // the boundary.
        shared.server.pump(DUTY);
        shared.set_time(epoch_start + 1);
        shared.server.pump(DUTY);
        const WildState& after = shared.world().wild();
        if (row.turned < 0) {
            // The epoch has passed here too, but with every island occupied nothing turns and
            // nobody is told.
            EXPECT_EQ(after.seeds, before.seeds);
            EXPECT_EQ(shared.count(shared.ana, "_wild_state"), 0u);
        } else {
            const int index = (featured + row.turned) % 4;
            EXPECT_EQ(after.featured, index);
            for (int i = 0; i < 4; ++i) {
                // Comparing the two truths checks both sides at once: the turned island must have
                // a new seed and the other three must keep theirs.
                EXPECT_EQ(after.seeds[i] != before.seeds[i], i == index) << i;
            }
            ASSERT_EQ(shared.count(shared.ana, "_wild_state"), 1u);
            EXPECT_EQ(shared.peer(shared.ana).of("_wild_state")[0][0], after.to_data());
        }
    }
}

TEST(TalvaneNetworkWorld, AClientTakesOnlyStatesItsRulesAccept) {
    SessionScene scene({});
    scene.start();
    TalvaneNetwork& session = *scene.session;
    PrototypeWorld& world = *scene.game->world;
    const BoardState board_before = world.board;
    const CryptState crypt_before = world.crypt;
    const BreachState breach_before = world.breach;
    const WildState wild_before = world.wild();

    Value board = BoardState{3, 7, 2, 1}.to_data();
    Value crypt = TalvaneCrypt::fresh().to_data();
    crypt["gate"] = true;
    Value breach = Value{{"cycle", breach_before.cycle}, {"sealed", true}};
    // Not a client yet: nothing is taken.
    session._board_state(board);
    session._crypt_state(crypt);
    session._breach_state(breach);
    EXPECT_EQ(world.board, board_before);
    EXPECT_EQ(world.crypt, crypt_before);
    EXPECT_EQ(world.breach, breach_before);

    // Set by hand, without a connection, because the handlers take states in client mode only.
    session.mode = TalvaneNetwork::Mode::CLIENT;
    // Each bad copy has a single defect: a missing key, a list one entry short, a number in place
    // of a boolean, and three seeds instead of four. All must be refused whole.
    Value no_previous = board;
    no_previous.erase("previous");
    Value short_crypt = crypt;
    short_crypt["blocks"].erase(0);
    Value bad_breach = breach;
    bad_breach["sealed"] = 1;
    Value three_seeds = wild_before.to_data();
    three_seeds["seeds"].erase(0);
    session._board_state(no_previous);
    session._crypt_state(short_crypt);
    session._breach_state(bad_breach);
    session._wild_state(three_seeds);
    EXPECT_EQ(world.board, board_before);
    EXPECT_EQ(world.crypt, crypt_before);
    EXPECT_EQ(world.breach, breach_before);
    EXPECT_EQ(world.wild(), wild_before);

    // The same values that were ignored outside client mode are now taken, so the mode was what
    // made the difference.
    session._board_state(board);
    session._crypt_state(crypt);
    session._breach_state(breach);
    EXPECT_EQ(world.board, (BoardState{3, 7, 2, 1}));
    EXPECT_TRUE(world.crypt.gate);
    EXPECT_TRUE(world.breach.sealed);
    // Put back before the scene is destroyed, since no connection stands behind the client mode.
    session.mode = TalvaneNetwork::Mode::OFFLINE;
}

TEST(TalvaneNetworkWorld, TheWildIslandsAlwaysCountAsInhabited) {
    // Slots 0 to 15 are the players' plots, so the four wild islands run from 16 + 0 to 16 + 3.
    EXPECT_EQ(TalvaneNetwork::open_wild(), (std::vector<int>{16, 17, 18, 19}));
}

TEST(TalvaneNetworkWorld, AClosingArenaMovesTheHostWithoutANoticeAndTellsItsGuests) {
    const double open = CYCLE + TalvaneBreach::WARN + 30;
    SessionScene scene({});
    // The clock is set before the scene starts, so the session begins with the breach open and has
    // a closing to act on.
    scene.runner.clock().set_unix_time(open);
    scene.start();
    ASSERT_EQ(scene.session->start_server(DedicatedServer::PORT, "Hôte", "", false), 0);
    RawPeer guest(*scene.net, DedicatedServer::PORT);
    const auto pump = [&](int count) {
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            guest.poll();
            guest.flush();
        }
    };
    pump(3);
    guest.hello("Bea", secret_of('b'));
    pump(3);
    ASSERT_EQ(guest.of("_welcome").size(), 1u);
    const Vec2 corner = TalvaneBreach::ARENA.position + Vec2{4, 4};
    // Host and guest both stand in the arena, ten units apart, so one closing must move the two of
    // them.
    scene.game->player->set_position(corner);
    (*scene.session->actor_map.find(2))->set_position(corner + Vec2{10, 0});
    scene.hud->toasts.clear();

    const double calm = CYCLE + TalvaneBreach::WARN + TalvaneBreach::OPEN + 1;
    scene.runner.clock().set_unix_time(calm);
    // One step more than the interval, which leaves the guest another poll after the duty to
    // receive its notice.
    pump(DUTY + 1);
    const Vec2 outside = TalvaneBreach::outside(TalvaneBreach::cycle(calm));
    EXPECT_EQ(scene.game->player->position(), outside);
    EXPECT_EQ((*scene.session->actor_map.find(2))->position(), outside);
    // The host is moved like its guest but gets no toast; the notice goes to the guest alone.
    EXPECT_TRUE(scene.hud->toasts.empty());
    ASSERT_EQ(guest.of("_combat_notice").size(), 1u);
    EXPECT_EQ(guest.of("_combat_notice")[0][0], "La faille se referme : retour au bourg.");
}

}  // namespace
