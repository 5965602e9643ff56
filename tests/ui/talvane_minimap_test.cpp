// The map view over a fake game and world: which view each place gives, the
// dock a press picks, and what the recorded drawing shows (the breach, the
// dock labels, the route, the boat, an island's picture after a land edit).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/ui/ui_test_kit.h"
#include "support/fake_minimap.h"
#include "hud_fixture.h"
#include "ui/hud_map_overlay.h"
#include "ui/talvane_minimap.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_island.h"

namespace {

using FakeGame = FakeMinimapGame;

// Compares red, green and blue only, so a test that cares about alpha has to check it separately,
// as the island view test does. One step of an 8-bit channel is 1/255, about 0.0039, so a
// tolerance of 0.002 absorbs rounding yet still tells neighbouring hex values apart.
bool same_colour(Color a, std::string_view hex) {
    const Color b = Color::hex(hex);
    return std::fabs(a.r - b.r) < 0.002 && std::fabs(a.g - b.g) < 0.002 && std::fabs(a.b - b.b) < 0.002;
}

struct MapFixture {
    MapFixture() {
        // Island land is static state shared by every test in the process, and set_land in one
        // test would show up in the next. Hence the reset both here and in the destructor.
        TalvaneIsland::reset();
        map = kit.add(std::make_unique<TalvaneMinimap>());
        map->set_custom_minimum_size({690, 460});
        map->set_size({690, 460});
        map->game = &game;
        kit.layout();
    }
    ~MapFixture() { TalvaneIsland::reset(); }

    // Runs long enough for the next redraw.
    const Canvas& draw() {
        // A frame as long as the whole redraw interval brings a redraw wherever the map's timer
        // stood. The result is the map's own canvas, so copy out whatever must outlive the next
        // draw.
        kit.frame(TalvaneMinimap::REDRAW_SECONDS);
        return map->drawn();
    }
    // Returns the first match, or nullptr when there is none. A label is drawn twice, once as a
    // shadow in 1d1408, so the colour decides which of the two is found; the default picks the
    // white text.
    const DrawCommand* text(const Canvas& canvas, std::string_view wanted, std::string_view colour = "ffffff") const {
        for (const DrawCommand& c : canvas.commands()) {
            if (c.kind == DrawKind::text && canvas.texts()[static_cast<size_t>(c.text)] == wanted &&
                same_colour(c.color, colour))
                return &c;
        }
        return nullptr;
    }
    // Draw commands carry no name, so a marker is recognised by its colour and exact radius
    // together. A change to either in the map makes the count here drop to zero.
    std::vector<const DrawCommand*> circles(const Canvas& canvas, std::string_view colour, double radius) const {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : canvas.commands()) {
            if (c.kind == DrawKind::circle && same_colour(c.color, colour) && std::fabs(c.radius - radius) < 1e-9)
                out.push_back(&c);
        }
        return out;
    }
    // The dot a label names, 5 px left of and 3 px above the label.
    Vec2 dot_of(std::string_view label) {
        // Draws first, so the answer reflects the game state set just before the call. A label at
        // (205, 103) gives the dot (200, 100). The failure check is an EXPECT because ASSERT
        // macros cannot be used in a function that returns a value; a missing label then yields
        // (0, 0).
        const DrawCommand* found = text(draw(), label);
        EXPECT_NE(found, nullptr) << label;
        return found != nullptr ? found->point - Vec2{5, 3} : Vec2{};
    }

    UiTestKit kit;
    FakeGame game;
    // Owned by the kit, which took the unique_ptr; this is only a way to reach it.
    TalvaneMinimap* map = nullptr;
};

// The view and the island are read right after the game changes and before any frame, so they must
// follow the live game state and not the last picture.
TEST(TalvaneMinimap, EachPlaceGivesItsView) {
    using View = TalvaneMinimap::View;
    const Vec2 crypt_floor = TalvaneCrypt::center(TalvaneCrypt::ARRIVAL());
    struct Row {
        const char* why;
        Vec2 at;
        bool boat;
        bool world;
        View view;
        int island;
    };
    // The rows fix the precedence: the crypt wins over the boat, and the boat wins over the hub.
    // An island of -1 means the view is not about one island.
    const Row rows[] = {
        {"on foot in the village", {480, 320}, false, true, View::hub, -1},
        // The port lies inside the hub, but a boat always shows the sea.
        {"in a boat in the hub's port", TalvaneIsland::HUB_DOCK(), true, true, View::sea, -1},
        {"in a boat between islands", {-1000, 400}, true, true, View::sea, -1},
        {"on the crypt floor", crypt_floor, false, true, View::crypt, -1},
        {"the crypt wins over the boat", crypt_floor, true, true, View::crypt, -1},
        {"on a player's island", TalvaneIsland::rect(3).center(), false, true, View::island, 3},
        {"on a wild island", TalvaneIsland::rect(17).center(), false, true, View::island, 17},
        {"no world yet", {480, 320}, false, false, View::none, -1},
    };
    // One map serves all rows. That works because each row overwrites all three inputs: position,
    // boat and world.
    MapFixture f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        f.game.position = row.at;
        f.game.boat = row.boat;
        f.game.has_world = row.world;
        EXPECT_EQ(f.map->current_view(), row.view);
        EXPECT_EQ(f.map->current_island(), row.island);
        // Every view, even without a world, is framed.
        const Canvas& drawn = f.draw();
        ASSERT_FALSE(drawn.commands().empty());
        // The frame must be the last command, or the map's contents would be painted over it. The
        // check for an empty list comes first because back() on one is undefined.
        EXPECT_EQ(drawn.commands().back().kind, DrawKind::rect_outline);
        EXPECT_TRUE(same_colour(drawn.commands().back().color, "1d372f"));
    }
}

// Calls the kit's frame directly, since draw() would skip a whole interval at once. The label
// "Bourg" stands for the sea view here: its absence after 0.1 s shows that the old hub picture is
// still kept, and its presence after 0.2 s that the redraw has happened.
TEST(TalvaneMinimap, RedrawsFiveTimesASecondTheFirstFrameAtOnce) {
    MapFixture f;
    f.kit.frame(1.0 / 60.0);
    ASSERT_FALSE(f.map->drawn().empty());
    EXPECT_EQ(f.map->current_view(), TalvaneMinimap::View::hub);
    f.game.boat = true;
    f.game.position = TalvaneIsland::HUB_DOCK();
    f.kit.frame(0.1);
    EXPECT_EQ(f.text(f.map->drawn(), "Bourg"), nullptr) << "redrawn before 0.2 s";
    f.kit.frame(0.1);
    EXPECT_NE(f.text(f.map->drawn(), "Bourg"), nullptr);
}

TEST(TalvaneMinimap, APickNeedsAKnownDockStrictlyWithin18Px) {
    MapFixture f;
    f.game.boat = true;
    f.game.position = {-1000, 400};
    const Vec2 port = f.dot_of("Bourg");
    // Here -1 is a real answer, the hub's port, and not a failure; a miss is NO_DOCK. Code that
    // tests the result for being negative would lose the port.
    EXPECT_EQ(f.map->pick_dock(port), -1);
    EXPECT_EQ(f.map->pick_dock(port + Vec2{17, 0}), -1);
    // At exactly 18 px the press already misses, on either axis, while 17 px still hits.
    EXPECT_EQ(f.map->pick_dock(port + Vec2{0, -18}), TalvaneMinimap::NO_DOCK);
    EXPECT_EQ(f.map->pick_dock(port + Vec2{18, 0}), TalvaneMinimap::NO_DOCK);

    // An undiscovered wild island is never picked, even right on its dock.
    f.game.known_wild = {16};
    const Vec2 wild = f.dot_of("Sauvage");
    // Nothing is redrawn between this line and the pick, so the last picture still shows the dock.
    // The miss proves that pick_dock asks the game what is known instead of trusting what was
    // drawn.
    f.game.known_wild = {};
    EXPECT_EQ(f.map->pick_dock(wild), TalvaneMinimap::NO_DOCK);
    f.game.known_wild = {16};
    EXPECT_EQ(f.map->pick_dock(wild + Vec2{0, 10}), 16);

    // The own island, as drawn, is picked too.
    EXPECT_EQ(f.map->pick_dock(f.dot_of("Vous")), 0);
}

TEST(TalvaneMinimap, TheBreachShowsOnlyWhileAnnouncedOrOpenAndNotSealed) {
    struct Row {
        const char* why;
        // Seconds since the cycle began. The first WARN seconds are the announcement, the next
        // OPEN seconds the opening, and the rest is calm.
        int64_t into_cycle;
        bool sealed;
        size_t markers;
    };
    const Row rows[] = {
        {"announced", 10, false, 1},
        {"open", TalvaneBreach::WARN + 10, false, 1},
        {"calm", TalvaneBreach::WARN + TalvaneBreach::OPEN + 10, false, 0},
        {"sealed while open", TalvaneBreach::WARN + 10, true, 0},
    };
    MapFixture f;
    // A whole multiple of the period, so adding into_cycle lands exactly that far into cycle 1000.
    // The same division below gives the breach record its cycle number, which ties the seal to the
    // cycle being drawn.
    const int64_t start = 1'000 * TalvaneBreach::PERIOD;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        f.kit.clock().set_unix_time(static_cast<double>(start + row.into_cycle));
        f.game.world_data.breach = {start / TalvaneBreach::PERIOD, row.sealed};
        const Canvas& drawn = f.draw();
        // The marker is made of two circles, and both are counted so that half a marker cannot
        // pass.
        EXPECT_EQ(f.circles(drawn, "9a5bff", 4).size(), row.markers);
        EXPECT_EQ(f.circles(drawn, "e0c8ff", 6).size(), row.markers);
    }
}

TEST(TalvaneMinimap, TheOwnIslandIsGoldVousAloneOrInASessionAndWildIslandsOnlyOnceFound) {
    MapFixture f;
    f.game.boat = true;
    f.game.position = {-1000, 400};
    for (bool session : {false, true}) {
        SCOPED_TRACE(session ? "in a session" : "solo");
        f.game.own = 2;
        // Slots 16 to 19 are in both lists; only 0 and 5 are added by the session. With the own
        // slot set to 2, a map that assumed slot 0, or painted every occupied island gold, would
        // fail the count of one gold dot.
        f.game.occupied = session ? std::vector<int>{2, 0, 5, 16, 17, 18, 19} : std::vector<int>{2, 16, 17, 18, 19};
        f.game.others = session ? std::vector<Vec2>{{300, 900}} : std::vector<Vec2>{};
        const Vec2 own = f.dot_of("Vous");
        // dot_of has just redrawn, so this reads the very picture the dot came from.
        const Canvas& drawn = f.map->drawn();
        const auto gold = f.circles(drawn, "ffd76a", 3.5);
        ASSERT_EQ(gold.size(), 1u);
        EXPECT_EQ(gold[0]->point, own);
        EXPECT_NE(f.text(drawn, "Vous", "1d1408"), nullptr) << "the label's shadow";
        EXPECT_EQ(f.map->pick_dock(own), 2);
        EXPECT_EQ(f.circles(drawn, "7fd3ff", 2.5).size(), session ? 1u : 0u);
    }

    // Before discovery the wild islands have neither label nor dot.
    f.game.known_wild = {};
    const Canvas& hidden = f.draw();
    EXPECT_EQ(f.text(hidden, "Sauvage"), nullptr);
    // Other docks may use the same dot, so the count is taken as a baseline and one more is
    // expected after the discovery. It is stored as a number because the next draw replaces the
    // picture.
    const size_t landing_dots = f.circles(hidden, "f4f1e0", 3.5).size();
    f.game.known_wild = {18};
    const Canvas& found = f.draw();
    EXPECT_NE(f.text(found, "Sauvage"), nullptr);
    EXPECT_EQ(f.circles(found, "f4f1e0", 3.5).size(), landing_dots + 1);
}

TEST(TalvaneMinimap, ACourseDrawsItsTargetRingTheDashedRouteAndTheBoatArrow) {
    MapFixture f;
    f.game.boat = true;
    f.game.position = {-1000, 400};
    // The length of 2 is deliberate: the tip must still lie 7 px ahead, so the facing has to be
    // normalised before use.
    f.game.facing = {2, 0};
    const Vec2 own = f.dot_of("Vous");
    f.game.target = 0;
    const Canvas& drawn = f.draw();

    std::vector<const DrawCommand*> rings;
    std::vector<std::pair<Vec2, Vec2>> dashes;
    const DrawCommand* arrow = nullptr;
    for (const DrawCommand& c : drawn.commands()) {
        // Ring, route and arrow share one gold, so only the kind of command tells them apart, plus
        // the width of 2 for the dashes.
        if (c.kind == DrawKind::arc && same_colour(c.color, "ffd76a")) rings.push_back(&c);
        if (c.kind == DrawKind::polyline && same_colour(c.color, "ffd76a") && c.width == 2) {
            ASSERT_EQ(c.point_count, 2u);
            dashes.emplace_back(drawn.points()[c.first_point], drawn.points()[c.first_point + 1]);
        }
        if (c.kind == DrawKind::polygon && same_colour(c.color, "ffd76a")) arrow = &c;
    }
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->point, own);
    EXPECT_DOUBLE_EQ(rings[0]->radius, 7);
    EXPECT_DOUBLE_EQ(rings[0]->width, 2);

    // Dashes of at most 4 px, the next one 8 px further along the same leg.
    ASSERT_GT(dashes.size(), 10u);
    // The upper limit applies to every dash because the last one of a leg may be cut short. Dashes
    // start 8 px apart and are 4 px long, so a leg of 18 px would hold dashes at 0, 8 and 16, the
    // last only 2 px long. The exact lengths are therefore checked on the first dashes alone.
    for (const auto& [from, to] : dashes) EXPECT_LE(from.distance_to(to), 4.0 + 1e-9);
    EXPECT_NEAR(dashes[0].first.distance_to(dashes[1].first), 8.0, 1e-9);
    EXPECT_NEAR(dashes[0].first.distance_to(dashes[0].second), 4.0, 1e-9);
    // From the boat to the dock.
    ASSERT_NE(arrow, nullptr);
    // The boat's place on the map is worked back from the arrow: the facing is along +x, so the
    // first point, the tip, is 7 px to its right.
    const Vec2 boat = drawn.points()[arrow->first_point] - Vec2{7, 0};
    EXPECT_LT(dashes.front().first.distance_to(boat), 1e-9);
    EXPECT_LT(dashes.back().second.distance_to(own), 1e-9);

    // The arrow: 7 px ahead along the facing, 4 back and 4 to each side.
    ASSERT_EQ(arrow->point_count, 3u);
    EXPECT_LT(drawn.points()[arrow->first_point + 1].distance_to(boat + Vec2{-4, -4}), 1e-9);
    EXPECT_LT(drawn.points()[arrow->first_point + 2].distance_to(boat + Vec2{-4, 4}), 1e-9);
    EXPECT_TRUE(same_colour(arrow->outline_color, "1d372f"));

    // A facing this short points the arrow straight down.
    f.game.facing = {0.05, 0};
    const Canvas& still = f.draw();
    for (const DrawCommand& c : still.commands()) {
        if (c.kind == DrawKind::polygon && same_colour(c.color, "ffd76a")) {
            EXPECT_LT(still.points()[c.first_point].distance_to(boat + Vec2{0, 7}), 1e-9);
        }
    }
}

TEST(TalvaneMinimap, AnIslandsPictureChangesAtTheNextRedrawAfterALandEdit) {
    MapFixture f;
    f.game.position = TalvaneIsland::rect(0).center();
    // Returns the first texture drawn, or nullptr if there is none. The reference is returned by
    // value, so an old picture stays readable after later redraws.
    auto picture = [&f]() -> TextureRef {
        const Canvas& drawn = f.draw();
        for (const DrawCommand& c : drawn.commands()) {
            if (c.kind == DrawKind::texture_rect) return drawn.textures()[static_cast<size_t>(c.texture)];
        }
        return nullptr;
    };
    const TextureRef before = picture();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->width, 28);
    const uint64_t first = before->id;
    EXPECT_EQ(picture()->id, first) << "an unchanged island keeps its picture";

    // The corner cell is sea on every island: land there is a new pixel.
    ASSERT_NE(TalvaneIslandGen::class_at(TalvaneIsland::grid(0), 0, 0), TalvaneIslandGen::GRASS);
    ASSERT_TRUE(TalvaneIsland::set_land(0, {{"0,0", "land"}}));
    const TextureRef after = picture();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->id, first);
    // The old picture is still transparent at the corner, so the edit made a new texture and did
    // not paint into the one already handed out. Cell 0,0 is pixel (0, 0).
    EXPECT_EQ(before->image->get_pixel(0, 0).a, 0.0f);
    EXPECT_EQ(after->image->get_pixel(0, 0).a, 1.0f);
}

TEST(TalvaneMinimap, TheIslandViewMarksTheOwnPlotApartFromOthers) {
    MapFixture f;
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        f.game.position = TalvaneIsland::rect(slot).center();
        const Canvas& drawn = f.draw();
        bool own = false;
        bool other = false;
        for (const DrawCommand& c : drawn.commands()) {
            if (c.kind != DrawKind::rect) continue;
            // The alpha is compared by hand because same_colour ignores it. The flag gathers over
            // all rectangles, so one match anywhere is enough.
            own = own || (same_colour(c.color, "e8c77e") && std::fabs(c.color.a - 0.85f) < 0.01);
            other = other || (same_colour(c.color, "8a6f4e") && std::fabs(c.color.a - 0.7f) < 0.01);
        }
        EXPECT_EQ(own, slot == 0);
        EXPECT_EQ(other, slot == 1);
        EXPECT_EQ(f.circles(drawn, "fff3c4", 3).size(), 1u);
    }
}

TEST(TalvaneMinimap, InTheHudAPressOnADrawnDockSetsItsCourse) {
    HudFixture f;
    // Two fakes are needed: this game feeds the map, while the fixture's host feeds the HUD and
    // records the courses. Both must say that the player is in a boat.
    FakeGame game;
    game.boat = true;
    game.position = {-1000, 400};
    f.host.boat = true;
    f.hud->set_minimap_game(&game);
    f.hud->toggle_map();
    f.kit.layout();
    f.kit.frame(TalvaneMinimap::REDRAW_SECONDS);
    const TalvaneMinimap& map = *f.hud->map_overlay->minimap();
    const Canvas& drawn = map.drawn();
    // A sentinel, so that a label never found is told apart from a dock at (0, 0).
    Vec2 own = Vec2::no_point();
    for (const DrawCommand& c : drawn.commands()) {
        if (c.kind == DrawKind::text && drawn.texts()[static_cast<size_t>(c.text)] == "Vous") own = c.point - Vec2{5, 3};
    }
    ASSERT_NE(own, Vec2::no_point());
    // Drawn points are local to the map and a click is in screen coordinates, hence the map's
    // global position. The offset (3, -2) is about 3.6 px, well within the 18 px reach.
    f.kit.click(map.global_rect().position + own + Vec2{3, -2});
    EXPECT_EQ(f.host.courses, std::vector<int64_t>{0});
    EXPECT_FALSE(f.hud->map_shown());
}

}  // namespace
