// A player's plot drawn offscreen the way the world shows it: the label,
// the garden, a bridge, the house with its furniture, the build ghost, and
// the two rooms of a two-floor house, probed pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/camera_2d.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/game_data.h"
#include "housing/housing_drawing.h"
#include "housing/talvane_furnishing.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "render_fixture.h"
#include "world/talvane_island.h"
#include "world/talvane_world_context.h"

namespace {

constexpr int SLOT = 0;
constexpr Vec2i VIEW{320, 256};
const Color CLEAR = Color::from_rgba8(40, 80, 120);

Rgba8 rgba(Color color) {
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(color.r), channel(color.g), channel(color.b), 255};
}

Rgba8 over(Color below, Color above) {
    return rgba(Color{below.r + (above.r - below.r) * above.a, below.g + (above.g - below.g) * above.a,
                      below.b + (above.b - below.b) * above.a, 1.0f});
}

class HousingRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        if (!GameData::is_folder("assets")) {
            ASSERT_EQ(GameData::mount_base(), "");
        }
        TalvaneWorldContext::current().reset();
        backend().set_clear_color(CLEAR);
        tree.services().text_metrics = &font();
        world = tree.root()->add_child(std::make_unique<Node2D>("Monde"));
        housing = world->add_child(std::make_unique<TalvaneHousing>());
        actors = world->add_child(std::make_unique<YSort>("Acteurs"));
        housing->actors = actors->ref();
        camera = world->add_child(std::make_unique<Camera2D>("Camera"));
    }
    void TearDown() override {
        if (!IsSkipped()) backend().set_clear_color(Color::black());
        TalvaneWorldContext::current().reset();
    }

    // The plot of the pictures: a cabin with one floor above, furniture on
    // each level, two sown garden cells and a bridge west of the plot.
    TalvanePlot plot() const {
        TalvanePlot made;
        made.slot = SLOT;
        made.owner_label = "Lou";
        made.house = PlotHouse{"cabane", {2, 2}};
        made.floors = 1;
        auto put = [&](int level, const char* kind, Vec2i cell, int turns = 0) {
            made.furniture[static_cast<size_t>(level)].set(TalvaneFurniture::key(kind, cell), FurniturePiece{kind, turns});
        };
        put(0, "chest", {6, 2});
        put(0, "tree", {8, 1});
        put(1, "bed", {1, 1});
        put(1, "rug", {4, 4});
        put(1, "stairs", {8, 2});
        put(1, "torch", {1, 7});
        put(2, "chest", {2, 2});
        const int64_t now = TalvaneGarden::now();
        made.garden.set("0,0", GardenPlanting{"carrot", now - 100'000});
        made.garden.set("1,0", GardenPlanting{"wheat", now});
        made.land.set("2,10", "land");
        made.land.set("3,10", "bridge");
        return made;
    }

    // World point to picture pixel for the camera's view.
    Vec2i pixel(Vec2 world_point) const {
        const Vec2 at = world_point - camera->position() + VIEW.to_vec2() / 2.0;
        return {static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))};
    }
    Rgba8 at(const Image& image, Vec2 world_point) const {
        const Vec2i p = pixel(world_point);
        return image.get_pixel_rgba8(p.x, p.y);
    }
    ::testing::AssertionResult near(const Image& image, Vec2 world_point, Rgba8 expected, int tolerance = 3) {
        const Vec2i p = pixel(world_point);
        return pixel_near(image, p.x, p.y, expected, tolerance);
    }
    // The pixel of a packaged picture.
    static Rgba8 texel(std::string_view path, Vec2i p) {
        const TextureRef texture = TalvaneFurnishing::picture(path);
        return texture && texture->image ? texture->image->get_pixel_rgba8(p.x, p.y) : Rgba8{};
    }

    SceneTree tree;
    Node2D* world = nullptr;
    TalvaneHousing* housing = nullptr;
    YSort* actors = nullptr;
    Camera2D* camera = nullptr;
};

TEST_F(HousingRender, PlotOutdoorsWithGhost) {
    housing->configure(plot());
    housing->own_slot = SLOT;
    housing->editing = true;
    housing->ghost_kind = "bench";
    housing->ghost_valid = true;
    housing->cursor = {6, 6};
    const Vec2 origin = TalvanePlot::origin(SLOT);
    camera->set_position(origin + Vec2(64, 100));
    const Image image = render(tree, VIEW);
    ASSERT_FALSE(image.empty());

    // The label, in the own plot's colour, above the plot's corner.
    int label_pixels = 0;
    for (int y = -14; y < -3; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Rgba8 p = at(image, origin + Vec2(x + 0.5, y + 0.5));
            label_pixels += std::abs(p.r - 210) + std::abs(p.g - 214) + std::abs(p.b - 154) < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(label_pixels, 4);

    // Bare soil in the garden's last cell, bottom-aligned in its cell.
    const TextureRef soil = TalvaneFurnishing::picture(TalvaneHousing::SOIL);
    ASSERT_NE(soil, nullptr);
    const Vec2 last_cell = TalvanePlot::garden_rect(SLOT).position + Vec2(9 * 16, 2 * 16);
    EXPECT_TRUE(near(image, last_cell + Vec2(8.5, 16 - soil->height + 8.5), texel(TalvaneHousing::SOIL, {8, 8})));

    // The bridge runs across: a board, then the frame between two boards.
    const Vec2 bridge = TalvaneIsland::rect(SLOT).position + Vec2(3 * 16, 10 * 16);
    EXPECT_TRUE(near(image, bridge + Vec2(1.5, 6.5), rgba(Color::hex("c08a56"))));
    EXPECT_TRUE(near(image, bridge + Vec2(3.5, 6.5), rgba(Color::hex("8a5f3e"))));
    EXPECT_TRUE(near(image, bridge + Vec2(1.5, 14.5), rgba(Color::hex("3a281b"))));

    // The house picture stands on its base point.
    const TextureRef house = TalvaneHouses::texture("cabane");
    ASSERT_NE(house, nullptr);
    const Vec2 base = TalvaneHouses::base_point(SLOT, {2, 2}, "cabane");
    const Vec2i inside{house->width / 2 + 3, house->height - 12};
    const Rgba8 house_texel = house->image->get_pixel_rgba8(inside.x, inside.y);
    ASSERT_EQ(house_texel.a, 255);
    EXPECT_TRUE(near(image, base + Vec2(inside.x - house->width / 2.0 + 0.5, inside.y - house->height + 0.5),
                     house_texel));

    // The bench ghost tints the ground at the cursor.
    EXPECT_TRUE(near(image, origin + Vec2(6 * 16 + 10.5, 6 * 16 + 8.5), over(CLEAR, HousingDrawing::GHOST_VALID)));
    // Away from everything the clear colour shows.
    EXPECT_TRUE(near(image, origin + Vec2(150.5, 150.5), rgba(CLEAR)));
}

TEST_F(HousingRender, RoomsOfATwoFloorHouse) {
    housing->configure(plot());
    const Rect2 room = TalvanePlot::interior_rect(SLOT, 1);
    camera->set_position(room.center() - Vec2(0, 12));
    const Image ground = render(tree, VIEW);
    ASSERT_FALSE(ground.empty());
    EXPECT_TRUE(near(ground, room.position + Vec2(-20.5, 50.5), rgba(Color::hex(HousingDrawing::BACKDROP))));
    EXPECT_TRUE(near(ground, room.position + Vec2(8.5, -8.5), rgba(Color::hex(TalvaneHousing::WALL_FACE))));
    EXPECT_TRUE(near(ground, room.position + Vec2(16.5, -8.5), rgba(Color::hex(TalvaneHousing::WALL_DARK))));
    EXPECT_TRUE(near(ground, room.position + Vec2(40.5, -19.5), rgba(Color::hex(TalvaneHousing::WALL))));
    // A bare floor cell shows the atlas's floor tile.
    const Rect2 floor = TalvaneHousing::FLOOR_REGION;
    EXPECT_TRUE(near(ground, room.position + Vec2(6 * 16 + 5.5, 8 * 16 + 5.5),
                     texel(TalvaneHousing::ATLAS, {int(floor.position.x) + 5, int(floor.position.y) + 5})));

    // Upstairs: the opening over the stairs below, and nothing above the top level.
    const Rect2 upper = TalvanePlot::interior_rect(SLOT, 2);
    camera->set_position(upper.center() - Vec2(0, 12));
    const Image first_floor = render(tree, VIEW);
    EXPECT_TRUE(near(first_floor, upper.position + Vec2(8 * 16 + 1.5, 2 * 16 + 1.5), rgba(Color::hex("2a1d14"))));
    EXPECT_TRUE(near(first_floor, upper.position + Vec2(8 * 16 + 4.5, 2 * 16 + 2.5), rgba(Color::hex("8a5f3e"))));

    const Rect2 top = TalvanePlot::interior_rect(SLOT, 3);
    camera->set_position(top.center());
    const Image above = render(tree, VIEW);
    EXPECT_TRUE(near(above, top.center() + Vec2(0.5, 0.5), rgba(CLEAR)));
}

}  // namespace
