#pragma once

#include <gtest/gtest.h>

#include <string>

#include "combat/talvane_skills.h"
#include "combat/talvane_talents.h"
#include "commerce/board_state.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "engine/core/json.h"
#include "housing/plot_test_plots.h"
#include "housing/talvane_home.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_farm.h"
#include "world/talvane_ranch.h"

namespace save_test {

// A fixed moment of play, so periods and board goals do not drift.
constexpr int64_t NOW = 1'700'000'000;

// The slot-1 cabin with a bed and a chest on level 1 and a chest outdoors.
inline TalvanePlot furnished_plot() {
    TalvanePlot plot = plot_test::housed();
    plot_test::put(plot, 1, "bed", {0, 0});
    plot_test::put(plot, 1, "chest", {9, 0});
    plot_test::put(plot, 0, "chest", {6, 6});
    return plot;
}

// A record made by playing: gathering and crafting, a chest deposit, a home
// bed, farm and ranch entries, a delivery, a help-board gift, talents and a
// class, standing in the house. Fields no rule here reaches are set by hand.
inline PrototypeProgress built_record() {
    PrototypeProgress p;
    p.plot = furnished_plot();
    EXPECT_EQ(p.plot.validation_error(), "");
    p.containers.set(TalvaneStorage::key(1, {9, 0}), {});
    p.containers.set(TalvaneStorage::key(0, {6, 6}), {});
    EXPECT_TRUE(TalvaneRanch::seed_island(p));
    // Seeding places the starter pieces only; a starter chest still needs
    // the empty container every placed chest owns.
    for (const auto& [key, piece] : p.plot.furniture[0]) {
        const std::string chest = TalvaneStorage::key(0, *TalvaneFurniture::anchor(key));
        if (piece.kind == "chest" && !p.containers.contains(chest)) p.containers.set(chest, {});
    }

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.gather("wood"));
    EXPECT_TRUE(p.craft("planks"));
    EXPECT_EQ(TalvaneStorage::apply(p, 1, {9, 0}, TalvaneStorage::DEPOSIT, "wood", 2, p.storage_revision), "");
    p.home = TalvaneHome::record(1, {0, 0});

    EXPECT_TRUE(TalvaneFarm::collect(p, "eggs", NOW).changed);
    EXPECT_TRUE(p.transact({}, {{std::string(TalvaneRanch::FEED), 10}}));
    for (const auto& [kind, cell] : TalvaneRanch::STARTER()) {
        const std::string source = TalvaneRanch::source_for(TalvaneFurniture::key(kind, cell));
        if (TalvaneRanch::exists(p, source)) TalvaneRanch::act(p, source, NOW);
    }

    const std::optional<TalvaneCommission::Offer> wanted = TalvaneCommission::offer("vendor", NOW);
    EXPECT_TRUE(wanted.has_value());
    p.coins = 100;
    EXPECT_TRUE(p.transact({}, {{wanted->item, wanted->amount}}));
    EXPECT_TRUE(TalvaneCommission::deliver(p, "vendor", NOW).changed);

    const TalvaneBoard::Goal goal = TalvaneBoard::goal(TalvaneBoard::goal_id(NOW));
    EXPECT_TRUE(p.transact({}, {{std::string(goal.item), 3}}));
    BoardState board = TalvaneBoard::empty();
    TalvaneBoard::act(p, board, NOW, false);
    EXPECT_FALSE(p.board.empty());

    TalvaneJobs::add(p, "hunter", 500);
    const auto& warrior = TalvaneTalents::TREES[0].branches[0].talents;
    EXPECT_TRUE(TalvaneTalents::apply_talent(p, warrior[0].id, false).changed);
    EXPECT_TRUE(TalvaneTalents::apply_talent(p, warrior[1].id, false).changed);
    EXPECT_TRUE(TalvaneSkills::choose_class(p, "mage", false).changed);

    p.character = Value{{"name", "Maëlle"}, {"look", "court_brun"}};
    p.health = 80;
    p.soul = 90;
    p.fish_casts = 11;
    p.fished_total = 4;
    p.ruins_claimed = 1201;
    p.imprints = {"traction"};
    p.crypt_claimed = NOW / 1440;
    p.breach_claimed = NOW / 1800;
    p.discovered = {"16:1", "17:2"};
    p.player_level = 1;
    p.player_plot_slot = plot_test::SLOT;
    p.player_position = TalvanePlot::interior_rect(plot_test::SLOT, 1).center();
    p.last_error.clear();
    return p;
}

}  // namespace save_test
