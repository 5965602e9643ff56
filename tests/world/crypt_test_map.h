#pragma once

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "world/talvane_crypt.h"
#include "world/talvane_world_context.h"

// A small hand-made crypt, in cells:
//
//   room A  x 1..10, y 1..8    keeper (2, 2), arrival (2, 7), exit (1, 8)
//   hall    (11, 4), (12, 4)   the portcullis on (11, 4)
//   room B  x 13..22, y 1..8   rune wall (21, 2), lever (14, 8)
//   hall    (17, 9), (17, 10)  the guardian's door on both
//   room C  x 14..21, y 11..15 guardian (17, 12), chest (20, 14)
//
// Blocks start on (4, 4) and (7, 3); the plates are (4, 6) and (9, 3).
inline CryptMap small_crypt() {
    CryptMap map;
    map.size = {34 * 16, 22 * 16};
    map.rooms = {Rect2i(1, 1, 10, 8), Rect2i(13, 1, 10, 8), Rect2i(14, 11, 8, 5)};
    map.halls = {Rect2i(11, 4, 2, 1), Rect2i(17, 9, 1, 2)};
    map.cells.set("Arrivee", {2, 7});
    map.cells.set("Sortie", {1, 8});
    map.cells.set("Veilleur", {2, 2});
    map.cells.set("MurRunique", {21, 2});
    map.cells.set("Levier", {14, 8});
    map.cells.set("Gardien", {17, 12});
    map.cells.set("Coffre", {20, 14});
    map.lists.set("Blocs", {{4, 4}, {7, 3}});
    map.lists.set("Dalles", {{4, 6}, {9, 3}});
    map.lists.set("Grille", {{11, 4}});
    map.lists.set("Porte", {{17, 9}, {17, 10}});
    return map;
}

// Runs each test on a crypt map of its own (the small one unless the test
// installs another), an empty hub map and a fake clock, and leaves a fresh
// world behind.
class CryptMapTest : public ::testing::Test {
protected:
    static constexpr double T0 = 1'700'000'000.0;

    void SetUp() override {
        install(small_crypt());
        Clock::install(&clock);
    }
    void TearDown() override {
        Clock::install(nullptr);
        TalvaneWorldContext::current().reset();
    }
    static void install(CryptMap map) {
        TalvaneWorldContext& world = TalvaneWorldContext::current();
        world.reset();
        world.maps.hub.emplace();
        world.maps.crypt = std::move(map);
    }
    static Vec2 at(Vec2i cell, Vec2 offset = {}) { return TalvaneCrypt::center(cell) + offset; }

    FakeClock clock{T0};
};
