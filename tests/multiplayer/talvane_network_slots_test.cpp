/*
 * Checks which plot a newcomer gets when the sixteen slots are held by stored accounts: a slot
 * without a record comes first, then the lowest bare plot whose owner is offline. The server tests
 * write account files through the callback given to DedicatedServer, join one player, then compare
 * the live plot_records with what is on disk. A directory made at an account's ".tmp" path makes
 * the saves of that one account fail, which shows that a plot stays with its former owner unless
 * both sides of the handover are saved.
 */
#include <gtest/gtest.h>

#include "combat/talvane_combat.h"
#include "engine/core/files.h"
#include "housing/talvane_storage.h"
#include "multiplayer/session_server.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_save_folder.h"
#include "world/talvane_ranch.h"

namespace {

// The owner of each slot, offline, keyed "owner-<slot>".
std::string owner_key(int slot) { return fmt::format("owner-{:02d}", slot); }

// Plots written as bare or upstairs can be reclaimed; built and full_chest each add one thing that
// keeps the plot with its owner.
enum class Plot { bare, built, full_chest, upstairs };

void write_owner(const std::string& folder, int slot, Plot plot) {
    PrototypeProgress p;
    p.plot.slot = slot;
    p.plot.owner_label = "Ancien";
    TalvaneRanch::seed_island(p);
    if (plot == Plot::built) p.plot.revision = 3;
    if (plot == Plot::full_chest) {
        // The revision stays 0 here, so the chest contents alone are what must stop the plot from
        // counting as bare.
        for (const std::string& chest : p.containers.keys()) p.containers.set(chest, ItemCounts{{"wood", 2}});
    }
    if (plot == Plot::upstairs) {
        p.player_level = 1;
        p.player_plot_slot = slot;
    }
    ASSERT_EQ(p.save_to(TalvaneSaveFolder::account_path(folder, owner_key(slot))), 0);
}

// Sixteen held slots: `bare` lists those with a bare plot, the rest built.
std::function<void(const std::string&)> sixteen(std::map<int, Plot> except) {
    // The map is captured by copy because the returned function runs after this parameter is gone.
    return [except](const std::string& folder) {
        for (int slot = 0; slot < 16; ++slot) {
            const auto it = except.find(slot);
            write_owner(folder, slot, it == except.end() ? Plot::built : it->second);
        }
    };
}

// Gives -100 when the join itself is refused, to tell that apart from -1, a player admitted
// without a plot.
int64_t newcomer_slot(DedicatedServer& server, char digit) {
    const int id = server.join("Neuf", secret_of(digit));
    if (id == 0) return -100;
    return server.session().accounts.find(id)->progress->plot.slot;
}

// Reads the file rather than the server's record, so the checks see what was really saved.
PrototypeProgress stored_owner(DedicatedServer& server, int slot) {
    PrototypeProgress p;
    EXPECT_TRUE(p.load_from(TalvaneSaveFolder::account_path(server.session().save_directory, owner_key(slot))));
    return p;
}

TEST(TalvaneNetworkSlots, AFreeSlotComesFirstThenTheLowestBareOfflinePlot) {
    const struct {
        const char* what;
        std::map<int, Plot> plots;
        int64_t slot;
    } cases[] = {
        {"slot 3 the lowest bare one", {{3, Plot::bare}, {9, Plot::bare}}, 3},
        {"a full chest keeps its plot", {{3, Plot::full_chest}, {9, Plot::bare}}, 9},
        {"every plot built on", {}, -1},
        {"an owner saved upstairs", {{5, Plot::upstairs}}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DedicatedServer server(sixteen(c.plots));
        EXPECT_EQ(server.session().plot_records.size(), 16u);
        EXPECT_EQ(newcomer_slot(server, 'a'), c.slot);
        if (c.slot < 0) continue;
        const PrototypeProgress former = stored_owner(server, static_cast<int>(c.slot));
        EXPECT_EQ(former.plot.slot, -1);
        EXPECT_EQ(former.home, Value::object());
        EXPECT_EQ(former.player_level, 0);
        if (c.plots.at(static_cast<int>(c.slot)) == Plot::upstairs) {
            EXPECT_EQ(former.player_position, TalvaneCombat::RESPAWN());
        }
        EXPECT_EQ(server.session().plot_records.at(static_cast<int>(c.slot)).key,
                  TalvaneIdentity::account_key(secret_of('a')));
    }
    // With a slot unrecorded, that slot is given and nobody loses a plot.
    DedicatedServer server([](const std::string& folder) {
        // Slot 0 is bare and lower than 7, so a search that looked at bare plots before free slots
        // would give 0 here.
        for (int slot = 0; slot < 16; ++slot) {
            if (slot != 7) write_owner(folder, slot, Plot::bare);
        }
    });
    EXPECT_EQ(newcomer_slot(server, 'a'), 7);
    EXPECT_EQ(stored_owner(server, 0).plot.slot, 0);
}

TEST(TalvaneNetworkSlots, AnOnlineOwnerKeepsItsBarePlot) {
    // Owner 3's account file is the one of secret 'b', so it can come online.
    DedicatedServer server([](const std::string& folder) {
        sixteen({})(folder);
        PrototypeProgress p;
        p.plot.slot = 3;
        TalvaneRanch::seed_island(p);
        // The old file must go, or two accounts would claim slot 3.
        files::remove_file(TalvaneSaveFolder::account_path(folder, owner_key(3)));
        ASSERT_EQ(p.save_to(TalvaneSaveFolder::account_path(folder, TalvaneIdentity::account_key(secret_of('b')))), 0);
    });
    ASSERT_NE(server.join("Bea", secret_of('b')), 0);
    // Slot 3 is the only bare plot, so its owner being online is the one reason for -1.
    EXPECT_EQ(newcomer_slot(server, 'a'), -1);
}

TEST(TalvaneNetworkSlots, AnOwnerWhoseSaveFailsKeepsThePlotAndTheNextIsTried) {
    DedicatedServer server(sixteen({{3, Plot::bare}, {9, Plot::bare}}));
    // Blocks owner 3 only; slot 9 can still be handed over.
    ASSERT_EQ(files::make_dirs(TalvaneSaveFolder::account_path(server.session().save_directory, owner_key(3)) + ".tmp"), 0);
    EXPECT_EQ(newcomer_slot(server, 'a'), 9);
    EXPECT_EQ(server.session().plot_records.at(3).key, owner_key(3));
    EXPECT_EQ(server.session().plot_records.at(3).progress->plot.slot, 3);
}

TEST(TalvaneNetworkSlots, ANewcomerWhoseOwnSaveFailsGivesTheReclaimedPlotBack) {
    DedicatedServer server(sixteen({{3, Plot::bare}}));
    const std::string newcomer = TalvaneSaveFolder::account_path(server.session().save_directory,
                                                                TalvaneIdentity::account_key(secret_of('a')));
    ASSERT_EQ(files::make_dirs(newcomer + ".tmp"), 0);
    EXPECT_EQ(newcomer_slot(server, 'a'), -100);  // refused
    EXPECT_EQ(server.session().plot_records.at(3).key, owner_key(3));
    // The file and the record are both checked, since a reclaim touches the two of them.
    EXPECT_EQ(stored_owner(server, 3).plot.slot, 3);
    EXPECT_EQ(server.session().plot_records.at(3).progress->plot.slot, 3);
}

// Neither the slot number nor the owner's label counts as building, while a revision of 1 or an
// extension of 1 is enough on its own.
TEST(TalvaneNetworkSlots, APlotIsBareOnlyAsFreshOrFreshlySeeded) {
    PrototypeProgress p;
    p.plot.slot = 4;
    EXPECT_TRUE(TalvaneNetwork::plot_is_bare(p.plot));
    TalvaneRanch::seed_island(p);
    p.plot.owner_label = "Ana";
    EXPECT_TRUE(TalvaneNetwork::plot_is_bare(p.plot));
    TalvanePlot revised = p.plot;
    revised.revision = 1;
    EXPECT_FALSE(TalvaneNetwork::plot_is_bare(revised));
    // Revision 0 but something more than a fresh plot holds.
    TalvanePlot extended = p.plot;
    extended.extension = 1;
    EXPECT_FALSE(TalvaneNetwork::plot_is_bare(extended));
}

}  // namespace
