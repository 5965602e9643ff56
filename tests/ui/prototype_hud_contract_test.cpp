// What the build mode asks of the HUD, called the way it calls it.
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "hud_fixture.h"

namespace {

TEST(PrototypeHudContract, TheBuildModeMakesItsPanelAndReadsTheHudsState) {
    Platform phone = Platform::phone_for_tests();
    HudFixture f(phone, {2400, 1080});
    PrototypeHUD& hud = *f.hud;
    EXPECT_EQ(Color::hex(PrototypeHUD::INK), Color::hex("ecedd9"));
    EXPECT_EQ(Color::hex(PrototypeHUD::GOLD), Color::hex("eed19a"));

    // The build bar: a panel holding a title and a button, inside the margins.
    auto panel = hud._panel();
    EXPECT_EQ(panel->mouse_filter(), MouseFilter::ignore);
    // add_child() takes the ownership and returns a plain pointer. Moving the panel into the
    // margins later hands over that ownership without moving the controls, so column, title and
    // done stay valid.
    auto* column = panel->add_child(std::make_unique<VBoxContainer>());
    Label* title = column->add_child(hud._label("Bâtir", 20, PrototypeHUD::GOLD));
    Label* plain = column->add_child(hud._label("Choisissez une pièce"));
    int pressed = 0;
    Button* done = column->add_child(hud._button("Terminer", [&] { ++pressed; }));
    Control* placed = hud.margins->add_child(std::move(panel));
    f.kit.layout();
    EXPECT_EQ(title->font_color(), Color::hex("eed19a"));
    EXPECT_EQ(plain->font_color(), Color::hex("ecedd9"));
    EXPECT_EQ(plain->mouse_filter(), MouseFilter::ignore);
    EXPECT_GE(done->size().x, 90);
    EXPECT_GE(done->size().y, 48);
    EXPECT_EQ(done->font_size(), 17);
    // Down and up by the same finger, number 4, make one press.
    f.kit.touch(4, f.kit.centre_of(*done), true);
    f.kit.touch(4, f.kit.centre_of(*done), false);
    EXPECT_EQ(pressed, 1);

    // The four insets of the notched phone: 96 screen pixels on the left are 64 of the HUD's.
    EXPECT_EQ(hud.margins->margin(Side::left), 84);
    // The left margin's 84 is those 64 plus 20, the amount the right side has by itself.
    EXPECT_EQ(hud.margins->margin(Side::top), 16);
    EXPECT_EQ(hud.margins->margin(Side::right), 20);
    EXPECT_EQ(hud.margins->margin(Side::bottom), 16);
    EXPECT_GE(placed->global_rect().position.x, 84);

    EXPECT_TRUE(hud.touch_mode());
    EXPECT_FALSE(hud.modal_open());
    // Opened so that set_building_mode() has a map to close.
    hud.toggle_map();
    f.take();
    hud.set_building_mode(true);
    EXPECT_FALSE(hud.map_shown());
    EXPECT_FALSE(hud.modal_open());
    // Set while building, so the prompt's absence below comes from the mode and not from there
    // being nothing to ask.
    hud.set_prompt("Couper");
    for (const char* hidden : {"stick", "action", "target", "attack", "dodge", "skill1", "hotbar", "hints", "prompt"})
        EXPECT_FALSE(f.shown(hidden)) << hidden;
    // A toast is still there after 3.4 s and gone by 3.6. The second appears when the first has
    // run 3.4 s and is still shown 6.8 s after the start, so a new text restarts the time.
    hud.toast("Pièce posée.");
    f.kit.frame(3.4);
    EXPECT_EQ(hud.shown_toast(), "Pièce posée.");
    hud.toast("Pièce retirée.");
    f.kit.frame(3.4);
    EXPECT_EQ(hud.shown_toast(), "Pièce retirée.");
    f.kit.frame(0.2);
    EXPECT_EQ(hud.shown_toast(), "");
    hud.set_building_mode(false);
    EXPECT_TRUE(f.shown("stick"));
    EXPECT_TRUE(f.shown("action"));
}

}  // namespace
