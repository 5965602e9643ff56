/*
 * Checks what the housing view draws by recording its draw commands and texts instead of painting
 * them. One test counts garden cells, labels and room titles for a configured plot. The other
 * takes the number of commands drawn before editing starts as a baseline, then switches editing on
 * and compares the commands after that point with the ghost expected for each kind of piece. Both
 * go through draw(), which forces a fresh drawing first.
 */
#include "housing/housing_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas/recording_backend.h"
#include "housing/talvane_houses.h"
#include "housing_view_fixture.h"
#include "plot_test_plots.h"

namespace {

using plot_test::housed;
using plot_test::put;
using plot_test::SLOT;

class HousingPicture : public HousingView {
protected:
    void SetUp() override {
        HousingView::SetUp();
        tree.set_backend(&recorded);
    }
    const std::vector<DrawCommand>& draw() {
        // The tests set the view's public fields directly, so a redraw is requested each time. The
        // returned list belongs to the view, and a test that draws again should keep a copy.
        housing->queue_redraw();
        tree.draw();
        return housing->drawn().commands();
    }
    RecordingBackend recorded;
};

TEST_F(HousingPicture, LabelsAndRoomTitlesUpToTheTopLevel) {
    TalvanePlot plot = housed(1);
    // Only a plot handed in directly can hold this: a chest two floors up.
    put(plot, 3, "chest", {2, 2});
    plot.garden.set("4,2", GardenPlanting{"wheat", 1'700'000'000});
    housing->configure(plot);
    housing->own_slot = SLOT;
    // Every slot shows its 30 garden cells, known or not; one cell is sown.
    int bare = 0, sown = 0;
    for (const DrawCommand& command : draw()) {
        if (command.kind != DrawKind::texture_rect) continue;
        // A command holds an index into the drawing's texture list, so the path has to be looked
        // up to tell bare soil from sown.
        const std::string& path = housing->drawn().textures().at(static_cast<size_t>(command.texture))->path;
        bare += path == TalvaneHousing::SOIL ? 1 : 0;
        sown += path == TalvaneHousing::SOIL_SOWN ? 1 : 0;
    }
    // With slots 0 to 15 this is 16 * 30 - 1 = 479: the sown cell replaces its bare soil and is
    // not drawn over it.
    EXPECT_EQ(bare, TalvanePlot::SLOT_COUNT * 30 - 1);
    EXPECT_EQ(sown, 1);
    const std::vector<std::string> texts = recorded.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Parcelle libre"), TalvanePlot::SLOT_COUNT - 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Lou"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Maison de Lou"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Lou — étage 1"), 1);
    // The house has one extra floor, so its titles stop at "étage 1", which is level 2. The chest
    // on level 3 must not bring a title of its own.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Lou — étage 2"), 0);
    // Nothing of level 3 exists: no room, no body, no walls.
    EXPECT_TRUE(bodies_of_type<TalvaneFurnishing>(SLOT).empty());
    EXPECT_EQ(housing->find_child("MursInterieur_1_3", false), nullptr);
    EXPECT_TRUE(housing->blocked(TalvanePlot::interior_rect(SLOT, 3).center(), 3, SLOT));
}

TEST_F(HousingPicture, GhostPerKind) {
    TalvanePlot plot = housed();
    put(plot, 0, "chest", {7, 7});
    housing->configure(plot);
    housing->own_slot = SLOT;
    housing->cursor = {5, 6};
    // Taken before editing is switched on. The ghost is drawn after everything else, so its
    // commands start at this index in the later drawings.
    const size_t without_ghost = draw().size();

    const Vec2 origin = TalvanePlot::origin(SLOT);
    const Rect2 cursor_cell{origin + Vec2(80, 96), {16, 16}};
    const Color valid = HousingDrawing::GHOST_VALID;
    const Color invalid = HousingDrawing::GHOST_INVALID;
    struct Fill {
        DrawKind kind;
        Rect2 rect;
        Color color;
    };
    struct Row {
        std::string name;
        std::string kind;
        int level;
        bool valid;
        std::vector<Vec2i> cells;
        std::string highlight;
        std::vector<Fill> drawn;
    };
    const Vec2 house_size = TalvaneHouses::footprint("cabane").to_vec2() * 16.0;
    const Rect2 house{cursor_cell.position, house_size};
    const Rect2 door{origin + TalvaneHouses::door_cell({5, 6}, "cabane").to_vec2() * 16.0, {16, 16}};
    const Rect2 stroke{origin + Vec2(16, 32), {16, 16}};
    const Rect2 chest{origin + Vec2(112, 112), {16, 16}};
    // Cells are 16 units wide, so cell (5, 6) starts at (80, 96). A turned bench is 16 by 32.
    // Validity colours the fill and outline of a house but not its door cell, and only the outline
    // of a stroke. The highlight around the chest is one unit larger on each side, 18 by 18 in
    // all.
    const Row rows[] = {
        {"turned bench", "bench", 0, true, {}, "",
         {{DrawKind::rect, {cursor_cell.position, {16, 32}}, valid},
          {DrawKind::rect_outline, {cursor_cell.position, {16, 32}}, HousingDrawing::lightened(valid)}}},
        {"house", "house:cabane", 0, false, {}, "",
         {{DrawKind::texture_rect, {}, {}},
          {DrawKind::rect, house, invalid},
          {DrawKind::rect_outline, house, HousingDrawing::lightened(invalid)},
          {DrawKind::rect, door, HousingDrawing::DOOR_CELL}}},
        {"unknown house", "house:chateau", 0, true, {}, "", {}},
        {"house indoors", "house:cabane", 1, true, {}, "",
         {{DrawKind::rect_outline, {TalvanePlot::level_origin(SLOT, 1) + Vec2(80, 96), {16, 16}}, valid}}},
        {"land cursor", "land", 0, true, {}, "",
         {{DrawKind::rect, cursor_cell, valid}, {DrawKind::rect_outline, cursor_cell, HousingDrawing::lightened(valid)}}},
        {"bridge stroke", "bridge", 0, false, {{1, 2}}, "",
         {{DrawKind::rect, stroke, HousingDrawing::STROKE_CELL},
          {DrawKind::rect_outline, stroke, HousingDrawing::lightened(invalid)}}},
        {"pick mode on a chest", "", 0, true, {}, "chest:7,7",
         {{DrawKind::rect, chest.grow(1), HousingDrawing::HIGHLIGHT_FILL},
          {DrawKind::rect_outline, chest.grow(1), Color::hex("ffd76a")},
          {DrawKind::rect_outline, cursor_cell, valid}}},
        // A highlight naming nothing on the level shows nothing.
        {"stale highlight", "", 0, true, {}, "chest:1,1", {{DrawKind::rect_outline, cursor_cell, valid}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row sets all the ghost fields again, so nothing from the row before can show up in
        // its drawing.
        housing->editing = true;
        housing->ghost_kind = row.kind;
        housing->view_level = row.level;
        housing->ghost_valid = row.valid;
        housing->ghost_rotation = 1;  // turns only the furniture ghost
        housing->ghost_cells = row.cells;
        housing->highlight = row.highlight;
        const std::vector<DrawCommand> commands = draw();
        // Must stop the test on a mismatch: the loop below indexes past the baseline and would
        // read outside the list if commands were absent.
        ASSERT_EQ(commands.size(), without_ghost + row.drawn.size());
        for (size_t i = 0; i < row.drawn.size(); ++i) {
            const DrawCommand& made = commands[without_ghost + i];
            const Fill& wanted = row.drawn[i];
            EXPECT_EQ(made.kind, wanted.kind) << i;
            // The row gives no rectangle for the house image. Only its transparency and its bottom
            // edge, which must meet the bottom of the footprint, are compared.
            if (wanted.kind == DrawKind::texture_rect) {
                EXPECT_FLOAT_EQ(made.color.a, HousingDrawing::HOUSE_GHOST_ALPHA);
                EXPECT_EQ(made.rect.end().y, house.end().y);
                continue;
            }
            EXPECT_EQ(made.rect, wanted.rect) << i;
            EXPECT_EQ(made.color, wanted.color) << i;
        }
    }
}

}  // namespace
