// Layout tables: exact rectangles under the headless text estimate (each
// character 0.6 em wide, lines 1.2 em), so every figure below is exact.
#include <gtest/gtest.h>

#include "ui_printers.h"

#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"

namespace {

// A bare control whose only property is its minimum size, so the rectangles in the tables come
// from the containers and not from any content.
std::unique_ptr<Control> block(const char* name, double w, double h) {
    auto c = std::make_unique<Control>(name);
    c->set_custom_minimum_size({w, h});
    return c;
}

// Compares global rectangles, so the expected figures of a nested control include the offsets of
// all its parents. The trace names the control that failed.
void expect_rect(const Control& c, Rect2 expected) {
    SCOPED_TRACE(c.name());
    EXPECT_EQ(c.global_rect(), expected);
}

}  // namespace

TEST(UiLayout, RootKeepsHeightAndFollowsTheWindowsAspect) {
    struct Case {
        Vec2 window;
        Vec2 root;
        double scale;
    };
    // The scale is the window height over 720, and the root width is the window width divided by
    // that scale. For 1024 x 768 the scale is 1.0667 and 1024 / 1.0667 gives 960.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, 1.0},
        {{1920, 1080}, {1280, 720}, 1.5},
        {{1024, 768}, {960, 720}, 768.0 / 720.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.x);
        UiTestKit kit(c.window);
        auto* full = kit.add(std::make_unique<Control>("Plein"));
        full->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        kit.layout();
        EXPECT_EQ(kit.ui().root_size(), c.root);
        EXPECT_EQ(kit.ui().screen_size(), c.window);
        EXPECT_EQ(full->size(), c.root);
        EXPECT_DOUBLE_EQ(kit.layer().scale().x, c.scale);
        // The far corner of the root lands on the far corner of the window.
        EXPECT_NEAR(kit.to_window(c.root).x, c.window.x, 1e-9);
        EXPECT_NEAR(kit.to_window(c.root).y, c.window.y, 1e-9);
    }
}

TEST(UiLayout, DisplayQueriesAnswerFromTheTreesPlatformRecord) {
    struct Case {
        const char* what;
        Platform platform;
        Vec2 screen;
        bool mobile;
        Rect2 safe;
    };
    // The phone's safe rectangle is in screen pixels, not root units: 96 px are cut from the left,
    // and 96 + 2304 makes the full 2400.
    const Case cases[] = {
        {"a desktop leaves the safe rectangle empty", Platform::desktop_for_tests(), {1920, 1080}, false, {}},
        {"a notched phone", Platform::phone_for_tests(), {2400, 1080}, true, {96, 0, 2304, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTestKit kit(c.screen);
        // The services hold a pointer to this local copy, which is destroyed before the kit, so
        // the pointer is cleared at the end of the loop body.
        Platform platform = c.platform;
        kit.tree().services().platform = &platform;
        EXPECT_EQ(kit.ui().is_mobile(), c.mobile);
        EXPECT_EQ(kit.ui().safe_rect(), c.safe);
        EXPECT_EQ(kit.ui().screen_size(), c.screen);
        // The phone gets 2400 * 720 / 1080 = 1600 units of width, the desktop 1280.
        EXPECT_EQ(kit.ui().root_size(), Vec2(c.screen.x * 720.0 / c.screen.y, 720));
        // A high-density window is smaller than the screen it draws.
        EXPECT_EQ(kit.ui().window_size(), c.screen);
        // Halving the window must leave the screen size alone: the phone then has a 1200 x 540
        // window over the same 2400 x 1080 pixels.
        kit.ui().set_window_size(c.screen / 2.0);
        EXPECT_EQ(kit.ui().window_size(), c.screen / 2.0);
        EXPECT_EQ(kit.ui().screen_size(), c.screen);
        kit.tree().services().platform = nullptr;
    }
}

TEST(UiLayout, AnchorPresetsPlaceTheMinimumSizeTenPixelsIn) {
    struct Case {
        LayoutPreset preset;
        Rect2 rect;
    };
    // The root is 1280 x 720 and the box 100 x 40. On the right edge x is 1280 - 100 - 10 = 1170,
    // at the bottom y is 720 - 40 - 10 = 670. Centred axes ignore the margin: (1280 - 100) / 2 =
    // 590. The left half keeps the margin on both of its sides, so its width is 640 - 20 = 620.
    const Case cases[] = {
        {LayoutPreset::top_left, {10, 10, 100, 40}},
        {LayoutPreset::top_right, {1170, 10, 100, 40}},
        {LayoutPreset::bottom_left, {10, 670, 100, 40}},
        {LayoutPreset::bottom_right, {1170, 670, 100, 40}},
        {LayoutPreset::center, {590, 340, 100, 40}},
        {LayoutPreset::center_top, {590, 10, 100, 40}},
        {LayoutPreset::center_bottom, {590, 670, 100, 40}},
        {LayoutPreset::bottom_wide, {10, 670, 1260, 40}},
        {LayoutPreset::left_half, {10, 10, 620, 700}},
        {LayoutPreset::full_rect, {10, 10, 1260, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        UiTestKit kit;
        // The minimum size is set before the preset is applied, because the preset places the box
        // by that size.
        Control* box = kit.add(block("Boite", 100, 40));
        box->set_anchors_and_offsets_preset(c.preset, 10.0);
        kit.layout();
        expect_rect(*box, c.rect);
    }
}

TEST(UiLayout, GrowDirectionDecidesWhereExtraContentGoes) {
    // A chat log anchored to the bottom edge grows upward as lines arrive;
    // one growing from the top keeps its top; a centred one grows both ways.
    struct Case {
        GrowDirection grow;
        double top;
    };
    // The log starts at 600 to 640 and needs 80 px more. Growing towards the beginning moves its
    // top to 520 and keeps the bottom at 640; towards the end it runs from 600 to 720; both ways
    // it takes 40 on each side, from 560 to 680.
    for (const Case& c : {Case{GrowDirection::begin, 520}, Case{GrowDirection::end, 600}, Case{GrowDirection::both, 560}}) {
        SCOPED_TRACE(static_cast<int>(c.grow));
        UiTestKit kit;
        Control* log = kit.add(block("Journal", 300, 40));
        log->set_anchors_preset(LayoutPreset::bottom_left);
        // Vertical offsets count from the bottom edge the log is anchored to: 720 - 120 = 600 and
        // 720 - 80 = 640.
        log->set_offsets(20, -120, 320, -80);
        log->set_v_grow_direction(c.grow);
        kit.layout();
        expect_rect(*log, {20, 600, 300, 40});
        log->set_custom_minimum_size({300, 120});
        kit.layout();
        expect_rect(*log, {20, c.top, 300, 120});
    }
}

TEST(UiLayout, NestedMarginBoxGridCentreAndFlow) {
    UiTestKit kit;
    auto* margins = kit.add(std::make_unique<MarginContainer>("Marges"));
    margins->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    margins->set_margins(20, 16, 20, 16);
    auto* column = margins->emplace_child<VBoxContainer>("Colonne");
    column->set_separation(6);
    auto* title = column->emplace_child<Label>("Titre", "Sac");  // 3 chars at 20 px: 36 x 24
    title->add_theme_font_size_override(20);
    auto* grid = column->emplace_child<GridContainer>("Grille");
    grid->set_columns(3);
    grid->set_separation(4, 2);
    grid->add_child(block("A", 40, 30));
    grid->add_child(block("B", 50, 20));
    grid->add_child(block("C", 40, 10));
    grid->add_child(block("D", 30, 35));
    auto* row = column->emplace_child<HBoxContainer>("Ligne");
    row->set_separation(10);
    row->add_child(block("Gauche", 100, 20));
    Control* filler = row->add_child(block("Milieu", 10, 10));
    // Without the expand flag the middle block would stay 10 px wide and the spare width would go
    // unused.
    filler->set_h_size_flags(SIZE_EXPAND_FILL);
    // By default a child of the row is stretched to its full height, as Gauche is from 20 to 30;
    // this flag keeps the middle at its own 10 px.
    filler->set_v_size_flags(SIZE_SHRINK_CENTER);
    row->add_child(block("Droite", 60, 30));
    auto* centre = column->emplace_child<CenterContainer>("Centre");
    // The centre box is the one child that expands vertically, so all the height left in the
    // column goes to it and the flow is pushed to the bottom.
    centre->set_v_size_flags(SIZE_EXPAND_FILL);
    centre->add_child(block("Carte", 101, 51));
    auto* flow = column->emplace_child<HFlowContainer>("Flux");
    flow->set_separation(5, 3);
    for (const char* n : {"F1", "F2", "F3"}) flow->add_child(block(n, 500, 20));
    // A flow's height depends on the width it was last given, so its first
    // layout measures it one cell wide; the next frame settles.
    kit.layout();
    kit.layout();

    expect_rect(*margins, {0, 0, 1280, 720});
    expect_rect(*column, {20, 16, 1240, 688});
    expect_rect(*title, {20, 16, 1240, 24});
    // Columns 40 | 50 | 40 with 4 px between, rows 30 and 35 with 2 px between.
    expect_rect(*grid, {20, 46, 1240, 67});
    // Cells are stretched to their column and row. C asks for 40 x 10 and gets 40 x 30, starting
    // at 20 + 40 + 4 + 50 + 4 = 118; D asks for 30 x 35 and gets the 40 px of its column.
    expect_rect(*kit.find("A"), {20, 46, 40, 30});
    expect_rect(*kit.find("B"), {64, 46, 50, 30});
    expect_rect(*kit.find("C"), {118, 46, 40, 30});
    expect_rect(*kit.find("D"), {20, 78, 40, 35});
    // The expanding middle takes what the others leave, centred vertically.
    expect_rect(*row, {20, 119, 1240, 30});
    expect_rect(*kit.find("Gauche"), {20, 119, 100, 30});
    // The width is 1240 - 100 - 60 - 2 * 10 = 1060, and y is 119 + (30 - 10) / 2 = 129.
    expect_rect(*filler, {130, 129, 1060, 10});
    expect_rect(*kit.find("Droite"), {1200, 119, 60, 30});
    // Two 500 px cells fit a 1240 px row; the third wraps.
    expect_rect(*flow, {20, 661, 1240, 43});
    expect_rect(*kit.find("F2"), {525, 661, 500, 20});
    expect_rect(*kit.find("F3"), {20, 684, 500, 20});
    // The centre box takes the rest of the column: 688 - 24 - 67 - 30 - 43 - 4 * 6.
    expect_rect(*centre, {20, 155, 1240, 500});
    // The odd size leaves half pixels on purpose of the check: 20 + (1240 - 101) / 2 = 589.5 and
    // 155 + (500 - 51) / 2 = 379.5, both rounded down.
    expect_rect(*kit.find("Carte"), {589, 379, 101, 51});
}

TEST(UiLayout, MinimumSizesPropagateUpThroughContainers) {
    UiTestKit kit;
    auto* panel = kit.add(std::make_unique<PanelContainer>("Panneau"));
    auto style = std::make_shared<StyleBoxFlat>();
    style->set_content_margins(18, 13, 18, 13);
    panel->add_theme_stylebox_override(ControlState::normal, style);
    auto* margins = panel->emplace_child<MarginContainer>("Marges");
    margins->set_margins(4, 2, 4, 2);
    auto* column = margins->emplace_child<VBoxContainer>("Colonne");
    column->set_separation(8);
    column->emplace_child<Label>("Nom", "Élise");  // 5 code points at 16 px: 48 x 19.2
    column->add_child(block("Barre", 120, 10));
    Control* hidden = column->add_child(block("Cachee", 500, 500));
    hidden->hide();

    // The width is that of the widest visible child, the 120 px bar. The hidden block adds neither
    // its 500 px nor a second separation. No layout has run yet, so minimum sizes must be computed
    // on demand.
    EXPECT_EQ(column->combined_minimum_size(), Vec2(120, 19.2 + 8 + 10));
    // The inner margins add 8 x 4 and the style box adds 36 x 26, giving 164 x 67.2.
    EXPECT_EQ(panel->combined_minimum_size(), Vec2(120 + 8 + 36, 37.2 + 4 + 26));
    // A custom minimum is a floor on each axis separately: 300 wins over 164, while 0 loses to
    // 67.2.
    panel->set_custom_minimum_size({300, 0});
    EXPECT_EQ(panel->combined_minimum_size(), Vec2(300, 67.2));
    // A popup-style reset takes exactly the minimum.
    panel->set_size({900, 900});
    panel->reset_size();
    EXPECT_EQ(panel->size(), Vec2(300, 67.2));
}

TEST(UiLayout, ScrollContainerScrollsOneAxisAndClipsItsContent) {
    UiTestKit kit;
    auto* scroll = kit.add(std::make_unique<ScrollContainer>("Liste"));
    scroll->set_offsets(100, 100, 400, 300);  // 300 x 200
    auto* rows = scroll->emplace_child<VBoxContainer>("Lignes");
    rows->set_separation(0);
    for (int i = 0; i < 10; ++i) rows->add_child(block("Ligne", 50, 50));
    kit.layout();
    // The content is as wide as the view less the bar, but keeps its full height of ten 50 px
    // rows, so it can scroll by 500 - 200 = 300.
    EXPECT_EQ(rows->rect(), Rect2(0, 0, 300 - ScrollContainer::BAR_WIDTH, 500));
    EXPECT_DOUBLE_EQ(scroll->max_scroll(), 300);
    // An assertion that stops the test, since the optional is dereferenced on the next line.
    ASSERT_TRUE(scroll->clip_rect());
    EXPECT_EQ(*scroll->clip_rect(), Rect2(0, 0, 300, 200));
    // The minimum is the content's width only: the scrolled axis may shrink.
    EXPECT_EQ(scroll->combined_minimum_size(), Vec2(50 + ScrollContainer::BAR_WIDTH, 0));

    scroll->set_scroll(120);
    kit.layout();
    // Scrolling moves the content the opposite way, so 120 px down puts it at -120.
    EXPECT_EQ(rows->rect().position, Vec2(0, -120));
    // Values past either end are clamped into 0 to 300 as soon as they are set, without waiting
    // for a layout.
    scroll->set_scroll(1e6);
    EXPECT_DOUBLE_EQ(scroll->scroll(), 300);
    scroll->set_scroll(-5);
    EXPECT_DOUBLE_EQ(scroll->scroll(), 0);

    // Sideways palette rows scroll on x.
    auto* palette = kit.add(std::make_unique<ScrollContainer>("Palette", true));
    palette->set_offsets(0, 400, 200, 460);
    auto* strip = palette->emplace_child<HBoxContainer>("Bande");
    strip->set_separation(0);
    for (int i = 0; i < 8; ++i) strip->add_child(block("Case", 40, 40));
    kit.layout();
    EXPECT_DOUBLE_EQ(palette->max_scroll(), 120);
    EXPECT_EQ(strip->rect(), Rect2(0, 0, 320, 60 - ScrollContainer::BAR_WIDTH));
}
