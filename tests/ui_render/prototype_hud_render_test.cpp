// The HUD as a player sees it, drawn offscreen over a stand-in of the world
// and probed where it matters: the health bar, the first hotbar slot, the
// map's shade and the update banner. Pictures are kept in $TALVANE_SHOTS_DIR.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "client/hud_host.h"
#include "engine/core/clock.h"
#include "engine/core/platform.h"
#include "engine/render/render_fixture.h"
#include "engine/scene/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "professions/prototype_progress.h"
#include "ui/hud_map_overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/popup_menu.h"
#include "ui/prototype_hud.h"
#include "ui/talvane_chat_log.h"
#include "ui/talvane_lan_dialog.h"
#include "ui/talvane_party_list.h"
#include "ui/talvane_pause_menu.h"

namespace {

// Answers the HUD's questions about the game. hud_progress hands out the very object that start
// fills, so both sides look at one state; a chosen course is ignored and there is no colour grade.
struct Host final : HudHost {
    std::shared_ptr<PrototypeProgress> progress = std::make_shared<PrototypeProgress>();
    bool boat = false;
    std::shared_ptr<PrototypeProgress> hud_progress() const override { return progress; }
    bool player_in_boat() const override { return boat; }
    std::string best_balm() const override { return ""; }
    void set_course(int64_t) override {}
    TalvaneColorGrade* colour_grade() const override { return nullptr; }
};

// Grass with a path and a pond, so that the shade and the panels have
// something to darken.
constexpr Rgba8 GRASS{96, 160, 72, 255};

// Each test calls start with a platform, changes the HUD, calls settle and then takes its picture
// with shot. The order matters: shot does not call settle itself, so a change made after the last
// one may be missing from the rectangles and the pixels.
class HudRender : public RenderTest {
protected:
    void start(Platform chosen) {
        // The services keep a pointer to the platform, so the parameter is moved into the member
        // first; a pointer to the parameter itself would dangle once start returns.
        platform = std::move(chosen);
        tree.set_clock(&clock);
        tree.services().platform = &platform;
        tree.services().text_metrics = &font();
        tree.set_viewport_size(size.to_vec2());
        auto ui = std::make_unique<UiRoot>();
        tree.root()->add_child(std::move(ui));
        tree.root()->add_child(std::make_unique<DrawNode>("Monde", [](Canvas& canvas) {
            canvas.draw_rect({0, 0, 1280, 720}, Color::from_rgba8(GRASS.r, GRASS.g, GRASS.b));
            canvas.draw_rect({0, 300, 1280, 60}, Color::hex("c9a66b"));
            // The path takes y 300 to 359 and the pond x 820 to 1079 by y 420 to 559, so the probe
            // at (30, 700) in the map and pause tests has plain grass beneath it.
            canvas.draw_rect({820, 420, 260, 140}, Color::hex("3f7fbf"));
        }));
        // With the soul at 0, health tops out at 50: the set_health(50) below is then full health
        // but fills half of the bar, which is what hud_desktop probes.
        host.progress->soul = 0;
        host.progress->items.set("healing_balm", 3);
        host.progress->items.set("wood", 12);
        host.progress->items.set("planks", 4);
        host.progress->items.set("iron_ore", 2);
        hud = tree.root()->add_child(std::make_unique<PrototypeHUD>(&host));
        hud->set_character("Ana", "long_roux");
        hud->update_progress(host.progress);
        hud->reset_shown_health();
        hud->set_health(50, false);
        hud->set_prompt("Parler à Rose · 1/2");
        hud->set_target_choices(2, 0);
        hud->toast("Bienvenue à Talvane.");
        settle();
    }
    // The frame lets the nodes act on what was just set, and the layout then places the outcome.
    // Rectangles read before this call still belong to the earlier state.
    void settle() {
        tree.process_frame(1.0 / 60.0);
        UiRoot::of(&tree)->layout();
    }
    Image shot(const std::string& name) {
        Image image = render(tree, size);
        if (const char* folder = std::getenv("TALVANE_SHOTS_DIR"); folder && *folder) {
            EXPECT_EQ(image.save_png_file(std::string(folder) + "/" + name + ".png"), "");
        }
        return image;
    }
    Rgba8 at(const Image& image, Vec2 point) {
        return image.get_pixel_rgba8(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    const Vec2i size{1280, 720};
    FakeClock clock;
    Platform platform;
    SceneTree tree;
    Host host;
    PrototypeHUD* hud = nullptr;
};

TEST_F(HudRender, hud_desktop) {
    start(Platform::desktop_for_tests());
    const Image image = shot("hud_desktop");
    ASSERT_FALSE(image.empty());

    // A broken soul at 50 of 50: the bar is red over its first half only.
    const Rect2 bar = hud->element("health_bar")->global_rect();
    const double y = bar.position.y + bar.size.y / 2.0;
    // The fill should end at half of the width, so probes at one quarter and three quarters each
    // stay a quarter of the bar away from that edge.
    const Rgba8 filled = at(image, {bar.position.x + bar.size.x * 0.25, y});
    const Rgba8 empty = at(image, {bar.position.x + bar.size.x * 0.75, y});
    EXPECT_GT(filled.r, 180);
    EXPECT_LT(filled.g, 120);
    EXPECT_LT(empty.r, 60) << "the empty half shows the dark back";

    // The first hotbar slot wears the gold frame, the second the plain one.
    const Rect2 first = hud->element("slot1")->global_rect();
    const Rect2 second = hud->element("slot2")->global_rect();
    // The frame line is thin: take the brightest pixel across the left edge.
    auto edge = [&](const Rect2& slot) {
        Rgba8 best{0, 0, 0, 0};
        for (int dx = 0; dx < 6; ++dx) {
            const Rgba8 p = at(image, slot.position + Vec2{static_cast<double>(dx), slot.size.y / 2.0});
            if (p.r + p.g > best.r + best.g) best = p;
        }
        return best;
    };
    const Rgba8 gold = edge(first), plain = edge(second);
    EXPECT_GT(gold.r, gold.b + 40) << "gold is warm";
    EXPECT_GT(gold.r + gold.g, plain.r + plain.g) << "and brighter than the plain frame";
}

TEST_F(HudRender, hud_touch) {
    // A phone whose notch takes 48 of the picture's 1280 pixels on the left.
    Platform phone = Platform::phone_for_tests();
    // 48 + 1232 = 1280, so the area loses the notch on the left and nothing on the other sides. It
    // is set before start, which takes the platform by value and would not see a later change.
    phone.safe_area = Rect2{48, 0, 1232, 720};
    start(phone);
    ASSERT_TRUE(hud->touch_mode());
    const Image image = shot("hud_touch");
    ASSERT_FALSE(image.empty());
    // The attack ring sits at its corner spot; the desktop hints are gone.
    const Rect2 attack = hud->element("attack")->global_rect();
    EXPECT_TRUE(hud->element("attack")->is_visible_in_tree());
    EXPECT_FALSE(hud->element("hints")->is_visible_in_tree());
    // Going up 0.4 of the height from the centre ends a tenth of the height below the top edge,
    // where the ring's line is expected: on a button 100 px tall, 40 px up and 10 px in.
    const Rgba8 ring = at(image, attack.center() + Vec2{0, -attack.size.y * 0.4});
    EXPECT_NE(ring.g, GRASS.g) << "the ring is drawn over the world";
}

TEST_F(HudRender, map_overlay) {
    start(Platform::desktop_for_tests());
    // The reference comes from the same scene, so whatever else is drawn at the probed corner
    // counts in both pictures and the shade makes the difference.
    const Image before = shot("map_before");
    host.boat = true;
    hud->toggle_map();
    settle();
    ASSERT_TRUE(hud->map_shown());
    const Image image = shot("map_overlay");
    // The shade darkens the world outside the window to about 40 %.
    const Vec2 corner{30, 700};
    const Rgba8 lit = at(before, corner), shaded = at(image, corner);
    // Over plain grass a green of 160 should become 64, and 52 to 76 passes. The sum tested next
    // goes from 328 to about 131, under its limit of 164.
    EXPECT_NEAR(shaded.g, lit.g * 0.4, 12);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (lit.r + lit.g + lit.b) / 2);
}

TEST_F(HudRender, update_banner) {
    start(Platform::desktop_for_tests());
    hud->show_update("0.68.0");
    settle();
    const Image image = shot("update_banner");
    const Rect2 banner = hud->update_banner->global_rect();
    EXPECT_NEAR(banner.position.y, 64, 1);
    EXPECT_NEAR(banner.center().x, 640, 1);
    // Halfway across and 6 px below the banner's top edge, at about y 70, the world is grass, so
    // an unchanged green of 160 means that nothing covered it.
    const Rgba8 inside = at(image, banner.position + Vec2{banner.size.x / 2.0, 6});
    EXPECT_NE(inside.g, GRASS.g) << "the banner is drawn over the world";
}

TEST_F(HudRender, pause_menu) {
    start(Platform::desktop_for_tests());
    const Image before = shot("pause_before");
    hud->show_menu();
    settle();
    const Image image = shot("pause_menu");
    // The shade darkens the world around the window.
    const Vec2 corner{30, 700};
    const Rgba8 lit = at(before, corner), shaded = at(image, corner);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (lit.r + lit.g + lit.b) / 2);
    const Rect2 window = hud->pause_menu->window()->global_rect();
    EXPECT_GE(window.size.x, TalvanePauseMenu::MIN_WIDTH);
    // "Recommencer le solo" is written in the danger colour.
    const Rect2 reset = hud->pause_menu->reset_button->global_rect();
    // Where the letters fall is not known in advance, so every pixel of the button is tested and
    // those inside a colour window are counted. A pixel of (230, 150, 120) counts; a white one
    // does not, as its green is over 190.
    int danger = 0;
    for (int y = static_cast<int>(reset.position.y); y < static_cast<int>(reset.end().y); ++y)
        for (int x = static_cast<int>(reset.position.x); x < static_cast<int>(reset.end().x); ++x) {
            const Rgba8 p = image.get_pixel_rgba8(x, y);
            if (p.r > 200 && p.g > 130 && p.g < 190 && p.b > 90 && p.b < 160) ++danger;
        }
    EXPECT_GT(danger, 20);
}

TEST_F(HudRender, network_dialog) {
    start(Platform::desktop_for_tests());
    hud->show_menu();
    hud->open_lan_dialog();
    settle();
    const Image image = shot("network_dialog");
    const Rect2 frame = hud->network_dialog->frame()->global_rect();
    // 640 is the middle of the 1280 px picture, and the frame may be wider than its content but
    // not narrower.
    EXPECT_NEAR(frame.center().x, 640, 1);
    EXPECT_GE(frame.size.x, TalvaneLanDialog::CONTENT_WIDTH);
    const Rgba8 inside = at(image, frame.position + Vec2{frame.size.x / 2.0, 8});
    EXPECT_NE(inside.g, GRASS.g) << "the dialog is drawn over the world";
}

TEST_F(HudRender, chat) {
    start(Platform::desktop_for_tests());
    hud->set_session("En ligne · 3 joueur(s)", true);
    hud->add_chat("Ana", "Quelqu'un a du bois à échanger ?", 2);
    hud->add_chat("Ana", "Je suis près du ponton.", 2);
    hud->add_chat("Vous", "J'arrive !", -1);
    hud->add_chat("Bo", "Bonne pêche à tous, la marée monte vite ce soir.", 3);
    hud->open_chat();
    settle();
    const Rect2 line = hud->chat_log->lines()[0].control->global_rect();
    // This needs the settle above, which gives the first chat line the rectangle whose centre the
    // menu opens at. The settle after it places the menu itself. The 2 is the number that line was
    // added with.
    hud->open_moderation(2, "Ana", line.center());
    settle();
    const Image image = shot("chat");
    const Rect2 log = hud->chat_log->global_rect();
    EXPECT_NEAR(log.size.x, TalvaneChatLog::WIDTH, 1);
    EXPECT_NEAR(log.end().y, 720 - 16 - 120, 1) << "above the bottom inset";
    EXPECT_NE(at(image, log.position + Vec2{4, log.size.y / 2.0}).g, GRASS.g);
    EXPECT_TRUE(hud->moderation_menu->is_shown());
}

TEST_F(HudRender, party) {
    start(Platform::desktop_for_tests());
    hud->set_session("En ligne · 3 joueur(s)", true);
    hud->set_party(Value::parse(R"([[2, "Ana"], [3, "Bo"], [4, "Céleste"]])"), 2);
    // The keys are the numbers given to set_party just above: member 2 has 50, 3 has 100 and 4 has
    // 72.
    hud->update_party_health({{2, 50}, {3, 100}, {4, 72}});
    settle();
    // The list has to sit under the objectives, whose own rectangle comes out of a layout, so a
    // second pass lets the list follow where the first one put them.
    settle();
    const Image image = shot("party");
    const Rect2 list = hud->party_list->global_rect();
    EXPECT_EQ(list.position.x, 24);
    EXPECT_GE(list.position.y, 222);
    EXPECT_GE(list.position.y, hud->element("objectives")->global_rect().end().y) << "under the objectives";
    EXPECT_NE(at(image, list.position + Vec2{6, list.size.y / 2.0}).g, GRASS.g);
}

}  // namespace
