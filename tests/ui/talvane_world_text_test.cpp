// World text: labels, bubbles kept on screen, drawn lines and floating numbers.
#include <gtest/gtest.h>

#include <cstdint>

#include <fmt/format.h>

#include "engine/canvas/canvas.h"
#include "engine/core/clock.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box_flat.h"
#include "ui/talvane_world_text.h"

// The label carries large layout numbers and a scale that undoes them: font 9 becomes 27, width 80
// becomes 240, and a third of 240 shows as 80 again. A change to one factor must be matched in the
// other.
TEST(TalvaneWorldText, LabelsAreLaidOutThreeTimesLargerAndShownAtAThird) {
    // The player's name tag.
    auto label = TalvaneWorldText::label("Maëlle", 9, Color::white(), Color::hex("1d372f"), 0.5, 80, -31);
    EXPECT_EQ(label->text(), "Maëlle");
    EXPECT_EQ(label->font_size(), 27);
    EXPECT_EQ(label->overrides().outline_size, 1.0) << "0.5 px becomes a whole 1 px at the large size";
    EXPECT_EQ(label->h_align(), HAlign::center);
    EXPECT_EQ(label->mouse_filter(), MouseFilter::ignore);
    EXPECT_EQ(label->scale(), Vec2(1.0 / 3.0, 1.0 / 3.0));
    Node2D owner;
    Label* placed = owner.add_child(std::move(label));
    placed->layout_in({});
    EXPECT_EQ(placed->position(), Vec2(-40, -31));
    EXPECT_EQ(placed->size().x, 240);
    EXPECT_NEAR(placed->global_rect().size.x, 80, 1e-9);
}

namespace {

// A camera at (200, 100), zoom 3, over a 1280 x 720 screen: the world from
// (-13.3, -20) to (413.3, 220) shows.
struct BubbleWorld {
    SceneTree tree;
    Node2D* world = nullptr;
    Node2D* owner = nullptr;
    PanelContainer* panel = nullptr;
    Label* text = nullptr;

    // The tree's viewport is left at its default size, and the positions expected in these tests
    // count on that being 1280 x 720. Halved and divided by the zoom of 3, that is 213.3 x 120 on
    // each side of the camera.
    BubbleWorld() {
        world = tree.root()->emplace_child<Node2D>("Monde");
        auto* camera = world->emplace_child<Camera2D>("Camera");
        camera->set_zoom(3.0);
        camera->set_position({200, 100});
        camera->make_current();
        owner = world->emplace_child<Node2D>("Villageois");
        auto bubble = TalvaneWorldText::bubble(Color::hex("fff8e7"), Color::hex("3a2a1a"), Color::hex("3a2a1a"), 7, 96);
        // Taken before the panel is moved into the tree. The pointer stays usable because the move
        // passes on ownership and leaves the nodes where they are.
        text = bubble.text;
        text->set_text("Bonjour !");
        panel = owner->add_child(std::move(bubble.panel));
        tree.process_frame(0.0);
    }
};

}  // namespace

TEST(TalvaneWorldText, BubblesAreRoundedBordersAroundAWrappingText) {
    BubbleWorld w;
    auto* style = dynamic_cast<const StyleBoxFlat*>(w.panel->overrides().style_for(ControlState::normal));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->border_width, 3);
    EXPECT_EQ(style->corner_radius, 9);
    // Padding is in large pixels for both sides together: 24 across and 12 down are added to the
    // text's 288 x 25.2, giving 312 x 37.2, or 104 x 12.4 in the world.
    EXPECT_EQ(style->minimum_size(), Vec2(24, 12));
    EXPECT_EQ(w.panel->z_index(), 20);
    EXPECT_EQ(w.panel->mouse_filter(), MouseFilter::ignore);
    EXPECT_TRUE(w.text->autowrap());
    EXPECT_EQ(w.text->font_size(), 21);
    // 96 world px wide at least; one line of 21 px text is 25.2 px tall.
    TalvaneWorldText::place(*w.panel, -34);
    EXPECT_EQ(TalvaneWorldText::world_size(*w.panel), Vec2((288 + 24) / 3.0, (25.2 + 12) / 3.0));
    const Vec2 size = TalvaneWorldText::world_size(*w.panel);
    // The bubble is centred over its owner with its bottom edge at -34: x is -52 and y is -34 -
    // 12.4 = -46.4.
    EXPECT_EQ(w.panel->position(), Vec2(-size.x / 2, -34 - size.y));
    // A long speech wraps inside the least width rather than widening it.
    w.text->set_text("Le marché ouvre à l'aube, venez tôt si vous voulez du pain frais.");
    TalvaneWorldText::place(*w.panel, -34);
    EXPECT_EQ(TalvaneWorldText::world_size(*w.panel).x, (288 + 24) / 3.0);
    EXPECT_GT(w.text->lines().size(), 1u);
}

TEST(TalvaneWorldText, KeepOnScreenPushesBubblesInsideTheView) {
    struct Case {
        const char* what;
        Vec2 owner;
        double expect_x;  // NAN: as placed
        double expect_y;
    };
    const double w = 104, h = 37.2 / 3.0;
    const double left = -40.0 / 3.0, right = 1240.0 / 3.0, top = -20;
    // The flip below the owner starts before the bubble leaves the view. With the owner at y 30
    // the bubble's top would be at 30 - 34 - 12.4 = -16.4, still inside a view that starts at -20,
    // yet 38 is expected, 8 px below the owner. From -50 the same flip gives -42, which is then
    // held at -18.
    const Case cases[] = {
        {"in the middle: over its owner", {200, 120}, 200 - w / 2, 120 - 34 - h},
        {"near the left edge: 2 px in", {-10, 120}, left + 2, 120 - 34 - h},
        {"near the right edge: 2 px in", {410, 120}, right - w - 2, 120 - 34 - h},
        {"near the top: below its owner", {200, 30}, 200 - w / 2, 38},
        {"at the very top: below, then held in", {200, top - 30}, 200 - w / 2, top + 2},
        {"at the bottom edge: held 2 px above it", {200, 400}, 200 - w / 2, 220 - h - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BubbleWorld world;
        world.owner->set_position(c.owner);
        TalvaneWorldText::place(*world.panel, -34);
        TalvaneWorldText::keep_on_screen(*world.panel, -34);
        // The panel's position is relative to its owner, which is neither scaled nor turned, so a
        // sum gives world coordinates.
        const Vec2 at = world.owner->global_position() + world.panel->position();
        EXPECT_NEAR(at.x, c.expect_x, 1e-9);
        EXPECT_NEAR(at.y, c.expect_y, 1e-9);
    }
}

TEST(TalvaneWorldText, KeepOnScreenLeavesHiddenOwnerlessAndTooWideBubbles) {
    {
        SCOPED_TRACE("a view narrower than the bubble: the left margin");
        BubbleWorld world;
        // 4500 large pixels are 1500 in the world, more than the 426.7 the view shows. Both
        // margins cannot hold, and the left one wins, which keeps the bubble's start in sight.
        world.text->set_custom_minimum_size({1500 * 3, 0});
        world.owner->set_position({200, 120});
        TalvaneWorldText::place(*world.panel, -34);
        TalvaneWorldText::keep_on_screen(*world.panel, -34);
        EXPECT_NEAR(world.owner->global_position().x + world.panel->position().x, -40.0 / 3.0 + 2, 1e-9);
    }
    {
        SCOPED_TRACE("hidden");
        BubbleWorld world;
        // From here a visible bubble would be pushed in, as the left edge case above shows, so an
        // unmoved one proves that hidden bubbles are skipped.
        world.owner->set_position({-10, 120});
        TalvaneWorldText::place(*world.panel, -34);
        const Vec2 before = world.panel->position();
        world.panel->hide();
        TalvaneWorldText::keep_on_screen(*world.panel, -34);
        EXPECT_EQ(world.panel->position(), before);
    }
    {
        SCOPED_TRACE("no owner in the world");
        auto bubble = TalvaneWorldText::bubble(Color::white(), Color::black(), Color::black(), 7, 96);
        // A plain Node has no 2D position to start from, and it is in no tree here. The panel lies
        // far off the view, so a correction would show in its position.
        Node plain;
        PanelContainer* panel = plain.add_child(std::move(bubble.panel));
        panel->set_position({-5000, -5000});
        TalvaneWorldText::keep_on_screen(*panel, -34);
        EXPECT_EQ(panel->position(), Vec2(-5000, -5000));
    }
}

TEST(TalvaneWorldText, DrawWritesOneLineAtAThirdCutAtItsWidth) {
    Canvas canvas;
    // The width of 50 is tripled along with the font, since the limit applies before the scale of
    // a third. Without a width the command carries -1.
    TalvaneWorldText::draw(canvas, {12, 40}, "Maison de Maëlle", 7, Color::white(), 50);
    TalvaneWorldText::draw(canvas, {12, 60}, "Sortie", 7, Color::white());
    ASSERT_EQ(canvas.commands().size(), 2u);
    const DrawCommand& cut = canvas.commands()[0];
    EXPECT_EQ(cut.kind, DrawKind::text);
    EXPECT_EQ(cut.font_size, 21);
    EXPECT_EQ(cut.max_width, 150) << "50 world px at the large size";
    EXPECT_EQ(cut.transform.xform({0, 0}), Vec2(12, 40));
    EXPECT_EQ(cut.transform.get_scale(), Vec2(1.0 / 3.0, 1.0 / 3.0));
    EXPECT_EQ(canvas.commands()[1].max_width, -1);
    EXPECT_EQ(canvas.draw_transform(), Transform2D{}) << "the caller's transform is given back";
}

TEST(TalvaneWorldText, NumbersRiseFadeAndGoAfterOnePointOneSeconds) {
    FakeClock clock;
    SceneTree tree;
    tree.set_clock(&clock);
    Platform platform = Platform::desktop_for_tests();
    tree.services().platform = &platform;
    auto* world = tree.root()->emplace_child<Node2D>("Monde");
    auto* actor = world->emplace_child<Node2D>("Gobelin");
    actor->set_position({100, 50});
    tree.process_frame(0.0);

    struct Row {
        int64_t amount;
        bool heal;
        const char* text;
        const char* color;
    };
    // The sign comes from the heal flag and not from the amount: 10 and -10 both read as a loss of
    // 10.
    for (const Row& row : {Row{12, true, "+12", "7be07b"}, Row{10, false, "-10", "ff6a5a"}, Row{-10, false, "-10", "ff6a5a"}}) {
        SCOPED_TRACE(row.text);
        auto* label = dynamic_cast<Label*>(TalvaneWorldText::number(actor, row.amount, row.heal));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parent(), world) << "it stays where it was made when the actor moves";
        EXPECT_EQ(label->text(), row.text);
        EXPECT_EQ(label->font_color(), Color::hex(row.color));
        EXPECT_EQ(label->z_index(), 30);
        EXPECT_EQ(label->font_size(), 27);
        EXPECT_EQ(label->size().x, 120);
        const Vec2 start = label->position();
        // The 120 px box is 40 wide in the world, so centred on the actor at 100 it starts at 80.
        // Up to 5 px of sideways shift is allowed.
        EXPECT_GE(start.x, 100 - 20 - 5);
        EXPECT_LE(start.x, 100 - 20 + 5);
        EXPECT_EQ(start.y, 50 - 34);
        // The label goes away during a later frame; the reference turns false then, while the raw
        // pointer must not be read any more.
        const NodeRef<Label> ref = label->ref_as<Label>();
        tree.process_frame(0.3);
        EXPECT_FLOAT_EQ(label->modulate().a, 1.0f);
        tree.process_frame(0.5);
        EXPECT_NEAR(label->position().y, start.y - 14, 1e-9);
        // At 0.8 s the alpha matches a straight fade from 1 at 0.3 s to 0 at 1.1 s: (1.1 - 0.8) /
        // 0.8 = 0.375.
        EXPECT_NEAR(label->modulate().a, 0.375, 1e-6);
        tree.process_frame(0.2999);
        EXPECT_TRUE(ref) << "still there just before 1.1 s";
        tree.process_frame(0.0002);
        EXPECT_FALSE(ref);
    }
    // The most negative amount still has its absolute value shown.
    auto* lowest = dynamic_cast<Label*>(TalvaneWorldText::number(actor, INT64_MIN));
    ASSERT_NE(lowest, nullptr);
    // 9223372036854775808 is one more than int64_t can hold, so negating the amount in that type
    // would overflow.
    EXPECT_EQ(lowest->text(), "-9223372036854775808");
    EXPECT_EQ(TalvaneWorldText::number(actor, 0), nullptr);
    EXPECT_EQ(TalvaneWorldText::number(nullptr, 5), nullptr);
    Node2D outside;
    EXPECT_EQ(TalvaneWorldText::number(&outside, 5), nullptr);
    // Without a display (a dedicated server) nothing is made.
    Platform server = Platform::of_build();
    tree.services().platform = &server;
    EXPECT_EQ(TalvaneWorldText::number(actor, 5), nullptr);
    // The platforms are locals declared after the tree and are destroyed before it, so the tree
    // must not keep a pointer to one.
    tree.services().platform = nullptr;
}
