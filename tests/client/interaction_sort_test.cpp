/*
 * Checks how targets are ordered by distance and id, and how long the game holds on to a chosen
 * one. The ordering tests hand plain candidate lists to InteractionSort, while the last test needs
 * a started GameScene because the choice and the place it was made are fields of PrototypeGame.
 */
#include "client/interaction_sort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/prototype_game.h"
#include "game_scene.h"

namespace {

// Takes the list by value, so the in-place sort leaves the caller's row untouched.
std::vector<std::string> sorted_ids(std::vector<InteractionCandidate> list) {
    InteractionSort::sort(list);
    std::vector<std::string> ids;
    for (const InteractionCandidate& candidate : list) ids.push_back(candidate.id);
    return ids;
}

InteractionCandidate at(std::string id, double distance) {
    InteractionCandidate candidate;
    candidate.id = std::move(id);
    candidate.distance = distance;
    return candidate;
}

TEST(InteractionSort, NearestFirstThenIdsAmongEquals) {
    struct Row {
        const char* name;
        std::vector<InteractionCandidate> list;
        std::vector<std::string> expected;
    };
    // Near 100 a gap of 0.0009 is a tie and the id decides, while at 0.002 distance decides; near
    // 0.5 a gap of 0.000009 still ties.
    const std::vector<Row> rows{
        {"by distance", {at("b", 20), at("a", 30), at("c", 10)}, {"c", "b", "a"}},
        // Ids compare as text: "12" sorts before "7".
        {"ties by id text", {at("revive:7", 5), at("revive:12", 5)}, {"revive:12", "revive:7"}},
        {"within the relative tolerance", {at("b", 100.0), at("a", 100.0009)}, {"a", "b"}},
        {"beyond it", {at("b", 100.0), at("a", 100.002)}, {"b", "a"}},
        {"absolute below 1", {at("b", 0.5), at("a", 0.500009)}, {"a", "b"}},
        {"a fallen player's bonus wins", {at("tree:3", 2.0), at("revive:9", -8.0)}, {"revive:9", "tree:3"}},
        // Fishing sits at a fixed 40, behind anything offered within reach.
        {"fishing after any reachable target", {at("fishing", 40.0), at("tree:1", 38.9)}, {"tree:1", "fishing"}},
        {"empty", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sorted_ids(row.list), row.expected);
    }
}

// A chain of near-equal distances breaks a strict weak order; the sort must
// still end with a list whose neighbours are in order and lose no item.
TEST(InteractionSort, ToleranceChainsKeepEveryItem) {
    std::vector<InteractionCandidate> list;
    // Ids run from n39 down to n0 while distances cycle through seven values, 10.0 to 10.000024.
    for (int i = 0; i < 40; ++i) list.push_back(at("n" + std::to_string(39 - i), 10.0 + 0.000004 * (i % 7)));
    InteractionSort::sort(list);
    ASSERT_EQ(list.size(), 40u);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_FALSE(InteractionSort::before(list[i], list[i - 1])) << i;
}

// The choice holds 12 units from choice_position and is dropped at 13, which clears chosen_target
// and falls back to index 0.
TEST(PrototypeGameTarget, ChoiceKeptNearWhereItWasMade) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->interaction_choices = {at("a", 1), at("b", 2), at("c", 3)};
    game->choice_position = {100, 100};

    game->chosen_target = "b";
    EXPECT_EQ(game->_chosen_index({112, 100}), 1u);
    EXPECT_EQ(game->chosen_target, "b");
    EXPECT_EQ(game->_chosen_index({113, 100}), 0u);
    EXPECT_EQ(game->chosen_target, "");

    // An id that is not in the list is dropped too, even with the player unmoved.
    game->chosen_target = "gone";
    EXPECT_EQ(game->_chosen_index({100, 100}), 0u);
    EXPECT_EQ(game->chosen_target, "");
}

}  // namespace
