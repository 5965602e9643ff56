/*
 * Drives a build controller through a fake host, a HUD and simulated input, then checks what it
 * shows, what it hands to the housing view and which requests it sends. The tests share a pattern:
 * the plot and the player's position are set first, start() reads them, and a choice, a cursor and
 * a refresh() lead to a submit. Fields such as cursor, turns or pending are often written
 * directly, so refresh() has to run before the status text or the buttons are read. The fake host
 * answers within the call unless its later flag is set, which is why the outcome can be checked on
 * the next line.
 */
#include <gtest/gtest.h>

#include <fmt/printf.h>

#include "build_controller_fixture.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "housing/talvane_houses.h"

namespace {

using Host = FakeBuildHost;

// Walks the choices in the container's own order, so callers compare both content and order. A
// button of the right category that is hidden on the current level is left out.
std::vector<std::string> shown_choices(const TalvaneBuildController& controller, const std::string& category) {
    std::vector<std::string> ids;
    for (const auto& [id, button] : controller.choices) {
        if (TalvaneBuildController::category_of(id) == category && button->is_visible()) ids.push_back(id);
    }
    return ids;
}

}  // namespace

// --- start and the palette -----------------------------------------------------------

TEST_F(BuildController, StartRefusesAwayFromThePlotAndWithoutOne) {
    // The setup gets the fixture instead of the controller, because these cases change the host,
    // the plot or the HUD before start() is called.
    struct Row {
        const char* name;
        std::function<void(BuildController&)> setup;
        bool starts;
        std::string toast;
    };
    // Distance is measured from this point and the limit is inclusive: an offset of 300 starts,
    // 301 is refused. One row goes along x and the other along y, so both axes count.
    const Vec2 centre = TalvanePlot::center(SLOT);
    const Row rows[] = {
        {"300 px from the centre", [&](BuildController& t) { t.host->position = centre + Vec2{300.0, 0.0}; }, true, ""},
        {"301 px away", [&](BuildController& t) { t.host->position = centre + Vec2{0.0, 301.0}; }, false,
         TalvaneBuildController::TOO_FAR},
        {"inside the own house, far away",
         [](BuildController& t) {
             // The distance rule gives way inside the own house. The house is placed before the
             // player is put on its level 1.
             t.house("cabane", {2, 2});
             t.stand_inside(1);
         },
         true, ""},
        {"inside another player's house",
         [](BuildController& t) {
             // Standing on a house floor is not enough. The slot here is 2 while the plot is on
             // slot 1, so the refusal is the same as for being too far away outdoors.
             t.host->floor = 1;
             t.host->housing_slot = SLOT + 1;
             t.host->position = TalvanePlot::level_origin(SLOT + 1, 1) + Vec2{40.0, 40.0};
         },
         false, TalvaneBuildController::TOO_FAR},
        {"no plot yet", [](BuildController& t) { t.host->record.plot.slot = -1; }, false,
         TalvaneBuildController::NO_PLOT},
        {"a modal panel is open", [](BuildController& t) { t.hud->modal = true; }, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to come before the setup. The HUD's record of calls is counted from zero below, and
        // a modal flag or a started controller from the previous row would spoil the next one.
        rebuild();
        row.setup(*this);
        controller->start();
        EXPECT_EQ(controller->active, row.starts);
        // The modal case refuses without a message, so its expected toast is empty just as for a
        // successful start. The call count on the next line tells the two apart.
        EXPECT_EQ(hud->last_toast(), row.toast);
        EXPECT_EQ(hud->count("set_building_mode:true"), row.starts ? 1 : 0);
        EXPECT_EQ(host->building, row.starts);
        EXPECT_EQ(controller->palette->is_visible(), row.starts);
        if (row.starts) {
            // Starting clears both the current motion and the held touch direction, as either one
            // left set could keep the player walking during building.
            EXPECT_EQ(host->velocity, Vec2());
            EXPECT_EQ(host->touch_direction, Vec2());
            EXPECT_TRUE(housing->editing);
            EXPECT_EQ(housing->own_slot, SLOT);
            // The edited level is taken from the host's floor at the start: 0 outdoors, 1 and up
            // inside the house.
            EXPECT_EQ(controller->level, host->floor);
        }
    }
}

TEST_F(BuildController, RowsAndTabsFollowTheLevel) {
    struct Row {
        const char* name;
        int floor;  // 0 outdoors
        bool housed;
        std::string category;
        std::string selected;
    };
    // A plot without a house opens on the house tab with a model already chosen, since a house is
    // the first thing to place. With a house, building opens on furniture in picking mode.
    const Row rows[] = {
        {"outdoors without a house", 0, false, "house", "house:cabane"},
        {"outdoors with a house", 0, true, "furniture", "pick"},
        {"level 1", 1, true, "furniture", "pick"},
        {"level 3", 3, true, "furniture", "pick"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rebuild();
        if (row.housed) {
            TalvanePlot plot = host->record.plot;
            plot.house = PlotHouse{"maison_verte", {2, 2}};
            // Two extra floors make levels 1 to 3, since level 1 is the ground floor. The last row
            // stands on level 3 and needs both.
            plot.floors = 2;
            set_plot(plot);
        }
        if (row.floor > 0) stand_inside(row.floor);
        controller->start();
        ASSERT_TRUE(controller->active);
        EXPECT_EQ(controller->category, row.category);
        EXPECT_EQ(controller->selected, row.selected);
        // The lookup comes first, so a missing id fails the check without the button being asked
        // for.
        EXPECT_TRUE(controller->choices.find(row.selected) && choice(row.selected).is_pressed());
        for (const auto& [name, list] : controller->lists) EXPECT_EQ(list->is_visible(), name == row.category) << name;

        // The first row opened on the house tab, so the furniture tab is chosen here before its
        // buttons are compared.
        controller->set_category("furniture");
        std::vector<std::string> expected{"pick"};
        if (row.floor == 0) {
            // Outdoors the expected order is read from the controller's own table, so a change
            // there is followed here. The indoor list below is written out and has to be edited by
            // hand when the indoor choices change.
            for (auto kind : TalvaneBuildController::OUTDOOR) expected.emplace_back(kind);
        } else {
            for (std::string_view kind : {"bench", "plant", "rug", "torch", "chest", "craft_table", "stove", "alembic",
                                          "bed", "chair", "dresser", "clock", "stairs"})
                expected.emplace_back(kind);
        }
        EXPECT_EQ(shown_choices(*controller, "furniture"), expected);
        // True on the ground floor too: it means inside the house, not above level 1.
        const bool upstairs = row.floor > 0;
        EXPECT_EQ((*controller->tabs.find("house"))->is_disabled(), upstairs);
        EXPECT_EQ((*controller->tabs.find("terrain"))->is_disabled(), upstairs);
        EXPECT_FALSE((*controller->tabs.find("furniture"))->is_disabled());
        EXPECT_EQ(controller->upgrade_row->is_visible(), upstairs);
        // Called directly, past the disabled tab, to show that the controller itself refuses
        // terrain indoors and stays on furniture.
        controller->set_category("terrain");
        EXPECT_EQ(controller->category, upstairs ? "furniture" : "terrain");
        // Upper floors are counted from the ground floor, so level 2 reads ÉTAGE 1 and level 3
        // reads ÉTAGE 2.
        const std::string where = row.floor == 0   ? "DEHORS"
                                  : row.floor == 1 ? "MAISON"
                                                   : fmt::sprintf("ÉTAGE %d", row.floor - 1);
        EXPECT_EQ(controller->title->text(), "CONSTRUCTION · " + where);
    }
}

TEST_F(BuildController, PaletteSpansTheSafeMargins) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        // Touch mode and margins are set before start(), and the layout pass below has to run
        // before position and size can be read.
        hud->touch = touch;
        hud->margins = {48.0, 16.0, 36.0, 24.0};
        controller->start();
        kit.layout();
        const Rect2 area{controller->palette->global_position(), controller->palette->size()};
        // With a 1280 x 720 screen and margins of 48 left, 36 right and 24 bottom, the palette
        // runs from x = 48 to x = 1244 and ends at y = 694. The top margin of 16 plays no part in
        // these checks.
        EXPECT_DOUBLE_EQ(area.position.x, 48.0);
        EXPECT_DOUBLE_EQ(area.position.x + area.size.x, 1280.0 - 36.0);
        EXPECT_DOUBLE_EQ(area.position.y + area.size.y, 720.0 - 24.0 - 2.0);
        // Growing upward from its top edge when its content needs more room.
        EXPECT_LE(area.position.y, 720.0 - 24.0 - (touch ? 176.0 : 150.0));
        // Buttons are taller for fingers than for a mouse: at least 56 against 44.
        EXPECT_GE(choice(controller->selected).size().y, touch ? 56.0 : 44.0);
        controller->stop();
    }
}

// --- aim and cursor ----------------------------------------------------------------------

TEST_F(BuildController, AimPutsTheAnchorSoThePointerHoldsTheFootprint) {
    // The expected anchors below follow from these two sizes, so a changed size stops the test
    // here instead of showing up as a wrong aim.
    ASSERT_EQ(TalvaneHouses::footprint("maison_rouge"), Vec2i(4, 3));
    ASSERT_EQ(TalvaneFurniture::size_of("bed", 0), Vec2i(2, 3));
    house("cabane", {2, 2});
    stand_inside(1);
    put(1, "bed", {1, 1});
    struct Row {
        const char* name;
        int level;
        std::function<void(TalvaneBuildController&)> choose;
        Vec2i anchor;  // pointing at (8, 8)
    };
    // The anchor is the top left cell. A 4 x 3 house at (6, 6) covers columns 6 to 9 and rows 6 to
    // 8, and a 2 x 3 bed at (8, 6) covers columns 8 and 9 on the same rows. Both hold the pointed
    // cell (8, 8) in their bottom row.
    const Row rows[] = {
        {"a 4 x 3 house", 0, [](TalvaneBuildController& c) { c.select("house:maison_rouge"); }, {6, 6}},
        {"a new bench", 0, [](TalvaneBuildController& c) { c.select("bench"); }, {8, 8}},
        {"a moved 2 x 3 bed", 1,
         [](TalvaneBuildController& c) {
             // The key is built from the kind and the cell where the bed was put, so it names that
             // very piece. It has to be set before begin_move(), which works on the picked piece.
             c.picked = TalvaneFurniture::key("bed", {1, 1});
             c.begin_move();
         },
         {8, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Floor, slot and position are changed together and before start(), which refuses a player
        // too far from the plot or in another house. Slot -1 stands for being in no house.
        host->floor = row.level;
        host->housing_slot = row.level > 0 ? SLOT : -1;
        host->position = row.level > 0 ? TalvanePlot::level_origin(SLOT, 1) + Vec2{40.0, 40.0} : TalvanePlot::center(SLOT);
        controller->start();
        ASSERT_EQ(controller->level, row.level);
        row.choose(*controller);
        // The camera is aimed first, because the screen point of a cell depends on where the
        // camera looks.
        look_at(middle_of({8, 8}));
        kit.click(on_screen(middle_of({8, 8})));
        EXPECT_EQ(controller->cursor, row.anchor);
        EXPECT_EQ(housing->cursor, row.anchor);
        controller->stop();
    }
}

TEST_F(BuildController, CursorKeysStepAtOnceThenEverySixteenHundredths) {
    controller->start();
    controller->select("bench");
    const Vec2i from = controller->cursor;
    // The key stays down until the key_up below, so the later steps come from holding it and not
    // from new presses.
    kit.key_down(Key::right);
    kit.frame();
    EXPECT_EQ(controller->cursor, from + Vec2i(1, 0));
    // Eight more frames after the first step are still too few for a repeat. Two further ones pass
    // the interval and give exactly one more step.
    for (int step = 1; step < 9; ++step) kit.frame();
    EXPECT_EQ(controller->cursor, from + Vec2i(1, 0)) << "0.15 s later";
    kit.frame();
    kit.frame();
    EXPECT_EQ(controller->cursor, from + Vec2i(2, 0)) << "0.17 s later";
    // Released before the stick is tested, as a key still held would add its own steps to the
    // column.
    kit.send(InputEvent::key_up(Key::right));
    kit.frame();

    // A pad diagonal moves both ways at once; a fresh push steps at once.
    const Vec2i here = controller->cursor;
    // Both axes are set before the frame runs, so one frame sees the diagonal whole and moves the
    // cursor by (1, 1).
    kit.stick(PadAxis::left_x, 0.75);
    kit.stick(PadAxis::left_y, 0.75);
    kit.frame();
    EXPECT_EQ(controller->cursor, here + Vec2i(1, 1));
}

// --- strokes -------------------------------------------------------------------------------

TEST_F(BuildController, StrokesStepCellByCellAndTravelAsOneBatch) {
    // Zoomed out, so the whole yard lies above the palette.
    camera->set_zoom(0.5);
    controller->start();
    controller->set_category("terrain");
    ASSERT_EQ(controller->selected, "land");
    // Presses and moves without releasing, so a test can look at the stroke while it is still
    // being drawn. The camera is aimed anew each time to give every drag the same view.
    const auto drag = [&](Vec2i from, std::vector<Vec2i> over) {
        look_at(middle_of({8, 8}));
        kit.press(on_screen(middle_of(from)));
        for (Vec2i cell : over) kit.move(on_screen(middle_of(cell)), true);
    };

    drag({0, 0}, {{3, 2}});
    // A single pointer move from (0, 0) to (3, 2) is filled in with neighbouring cells, one column
    // or one row at a time: 1 + 3 + 2 = 6 cells. The order fits taking the longer remaining
    // distance first, with columns winning a tie, so the path has no diagonal gaps.
    const std::vector<Vec2i> six{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}};
    EXPECT_EQ(controller->stroke, six);
    EXPECT_EQ(housing->ghost_cells, six);
    EXPECT_EQ(controller->cursor, Vec2i(3, 2));
    kit.release(on_screen(middle_of({3, 2})));
    // Six cells, one request: the cells travel together when the pointer is released.
    ASSERT_EQ(host->requests.size(), 1u);
    const Host::Request& batch = host->requests[0];
    EXPECT_EQ(batch.operation, "terrain");
    EXPECT_EQ(batch.piece, "land");
    EXPECT_EQ(batch.slot, SLOT);
    EXPECT_EQ(batch.level, 0);
    // pending is already set when the host is called. An answer given within the call can then
    // clear it, instead of being overwritten afterwards.
    EXPECT_TRUE(batch.pending_at_call);
    EXPECT_EQ(batch.entries, Value::parse("[[0,0,0],[1,0,0],[2,0,0],[2,1,0],[3,1,0],[3,2,0]]"));
    EXPECT_TRUE(controller->stroke.empty());
    EXPECT_TRUE(housing->ghost_cells.empty());
    // removing() tells the kind of the last request, and adding land is not a removal.
    EXPECT_FALSE(controller->removing());
    // Clearing is a removal, by a stroke or by one confirmed cell.
    controller->select("clear");
    drag({0, 0}, {{1, 0}});
    kit.release(on_screen(middle_of({1, 0})));
    EXPECT_TRUE(controller->removing());
    controller->select("land");
    // Cell (18, 7) lies on tile (24, 12), as cells are offset by (6, 5). That tile is sea in the
    // seeded island, which makes it a place where land can be added.
    controller->cursor = {18, 7};
    controller->refresh();
    controller->submit();
    EXPECT_FALSE(controller->removing());
    // Stops the test on failure, since the clearing below needs this land to exist.
    ASSERT_EQ(host->answers.back(), "Modification validée.");
    // The land just added is what one cell's clearing takes away.
    controller->select("clear");
    controller->cursor = {18, 7};
    controller->refresh();
    controller->submit();
    EXPECT_EQ(host->answers.back(), "Modification validée.");
    EXPECT_TRUE(controller->removing()) << status();
    // The strokes in the table are drawn with land, so the choice is put back and the earlier
    // requests are dropped.
    controller->select("land");
    host->requests.clear();

    struct Row {
        const char* name;
        Vec2i from;
        std::vector<Vec2i> over;
        bool pending;
        size_t cells;     // before the release
        bool sends;
    };
    // The long drag would cover 28 cells along the top, 27 more down the side and 21 back, 76 in
    // total, and is cut at 64 on the last leg. The drag to column 25 keeps columns 19, 20 and 21,
    // the last of the yard. A stroke of one cell is not sent on release, and neither is one drawn
    // while a request is pending.
    const Row rows[] = {
        {"a tap only places the cursor", {4, 4}, {}, false, 1, false},
        {"a long drag stops at 64 cells", {-6, -5}, {{21, -5}, {21, 22}, {0, 22}}, false, 64, true},
        {"a release while pending", {0, 0}, {{3, 0}}, true, 4, false},
        {"a drag out of the yard keeps to it", {19, 0}, {{25, 0}}, false, 3, true},
        {"a stroke begun outside the yard", {-7, 0}, {{-9, 0}}, false, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host->requests.clear();
        controller->pending = row.pending;
        drag(row.from, row.over);
        EXPECT_EQ(controller->stroke.size(), row.cells);
        // The exception for a single cell covers the stroke begun at (-7, 0), which holds its
        // starting cell although that lies outside the yard.
        for (Vec2i cell : controller->stroke) EXPECT_TRUE(TalvanePlot::YARD.has_point(cell) || controller->stroke.size() == 1);
        kit.release(on_screen(middle_of(row.over.empty() ? row.from : row.over.back())));
        EXPECT_EQ(host->requests.size(), row.sends ? 1u : 0u);
        if (row.sends) {
            EXPECT_EQ(host->requests[0].entries.size(), row.cells);
        }
        // The cursor follows the pointer even where the stroke does not: it ends at (25, 0)
        // outside the yard, and at (0, 22) beyond the 64th cell.
        EXPECT_EQ(controller->cursor, row.over.empty() ? row.from : row.over.back());
        // Set by hand for one row, so it is cleared by hand too; otherwise the next stroke would
        // not be sent.
        controller->pending = false;
    }
}

// --- picking and moving -----------------------------------------------------------------

TEST_F(BuildController, ThreePressesOfEPickMoveAndValidate) {
    put(0, "bench", {4, 8});
    controller->start();
    controller->select("pick");
    // The cursor is on the neighbouring cell, not on the anchor (4, 8). Picking finds the piece by
    // the cells it covers and returns the key of its anchor.
    controller->cursor = {5, 8};
    kit.key(Key::e);
    EXPECT_EQ(controller->picked, "bench:4,8");
    EXPECT_FALSE(controller->moving);
    EXPECT_EQ(status(), "Banc sélectionné : Déplacer, Pivoter ou Ranger dans le sac.");
    EXPECT_EQ(housing->highlight, "bench:4,8");
    kit.key(Key::e);
    EXPECT_TRUE(controller->moving);
    // Beginning the move brings the cursor from (5, 8) back to the anchor, so the preview starts
    // exactly where the piece stands.
    EXPECT_EQ(controller->cursor, Vec2i(4, 8));
    controller->cursor = {12, 10};
    // The cursor was written directly, so the rules have to be asked again before the button shows
    // whether (12, 10) is allowed.
    controller->refresh();
    EXPECT_EQ(controller->confirm_button->text(), "Valider · E");
    ASSERT_FALSE(controller->confirm_button->is_disabled()) << status();
    kit.key(Key::e);
    ASSERT_EQ(host->requests.size(), 1u);
    EXPECT_EQ(host->requests[0].operation, "move");
    EXPECT_EQ(host->requests[0].piece, "bench:4,8");
    EXPECT_EQ(host->requests[0].cell, Vec2i(12, 10));
    // The key the bench will have after the move is noted before the request goes out. It is
    // needed to find the piece again, because the key contains the cell and changes with it.
    EXPECT_EQ(host->requests[0].expected_at_call, "bench:12,10");
    EXPECT_EQ(status(), "Modification validée.");
    // Followed to its new key, still picked.
    EXPECT_EQ(controller->picked, "bench:12,10");
    EXPECT_FALSE(controller->moving);
    EXPECT_TRUE(controller->expected_key.empty());
}

TEST_F(BuildController, ARefusedMoveKeepsThePieceAndStaysMoving) {
    // A second bench at the target: the expected key exists, yet is not the moved piece.
    put(0, "bench", {4, 8});
    put(0, "bench", {10, 8});
    controller->start();
    controller->picked = "bench:4,8";
    controller->begin_move();
    // The rules refuse it; an answer from a server whose plot changed alike.
    controller->send_move({10, 8}, 0);
    ASSERT_EQ(host->requests.size(), 1u);
    EXPECT_EQ(host->requests[0].expected_at_call, "bench:10,8");
    EXPECT_NE(status(), "Modification validée.");
    EXPECT_EQ(controller->picked, "bench:4,8");
    EXPECT_TRUE(controller->moving);
}

TEST_F(BuildController, StoringAskedOfTheRulesAndOfTheRug) {
    struct Row {
        const char* name;
        std::function<void(BuildController&)> setup;
        std::string picked;
        bool sends;
        std::string status;  // empty: the rule's own refusal, not checked here
    };
    const Row rows[] = {
        {"a chest with goods is refused by the rules",
         [](BuildController& t) {
             t.put(0, "chest", {4, 8});
             // Goods are stored in the record under level and cell, apart from the furniture
             // itself. Three wood are enough to make the rules refuse to take the chest away.
             t.host->record.containers.set(TalvanePlot::chest_key(0, {4, 8}), ItemCounts{{"wood", 3}});
         },
         "chest:4,8", true, ""},
        {"a rug with a chair on it sends nothing",
         [](BuildController& t) {
             // Both pieces share cell (4, 8). The controller sees that the rug is covered and
             // refuses by itself, so the host gets no request.
             t.put(0, "rug", {4, 8});
             t.put(0, "bench", {4, 8});
         },
         "rug:4,8", false, TalvaneBuildController::RUG_COVERED},
        {"a bare rug goes to the bag", [](BuildController& t) { t.put(0, "rug", {4, 8}); }, "rug:4,8", true,
         "Modification validée."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rebuild();
        row.setup(*this);
        controller->start();
        controller->select("pick");
        controller->picked = row.picked;
        // Brings the buttons in line with the picked key written just above before one of them is
        // clicked.
        controller->refresh();
        click(*controller->store_button);
        ASSERT_EQ(host->requests.size(), row.sends ? 1u : 0u);
        if (row.sends) {
            EXPECT_EQ(host->requests[0].operation, "remove");
            // The request names the action, not the piece: which piece is meant follows from the
            // cell, here the anchor taken from the picked key.
            EXPECT_EQ(host->requests[0].piece, "unfurnish");
            EXPECT_EQ(host->requests[0].cell, Vec2i(4, 8));
            EXPECT_EQ(status(), host->answers.back());
        }
        if (!row.status.empty()) {
            EXPECT_EQ(status(), row.status);
        }
        // A request to store counts as a removal even when it is refused, as with the full chest.
        // The covered rug sent nothing and is exempt.
        EXPECT_TRUE(controller->removing() || !row.sends);
    }
    // The chest's refusal is the rule's, shown as it came.
    rebuild();
    rows[0].setup(*this);
    controller->start();
    controller->picked = "chest:4,8";
    controller->store();
    // Asks the rules with the same arguments as the controller's request, so the comparison holds
    // even if the wording of the refusal changes.
    EXPECT_EQ(status(), TalvaneBuilding::preview(host->record, "remove", {4, 8}, "unfurnish", 0,
                                                 host->record.plot.revision, {}, 0)
                            .error);
    EXPECT_FALSE(status().empty());
    // A refused removal leaves the chest picked, so the player can go on with it.
    EXPECT_EQ(controller->picked, "chest:4,8");
}

TEST_F(BuildController, TurningAPiecedSendsAMoveInPlaceAndOtherwiseKeepsTheRotation) {
    put(0, "bench", {4, 8}, 1);
    controller->start();
    controller->picked = "bench:4,8";
    controller->refresh();
    kit.key(Key::r);
    ASSERT_EQ(host->requests.size(), 1u);
    EXPECT_EQ(host->requests[0].operation, "move");
    EXPECT_EQ(host->requests[0].cell, Vec2i(4, 8));
    EXPECT_EQ(host->requests[0].turns, 2);
    // The bench was put with rotation 1 and one turn makes it 2. Its key holds the kind and the
    // cell but no rotation, so the picked key stays the same.
    EXPECT_EQ(host->record.plot.furniture[0].find("bench:4,8")->rotation, 2);
    EXPECT_EQ(controller->picked, "bench:4,8");

    controller->select("bench");
    // With a kind chosen instead of a placed piece, turning changes the preview alone. Rotations
    // count modulo four, so two turns take the 2 left by the picked bench back to 0; a third gives
    // 1, which is kept when the kind changes.
    controller->turn();
    controller->turn();
    EXPECT_EQ(controller->turns, 0);
    controller->turn();
    controller->select("torch");
    EXPECT_EQ(controller->turns, 1);
    EXPECT_EQ(host->requests.size(), 1u);
}

TEST_F(BuildController, HouseChoicesAndUpgrades) {
    house("maison_verte", {2, 2});
    controller->start();
    // Choosing the model that already stands on the plot means moving it, while another model is
    // placed. The label of the confirmation shows which of the two will happen.
    controller->select("house:maison_verte");
    EXPECT_EQ(controller->confirm_button->text(), "Déplacer · E");
    controller->select("house:cabane");
    EXPECT_EQ(controller->confirm_button->text(), "Poser · E");
    controller->select("house_remove");
    EXPECT_EQ(controller->confirm_button->text(), "Retirer · E");
    // The cursor is far from the house on purpose: the removal still carries the house's own cell
    // (2, 2).
    controller->cursor = {15, 15};
    controller->refresh();
    controller->submit();
    ASSERT_EQ(host->requests.size(), 1u);
    EXPECT_EQ(host->requests[0].operation, "remove");
    EXPECT_EQ(host->requests[0].piece, "house");
    EXPECT_EQ(host->requests[0].cell, Vec2i(2, 2));
    EXPECT_TRUE(controller->removing());
    controller->stop();

    house("cabane", {2, 2});
    // Enough material for two upgrades of both kinds, so that reaching the maximum and not the
    // cost ends the series.
    host->record.items = {{"planks", 600}, {"iron_ingot", 99}};
    stand_inside(1);
    controller->start();
    for (int round = 0; round < 2; ++round) {
        click(*controller->extension_button);
        click(*controller->floor_button);
    }
    // One removal from the first half plus two rounds of two upgrades make five. Answer 0 belongs
    // to the removal, so answers 1 and 2 are those of the first extension and the first floor.
    ASSERT_EQ(host->requests.size(), 5u);
    EXPECT_EQ(host->record.plot.extension, 2) << host->answers[1];
    EXPECT_EQ(host->record.plot.floors, 2) << host->answers[2];
    EXPECT_EQ(controller->extension_button->text(), "Pièce agrandie au maximum");
    EXPECT_EQ(controller->floor_button->text(), "Étages au complet");
    EXPECT_TRUE(controller->extension_button->is_disabled());
    EXPECT_TRUE(controller->floor_button->is_disabled());
    // It was true after the house was removed, so an upgrade has to set it back.
    EXPECT_FALSE(controller->removing());
}

// --- refresh, requests and stop -------------------------------------------------------------

TEST_F(BuildController, StatusTextsOfEveryMode) {
    house("cabane", {2, 2});
    put(0, "bench", {10, 8});
    controller->start();
    struct Row {
        const char* name;
        std::function<void(TalvaneBuildController&)> act;
        std::string status;
    };
    // Built from the item table, so a changed price does not break the expected texts.
    const std::string bench_cost = " · " + TalvaneBuildController::cost_text(TalvaneFurniture::ITEMS().find("bench")->cost);
    // The rows run one after another on the same controller without a rebuild, so what one leaves
    // behind reaches the next unless the loop resets it.
    const Row rows[] = {
        {"picking nothing", [](TalvaneBuildController& c) { c.select("pick"); }, TalvaneBuildController::PICK_NOTHING},
        {"picking while pending",
         [](TalvaneBuildController& c) {
             c.select("pick");
             c.pending = true;
             c.refresh();
         },
         "Envoi…"},
        {"moving",
         [](TalvaneBuildController& c) {
             c.picked = "bench:10,8";
             c.begin_move();
             c.cursor = {12, 10};
             c.refresh();
         },
         "Déplacer : Banc — touchez la nouvelle place, puis « Valider »."},
        {"moving onto the house",
         [](TalvaneBuildController& c) {
             c.picked = "bench:10,8";
             c.begin_move();
             c.cursor = {2, 2};
             c.refresh();
         },
         ""},
        {"a bench to place",
         [](TalvaneBuildController& c) {
             c.select("bench");
             c.cursor = {12, 10};
             c.refresh();
         },
         "Banc" + bench_cost + " — touchez pour placer l'aperçu, puis « Poser »."},
        {"land to add",
         [](TalvaneBuildController& c) {
             c.select("land");
             c.cursor = {18, 7};
             c.refresh();
         },
         "Terre · 4 bois — touchez une case puis « Poser », ou glissez le doigt pour en tracer plusieurs d'un coup."},
        {"the house to remove", [](TalvaneBuildController& c) { c.select("house_remove"); },
         "Retirer la maison — touchez pour placer l'aperçu, puis « Retirer »."},
        {"pending", [](TalvaneBuildController& c) {
             c.select("bench");
             c.pending = true;
             c.refresh();
         },
         "Envoi…"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        controller->pending = false;
        row.act(*controller);
        // This text contains a refusal worded by the rules, so it is computed here and the empty
        // status in the table is not compared.
        if (std::string(row.name) == "moving onto the house") {
            const std::string error = TalvaneBuilding::preview(host->record, "move", {2, 2}, "bench:10,8",
                                                               controller->turns, host->record.plot.revision, {}, 0)
                                          .error;
            ASSERT_FALSE(error.empty());
            EXPECT_EQ(status(), "Déplacer : Banc — " + error);
            EXPECT_FALSE(housing->ghost_valid);
            EXPECT_TRUE(controller->confirm_button->is_disabled());
        } else {
            EXPECT_EQ(status(), row.status);
        }
        // Without this an open move would carry over and the next row would show the text for
        // moving.
        controller->moving = false;
    }
    // An error after the name and cost, the ghost red, the confirmation off.
    controller->pending = false;
    controller->select("bench");
    // Cell (2, 2) is covered by the cabin, so the rules refuse a bench there.
    controller->cursor = {2, 2};
    controller->refresh();
    const std::string error =
        TalvaneBuilding::preview(host->record, "place", {2, 2}, "bench", 0, host->record.plot.revision, {}, 0).error;
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(status(), "Banc" + bench_cost + " — " + error);
    EXPECT_FALSE(housing->ghost_valid);
    EXPECT_EQ(housing->ghost_kind, "bench");
    EXPECT_TRUE(controller->confirm_button->is_disabled());
    controller->select("clear");
    EXPECT_EQ(controller->confirm_button->text(), "Retirer · E");
}

TEST_F(BuildController, RequestsCarryTheTablesArguments) {
    // Holds the answers back. The controller stays pending, and the requests leave the plot as it
    // is, so each row starts from the same house, bench and revision.
    host->later = true;
    house("cabane", {2, 2});
    put(0, "bench", {10, 8}, 3);
    // A number other than the default shows that requests carry the plot's actual revision. It is
    // set before configure() so that the housing view gets it too.
    host->record.plot.revision = 9;
    housing->configure(host->record.plot);
    struct Want {
        std::string operation;
        int64_t slot;
        Vec2i cell;
        std::string piece;
        int64_t turns;
        int64_t revision;
        int64_t level;
    };
    struct Row {
        const char* name;
        std::function<void(TalvaneBuildController&)> act;
        Want want;
    };
    const Row rows[] = {
        {"a house model",
         [](TalvaneBuildController& c) {
             c.select("house:cabane");
             c.cursor = {12, 9};
             c.turns = 0;
             c.refresh();
             c.submit();
         },
         {"place", SLOT, {12, 9}, "house:cabane", 0, 9, 0}},
        {"the house's removal",
         [](TalvaneBuildController& c) {
             c.select("house_remove");
             c.cursor = {15, 15};
             c.refresh();
             c.submit();
         },
         {"remove", SLOT, {2, 2}, "house", 0, 9, 0}},
        {"a furniture kind",
         [](TalvaneBuildController& c) {
             c.select("torch");
             c.turns = 2;
             c.cursor = {14, 9};
             c.refresh();
             c.submit();
         },
         {"place", SLOT, {14, 9}, "torch", 2, 9, 0}},
        {"a terrain id",
         [](TalvaneBuildController& c) {
             c.select("land");
             c.turns = 1;
             c.cursor = {18, 7};
             c.refresh();
             c.submit();
         },
         {"terrain", SLOT, {18, 7}, "land", 1, 9, 0}},
        {"confirming a move",
         [](TalvaneBuildController& c) {
             c.select("pick");
             c.picked = "bench:10,8";
             c.begin_move();
             // Cursor and rotation are written after begin_move(), which puts the cursor back on
             // the piece. The bench has rotation 3, so the 1 in the request shows that the current
             // turns are sent.
             c.cursor = {12, 10};
             c.turns = 1;
             c.refresh();
             c.submit();
         },
         {"move", SLOT, {12, 10}, "bench:10,8", 1, 9, 0}},
        {"turning a picked piece",
         [](TalvaneBuildController& c) {
             c.select("pick");
             c.picked = "bench:10,8";
             c.refresh();
             // The bench has rotation 3, so one more turn wraps around and the request carries 0.
             c.turn();
         },
         {"move", SLOT, {10, 8}, "bench:10,8", 0, 9, 0}},
        {"storing",
         [](TalvaneBuildController& c) {
             c.select("pick");
             c.picked = "bench:10,8";
             c.refresh();
             // Storing sends 0 turns although the bench has rotation 3, since a removal has no use
             // for a direction.
             c.store();
         },
         {"remove", SLOT, {10, 8}, "unfurnish", 0, 9, 0}},
        {"an upgrade", [](TalvaneBuildController& c) { c.upgrade("floor"); }, {"upgrade", SLOT, {0, 0}, "floor", 0, 9, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host->requests.clear();
        // The last request was not answered, so pending is cleared here before the next row sends
        // its own.
        controller->pending = false;
        controller->start();
        row.act(*controller);
        ASSERT_EQ(host->requests.size(), 1u);
        const Host::Request& got = host->requests[0];
        EXPECT_EQ(got.operation, row.want.operation);
        EXPECT_EQ(got.slot, row.want.slot);
        EXPECT_EQ(got.cell, row.want.cell);
        EXPECT_EQ(got.piece, row.want.piece);
        EXPECT_EQ(got.turns, row.want.turns);
        EXPECT_EQ(got.revision, row.want.revision);
        EXPECT_EQ(got.level, row.want.level);
        EXPECT_TRUE(got.pending_at_call);
        EXPECT_TRUE(controller->pending);
        EXPECT_EQ(status(), "Envoi…");
        // Nothing else leaves while the answer is awaited.
        controller->submit();
        // Each of these calls could send a request of its own, and the count of one shows that
        // pending blocks them.
        controller->store();
        controller->upgrade("extension");
        EXPECT_EQ(host->requests.size(), 1u);
        controller->stop();
    }
}

TEST_F(BuildController, StopLetsThePlayerGoAndHoldsTheNextInteraction) {
    controller->start();
    controller->select("bench");
    const Vec2i cursor = controller->cursor;
    controller->pending = true;
    host->cooldown = 0.05;
    kit.key(Key::b);
    EXPECT_FALSE(controller->active);
    EXPECT_FALSE(controller->pending);
    EXPECT_FALSE(host->building);
    EXPECT_FALSE(housing->editing);
    EXPECT_FALSE(controller->palette->is_visible());
    // The cooldown of 0.05 is raised to at least 0.15, so the key press that ends building does
    // not also trigger an interaction in the world.
    EXPECT_GE(host->cooldown, 0.15);
    EXPECT_EQ(hud->calls.back(), "set_building_mode:false");
    // Reading the flag consumes it: the first call reports that a key ended build mode, the second
    // finds nothing.
    EXPECT_TRUE(controller->take_key_stop());
    EXPECT_FALSE(controller->take_key_stop());
    // The choice and the cursor outlive the stop, while pending is dropped.
    EXPECT_EQ(controller->selected, "bench");
    EXPECT_EQ(controller->cursor, cursor);
    // A repeat of the key does nothing once stopped, nor while active.
    controller->start();
    kit.key(Key::b, true);
    EXPECT_TRUE(controller->active);
    // Leaving the floor being edited ends build mode.
    stand_inside(1);
    // Building started outdoors on level 0. With the player now on floor 1, the next frame notices
    // the difference and stops.
    kit.frame();
    EXPECT_FALSE(controller->active);
}

TEST_F(BuildController, PaletteButtonsInTheTablesOrder) {
    std::vector<std::string> labels;
    // Read in the container's order and compared as a whole, so a missing, extra or misplaced
    // button fails the test. House models come first, in the order of their own table.
    for (const auto& [id, button] : controller->choices) labels.push_back(button->text());
    std::vector<std::string> expected;
    for (const std::string& model : TalvaneHouses::ORDER()) expected.push_back(TalvaneHouses::label(model));
    for (const char* label :
         {"Retirer la maison", "Sélection", "Banc", "Plante", "Tapis", "Brasero", "Coffre", "Établi", "Fourneau",
          "Alambic", "Scierie", "Four", "Arbre", "Rocher de fer", "Poule", "Vache", "Ruche", "Abreuvoir", "Lit",
          "Chaise", "Commode", "Armoire", "Escalier", "Terre (4 bois)", "Pont (3 planches)", "Retirer"})
        expected.emplace_back(label);
    EXPECT_EQ(labels, expected);
    ASSERT_TRUE(choice("house:cabane").icon());
    EXPECT_EQ(choice("house:cabane").overrides().icon_max_width, TalvaneBuildController::ICON_WIDTH);
    EXPECT_FALSE(controller->palette->is_visible());
    // Keeps mouse events on the palette, so they do not go on to what lies behind it.
    EXPECT_EQ(controller->palette->mouse_filter(), MouseFilter::stop);
    // Names in lower case the UTF-8 way, in the dictionary's order.
    EXPECT_EQ(TalvaneBuildController::cost_text({{"planks", 4}, {"abyss_shard", 1}, {"iron_ingot", 2}}),
              "4 planche, 1 éclat de l'abysse, 2 lingot de fer");
}
