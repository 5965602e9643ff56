/*
 * Helpers for tests of the player's progress record: one builds a record with its fields filled
 * in, one checks that a refused change left a record alone, and one names the fields that differ
 * when it did not. A test usually copies the filled record, tries a change, then hands both to the
 * check. A field added to the record needs a line both in the list of differences and in the
 * filled record, or a change to it may go unnamed or unseen.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/talvane_catalog.h"
#include "professions/prototype_progress.h"

// Names of the fields in which two records differ, for failure messages; the
// verdict itself is the record's own equality, which covers every field.
inline std::string record_differences(const PrototypeProgress& a, const PrototypeProgress& b) {
    std::string out;
    // Builds a comma-separated list in the order of the calls below: records that differ in items
    // and coins give "items, coins", equal ones give an empty string.
    const auto note = [&out](bool same, const char* name) {
        if (!same) out += std::string(out.empty() ? "" : ", ") + name;
    };
    note(a.items == b.items, "items");
    note(a.harvested_total == b.harvested_total, "harvested_total");
    note(a.crafted_total == b.crafted_total, "crafted_total");
    note(a.mined_total == b.mined_total, "mined_total");
    note(a.smelted_total == b.smelted_total, "smelted_total");
    note(a.player_position == b.player_position, "player_position");
    note(a.last_error == b.last_error, "last_error");
    note(a.legacy_overflow == b.legacy_overflow, "legacy_overflow");
    note(a.plot == b.plot, "plot");
    note(a.player_level == b.player_level, "player_level");
    note(a.player_plot_slot == b.player_plot_slot, "player_plot_slot");
    note(a.containers == b.containers, "containers");
    note(a.storage_revision == b.storage_revision, "storage_revision");
    note(a.home == b.home, "home");
    note(a.health == b.health, "health");
    note(a.character == b.character, "character");
    note(a.coins == b.coins, "coins");
    note(a.fish_casts == b.fish_casts, "fish_casts");
    note(a.fished_total == b.fished_total, "fished_total");
    note(a.commissions == b.commissions, "commissions");
    note(a.commissions_total == b.commissions_total, "commissions_total");
    note(a.ruins_claimed == b.ruins_claimed, "ruins_claimed");
    note(a.farm == b.farm, "farm");
    note(a.board == b.board, "board");
    note(a.imprints == b.imprints, "imprints");
    note(a.crypt_claimed == b.crypt_claimed, "crypt_claimed");
    note(a.island_seeded == b.island_seeded, "island_seeded");
    note(a.discovered == b.discovered, "discovered");
    note(a.talents == b.talents, "talents");
    note(a.soul == b.soul, "soul");
    note(a.class_id == b.class_id, "class_id");
    note(a.breach_claimed == b.breach_claimed, "breach_claimed");
    note(a.jobs == b.jobs, "jobs");
    note(a.archived_previous == b.archived_previous, "archived_previous");
    return out;
}

// A record away from its initial values in every field, so that a rule
// touching any of them shows.
inline PrototypeProgress lived_in_record() {
    // Each value has to differ from what a new record starts with. Coins start at 20, health and
    // soul at 100 and the class at "warrior", hence 345, 80, 90 and "mage" here. A rule that reset
    // a field to its default would otherwise go unnoticed.
    PrototypeProgress p;
    p.items.set("wood", 7);
    p.items.set("iron_ore", 2);
    p.harvested_total = 12;
    p.crafted_total = 5;
    p.mined_total = 6;
    p.smelted_total = 1;
    p.player_position = Vec2(300, 200);
    // Not empty, so that a call that clears or replaces the message shows as a difference.
    p.last_error = "earlier";
    p.plot.slot = 3;
    p.player_level = 1;
    p.player_plot_slot = 3;
    p.containers.set("1:2,2", ItemCounts{{"planks", 4}});
    p.storage_revision = 9;
    p.home = Value{{"level", 1}, {"cell", "2,3"}};
    p.health = 80;
    p.character = Value{{"name", "Maëlle"}, {"look", "court_brun"}};
    p.coins = 345;
    p.fish_casts = 11;
    p.fished_total = 4;
    p.commissions.set("vendor", 1200);
    p.commissions_total = 2;
    p.ruins_claimed = 1201;
    p.farm.set("eggs", 1199);
    p.board = Value{{"goal", 240000}, {"given", 3}, {"claimed", false}};
    p.imprints = {"traction"};
    p.crypt_claimed = 1180;
    p.island_seeded = true;
    p.discovered = {"4:1"};
    p.talents.set("warrior", {"war_1"});
    p.soul = 90;
    p.class_id = "mage";
    p.breach_claimed = 800;
    p.jobs.set("lumberjack", 60);
    p.archived_previous = true;
    return p;
}

// `after` must be `before` except that `last_error` now holds `error`.
inline void expect_refused_unchanged(const PrototypeProgress& after, PrototypeProgress before,
                                     const std::string& error) {
    // `before` is taken by value, so setting the expected error here leaves the caller's copy as
    // it was. This is the one field allowed to differ.
    before.last_error = error;
    // The comparison sits inside EXPECT_TRUE so that a failure prints field names; the list is
    // built only when the check fails.
    EXPECT_TRUE(after == before) << "changed: " << record_differences(after, before);
}

// An id the catalog does not know gives 0 instead of a null dereference, so a misspelt id shows up
// as a wrong count in the test that used it.
inline int64_t stack_of(std::string_view id) {
    const TalvaneItem* item = TalvaneCatalog::item(id);
    return item ? item->max_stack : 0;
}
