// Build mode as a player sees it: the palette over the housing view of the
// own plot, drawn offscreen under the game's camera, with the ghost's tints
// probed over plain grass. Pictures are kept in $TALVANE_SHOTS_DIR.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/platform.h"
#include "engine/physics/physics_space.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/ui_root.h"
#include "housing/build_controller_fixture.h"
#include "housing/housing_drawing.h"
#include "client/hud_host.h"
#include "ui/prototype_hud.h"

namespace {

constexpr Rgba8 GRASS{96, 160, 72, 255};
constexpr int SLOT = 1;

// A colour drawn at `alpha` over the grass, as the blend gives it.
Rgba8 over_grass(Color tint) {
    // Weights a 0..1 tint channel by the tint's alpha and a grass byte by the rest, then rounds. A
    // channel of 1.0 at alpha 0.5 over 96 gives 127.5 + 48 = 175.5, so 176.
    const auto mix = [&](float top, uint8_t under) {
        return static_cast<uint8_t>(std::lround(top * 255.0f * tint.a + under * (1.0f - tint.a)));
    };
    return {mix(tint.r, GRASS.r), mix(tint.g, GRASS.g), mix(tint.b, GRASS.b), 255};
}

struct HudGame final : HudHost {
    std::shared_ptr<PrototypeProgress> progress = std::make_shared<PrototypeProgress>();
    std::shared_ptr<PrototypeProgress> hud_progress() const override { return progress; }
    bool player_in_boat() const override { return false; }
    std::string best_balm() const override { return ""; }
    void set_course(int64_t) override {}
    TalvaneColorGrade* colour_grade() const override { return nullptr; }
};

class BuildRender : public RenderTest {
protected:
    // Each test calls this before it touches the scene, since the node pointers are null until
    // then. housed puts a house on the plot; real_hud makes the controller talk to a PrototypeHUD
    // in place of the fake one.
    void start(bool housed, bool real_hud = false) {
        // The world context is shared by the whole process, so it is cleared here and again in
        // TearDown to keep one test's state from the next.
        TalvaneWorldContext::current().reset();
        platform = Platform::desktop_for_tests();
        tree.set_clock(&clock);
        tree.services().platform = &platform;
        tree.services().text_metrics = &font();
        tree.set_viewport_size(size.to_vec2());
        space.attach(tree);
        tree.root()->add_child(std::make_unique<UiRoot>());
        tree.root()->add_child(std::make_unique<DrawNode>("Monde", [](Canvas& canvas) {
            // Grass starts 800 px up and left of the plot, well beyond the 426.7 x 240 px seen at
            // zoom 3, so probes beside the plot still land on it.
            const Vec2 origin = TalvanePlot::origin(SLOT) - Vec2{800.0, 800.0};
            canvas.draw_rect({origin, {3000.0, 3000.0}}, Color::from_rgba8(GRASS.r, GRASS.g, GRASS.b));
        }));
        host = tree.root()->add_child(std::make_unique<FakeBuildHost>());
        hud = host->add_child(std::make_unique<FakeHud>());
        if (real_hud) {
            // Before the controller, as the game makes them: the palette's layer comes later.
            real = host->add_child(std::make_unique<PrototypeHUD>(&hud_game));
            real->update_progress(hud_game.progress);
        }
        housing = host->add_child(std::make_unique<TalvaneHousing>());
        camera = host->add_child(std::make_unique<Camera2D>("Camera"));
        camera->set_zoom(3.0);
        camera->make_current();
        host->record.plot.slot = SLOT;
        host->record.plot.owner_label = "Lou";
        if (housed) host->record.plot.house = PlotHouse{"cabane", {2, 2}};
        host->record.plot.floors = 1;
        host->record.items = {{"planks", 400}, {"wood", 200}, {"iron_ingot", 60}};
        host->position = TalvanePlot::center(SLOT);
        housing->configure(host->record.plot);
        auto made = std::make_unique<TalvaneBuildController>();
        made->game = host;
        // The two branches are pointers to different classes; the cast gives the conditional a
        // common type, HudPort*.
        made->hud = real != nullptr ? static_cast<HudPort*>(real) : hud;
        made->housing = housing;
        controller = host->add_child(std::move(made));
        host->controller = controller;
        host->housing = housing;
    }
    void TearDown() override {
        // hud_game is declared after the tree and would be destroyed before it, so the host, with
        // the HUD that was given a pointer to hud_game, leaves the tree here first. The check
        // covers a test that ended before start made the host.
        if (host != nullptr) tree.root()->remove_child(host);
        space.detach();
        TalvaneWorldContext::current().reset();
    }
    // Cells are 16 px and counted from the origin of the controller's current level, so cell (9,
    // 7) is 144 px right and 112 px down from it. Smoothing is reset so that the camera is there
    // at once rather than on its way.
    void look_at_cell(Vec2i cell) {
        camera->set_position(TalvanePlot::level_origin(SLOT, controller->level) + cell.to_vec2() * 16.0);
        camera->reset_smoothing();
        settle();
    }
    void settle() {
        tree.process_frame(1.0 / 60.0);
        UiRoot::of(&tree)->layout();
        tree.process_frame(1.0 / 60.0);
    }
    // Uses the canvas transform as it is now, so call it after the camera has settled. The default
    // offset is the middle of a 16 px cell; (16, 8) is the middle of a piece two cells wide and
    // one high.
    Vec2 on_screen(Vec2i cell, Vec2 within = {8.0, 8.0}) const {
        return tree.canvas_transform().xform(TalvanePlot::level_origin(SLOT, controller->level) +
                                             cell.to_vec2() * 16.0 + within);
    }
    // The picture is rendered either way; a file is written only when the folder variable is set
    // and not empty. save_png_file returns an empty string on success.
    Image shot(const std::string& name) {
        settle();
        Image image = render(tree, size);
        if (const char* folder = std::getenv("TALVANE_SHOTS_DIR"); folder && *folder) {
            EXPECT_EQ(image.save_png_file(std::string(folder) + "/" + name + ".png"), "");
        }
        return image;
    }
    void send(const InputEvent& event) { UiRoot::of(&tree)->sink().input_event(event); }

    const Vec2i size{1280, 720};
    FakeClock clock;
    Platform platform;
    SceneTree tree;
    PhysicsSpace space;
    FakeBuildHost* host = nullptr;
    FakeHud* hud = nullptr;
    HudGame hud_game;
    PrototypeHUD* real = nullptr;
    TalvaneHousing* housing = nullptr;
    Camera2D* camera = nullptr;
    TalvaneBuildController* controller = nullptr;
};

TEST_F(BuildRender, build_house) {
    start(false);
    hud->margins = {48.0, 16.0, 36.0, 16.0};
    controller->start();
    look_at_cell({9, 7});

    // A bench that may stand: the green tint over the grass.
    controller->select("bench");
    // The cursor is set directly, so refresh has to follow to bring the ghost and the status text
    // in line with the new cell.
    controller->cursor = {12, 9};
    controller->refresh();
    ASSERT_TRUE(housing->ghost_valid) << controller->status->text();
    Image image = shot("build_probe_valid");
    const Vec2 middle = on_screen({12, 9}, {16.0, 8.0});
    EXPECT_TRUE(pixel_near(image, int(middle.x), int(middle.y), over_grass(HousingDrawing::GHOST_VALID), 3));

    controller->set_category("house");
    controller->cursor = {13, 7};
    controller->refresh();
    ASSERT_EQ(controller->selected, "house:cabane");
    ASSERT_TRUE(housing->ghost_valid) << controller->status->text();
    image = shot("build_house");
    ASSERT_FALSE(image.empty());

    // The palette spans the safe margins exactly: world left of 48 px and
    // right of 1280 - 36 px, palette between.
    const Rect2 area{controller->palette->global_position(), controller->palette->size()};
    EXPECT_DOUBLE_EQ(area.position.x, 48.0);
    EXPECT_DOUBLE_EQ(area.end().x, 1280.0 - 36.0);
    // A row 12 px above the palette's bottom edge, where the probes 2 px outside each side must be
    // grass and those 2 px inside must not.
    const int y = static_cast<int>(area.end().y - 12.0);
    EXPECT_TRUE(pixel_near(image, 46, y, GRASS, 2));
    EXPECT_TRUE(pixel_near(image, 1280 - 34, y, GRASS, 2));
    EXPECT_FALSE(pixel_near(image, 50, y, GRASS, 20));
    EXPECT_FALSE(pixel_near(image, 1280 - 38, y, GRASS, 20));
}

TEST_F(BuildRender, build_refused) {
    start(true);
    controller->start();
    controller->select("bench");
    // Before the house's door: refused, the ghost red.
    controller->cursor = {3, 4};
    controller->refresh();
    look_at_cell({4, 3});
    ASSERT_FALSE(housing->ghost_valid);
    const std::string text = controller->status->text();
    EXPECT_EQ(text.rfind("Banc · ", 0), 0u) << text;
    const Image image = shot("build_refused");
    ASSERT_FALSE(image.empty());

    // Beside the house, over bare grass, the red tint alone.
    controller->cursor = {-8, 9};
    controller->refresh();
    look_at_cell({-5, 7});
    ASSERT_FALSE(housing->ghost_valid) << controller->status->text();
    const Image probe = shot("build_probe_refused");
    const Vec2 middle = on_screen({-8, 9}, {16.0, 8.0});
    EXPECT_TRUE(pixel_near(probe, int(middle.x), int(middle.y), over_grass(HousingDrawing::GHOST_INVALID), 3));
}

TEST_F(BuildRender, build_indoor) {
    start(true);
    // Floor and slot are set before the controller starts, because it takes its level from the
    // host at that moment.
    host->floor = 1;
    host->housing_slot = SLOT;
    host->position = TalvanePlot::level_origin(SLOT, 1) + Vec2{60.0, 60.0};
    // A copy is furnished, then given both to the record and to the housing, so that the two agree
    // on what stands on floor 1.
    TalvanePlot plot = host->record.plot;
    plot.furniture[1].set(TalvaneFurniture::key("bed", {1, 1}), FurniturePiece{"bed", 0});
    plot.furniture[1].set(TalvaneFurniture::key("chest", {6, 1}), FurniturePiece{"chest", 0});
    host->record.plot = plot;
    housing->configure(plot);
    controller->start();
    ASSERT_EQ(controller->level, 1);
    // The bed is keyed by cell (1, 1) and the cursor is one cell below, so this also shows that a
    // piece can be picked by a cell other than its key.
    controller->cursor = {1, 2};
    controller->submit();
    ASSERT_EQ(controller->picked, "bed:1,1");
    look_at_cell({5, 6});
    EXPECT_TRUE(controller->upgrade_row->is_visible());
    EXPECT_TRUE(controller->action_row->is_visible());
    const Image image = shot("build_indoor");
    ASSERT_FALSE(image.empty());
}

TEST_F(BuildRender, build_stroke) {
    start(true);
    controller->start();
    controller->set_category("terrain");
    look_at_cell({10, 4});
    // Screen points depend on the camera, so the look above comes first. The button is not
    // released: the stroke is still being drawn when the picture is taken.
    send(InputEvent::mouse_down(MouseButton::left, on_screen({14, 2})));
    send(InputEvent::mouse_move(on_screen({19, 5}), {}, InputEvent::button_bit(MouseButton::left)));
    // From (14, 2) to (19, 5) is 5 steps across and 3 down, 9 cells with the first; a filled
    // rectangle would have 24.
    ASSERT_EQ(controller->stroke.size(), 9u);
    const Image image = shot("build_stroke");
    ASSERT_FALSE(image.empty());
    const Vec2 cell = on_screen({16, 2});
    EXPECT_FALSE(pixel_near(image, int(cell.x), int(cell.y), GRASS, 10)) << "a stroke cell is marked";
}

TEST_F(BuildRender, build_over_hud) {
    start(true, true);
    controller->start();
    controller->select("bench");
    controller->cursor = {12, 9};
    controller->refresh();
    look_at_cell({9, 7});
    ASSERT_TRUE(real->building_mode);
    EXPECT_FALSE(real->element("slot1")->is_visible_in_tree()) << "the hotbar gives way to the palette";
    const Image image = shot("build_over_hud");
    ASSERT_FALSE(image.empty());
    // The HUD's insets place the palette, drawn over the HUD.
    const std::array<double, 4> insets = real->insets();
    const Rect2 area{controller->palette->global_position(), controller->palette->size()};
    EXPECT_DOUBLE_EQ(area.position.x, insets[0]);
    EXPECT_DOUBLE_EQ(area.end().x, 1280.0 - insets[2]);
    // A press on the palette stays there: the choice under it is the one selected.
    const Vec2 on_plant = UiTestKit::centre_of(**controller->choices.find("plant"));
    // Both events go through the UI root, where the palette can take them before they reach the
    // world and move the cursor.
    send(InputEvent::mouse_down(MouseButton::left, on_plant));
    send(InputEvent::mouse_up(MouseButton::left, on_plant));
    EXPECT_EQ(controller->selected, "plant");
    EXPECT_EQ(controller->cursor, Vec2i(12, 9)) << "the world did not hear the press";
}

}  // namespace
