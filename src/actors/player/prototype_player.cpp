/*
 * Runs an avatar on the fixed step: it is moved, its timers are counted down, then its colours,
 * bubble, steps and animation follow from the result. The simulation mode decides where movement
 * comes from: commands for an authority, received states for a replica, the controls otherwise.
 * Operations such as a dodge, a gesture or a blow mostly set timers and facing, which the next
 * step reads. Velocity links the halves, since the animation and the footsteps are chosen by it.
 * Child nodes are made on first entering the tree, so operations that can come earlier test for
 * them.
 */
#include "actors/player/prototype_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "actors/player/player_camera_zone.h"
#include "actors/player/talvane_looks.h"
#include "audio/talvane_audio.h"
#include "client/input/prototype_input.h"
#include "combat/talvane_combat.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_backend.h"
#include "engine/canvas/texture_cache.h"
#include "engine/input/input_map.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_frames.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/vfs/cache_registry.h"
#include "housing/talvane_plot.h"
#include "ui/talvane_world_text.h"
#include "world/talvane_island.h"
#include "world/talvane_sea.h"

namespace {

// Timers are counted down by summed step lengths, which land a hair off
// zero; this close to zero a timer has run out, so every peer agrees on the
// step where a roll or a flash ends.
constexpr double TIME_EPSILON = 1e-9;

// The result is never negative, and a step longer than the time left ends at exactly 0, so `> 0.0`
// is enough to tell that a timer still runs.
double count_down(double seconds, double delta) {
    const double left = seconds - delta;
    return left > TIME_EPSILON ? left : 0.0;
}

// A heading shorter than this leaves the facing as it was.
constexpr double FACING_MIN = 0.05;
// Below this a dodge direction gives way to the facing.
constexpr double DODGE_DIRECTION_MIN = 0.1;
// The sprites turn only for a clear sideways facing.
constexpr double FLIP_MIN = 0.1;
// Speeds (px/s) of the animation choice and the footsteps.
constexpr double MOVING_SPEED = 1.0;
constexpr double RUN_ANIMATION_SPEED = 74.0;

constexpr double NAME_SIZE = 9.0;
constexpr double NAME_OUTLINE = 0.5;
constexpr double NAME_WIDTH = 80.0;
constexpr double NAME_TOP = -31.0;
constexpr double BUBBLE_TEXT_SIZE = 7.0;
constexpr double BUBBLE_MIN_WIDTH = 96.0;
constexpr Color BUBBLE_BACKGROUND{0.95f, 0.94f, 0.86f, 0.92f};
constexpr std::string_view INK = "1d372f";

constexpr double SHADOW_RADIUS = 8.0;
constexpr double SHADOW_SQUASH = 0.35;
constexpr double SHADOW_LIFT = 1.0;
constexpr Color SHADOW_COLOR{0.1f, 0.2f, 0.16f, 0.25f};
constexpr Rect2 HEALTH_BAR{-9.0, 3.0, 18.0, 2.5};
constexpr std::string_view HEALTH_FILL = "8fd16f";
// The sailing arrow: centred this far along the heading, this far up.
constexpr double ARROW_AHEAD = 30.0;
constexpr double ARROW_RISE = 8.0;
constexpr double ARROW_TIP = 6.0;
constexpr double ARROW_BACK = 3.0;
constexpr double ARROW_HALF_WIDTH = 5.0;
constexpr std::string_view ARROW_FILL = "ffd76a";

struct Gesture {
    std::string_view tool;
    std::string_view animation;
    std::string_view sound;
};
// An empty sound makes a silent gesture. The animation name is also the key for the gesture's
// duration.
constexpr std::array<Gesture, 7> GESTURES{{
    {"axe", "axe", "chop"},
    {"pickaxe", "mining", "mine"},
    {"sword", "attack", "swing"},
    {"cast", "casting", ""},
    {"reel", "reeling", ""},
    {"catch", "caught", ""},
    {"water", "watering", ""},
}};

// No entry has an empty tool, so an empty name gives null like an unknown one.
const Gesture* gesture_of(std::string_view tool) {
    for (const Gesture& g : GESTURES)
        if (g.tool == tool) return &g;
    return nullptr;
}

// The boat's four frames, cut once and shared by every avatar.
struct BoatPictures {
    TextureCache sheets;
    std::shared_ptr<const SpriteFrames> frames;
};

BoatPictures& boat_pictures() {
    static BoatPictures instance;
    // The static makes the registration happen once, at first use. The callback drops both the cut
    // frames and the sheets, and the next call of boat_frames() builds them again.
    [[maybe_unused]] static const bool registered = CacheRegistry::add("boat frames", [] {
        boat_pictures().frames.reset();
        boat_pictures().sheets.clear();
    });
    return instance;
}

std::shared_ptr<const SpriteFrames> boat_frames() {
    BoatPictures& pictures = boat_pictures();
    if (!pictures.frames) {
        auto frames = std::make_shared<SpriteFrames>();
        frames->add_animation("default", PrototypePlayer::BOAT_FPS, true);
        frames->add_strip("default", pictures.sheets.load(std::string(PrototypePlayer::BOAT_SHEET)),
                          PrototypePlayer::BOAT_FRAME, PrototypePlayer::BOAT_FRAMES);
        pictures.frames = std::move(frames);
    }
    return pictures.frames;
}

// A pair is taken whole or not at all: a wrong length or one bad coordinate refuses both, so no
// half-read point reaches the avatar.
std::optional<Vec2> point_from(const Value& value) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    const std::optional<double> x = num::finite(value[0]);
    const std::optional<double> y = num::finite(value[1]);
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

}  // namespace

PrototypePlayer::PrototypePlayer(std::string name)
    : CharacterBody2D(std::move(name)), _look(TalvaneLooks::DEFAULT) {}

void PrototypePlayer::_enter_tree() {
    // Set before the early return, so a move within the tree also restarts the quiet frames in
    // which set_health() shows no number.
    _entered_frame = tree()->frame_count();
    if (_body) return;  // back in the tree after a move: the children are there

    set_collision_layer(OWN_LAYER);
    apply_collision_mask();
    add_collision_shape(Shape2D::capsule(BODY_RADIUS, BODY_HEIGHT), {0.0, -BODY_LIFT});

    _body = emplace_child<AnimatedSprite2D>("SunnysideCharacter");
    _hair = emplace_child<AnimatedSprite2D>("Coiffure");
    for (AnimatedSprite2D* sprite : {_body, _hair}) {
        sprite->set_position(SPRITE_OFFSET);
        sprite->set_texture_nearest(true);
        sprite->play("idle");
    }
    _boat = emplace_child<AnimatedSprite2D>("Barque");
    _boat->set_position(BOAT_OFFSET);
    _boat->set_texture_nearest(true);
    _boat->set_z_index(-1);
    _boat->hide();

    _name_tag = add_child(TalvaneWorldText::label(_display_name, NAME_SIZE, Color::white(), Color::hex(INK),
                                                  NAME_OUTLINE, NAME_WIDTH, NAME_TOP));
    _name_tag->set_visible(!_display_name.empty());

    // Without a camera update_camera_zone() does nothing, so other avatars never touch the view.
    // The first update is forced because a new camera has no limits yet, whatever zone code is
    // stored.
    if (local_view) {
        _camera = emplace_child<Camera2D>("Camera2D");
        _camera->set_zoom(ZOOM);
        _camera->set_smoothing_enabled(true);
        _camera->set_smoothing_speed(CAMERA_SMOOTHING);
        update_camera_zone(true);
    }
}

void PrototypePlayer::apply_collision_mask() {
    set_collision_mask(TalvanePlot::collision_layer_for(floor_index));
}

void PrototypePlayer::load_pictures() {
    // Called every step, but once the body has its frames this line ends it. Until then the
    // sprites have animation names without pictures.
    if (_body->sprite_frames()) return;
    // A tree that draws nothing (the dedicated server) never decodes a strip.
    const CanvasBackend* backend = tree()->backend();
    if (!backend || !backend->wants_frames()) return;
    _body->set_sprite_frames(TalvaneLooks::frames(_look, "body"));
    _hair->set_sprite_frames(TalvaneLooks::frames(_look, "hair"));
    _boat->set_sprite_frames(boat_frames());
}

const std::string& PrototypePlayer::animation() const {
    // A reference is returned, so the empty name needs storage that outlives the call.
    static const std::string none;
    return _body ? _body->animation() : none;
}

// --- the fixed step ----------------------------------------------------------

void PrototypePlayer::_physics_process(double delta) {
    // A step that is NaN, infinite or negative counts as zero; otherwise it could corrupt the
    // position or lengthen the timers.
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
    if (local_view) update_camera_zone();
    // The move comes before the countdown because it reads the roll time left at the start of the
    // step. Counting first would cut a step off every roll.
    move_step(delta);
    _action_time = count_down(_action_time, delta);
    _hurt_time = count_down(_hurt_time, delta);
    _dodge_time = count_down(_dodge_time, delta);
    _shield_time = count_down(_shield_time, delta);
    tint();
    keep_bubble(delta);
    if (std::fabs(facing.x) > FLIP_MIN) {
        _body->set_flip_h(facing.x < 0.0);
        _hair->set_flip_h(facing.x < 0.0);
    }
    footsteps(delta);
    // Comes before animate(), so the first step that draws already has frames to choose from.
    load_pictures();
    animate();
    queue_redraw();
}

void PrototypePlayer::move_step(double delta) {
    // A replica runs no collision, roll or walk of its own. Its velocity stays as received, which
    // is what lets it animate and make footsteps.
    if (simulation_mode == "replica") {
        if (replica_initialized) {
            const Vec2 at = position();
            // The exponential makes the glide independent of the step rate: two steps of half the
            // length leave the same share of the distance as one whole step.
            set_position(at + (replica_position - at) * (1.0 - std::exp(-GLIDE_RATE * delta)));
        }
        return;
    }
    if (_down) {
        set_velocity({});
        return;
    }
    if (_dodge_time > 0.0) {
        set_velocity(_dodge_direction * TalvaneCombat::DODGE_SPEED);
        // The roll's last step covers only what is left of it, so a roll is
        // 57.2 px long whatever the step rate.
        move_and_slide(std::min(delta, _dodge_time));
        return;
    }
    walk_step(delta);
}

// An avatar that is neither an authority nor active with controls keeps a zero direction and
// stands still, with its facing unchanged.
void PrototypePlayer::walk_step(double delta) {
    Vec2 direction;
    bool running = false;
    if (simulation_mode == "authority") {
        direction = command_direction;
        running = command_running;
    } else if (active && controls) {
        direction = controls->movement();
        const InputMap* map = tree()->services().input_map;
        running = map && map->is_pressed("sprint");
    }
    // Must come before the facing is set, or a NaN from a command would stay in it for later
    // steps.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) direction = {};
    if (direction.length() > FACING_MIN) facing = direction.normalized();
    // Shorter input is kept, so a direction of length 0.5 walks at half speed, while a diagonal of
    // (1, 1) is cut from 1.41 to 1 and is no faster than a straight line.
    direction = direction.limit_length(1.0);

    // At sea TalvaneSea::step() decides where the avatar ends up instead of the collision shapes,
    // and sprinting has no effect.
    if (_boating) {
        set_velocity(direction * TalvaneSea::SPEED);
        set_position(TalvaneSea::step(position(), velocity() * delta));
        return;
    }
    set_velocity(direction * (running ? RUN_SPEED : WALK_SPEED));
    move_and_slide(delta);
}

// Down replaces the other effects. A hurt flash and a shield can show together, since the shield
// changes just the alpha of the colour chosen so far.
void PrototypePlayer::tint() {
    Color color = Color::white();
    double rotation = 0.0;
    if (_down) {
        color = DOWN_TINT;
        rotation = std::numbers::pi / 2.0;
    } else {
        if (_hurt_time > 0.0) color = HURT_TINT;
        if (_shield_time > 0.0) color = color.with_alpha(SHIELD_ALPHA);
    }
    for (AnimatedSprite2D* sprite : {_body, _hair}) {
        sprite->set_modulate(color);
        sprite->set_rotation(rotation);
    }
}

void PrototypePlayer::keep_bubble(double delta) {
    if (!_bubble || !_bubble->is_visible()) return;
    _bubble_time = count_down(_bubble_time, delta);
    if (_bubble_time <= 0.0) {
        _bubble->hide();
        return;
    }
    // Repeated on each step while the bubble shows, because the avatar and the view move under it.
    TalvaneWorldText::keep_on_screen(*_bubble, BUBBLE_BOTTOM);
}

void PrototypePlayer::footsteps(double delta) {
    // Counted down while standing too, so after a long enough pause the first step sounds at once.
    _step_time = count_down(_step_time, delta);
    const double speed = velocity().length();
    if (speed <= MOVING_SPEED || !is_visible_in_tree() || _step_time > 0.0) return;
    TalvaneAudio::sfx_at(floor_index > 0 ? "step_wood" : "step_grass", global_position());
    _step_time = speed > WALK_SPEED ? RUN_STEP_TIME : WALK_STEP_TIME;
}

void PrototypePlayer::animate() {
    const double speed = velocity().length();
    std::string_view chosen = "idle";
    if (_boating) {
        chosen = "idle";
    } else if (_dodge_time > 0.0) {
        // A roll hides a gesture, and a gesture hides walking and running. A gesture with no
        // animation name falls through to the choice by speed.
        chosen = "roll";
    } else if (!_action_anim.empty() && _action_time > 0.0) {
        chosen = _action_anim;
    } else if (speed > RUN_ANIMATION_SPEED) {
        chosen = "run";
    } else if (speed > MOVING_SPEED) {
        chosen = "walk";
    }
    // The same name can still need a start: an animation that has ended, or one stopped by
    // animate_action(), is restarted from its beginning.
    if (_body->animation() != chosen || !_body->is_playing()) {
        if (_body->animation() == chosen) {
            _body->restart();
            _hair->restart();
        } else {
            _body->play(chosen);
            _hair->play(chosen);
        }
    }
    // The hair copies the body every tick, so the two layers never drift.
    if (_hair->animation() != _body->animation()) _hair->play(_body->animation());
    _hair->set_frame_and_progress(_body->frame(), _body->frame_progress());
}

// --- operations --------------------------------------------------------------

void PrototypePlayer::set_health(int64_t value, bool silent) {
    const int64_t old = _health;
    if (value < old && !silent) {
        _hurt_time = HURT_TIME;
        if (local_view) {
            TalvaneAudio::sfx("hurt");
            TalvaneAudio::vibrate(HURT_VIBRATION_MS);
        }
    }
    _health = std::clamp<int64_t>(value, 0, TalvaneCombat::MAX_HEALTH);
    // Measured after the clamp, so a blow that takes 3 health to -10 shows 3, not 13.
    const int64_t change = _health - old;
    const bool settled = is_inside_tree() && tree()->frame_count() - _entered_frame > QUIET_FRAMES;
    // Small heals below HEAL_SHOWN stay unannounced, and so does coming back from 0 health, as in
    // a respawn.
    if (!silent && old > 0 && (change < 0 || change >= HEAL_SHOWN) && settled) {
        TalvaneWorldText::number(this, change < 0 ? -change : change, change > 0);
    }
    queue_redraw();
}

void PrototypePlayer::set_down(bool value) {
    if (value == _down) return;
    _down = value;
    set_velocity({});
    // Cleared so that an authority does not walk on with an old command once the avatar is up
    // again.
    command_direction = {};
    if (_body) tint();
}

void PrototypePlayer::respawn(Vec2 point, int64_t health) {
    set_down(false);
    set_elevation(0, -1);
    set_position(point);
    // Velocity and direction are cleared here as well because set_down() returns early for an
    // avatar that was not down.
    set_velocity({});
    command_direction = {};
    command_running = false;
    set_health(health);
}

void PrototypePlayer::set_boating(bool value, std::optional<Vec2> dock) {
    _boating = value;
    // The dock is kept when the boat is left, and boarding without one keeps the last known.
    if (value && dock) boat_dock = dock;
    if (_boat) {
        _boat->set_visible(value);
        if (value) {
            _boat->play("default");
        } else {
            _boat->stop();
        }
    }
    set_velocity({});
    // Ends a roll in progress. move_step() tests the roll before the boat, so a roll left running
    // would slide the avatar by collision instead of sailing it.
    _dodge_time = 0.0;
    if (local_view && _camera) update_camera_zone(true);
}

// At sea the dock is given, so a save does not hold a place on open water; with no dock known it
// is the plain position.
Vec2 PrototypePlayer::saved_position() const {
    return _boating && boat_dock ? *boat_dock : position();
}

void PrototypePlayer::receive_state(Vec2 point, Vec2 motion, Vec2 direction, int level, int slot) {
    if (level != floor_index || slot != housing_slot) {
        set_elevation(level, slot);
        // A new floor or house is not glided to: clearing the flag makes the next test place the
        // avatar at once, as for the first state or a distance over SNAP_DISTANCE.
        replica_initialized = false;
    }
    if (!replica_initialized || position().distance_to(point) > SNAP_DISTANCE) set_position(point);
    replica_initialized = true;
    replica_position = point;
    // Set after set_elevation(), which zeroes the velocity.
    set_velocity(motion);
    facing = direction;
}

bool PrototypePlayer::receive_state_data(const Value& point, const Value& motion, const Value& direction,
                                         const Value& level, const Value& slot) {
    const std::optional<Vec2> at = point_from(point);
    const std::optional<Vec2> moving = point_from(motion);
    const std::optional<Vec2> heading = point_from(direction);
    const std::optional<int64_t> floor = num::whole(level, 0, TalvanePlot::FLOORS - 1);
    const std::optional<int64_t> plot = num::whole(slot, -1, TalvaneIsland::COUNT - 1);
    // All five values are checked before any is applied, so a bad one leaves the avatar as it was.
    // Slot -1 is accepted and stands for no house.
    if (!at || !moving || !heading || !floor || !plot) return false;
    receive_state(*at, *moving, *heading, static_cast<int>(*floor), static_cast<int>(*plot));
    return true;
}

void PrototypePlayer::set_elevation(int level, int slot) {
    floor_index = std::clamp(level, 0, TalvanePlot::FLOORS - 1);
    // The ground floor never keeps a slot: level 0 with slot 5 stores -1. The mask is then renewed
    // from the clamped floor.
    housing_slot = floor_index > 0 ? slot : -1;
    apply_collision_mask();
    set_velocity({});
}

void PrototypePlayer::start_dodge(Vec2 direction) {
    if (_boating) return;
    _dodge_direction =
        direction.length() > DODGE_DIRECTION_MIN ? direction.normalized() : facing.normalized();
    facing = _dodge_direction;
    _dodge_time = TalvaneCombat::DODGE_DURATION;
    // The shield starts with the roll and outlasts it by DODGE_GRACE.
    _shield_time = TalvaneCombat::DODGE_DURATION + TalvaneCombat::DODGE_GRACE;
    if (is_visible_in_tree()) TalvaneAudio::sfx_at("dodge", global_position());
}

void PrototypePlayer::animate_action(Vec2 direction, bool use_axe, std::string_view tool) {
    if (direction.length() > FACING_MIN) facing = direction.normalized();
    // A named tool wins over `use_axe`. With neither, the name is empty and no gesture is found.
    const std::string_view chosen =
        !tool.empty() ? tool : (use_axe ? std::string_view("axe") : std::string_view());
    const Gesture* gesture = gesture_of(chosen);
    if (!gesture) {
        // Without a gesture the timer still runs for ACTION_DURATION, but the sprites go on
        // showing the animation for the speed.
        _action_anim.clear();
        _action_time = ACTION_DURATION;
        return;
    }
    _action_anim = std::string(gesture->animation);
    _action_time = TalvaneLooks::duration(gesture->animation);
    // Stopped, so the next tick starts the gesture from its first frame even
    // while the same one still plays.
    if (_body) _body->stop();
    if (!gesture->sound.empty() && is_inside_tree() && is_visible_in_tree()) {
        TalvaneAudio::sfx_at(gesture->sound, global_position());
    }
}

void PrototypePlayer::say(const std::string& text) {
    // The bubble is made at the first words and reused, so new words replace the old ones and
    // start the time again.
    if (!_bubble) {
        TalvaneWorldText::Bubble made = TalvaneWorldText::bubble(
            BUBBLE_BACKGROUND, Color::hex(INK), Color::hex(INK), BUBBLE_TEXT_SIZE, BUBBLE_MIN_WIDTH);
        _bubble_text = made.text;
        _bubble = add_child(std::move(made.panel));
    }
    _bubble_text->set_text(text);
    _bubble->show();
    TalvaneWorldText::place(*_bubble, BUBBLE_BOTTOM);
    _bubble_time = BUBBLE_TIME;
    if (is_inside_tree()) TalvaneWorldText::keep_on_screen(*_bubble, BUBBLE_BOTTOM);
}

void PrototypePlayer::set_display_name(std::string value) {
    // Stored even before the tag exists; _enter_tree() makes the tag from it.
    _display_name = std::move(value);
    if (_name_tag) {
        _name_tag->set_text(_display_name);
        _name_tag->set_visible(!_display_name.empty());
    }
}

void PrototypePlayer::set_look(std::string_view id) {
    const std::string wanted(TalvaneLooks::valid_look(id) ? id : TalvaneLooks::DEFAULT);
    // An unknown look has already become the default here. The same look returns early once the
    // frames are loaded.
    if (wanted == _look && _body && _body->sprite_frames()) return;
    _look = wanted;
    if (!_hair || !_hair->sprite_frames()) return;  // the frames come with the first drawn tick
    const std::string playing = _body->animation();
    _hair->set_sprite_frames(TalvaneLooks::frames(_look, "hair"));
    _hair->play(playing);
    // The new hair joins the body in the middle of its animation instead of starting over.
    _hair->set_frame_and_progress(_body->frame(), _body->frame_progress());
}

void PrototypePlayer::update_camera_zone(bool force) {
    if (!_camera) return;
    const PlayerCameraZone zone =
        PlayerCameraZone::at(global_position(), _boating, tree()->viewport_size() / ZOOM);
    // The limits depend on the zone, so walking within one changes nothing. Boarding, leaving the
    // boat and a new camera force the update.
    if (zone.code == _camera_zone && !force) return;
    _camera_zone = zone.code;
    const Vec2 end = zone.limits.end();
    _camera->set_limits(static_cast<int>(zone.limits.position.x), static_cast<int>(zone.limits.position.y),
                        static_cast<int>(end.x), static_cast<int>(end.y));
    _camera->reset_smoothing();
}

// --- drawing -----------------------------------------------------------------

void PrototypePlayer::_draw(Canvas& canvas) {
    if (_boating && local_view && guide_point) {
        const Vec2 heading = (*guide_point - global_position()).normalized();
        // On the guide point itself there is no direction to show, so no arrow is drawn.
        if (heading != Vec2{}) {
            const Vec2 centre = heading * ARROW_AHEAD + Vec2{0.0, -ARROW_RISE};
            const Vec2 side = heading.orthogonal() * ARROW_HALF_WIDTH;
            const Vec2 back = centre - heading * ARROW_BACK;
            // Along the heading the tip lies at 30 + 6 = 36 and the base at 30 - 3 = 27, with the
            // base 10 wide.
            const std::vector<Vec2> arrow{centre + heading * ARROW_TIP, back + side, back - side};
            canvas.draw_polygon(arrow, Color::hex(ARROW_FILL), Color::hex(INK), 1.0);
        }
    }
    // The squash turns the circle of radius 8 into an ellipse 16 wide and 5.6 high. The transform
    // is reset afterwards, or the health bar would be flattened too.
    canvas.draw_set_transform({0.0, -SHADOW_LIFT}, 0.0, {1.0, SHADOW_SQUASH});
    canvas.draw_circle({}, SHADOW_RADIUS, SHADOW_COLOR);
    canvas.draw_set_transform({});
    if (_health < TalvaneCombat::MAX_HEALTH) {
        canvas.draw_rect(HEALTH_BAR, Color::hex(INK));
        // Half health fills 9 of the 18 px. At 0 just the dark back of the bar shows, and at full
        // health there is no bar.
        const double filled = HEALTH_BAR.size.x * static_cast<double>(_health) / TalvaneCombat::MAX_HEALTH;
        if (filled > 0.0)
            canvas.draw_rect({HEALTH_BAR.position, {filled, HEALTH_BAR.size.y}}, Color::hex(HEALTH_FILL));
    }
}
