/*
 * Builds text nodes whose inner sizes are multiplied by SCALE while the node is scaled by the
 * inverse, so node positions stay in world pixels but sizes handed to the nodes do not. label() is
 * the base of the floating numbers. A bubble comes from bubble(), gets its text from the caller,
 * is measured by place() and, once visible in the tree, is corrected by keep_on_screen(). number()
 * goes through one shared sink and falls back to make_number() when that is empty.
 */
#include "ui/talvane_world_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <fmt/printf.h>

#include "engine/core/det_rng.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box_flat.h"

namespace {

// Created on first use and returned by reference, so install_number_sink() can assign to it
// whatever the order of static initialisation.
TalvaneWorldText::NumberSink& number_sink() {
    static TalvaneWorldText::NumberSink sink;
    return sink;
}

// Sizes in world pixels become whole sizes at the large scale.
double whole_scaled(double world_px) { return std::trunc(world_px * TalvaneWorldText::SCALE); }

constexpr Vec2 SHOWN_SCALE{1.0 / TalvaneWorldText::SCALE, 1.0 / TalvaneWorldText::SCALE};

// Relies on number() having checked that the actor is in the tree and has a parent. The sign comes
// from `heal` alone: amounts 5 and -5 both show "-5" when it is false.
Node* make_number(Node2D& actor, int64_t amount, bool heal) {
    SceneTree* tree = actor.tree();
    if (!tree->platform().display) return nullptr;
    // The label becomes the actor's sibling, so it does not follow the actor's later moves, and
    // actor.position() is already in the right coordinates.
    Node* parent = actor.parent();
    // Unsigned, so the most negative amount has an absolute value too.
    const uint64_t shown = amount < 0 ? 0u - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    // printf's %d would read the unsigned value back as signed.
    const std::string text = fmt::sprintf(heal ? "+%s" : "-%s", std::to_string(shown));
    const Color color = Color::hex(heal ? TalvaneWorldText::HEAL_COLOR : TalvaneWorldText::HURT_COLOR);
    std::unique_ptr<Label> made =
        TalvaneWorldText::label(text, 9.0, color, Color::hex(TalvaneWorldText::NUMBER_OUTLINE), 1.0, 40.0, 0.0);
    made->set_z_index(TalvaneWorldText::NUMBER_Z);
    // A sideways jitter so numbers in a row do not cover each other; nothing
    // that peers share depends on it.
    det::Rng rng(tree->random_seed() ^ (tree->frame_count() * 0x9e3779b97f4a7c15ull) ^ actor.instance_id());
    const double shift = rng.randf_range(-5.0, 5.0);
    // The box is 40 px wide, so -20 centres it on the actor; with the jitter its left edge starts
    // 15 to 25 px to the left.
    const Vec2 start = actor.position() + Vec2{shift - 20.0, -34.0};
    made->set_position(start);
    Label* label = parent->add_child(std::move(made));
    auto tween = label->create_tween();
    tween->tween_method([label, start](double dy) { label->set_position(start + Vec2{0.0, -dy}); }, 0.0, 14.0, 0.8,
                        Easing::quad_out);
    // With its delay of 0.3 s the fade ends at 1.1 s, after the rise has stopped at 0.8 s.
    tween->tween_method(
        [label](double a) { label->set_modulate(Color::white().with_alpha(static_cast<float>(a))); }, 1.0, 0.0, 0.8,
        Easing::linear, 0.3);
    tween->on_finished([label] { label->queue_free(); });
    return label;
}

}  // namespace

std::unique_ptr<Label> TalvaneWorldText::label(std::string text, double size, Color color, Color outline,
                                               double outline_px, double width, double top) {
    auto label = std::make_unique<Label>("Texte", std::move(text));
    label->set_mouse_filter(MouseFilter::ignore);
    label->set_h_align(HAlign::center);
    label->add_theme_font_size_override(whole_scaled(size));
    label->add_theme_color_override(ControlState::normal, color);
    // Cutting to whole numbers could lose a thin outline: 0.2 px gives 0.6, cut to 0, and is
    // raised to 1.
    label->set_outline(std::max(1.0, whole_scaled(outline_px)), outline);
    label->set_custom_minimum_size({width * SCALE, 0.0});
    // The right edge uses the enlarged width because the scale shrinks the box afterwards. A width
    // of 100 gives offsets -50 to 250, a box of 300 that is shown as 100, from -50 to 50.
    label->set_offsets(-width / 2.0, top, -width / 2.0 + width * SCALE, top);
    label->set_scale(SHOWN_SCALE);
    // Sized now as well: world text may be shown before any layout runs.
    label->set_size({width * SCALE, 0.0});
    return label;
}

TalvaneWorldText::Bubble TalvaneWorldText::bubble(Color background, Color border, Color text_color, double size,
                                                  double min_width) {
    Bubble b;
    b.panel = std::make_unique<PanelContainer>("Bulle");
    auto style = std::make_shared<StyleBoxFlat>();
    style->bg_color = background;
    style->border_color = border;
    style->border_width = SCALE;
    style->corner_radius = 3.0 * SCALE;
    style->set_content_margins(4.0 * SCALE, 2.0 * SCALE, 4.0 * SCALE, 2.0 * SCALE);
    b.panel->add_theme_stylebox_override(ControlState::normal, style);
    b.panel->set_mouse_filter(MouseFilter::ignore);
    b.panel->set_z_index(BUBBLE_Z);
    b.panel->set_scale(SHOWN_SCALE);
    auto text = std::make_unique<Label>("Texte");
    text->set_mouse_filter(MouseFilter::ignore);
    text->set_autowrap(true);
    text->set_custom_minimum_size({min_width * SCALE, 0.0});
    text->add_theme_font_size_override(whole_scaled(size));
    text->add_theme_color_override(ControlState::normal, text_color);
    // The panel owns the label, so `text` is valid only while the panel lives.
    b.text = b.panel->add_child(std::move(text));
    return b;
}

Vec2 TalvaneWorldText::world_size(const PanelContainer& panel) { return panel.combined_minimum_size() / SCALE; }

// Call it again after each change of text. The size is zeroed first so that a bubble can shrink as
// well as grow. At 60 by 20 px with `bottom` at -40, it lands at (-30, -60).
void TalvaneWorldText::place(PanelContainer& panel, double bottom) {
    panel.set_size({0.0, 0.0});
    panel.reset_size();
    const Vec2 size = world_size(panel);
    panel.set_position({-size.x / 2.0, bottom - size.y});
}

void TalvaneWorldText::keep_on_screen(PanelContainer& panel, double bottom, double top_margin) {
    SceneTree* tree = panel.tree();
    auto* owner = dynamic_cast<Node2D*>(panel.parent());
    if (!tree || !owner || !panel.is_visible_in_tree()) return;
    // The inverse canvas transform turns the screen rectangle into the part of the world now in
    // view.
    const Rect2 view = tree->canvas_transform().affine_inverse().xform(Rect2{{}, tree->viewport_size()});
    const Vec2 size = world_size(panel);
    const Vec2 origin = owner->global_position();
    // Starts from the owner and not from the panel's present place, so repeated calls do not add
    // up and the bubble returns once there is room.
    Vec2 at = origin + Vec2{-size.x / 2.0, bottom - size.y};
    const double left = view.position.x + 2.0;
    // std::clamp needs an upper bound no lower than the lower one. For a view from 0 to 100 and a
    // bubble 120 wide, the bound would be -22; std::max makes it 2 and the bubble stays at the
    // left margin.
    at.x = std::clamp(at.x, left, std::max(left, view.end().x - size.x - 2.0));
    if (at.y < view.position.y + top_margin) at.y = origin.y + 8.0;
    const double top = view.position.y + 2.0;
    // Runs after the move below the owner, which may have pushed the bubble past the lower edge.
    at.y = std::clamp(at.y, top, std::max(top, view.end().y - size.y - 2.0));
    panel.set_position(owner->to_local(at));
}

void TalvaneWorldText::draw(Canvas& canvas, Vec2 position, std::string_view text, double size, Color color,
                            double width) {
    const Transform2D before = canvas.draw_transform();
    // Multiplied onto the current transform so that the caller's own offset or rotation still
    // applies, then put back below for whatever is drawn next.
    canvas.draw_set_transform_matrix(before * Transform2D::from_parts(position, 0.0, SHOWN_SCALE));
    canvas.draw_string({0.0, 0.0}, text, whole_scaled(size), color, width > 0.0 ? width * SCALE : -1.0);
    canvas.draw_set_transform_matrix(before);
}

Node* TalvaneWorldText::number(Node2D* actor, int64_t amount, bool heal) {
    if (amount == 0 || !actor || !actor->is_inside_tree() || !actor->parent()) return nullptr;
    // A copy is called, so a sink that installs another one while running does not destroy itself.
    // A sink is also called in runs without a display, as only make_number() tests for one.
    NumberSink sink = number_sink();
    return sink ? sink(*actor, amount, heal) : make_number(*actor, amount, heal);
}

void TalvaneWorldText::install_number_sink(NumberSink sink) { number_sink() = std::move(sink); }
