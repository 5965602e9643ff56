// Controls under a 2D world node: they take its transform and the camera's,
// sort by z with the world's sprites, and never take the pointer.
#include <gtest/gtest.h>

#include "engine/canvas/texture.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"
#include "ui_printers.h"

TEST(UiWorldSpace, ALabelFollowsItsOwnerUnderAZoomThreeCamera) {
    UiTestKit kit;
    RecordingBackend& recording = kit.recording();
    auto* world = kit.tree().root()->emplace_child<Node2D>("Monde");
    auto* camera = world->emplace_child<Camera2D>("Camera");
    camera->set_zoom(3.0);
    camera->set_position({200, 100});
    camera->make_current();
    auto* villager = world->emplace_child<Node2D>("Villageois");
    villager->set_position({200, 100});
    // Laid out three times larger and shown at a third, 100 world px wide.
    auto* name = villager->emplace_child<Label>("Nom", "Maëlle");
    name->set_offsets(-50, -38, -50 + 300, -38 + 30);
    name->set_scale({1.0 / 3.0, 1.0 / 3.0});
    name->set_h_align(HAlign::center);
    name->set_z_index(20);
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 16;
    auto* sprite = world->emplace_child<Sprite2D>("Corps");
    sprite->set_texture(texture);
    sprite->set_position({200, 100});
    kit.frame();

    const CanvasFrame& frame = recording.last_frame();
    const DrawItemInfo* label_item = recording.find_item("Nom");
    ASSERT_NE(label_item, nullptr);
    EXPECT_EQ(name->size(), Vec2(300, 30));
    const Transform2D to_screen = frame.canvas_transform * frame.commands[label_item->first_command].transform;
    // The box's corners: 50 world px left of the owner and 38 up, 100 x 10 world px.
    const Vec2 top_left = to_screen.xform({0, 0});
    const Vec2 bottom_right = to_screen.xform({300, 30});
    EXPECT_NEAR(top_left.x, 640 - 150, 1e-9);
    EXPECT_NEAR(top_left.y, 360 - 114, 1e-9);
    EXPECT_NEAR(bottom_right.x - top_left.x, 300, 1e-9);
    EXPECT_NEAR(bottom_right.y - top_left.y, 30, 1e-9);

    // Drawn after the sprite that comes later in the tree, by its z.
    std::vector<std::string> order = recording.item_names();
    auto at = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at("Corps"), at("Nom"));

    // The pointer goes through it to the game.
    EXPECT_EQ(kit.ui().dispatcher().control_at({640, 250}), nullptr);
    EXPECT_FALSE(kit.click(kit.layer().to_logical({640, 250})));
}
