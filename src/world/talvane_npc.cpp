/*
 * A villager that stands or walks a route, speaks its lines in a bubble and shows a mark while a
 * commission is open. setup() and walk_along() may come before it joins the tree; _enter_tree()
 * then builds the children once, and _process() keeps place, name, mark and bubble up to date. The
 * mark and the bubble exclude each other, so code that changes the bubble or the commission also
 * has the mark redrawn.
 */
#include "world/talvane_npc.h"

#include <cmath>
#include <utility>

#include "actors/player/talvane_looks.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_backend.h"
#include "engine/core/det_rng.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/talvane_world_text.h"
#include "world/talvane_village.h"

namespace {

// The mark's rectangles around its bobbing point: the dark rim, the gold
// face, then the sign's stroke and dot.
struct MarkPiece {
    Rect2 rect;
    Color color;
};
// Painted in this order, later pieces over earlier ones: the rim reaches one unit beyond the face
// on each side.
constexpr MarkPiece MARK[] = {
    {{-3.5, -5.0, 7.0, 9.0}, Color(0.25f, 0.14f, 0.08f)},
    {{-2.5, -4.0, 5.0, 7.0}, Color(1.0f, 0.84f, 0.32f)},
    {{-0.6, -3.0, 1.2, 3.2}, Color(0.36f, 0.2f, 0.08f)},
    {{-0.6, 1.0, 1.2, 1.1}, Color(0.36f, 0.2f, 0.08f)},
};
constexpr double MARK_HEIGHT = -38.0;
constexpr double MARK_BOB = 1.5;
constexpr double MARK_BOB_RATE = 3.0;

// The villager's mark, drawn by the villager itself.
class MarkNode : public Node2D {
public:
    explicit MarkNode(const TalvaneNpc& owner) : Node2D("Marque"), _owner(owner) {}

protected:
    void _draw(Canvas& canvas) override { _owner.draw_mark(canvas); }

private:
    // The villager owns this node as its child and so outlives the reference.
    const TalvaneNpc& _owner;
};

}  // namespace

std::string_view TalvaneNpc::look_of(std::string_view kind) {
    for (const Cast& row : CAST)
        if (row.kind == kind) return row.look;
    return TalvaneLooks::DEFAULT;
}

TalvaneNpc::TalvaneNpc(std::string name) : StaticBody2D(std::move(name)) {
    // Villagers stand in the way of players but look for nothing themselves.
    set_collision_layer(1);
    set_collision_mask(0);
}

TalvaneNpc& TalvaneNpc::setup(std::string kind_id, std::string name, std::vector<std::string> dialogue) {
    kind = std::move(kind_id);
    display_name = std::move(name);
    lines = std::move(dialogue);
    return *this;
}

TalvaneNpc& TalvaneNpc::walk_along(std::vector<Vec2> points, double speed, double offset) {
    walking = true;
    route = std::move(points);
    route_speed = speed;
    route_offset = offset;
    // Before the build there are no sprites or shapes yet; _enter_tree() reads the walking flag
    // and makes the same choices.
    if (_built) {
        // A walker blocks nobody, even one that stood before.
        clear_collision_shapes();
        for (AnimatedSprite2D* sprite : {_body, _hair}) sprite->play("walk");
    }
    follow_route();
    return *this;
}

// A pending request and the villager's own lines take turns: request, line, request, and so on. A
// call without a request clears the flag, so the next request is spoken at once.
std::string TalvaneNpc::chat(const std::string& request) {
    if (!request.empty() && !asked) {
        asked = true;
        return request;
    }
    asked = false;
    return talk();
}

std::string TalvaneNpc::talk() {
    if (lines.empty()) return {};
    const auto count = static_cast<int64_t>(lines.size());
    const std::string& line = lines[static_cast<std::size_t>(((line_index % count) + count) % count)];
    ++line_index;
    return line;
}

void TalvaneNpc::say(const std::string& text) {
    if (!_bubble) {
        // World text belongs to a display; a headless run shows nobody.
        SceneTree* world = tree();
        if (!world || !world->platform().display) return;
        TalvaneWorldText::Bubble made =
            TalvaneWorldText::bubble(BUBBLE_BACKGROUND, Color::hex(BUBBLE_BORDER), Color::hex(BUBBLE_TEXT),
                                     BUBBLE_TEXT_SIZE, BUBBLE_MIN_WIDTH);
        _bubble_label = made.text;
        _bubble = add_child(std::move(made.panel));
    }
    _bubble_label->set_text(text);
    TalvaneWorldText::place(*_bubble, BUBBLE_BOTTOM);
    bubble_time = BUBBLE_TIME;
    _bubble->set_visible(true);
    if (_mark) _mark->queue_redraw();
}

void TalvaneNpc::set_commission(bool open) {
    if (open == commission_open) return;
    commission_open = open;
    // _process() stops asking for redraws once the commission is closed, so this one is what
    // removes the mark.
    if (_mark) _mark->queue_redraw();
}

bool TalvaneNpc::bubble_shown() const { return _bubble && _bubble->is_visible(); }

std::string TalvaneNpc::bubble_text() const { return _bubble_label ? _bubble_label->text() : std::string(); }

void TalvaneNpc::draw_mark(Canvas& canvas) const {
    if (!commission_open || bubble_shown()) return;
    // The absolute sine moves the mark upward from its rest height: y runs between -38 and -39.5.
    const Vec2 point{0.0, MARK_HEIGHT - MARK_BOB * std::fabs(std::sin(MARK_BOB_RATE * mark_time))};
    for (const MarkPiece& piece : MARK) canvas.draw_rect(Rect2(point + piece.rect.position, piece.rect.size), piece.color);
}

void TalvaneNpc::_enter_tree() {
    // Joining the tree a second time must not add the children again.
    if (_built) return;
    _built = true;
    if (!walking) add_collision_shape(Shape2D::circle(BODY_RADIUS));

    // Body and hair start on one frame, picked apart for each villager so a
    // crowd does not breathe in step. Only the look of it: no peer shares it.
    det::Rng rng(tree()->random_seed() ^ instance_id());
    // The frame count is not known until the pictures load, so this is a raw draw that
    // load_pictures() reduces: 37 with 8 frames starts at frame 5.
    _start_frame = static_cast<int>(rng.randi_range(0, 63));
    _body = emplace_child<AnimatedSprite2D>("Corps");
    _hair = emplace_child<AnimatedSprite2D>("Cheveux");
    for (AnimatedSprite2D* sprite : {_body, _hair}) {
        sprite->set_offset(SPRITE_OFFSET);
        sprite->set_texture_nearest(true);
        sprite->play(walking ? "walk" : "idle");
    }

    if (tree()->platform().display) {
        std::unique_ptr<Label> tag = TalvaneWorldText::label(display_name, NAME_SIZE, Color::hex(NAME_COLOR),
                                                             Color::hex(NAME_OUTLINE), NAME_OUTLINE_PX, NAME_WIDTH,
                                                             NAME_TOP);
        tag->set_name("Nom");
        _name = add_child(std::move(tag));
    }
    auto mark = std::make_unique<MarkNode>(*this);
    mark->set_z_index(MARK_Z);
    // Made with or without a display, unlike the name tag, so _process() uses it without a test.
    _mark = add_child(std::move(mark));

    load_pictures();
    follow_route();
}

void TalvaneNpc::_process(double delta) {
    load_pictures();
    SceneTree* world = tree();
    if (_name) {
        if (const Camera2D* camera = world->current_camera()) {
            const Vec2 centre = camera->screen_center(world->viewport_size());
            _name->set_visible(global_position().distance_to(centre) < NAME_RANGE);
        }
    }
    follow_route();
    if (commission_open) {
        mark_time += delta;
        _mark->queue_redraw();
    }
    if (bubble_shown()) {
        bubble_time -= delta;
        if (bubble_time <= 0.0) {
            _bubble->set_visible(false);
            // The mark was hidden behind the bubble and comes back here if the commission is still
            // open.
            _mark->queue_redraw();
        } else {
            TalvaneWorldText::keep_on_screen(*_bubble, BUBBLE_BOTTOM);
        }
    }
}

void TalvaneNpc::load_pictures() {
    // Called each frame, this returns at once when the frames are set, and tries again as long as
    // no backend wants them.
    if (!_body || _body->sprite_frames()) return;
    // A tree that draws nothing (the dedicated server) never decodes a strip.
    SceneTree* world = tree();
    const CanvasBackend* backend = world ? world->backend() : nullptr;
    if (!backend || !backend->wants_frames()) return;
    const std::string_view look = look_of(kind);
    _body->set_sprite_frames(TalvaneLooks::frames(look, "body"));
    _hair->set_sprite_frames(TalvaneLooks::frames(look, "hair"));
    // The body's count serves for the hair too, which keeps both on the same frame.
    const int count = _body->sprite_frames()->frame_count(_body->animation());
    for (AnimatedSprite2D* sprite : {_body, _hair}) {
        sprite->play(walking ? "walk" : "idle");
        if (count > 0) sprite->set_frame(_start_frame % count);
    }
}

void TalvaneNpc::follow_route() {
    if (!walking) return;
    // The place is worked out from the clock, not added up from frame times, so slow or skipped
    // frames cause no drift.
    const TalvaneVillage::Pose pose = TalvaneVillage::walker_at(route, route_speed, route_offset, unix_time());
    set_position(pose.point);
    // On a nearly vertical stretch the last facing is kept, so the sprite does not flicker between
    // left and right.
    if (std::fabs(pose.heading.x) > TURN_MARGIN && _body) {
        for (AnimatedSprite2D* sprite : {_body, _hair}) sprite->set_flip_h(pose.heading.x < 0.0);
    }
}

double TalvaneNpc::unix_time() const {
    const SceneTree* world = tree();
    return world ? world->clock().unix_time() : Clock::current().unix_time();
}
