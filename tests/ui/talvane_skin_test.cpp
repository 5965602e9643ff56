// The interface skin state by state, and the sound of its presses.
#include <gtest/gtest.h>

#include "audio/talvane_audio.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box_texture.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_test_kit.h"
#include "ui/talvane_skin.h"

namespace {

// Records the screen-wide effects while a test runs.
struct Sounds {
    // Effect names in the order they were played; the second argument of the sink is dropped.
    std::vector<std::string> played;
    // The sink is global and the lambda holds this object's address. The destructor must therefore
    // take it out again, or the next sound would write into a dead object; for the same reason a
    // Sounds must not be copied or moved.
    Sounds() {
        TalvaneAudio::install_screen_sfx_sink([this](std::string_view name, double) { played.emplace_back(name); });
    }
    ~Sounds() { TalvaneAudio::install_screen_sfx_sink({}); }
};

// Gives nullptr both when the state has no style and when its style is not a textured one, so
// callers assert on the result before reading it.
const StyleBoxTexture* box_of(const Control& c, ControlState state) {
    return dynamic_cast<const StyleBoxTexture*>(c.overrides().style_for(state));
}

}  // namespace

TEST(TalvaneSkin, TextButtonsAreDressedStateByState) {
    Button button("Jouer", "Jouer");
    TalvaneSkin::style_button(button);
    struct Row {
        ControlState state;
        std::string_view picture;
        Color tint;
        // Null for the disabled state, whose ink has an alpha of 0.8 and is written out as four
        // floats in the loop below.
        const char* ink;
        double top, bottom;
    };
    // Hover keeps the normal picture and brightens it with a tint above 1, while focus lays the
    // hover picture at 55 % alpha. Pressed has margins of 10 and 6 instead of 8 and 8: the sum
    // stays 16, so the caption sinks by 2 px and the button keeps its height.
    const Row rows[] = {
        {ControlState::normal, TalvaneSkin::BUTTON, Color::white(), "3a2a1a", 8, 8},
        {ControlState::hover, TalvaneSkin::BUTTON, {1.08f, 1.06f, 1.0f, 1.0f}, "1d1209", 8, 8},
        {ControlState::focus, TalvaneSkin::BUTTON_HOVER, {1, 1, 1, 0.55f}, "3a2a1a", 8, 8},
        {ControlState::pressed, TalvaneSkin::BUTTON_PRESSED, {0.85f, 0.82f, 0.76f, 1.0f}, "1d1209", 10, 6},
        {ControlState::disabled, TalvaneSkin::BUTTON_DISABLED, {0.85f, 0.85f, 0.85f, 0.75f}, nullptr, 8, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        const StyleBoxTexture* box = box_of(button, row.state);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->texture, nullptr) << "the interface frames ship with the game";
        EXPECT_EQ(box->texture->path, row.picture);
        EXPECT_EQ(box->margin, 16);
        EXPECT_EQ(box->modulate, row.tint);
        // Content margins are indexed left, top, right, bottom.
        EXPECT_EQ(box->content_margin(0), 14);
        EXPECT_EQ(box->content_margin(1), row.top);
        EXPECT_EQ(box->content_margin(2), 14);
        EXPECT_EQ(box->content_margin(3), row.bottom);
        const Color ink = row.ink ? Color::hex(row.ink) : Color{0.9f, 0.86f, 0.78f, 0.8f};
        EXPECT_EQ(button.font_color(row.state), ink);
    }
    EXPECT_EQ(button.overrides().outline_size, 0.0);
    EXPECT_EQ(button.overrides().icon_separation, 6.0);
    EXPECT_EQ(button.overrides().icon_max_width, 36.0);
}

TEST(TalvaneSkin, EveryPressClicksOnceBesideTheCallersOwnSound) {
    Sounds sounds;
    UiTestKit kit;
    auto* buy = kit.add(std::make_unique<Button>("Acheter", "Acheter"));
    TalvaneSkin::style_button(*buy);
    buy->set_offsets(100, 100, 260, 148);
    // Connected after style_button, so the skin's click is heard before the caller's coin. Styling
    // the button after connecting could turn that order round.
    buy->pressed.connect([] { TalvaneAudio::sfx("coin"); });
    // Never passed to style_button: a round button must bring its own click, and bring it only
    // once.
    auto round = TalvaneSkin::round_button("Sac", TalvaneSkin::texture(TalvaneSkin::ICON_BAG),
                                           TalvaneSkin::texture(TalvaneSkin::RING_BLUE), 96);
    round->set_offsets(400, 100, 496, 196);
    Button* bag = kit.add(std::move(round));
    kit.layout();
    kit.click(*bag);
    kit.click(*buy);
    kit.key(Key::enter);  // the focused text button, pressed from the keyboard
    // The bag gives one click; the mouse press and the Enter press on the buy button give a click
    // and a coin each, five sounds in all. A click connected twice, or one tied to the mouse
    // alone, would change the list.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"click", "click", "coin", "click", "coin"}));
}

TEST(TalvaneSkin, RoundButtonsHaveTheirIconAndCaptionAndTintThem) {
    UiTestKit kit;
    auto made = TalvaneSkin::round_button("Attaque", TalvaneSkin::texture(TalvaneSkin::ICON_SWORD),
                                          TalvaneSkin::texture(TalvaneSkin::RING_GOLD), 100);
    made->set_offsets(500, 300, 600, 400);
    Button* attack = kit.add(std::move(made));
    kit.layout();
    // The parts are found by their child names, so renaming "Icon" or "Caption" in the skin breaks
    // this lookup.
    auto* icon = dynamic_cast<TextureRect*>(attack->child_control("Icon"));
    auto* caption = dynamic_cast<Label*>(attack->child_control("Caption"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(attack->combined_minimum_size(), Vec2(100, 100));
    EXPECT_EQ(attack->focus_mode(), FocusMode::none);
    EXPECT_EQ(attack->tooltip_text(), "Attaque");
    // Centred in the 100 px button: 27 + 46 + 27 = 100.
    EXPECT_EQ(icon->rect(), Rect2(27, 27, 46, 46));
    EXPECT_EQ(icon->stretch(), TextureRect::Stretch::keep_aspect_centered);
    EXPECT_TRUE(icon->texture_nearest());
    EXPECT_EQ(icon->mouse_filter(), MouseFilter::ignore);
    EXPECT_EQ(caption->text(), "Attaque");
    // The caption is wider than its button, so it starts at (100 - 120) / 2 = -10 and hangs out
    // evenly on both sides.
    EXPECT_EQ(caption->rect(), Rect2(-10, 96, 120, 20)) << "120 wide, from 4 px above the bottom edge to 16 below";
    EXPECT_EQ(caption->font_size(), 14);
    EXPECT_EQ(caption->overrides().outline_size, 4.0);
    EXPECT_EQ(caption->overrides().outline_color, Color::hex("1d372f"));

    const StyleBoxTexture* ring = box_of(*attack, ControlState::normal);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->margin, 0) << "the ring is stretched whole";
    EXPECT_EQ(ring->content_margin(0), 25);
    EXPECT_EQ(box_of(*attack, ControlState::disabled)->modulate, (Color{0.6f, 0.6f, 0.6f, 0.55f}));
    EXPECT_EQ(box_of(*attack, ControlState::hover)->modulate, (Color{1.15f, 1.15f, 1.1f, 1.0f}));
    EXPECT_EQ(box_of(*attack, ControlState::pressed)->modulate, (Color{0.7f, 0.7f, 0.7f, 1.0f}));

    struct Row {
        const char* what;
        bool disabled, held;
        Color icon;
    };
    for (const Row& row : {Row{"at rest", false, false, Color::white()}, Row{"held", false, true, {0.8f, 0.8f, 0.8f, 1}},
                           Row{"disabled", true, false, {1, 1, 1, 0.4f}}}) {
        SCOPED_TRACE(row.what);
        // Set in every row, so that the state of the row before does not carry over.
        attack->set_disabled(row.disabled);
        if (row.held) kit.press(UiTestKit::centre_of(*attack));
        // The icon's tint is refreshed while drawing, so a frame has to pass before it can be
        // read.
        kit.frame();
        EXPECT_EQ(icon->self_modulate(), row.icon) << "read again at each draw";
        // Lets go again, otherwise the disabled row would start with the button still held.
        if (row.held) kit.release(UiTestKit::centre_of(*attack));
    }
}

TEST(TalvaneSkin, ItemIconsAreCutOnceByRegionAndBoxesAreTheSkins) {
    TextureRef coin = TalvaneSkin::item_icon({104, 296, 16, 16});
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width, 16);
    EXPECT_EQ(coin->height, 16);
    // Comparing the references and not the pixels shows that the same region returns the cached
    // picture instead of cutting it again.
    EXPECT_EQ(TalvaneSkin::item_icon({104, 296, 16, 16}), coin);
    TextureRef dodge = TalvaneSkin::item_icon({8, 392, 16, 16});
    ASSERT_NE(dodge, nullptr);
    EXPECT_NE(dodge, coin);

    auto panel = TalvaneSkin::panel();
    EXPECT_EQ(panel->margin, 16);
    // Not twice the 16 px frame margin, which would give 32 by 32: the minimum size follows the
    // space kept for the content, which is set apart from the frame.
    EXPECT_EQ(panel->minimum_size(), Vec2(36, 26));
    EXPECT_EQ(panel->modulate, Color::white().with_alpha(0.96f));
    auto window = TalvaneSkin::window();
    EXPECT_EQ(window->margin, 20);
    EXPECT_EQ(window->minimum_size(), Vec2(56, 48));
    // A missing picture makes a box that draws nothing.
    auto missing = TalvaneSkin::box(TalvaneSkin::texture("assets/ui/dabrel/absent.png"), 16);
    Canvas canvas;
    missing->draw(canvas, {0, 0, 100, 100});
    EXPECT_TRUE(canvas.empty());
    EXPECT_EQ(missing->minimum_size(), Vec2(32, 22));
}
