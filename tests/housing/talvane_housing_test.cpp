/*
 * Checks how configured plots turn into wall rectangles, collision bodies, blocked positions and
 * interaction candidates. Apart from the wall test, the tests run on a HousingView: a plot is
 * filled, passed to configure, and the view is then queried or its node tree inspected. The tests
 * tie the layers together, so that the box of a body, the area computed for a piece and the answer
 * of `blocked` must agree. Land edits and room sizes also live outside the view, with different
 * lifetimes: clear drops the land but keeps the room sizes, which a world reset drops.
 */
#include "housing/talvane_housing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "housing/talvane_furniture.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_stairs.h"
#include "housing_view_fixture.h"
#include "plot_test_plots.h"
#include "world/talvane_island.h"

namespace {

using plot_test::housed;
using plot_test::put;
using plot_test::SLOT;

// Sorted, so that comparisons with a full list of ids check which candidates are offered and not
// the order they come in.
std::vector<std::string> ids(const std::vector<InteractionCandidate>& list) {
    std::vector<std::string> out;
    for (const InteractionCandidate& c : list) out.push_back(c.id);
    std::sort(out.begin(), out.end());
    return out;
}

bool has_id(const std::vector<InteractionCandidate>& list, const std::string& id) {
    return std::any_of(list.begin(), list.end(), [&](const InteractionCandidate& c) { return c.id == id; });
}

TEST(HousingWalls, RoomsOfTheTwoSizes) {
    // The wall rectangles depend on the room size recorded for the slot, so a size left by an
    // earlier test would change the result.
    TalvaneWorldContext::current().reset();
    // A 10 x 10 ground floor of slot 0: open at cells 4 and 5 of the front
    // row, with the sill 6 px beyond the front wall's outer face.
    EXPECT_EQ(TalvaneHousing::interior_wall_rects(0, 1), (std::vector<Rect2>{
                                                             {4088, 48, 176, 16},
                                                             {4088, 64, 8, 160},
                                                             {4256, 64, 8, 160},
                                                             {4088, 224, 72, 8},
                                                             {4192, 224, 72, 8},
                                                             {4160, 238, 32, 8},
                                                         }));
    // A 14 x 14 first floor is closed all round.
    ASSERT_TRUE(TalvanePlot::record_room_size(0, {14, 14}));
    // The first floor lies 1024 px right of the ground floor, with its inside starting at (5120,
    // 64). The inside is 14 * 16 = 224 px each way; side walls of 8 px make the back wall 224 + 16
    // = 240 px wide, and the front wall is one piece at y = 64 + 224 = 288.
    EXPECT_EQ(TalvaneHousing::interior_wall_rects(0, 2), (std::vector<Rect2>{
                                                             {5112, 48, 240, 16},
                                                             {5112, 64, 8, 224},
                                                             {5344, 64, 8, 224},
                                                             {5112, 288, 240, 8},
                                                         }));
    // Drops the recorded 14 x 14 so that later tests start from the default size.
    TalvaneWorldContext::current().reset();
}

TEST_F(HousingView, BuildsTheBodiesOfASeededPlotWithoutDrawing) {
    // One added floor gives this plot the levels 1 and 2, which is why wall bodies are expected
    // for those two and not for level 3.
    TalvanePlot plot = housed(1);
    put(plot, 0, "tree", {7, 1});
    put(plot, 0, "cow", {6, 6}, 1);
    put(plot, 1, "rug", {1, 1});
    put(plot, 1, "chest", {3, 4});
    put(plot, 1, "stairs", {8, 2});
    housing->configure(plot);
    runner.run_frames(3, 60.0);  // no backend: frames run, nothing is drawn

    StaticBody2D* house = actors->find_child<StaticBody2D>("Maison_1", false);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->position(), TalvaneHouses::base_point(SLOT, {2, 2}, "cabane"));
    // Layer 1 is the outdoor level. The mask is 0 because the house is only there to be found by
    // others and looks for nothing itself.
    EXPECT_EQ(house->collision_layer(), 1u);
    EXPECT_EQ(house->collision_mask(), 0u);
    ASSERT_NE(house->find_child("Pied", false), nullptr);
    // The house's foot is its footprint less 2 px all round, as `blocked` tests it.
    EXPECT_EQ(box_of(*house), TalvaneHousing::house_area(SLOT, *plot.house).grow(-2));
    // The body must also be registered with the physics space, not merely present in the tree, so
    // this asks the space itself with mask 1.
    EXPECT_FALSE(space.intersect_point(box_of(*house).center(), 1).empty());

    // One wall body per level up to the top one, under the view itself.
    EXPECT_NE(housing->find_child("MursInterieur_1_1", false), nullptr);
    EXPECT_NE(housing->find_child("MursInterieur_1_2", false), nullptr);
    EXPECT_EQ(housing->find_child("MursInterieur_1_3", false), nullptr);

    const std::vector<TalvaneFurnishing*> pieces = bodies_of_type<TalvaneFurnishing>(SLOT);
    // The pieces come level by level and, within a level, in the order they were put: tree, cow,
    // rug, chest, stairs. The indexes used below rely on that.
    ASSERT_EQ(pieces.size(), 5u);
    for (TalvaneFurnishing* piece : pieces) {
        SCOPED_TRACE(piece->kind);
        // Rugs lie beneath every actor; the rest stand among them, at the
        // middle of their footprint.
        EXPECT_EQ(piece->parent(), piece->kind == "rug" ? static_cast<Node*>(housing) : actors);
    }
    EXPECT_EQ(pieces[1]->kind, "cow");
    // The offset (8, 16) is half of 16 x 32 px, so after one turn the cow covers one cell across
    // and two down.
    EXPECT_EQ(pieces[1]->position(), TalvanePlot::origin(SLOT) + Vec2(6 * 16 + 8, 6 * 16 + 16));
    EXPECT_EQ(pieces[3]->floor_index, 1);
    // Each level has its own layer, so a piece on level 1 cannot obstruct somebody on another
    // level.
    EXPECT_EQ(pieces[3]->collision_layer(), TalvanePlot::collision_layer_for(1));
    // A house, two wall bodies and five pieces.
    EXPECT_EQ(housing->bodies(SLOT).size(), 8u);

    // Configuring again rebuilds everything: the old bodies are gone.
    housing->configure(plot);
    // No frame runs between configure and these counts, so the old bodies must leave at once; a
    // removal put off to the end of the frame would show up as doubled numbers.
    EXPECT_EQ(housing->bodies(SLOT).size(), 8u);
    // Four and not five, since the rug hangs under the view instead of under the actors.
    EXPECT_EQ(actors->children_of_type<TalvaneFurnishing>().size(), 4u);
    // The house and the four furnishings, which are static bodies too. The two wall bodies are
    // children of the view and are not counted here.
    EXPECT_EQ(actors->children_of_type<StaticBody2D>().size(), 5u);
}

TEST_F(HousingView, BlockedBoxIsTheBodyBoxForEveryKindAndTurn) {
    // Going through the whole table means a new kind of furniture is tested without being listed
    // here. All four turns are needed because a turn can swap the sides of a footprint.
    for (const auto& [kind, item] : TalvaneFurniture::ITEMS()) {
        for (int turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE(kind + " turned " + std::to_string(turns));
            // A fresh plot for the same slot on each pass: configure replaces the previous piece,
            // so exactly one body is expected.
            TalvanePlot plot;
            plot.slot = SLOT;
            put(plot, 0, kind, {4, 4}, turns);
            housing->configure(plot);
            const std::vector<TalvaneFurnishing*> pieces = bodies_of_type<TalvaneFurnishing>(SLOT);
            ASSERT_EQ(pieces.size(), 1u);
            const Rect2 area = TalvaneHousing::furniture_area(SLOT, 0, {4, 4}, kind, turns);
            if (!item.blocking) {
                // A piece that does not block keeps its body, as the count above shows, but has no
                // shape and no layer, and feet may stand in its middle.
                EXPECT_TRUE(pieces[0]->collision_shapes().empty());
                EXPECT_EQ(pieces[0]->collision_layer(), 0u);
                EXPECT_FALSE(housing->blocked(area.center() + Vec2(0, 3)));
                continue;
            }
            const Rect2 box = box_of(*pieces[0]);
            // Furniture is taken in by 3 px on each side, the house by 2 px. `blocked` has to use
            // the same margin as the body, or a position it allows could lie inside a collision
            // shape.
            EXPECT_EQ(box, area.grow(-3));
            // Feet touching each side of the box stand; half a pixel further in they do not.
            const Vec2 middle = box.center() + Vec2(0, 3);
            // These limits follow from the feet box, which spans 4 px to either side of the point,
            // 8 px above it and 2 px below. A one-cell piece at column 4 has a box from x = 67 to
            // 77, counted from the plot's origin: feet at 63 reach exactly 67 and stand, feet at
            // 63.5 reach 67.5 and do not. The box's centre is 3 px above the point, hence the
            // shift of 3 in `middle`.
            const double left = box.position.x - 4, right = box.end().x + 4;
            const double top = box.position.y - 2, bottom = box.end().y + 8;
            EXPECT_FALSE(housing->blocked({left, middle.y}));
            EXPECT_TRUE(housing->blocked({left + 0.5, middle.y}));
            EXPECT_FALSE(housing->blocked({right, middle.y}));
            EXPECT_TRUE(housing->blocked({right - 0.5, middle.y}));
            EXPECT_FALSE(housing->blocked({box.center().x, top}));
            EXPECT_TRUE(housing->blocked({box.center().x, top + 0.5}));
            EXPECT_FALSE(housing->blocked({box.center().x, bottom}));
            EXPECT_TRUE(housing->blocked({box.center().x, bottom - 0.5}));
        }
    }
}

// The same edge test as for furniture, run on the house, whose margin is different and which is
// tested against the plot's house instead of its furniture layers.
TEST_F(HousingView, BlockedBoxIsTheHouseBodyBox) {
    TalvanePlot plot = housed(1);
    housing->configure(plot);
    StaticBody2D* house = actors->find_child<StaticBody2D>("Maison_1", false);
    ASSERT_NE(house, nullptr);
    const Rect2 box = box_of(*house);
    // Feet touching each side of the house's body stand; half a pixel further in they do not.
    const Vec2 middle = box.center();
    // The feet reach 4 px sideways, 2 px down and 8 px up. No shift of 3 px is needed for the
    // middle here: the cabane's box is 2 * 16 - 4 = 28 px deep, so feet 10 px high at its centre
    // overlap it anyway.
    const double left = box.position.x - 4, right = box.end().x + 4;
    const double top = box.position.y - 2, bottom = box.end().y + 8;
    EXPECT_FALSE(housing->blocked({left, middle.y}));
    EXPECT_TRUE(housing->blocked({left + 0.5, middle.y}));
    EXPECT_FALSE(housing->blocked({right, middle.y}));
    EXPECT_TRUE(housing->blocked({right - 0.5, middle.y}));
    EXPECT_FALSE(housing->blocked({middle.x, top}));
    EXPECT_TRUE(housing->blocked({middle.x, top + 0.5}));
    EXPECT_FALSE(housing->blocked({middle.x, bottom}));
    EXPECT_TRUE(housing->blocked({middle.x, bottom - 0.5}));
}

TEST_F(HousingView, BlockedIndoors) {
    TalvanePlot plot = housed(1);
    // The bed goes on level 2, so that level 1 stays empty and the two rooms can be told apart.
    put(plot, 2, "bed", {3, 3});
    housing->configure(plot);
    const Rect2 room = TalvanePlot::interior_rect(SLOT, 1);
    const Vec2 inside = room.center();

    EXPECT_FALSE(housing->blocked(inside, 1, SLOT));
    // The bed starts 48 px into the room; feet at (130, 130) cover 126 to 134 by 122 to 132, clear
    // of it and still inside the 160 px room.
    EXPECT_FALSE(housing->blocked(TalvanePlot::interior_rect(SLOT, 2).position + Vec2(130, 130), 2, SLOT));
    // Levels outside 0 to 3 count as blocked throughout, so a wrong level can never open a way.
    EXPECT_TRUE(housing->blocked(inside, -1, SLOT));
    EXPECT_TRUE(housing->blocked(inside, 4, SLOT));
    EXPECT_TRUE(housing->blocked(inside, 1, -1));                                         // no slot
    EXPECT_TRUE(housing->blocked(inside, 1, 2));                                          // no plot there
    EXPECT_TRUE(housing->blocked(TalvanePlot::interior_rect(SLOT, 3).center(), 3, SLOT));  // above the top level
    // The feet box may touch the room's edges but not poke out of it.
    EXPECT_FALSE(housing->blocked(room.position + Vec2(4, 8), 1, SLOT));
    // At x = 3.5 the feet start at -0.5, half a pixel outside the room. At the far corner the
    // margins are 4 and 2 instead of 4 and 8, because the feet reach only 2 px below the point.
    EXPECT_TRUE(housing->blocked(room.position + Vec2(3.5, 8), 1, SLOT));
    EXPECT_FALSE(housing->blocked(room.end() - Vec2(4, 2), 1, SLOT));
    EXPECT_TRUE(housing->blocked(room.end() - Vec2(4, 1.5), 1, SLOT));
    // A bed upstairs blocks upstairs only.
    const Rect2 bed = TalvaneHousing::furniture_area(SLOT, 2, {3, 3}, "bed", 0);
    EXPECT_TRUE(housing->blocked(bed.center(), 2, SLOT));
    // Subtracting one level's origin and adding the other's gives the same spot in the room one
    // level down, where there is no bed.
    EXPECT_FALSE(housing->blocked(bed.center() - TalvanePlot::level_origin(SLOT, 2) + TalvanePlot::level_origin(SLOT, 1),
                                  1, SLOT));

    // A plot without a house has no rooms at all.
    TalvanePlot bare;
    // The plot is configured and known, so the refusal comes from the lack of a house and not from
    // an unknown slot.
    bare.slot = 2;
    housing->configure(bare);
    EXPECT_TRUE(housing->blocked(TalvanePlot::interior_rect(2, 1).center(), 1, 2));
}

TEST_F(HousingView, CandidateIdsAndReach) {
    // Garden cells are offered for the own slot only, so without this the garden checks at the end
    // would find nothing.
    housing->own_slot = SLOT;
    TalvanePlot plot = housed(1);
    put(plot, 1, "chest", {3, 4});
    put(plot, 1, "bed", {4, 6});
    put(plot, 1, "torch", {1, 1});
    put(plot, 1, "stairs", {8, 2});
    plot.garden.set("2,1", GardenPlanting{"carrot", 1'699'999'000});
    housing->configure(plot);

    // The outdoor door: 25.9 px away is within reach, 26 px is not.
    const Vec2 door = TalvaneHouses::outside_door(SLOT, *plot.house);
    // The arguments are the position, the general reach, the level and the slot whose interior is
    // active, -1 being outdoors. The door keeps its own shorter reach of 26 px although 39 is
    // passed.
    const std::vector<InteractionCandidate> near_door = housing->interaction_candidates(door + Vec2(25.9, 0), 39, 0, -1);
    ASSERT_TRUE(has_id(near_door, "stair:1:0:maison"));
    // Dereferencing the result is sound only because the ASSERT above has established that the id
    // is in the list.
    const InteractionCandidate& entry = *std::find_if(near_door.begin(), near_door.end(),
                                                      [](const auto& c) { return c.id == "stair:1:0:maison"; });
    EXPECT_EQ(entry.kind, "stair");
    EXPECT_EQ(entry.point, door);
    EXPECT_EQ(entry.data, (Value{{"slot", 1}, {"cell", {0, 0}}, {"source", 0}, {"destination", 1}, {"level", 0},
                                 {"house", "cabane"}}));
    // The limit is strict: a distance equal to the reach is already too far. The 34 px of the
    // inner door work the same way.
    EXPECT_FALSE(has_id(housing->interaction_candidates(door + Vec2(26, 0), 39, 0, -1), "stair:1:0:maison"));
    // Inside, the door reaches 34 px.
    const Vec2 inside = TalvaneHouses::inside_door(SLOT);
    EXPECT_TRUE(has_id(housing->interaction_candidates(inside + Vec2(0, -33.9), 39, 1, SLOT), "stair:1:1:maison"));
    EXPECT_FALSE(has_id(housing->interaction_candidates(inside + Vec2(0, -34), 39, 1, SLOT), "stair:1:1:maison"));

    // A chest on level 1 at cell (3, 4).
    const Rect2 chest = TalvaneHousing::furniture_area(SLOT, 1, {3, 4}, "chest", 0);
    const std::vector<InteractionCandidate> at_chest = housing->interaction_candidates(chest.center(), 39, 1, SLOT);
    const auto found = std::find_if(at_chest.begin(), at_chest.end(), [](const auto& c) { return c.kind == "chest"; });
    ASSERT_NE(found, at_chest.end());
    // An id is made of the kind, the slot, the level and the piece's own key, here "chest:3,4".
    // Slot and level keep pieces with equal keys on other plots or floors apart.
    EXPECT_EQ(found->id, "chest:1:1:chest:3,4");
    EXPECT_EQ(found->data, (Value{{"slot", 1}, {"cell", {3, 4}}, {"level", 1}, {"revision", 0}, {"lit", true},
                                  {"kind", "chest"}}));
    // Nothing indoors without an active slot.
    EXPECT_TRUE(housing->interaction_candidates(chest.center(), 39, 1, -1).empty());

    // Beside the bed's long side its middle is out of reach, the bed is not;
    // the marker still shows at its middle.
    const Rect2 bed = TalvaneHousing::furniture_area(SLOT, 1, {4, 6}, "bed", 0);
    // The point is 20 px right of the bed and level with its upper edge, so the nearest point of
    // the bed is straight to the left.
    const Vec2 beside = {bed.end().x + 20, bed.position.y};
    // Guards the premise: if the bed's size changed so that its middle came within 39 px, the test
    // would no longer show that the reach is measured to the edge.
    ASSERT_GE(beside.distance_to(bed.center()), 39);
    const std::vector<InteractionCandidate> at_bed = housing->interaction_candidates(beside, 39, 1, SLOT);
    const auto bed_found = std::find_if(at_bed.begin(), at_bed.end(), [](const auto& c) { return c.kind == "bed"; });
    ASSERT_NE(bed_found, at_bed.end());
    EXPECT_EQ(bed_found->point, bed.center());
    // The distance runs to the nearest point of the footprint and not to the marker, which is why
    // it is 20 and not the 39 or more to the middle.
    EXPECT_DOUBLE_EQ(bed_found->distance, 20.0);

    // A torch is offered as a lamp, stairs up since the plot has a floor above.
    const Rect2 torch = TalvaneHousing::furniture_area(SLOT, 1, {1, 1}, "torch", 0);
    EXPECT_TRUE(has_id(housing->interaction_candidates(torch.center(), 39, 1, SLOT), "lamp:1:1:torch:1,1"));
    const Vec2 stairs = TalvaneStairs::stair_point(plot, 1);
    // Comparing the full list also shows that nothing else is offered at this spot, neither the
    // chest nor the door.
    EXPECT_EQ(ids(housing->interaction_candidates(stairs, 39, 1, SLOT)), (std::vector<std::string>{"stair:1:1:monter"}));
    // No stairs were put on level 2. The way down comes from the stairs of level 1 and appears at
    // their arrival point; there is no way up because level 2 is the top level.
    EXPECT_EQ(ids(housing->interaction_candidates(TalvaneStairs::arrival_point(plot, 2), 39, 2, SLOT)),
              (std::vector<std::string>{"stair:1:2:descendre"}));

    // The garden cell (2, 1) of the own plot, with its entry.
    const Vec2 cell = TalvanePlot::garden_cell_center(SLOT, {2, 1});
    // Outdoors the active slot is -1, so the garden is recognised by own_slot and not by this
    // argument.
    const std::vector<InteractionCandidate> at_cell = housing->interaction_candidates(cell, 39, 0, -1);
    ASSERT_TRUE(has_id(at_cell, "garden:1:0:garden:2,1"));
    const InteractionCandidate& sown = *std::find_if(at_cell.begin(), at_cell.end(),
                                                     [](const auto& c) { return c.id == "garden:1:0:garden:2,1"; });
    EXPECT_EQ(sown.data["entry"], (Value{{"crop", "carrot"}, {"planted", 1'699'999'000}}));
    // Only cells nearer than 0.6 x 39 = 23.4 px: the next column's centre is 16 px away, two columns 32.
    EXPECT_TRUE(has_id(at_cell, "garden:1:0:garden:3,1"));
    EXPECT_FALSE(has_id(at_cell, "garden:1:0:garden:4,1"));
    // Another player's garden is never offered.
    housing->own_slot = 2;
    // The plot is not configured again, so own_slot has to be looked up at each query and not
    // remembered from configure.
    EXPECT_FALSE(has_id(housing->interaction_candidates(cell, 39, 0, -1), "garden:1:0:garden:2,1"));
}

// Both plots hold a chest under the same key "chest:0,0", so the slot inside the id is all that
// separates them.
TEST_F(HousingView, OtherPlotsAreOfferedOutdoorsUnderTheirOwnIds) {
    TalvanePlot first;
    first.slot = 1;
    put(first, 0, "chest", {0, 0});
    TalvanePlot second;
    second.slot = 0;
    put(second, 0, "chest", {0, 0});
    housing->configure(first);
    housing->configure(second);
    for (int slot : {0, 1}) {
        const Vec2 at = TalvaneHousing::furniture_area(slot, 0, {0, 0}, "chest", 0).center();
        // The full list is compared, so each spot must offer its own chest and nothing from the
        // other plot, whichever was configured last.
        EXPECT_EQ(ids(housing->interaction_candidates(at, 39, 0, -1)),
                  (std::vector<std::string>{"chest:" + std::to_string(slot) + ":0:chest:0,0"}));
    }
}

TEST_F(HousingView, LandChangesAreSignalledOncePerChange) {
    TalvanePlot plot = housed();
    plot.land.set("24,12", "land");
    housing->configure(plot);
    housing->configure(plot);  // the same edits again: bodies rebuilt, no signal
    // One entry for two calls: configure compares the new edits with those already stored for the
    // slot and signals a difference only.
    EXPECT_EQ(changed, (std::vector<int>{SLOT}));

    TalvanePlot other;
    other.slot = 3;
    housing->configure(other);  // no edits, none stored before
    EXPECT_EQ(changed, (std::vector<int>{SLOT}));

    // These three are moved away from their defaults so that the checks after clear can tell a
    // reset from a value that was never changed.
    housing->own_slot = SLOT;
    housing->editing = true;
    housing->view_level = 2;
    housing->clear();
    // Clearing signals the slot whose land edits vanish. Slot 3 was configured as well but had no
    // edits, so it adds no entry.
    EXPECT_EQ(changed, (std::vector<int>{SLOT, SLOT}));
    // The island keeps its own copy of the land edits, which must be emptied together with the
    // view or the ground would stay changed.
    EXPECT_TRUE(TalvaneIsland::land(SLOT).empty());
    EXPECT_TRUE(housing->plots.empty());
    EXPECT_TRUE(housing->bodies(SLOT).empty());
    EXPECT_EQ(housing->own_slot, -1);
    EXPECT_FALSE(housing->editing);
    EXPECT_EQ(housing->view_level, 0);
    // With the plot gone its rooms no longer exist, so the middle of a room that was free before
    // counts as blocked.
    EXPECT_TRUE(housing->blocked(TalvanePlot::interior_rect(SLOT, 1).center(), 1, SLOT));
    EXPECT_TRUE(actors->children().empty());
}

TEST_F(HousingView, SlotsOutsideThePlayersDoNothing) {
    // The values just below and just above the valid range of slots.
    for (int slot : {-1, TalvanePlot::SLOT_COUNT}) {
        TalvanePlot plot = housed();
        plot.slot = slot;
        // An extension, a land edit and a chest are added to the house because each takes its own
        // path through configure and could leave a trace.
        plot.extension = 2;
        plot.land.set("24,12", "land");
        put(plot, 0, "chest", {0, 0});
        housing->configure(plot);
    }
    EXPECT_TRUE(housing->plots.empty());
    EXPECT_TRUE(housing->visuals.empty());
    EXPECT_TRUE(actors->children().empty());
    EXPECT_TRUE(changed.empty());
}

TEST_F(HousingView, AllDataInFirstConfiguredOrder) {
    // Configuring slot 3 a second time replaces its plot but keeps its place, so the result is 3,
    // 1 and neither 1, 3 nor a list of three.
    for (int slot : {3, 1, 3}) {
        TalvanePlot plot;
        plot.slot = slot;
        plot.owner_label = "P" + std::to_string(slot);
        housing->configure(plot);
    }
    const std::vector<Value> data = housing->all_data();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["slot"], 3);
    EXPECT_EQ(data[1]["slot"], 1);
}

TEST_F(HousingView, ReceivedPlotsAreTakenWholeOrNotAtAll) {
    TalvanePlot plot = housed();
    put(plot, 0, "chest", {7, 7});
    ASSERT_TRUE(housing->apply_public(plot.to_data()));
    // Keeps the pointers themselves. Finding the same ones after the refusals shows that the
    // bodies were left alone; equal but rebuilt bodies would have other addresses.
    const std::vector<Node2D*> before = housing->bodies(SLOT);
    ASSERT_EQ(before.size(), 3u);  // the chest, the house and its room's walls

    // Refused: a revision past the bound, a broken garden, too long a label.
    Value late = plot.to_data();
    late["revision"] = 9'000'000'000'001;
    Value long_label = plot.to_data();
    long_label["owner_label"] = "Ceci est un nom bien trop long";
    Value far_slot = plot.to_data();
    far_slot["slot"] = TalvanePlot::SLOT_COUNT;
    Value bad_garden = plot.to_data();
    bad_garden["garden"] = Value{{"2,1", {{"crop", "banane"}, {"planted", 0}}}};
    // Each value but the last differs from an accepted plot in a single field, so each refusal can
    // be traced to that field. The empty array covers data that is not an object at all.
    for (const Value& refused : {late, long_label, far_slot, bad_garden, Value::array()}) {
        SCOPED_TRACE(dump_json(refused).substr(0, 80));
        EXPECT_FALSE(housing->apply_public(refused));
    }
    EXPECT_EQ(housing->bodies(SLOT), before);
    EXPECT_EQ(housing->plots.size(), 1u);
    // The stored record has to be unchanged too: a reader that wrote fields into it before finding
    // the bad one would fail here.
    EXPECT_EQ(*housing->plot(SLOT), plot);

    // A plot without a slot is read, and changes nothing.
    TalvanePlot unplaced;
    // True means that the data could be read, not that a plot was placed: a fresh plot carries
    // slot -1, for which nothing is stored.
    EXPECT_TRUE(housing->apply_public(unplaced.to_data()));
    EXPECT_EQ(housing->plots.size(), 1u);
}

TEST_F(HousingView, RoomSizesOutliveClearButNotAWorldReset) {
    TalvanePlot plot = housed();
    plot.extension = 2;
    housing->configure(plot);
    // configure records the room size that belongs to the extension, so code that knows only the
    // slot number can find it.
    EXPECT_EQ(TalvanePlot::room_size_of(SLOT), Vec2i(14, 14));
    housing->clear();
    EXPECT_EQ(TalvanePlot::room_size_of(SLOT), Vec2i(14, 14));
    TalvaneWorldContext::current().reset();
    // After the reset the slot answers with the default size, although the plot used above still
    // has its extension of 2.
    EXPECT_EQ(TalvanePlot::room_size_of(SLOT), Vec2i(10, 10));
}

TEST_F(HousingView, RedrawsEveryTwoSeconds) {
    tree.draw();  // no backend: nothing collected, the request stays
    runner.run_frames(1, 60.0);
    // garden_redraw counts down the seconds to the next redraw. The first frame finds it run out
    // and sets it to the full period.
    EXPECT_NEAR(housing->garden_redraw, TalvaneHousing::REDRAW_PERIOD, 1e-9);
    runner.run_for(1.9, 60.0);
    EXPECT_GT(housing->garden_redraw, 0.0);
    runner.run_for(0.2, 60.0);
    // 1.9 + 0.2 = 2.1 s have passed since it was set, so it has run out once and started again
    // with about 1.9 s left. The bound of 1.8 leaves room for the length of a frame.
    EXPECT_GT(housing->garden_redraw, 1.8);
}

}  // namespace
