/*
 * Runs one enemy as a state machine, draws it, and carries it over the network. Where the rules
 * run, step counts the timers, picks prey, moves the body and returns the blows for the caller to
 * deal, while take_damage pushes the same states from outside. network_state packs the result into
 * a six-value row and apply_network_state unpacks it on a replica, where step and take_damage do
 * nothing and the physics callback glides toward the reported position. Animation and drawing only
 * read the state, timer and telegraph, so they work alike on both sides.
 */
#include "combat/talvane_enemy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "audio/talvane_audio.h"
#include "combat/talvane_enemy_frames.h"
#include "engine/canvas/canvas_backend.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/scene_tree.h"
#include "ui/talvane_world_text.h"

namespace {

// Timers are counted down by summed step lengths, which land a hair off
// zero (0.7 s is not 42 sixtieths exactly in binary). A timer this close to
// zero has run out, so every peer ends a wind-up on the same step.
constexpr double TIME_EPSILON = 1e-9;

// Returns exactly 0 once the time is up, so a timer never goes negative and the state tests can
// compare with 0.
double count_down(double seconds, double delta) {
    const double left = seconds - delta;
    return left > TIME_EPSILON ? left : 0.0;
}

constexpr double HEALTH_BAR_WIDTH = 22.0;
constexpr double HEALTH_BAR_HEIGHT = 3.0;
constexpr int STRIKE_CIRCLE_SEGMENTS = 28;
// Horizontal and vertical radii of the shadow, as multiples of the kind's shadow radius.
constexpr double SHADOW_WIDE = 1.4;
constexpr double SHADOW_TALL = 0.4;
constexpr double SHADOW_LIFT = 1.0;
// A heading smaller than this leaves the facing as it was.
constexpr double FACING_DEAD_ZONE = 0.5;
// Below this horizontal speed the body's own motion gives no heading.
constexpr double HEADING_SPEED = 1.0;
// The largest network number a row may carry.
constexpr int64_t MAX_NET_ID = std::numeric_limits<int32_t>::max();

constexpr Color FLASH_COLOR{1.6f, 1.6f, 1.6f};
constexpr Color SHADOW_COLOR{0.1f, 0.2f, 0.16f, 0.3f};

Value point_value(Vec2 p) { return Value::array({p.x, p.y}); }

// A received point: a list of exactly two finite numbers.
std::optional<Vec2> point_from(const Value& value) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    std::optional<double> x = num::finite(value[0]);
    std::optional<double> y = num::finite(value[1]);
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

}  // namespace

// An unknown id gets the first row. The reference points into the table itself, which lets
// configure keep its address in _spec.
const TalvaneEnemy::Kind& TalvaneEnemy::kind_row(std::string_view id) {
    for (const Kind& row : KINDS)
        if (row.id == id) return row;
    return KINDS.front();
}

const TalvaneEnemy::Sprite& TalvaneEnemy::sprite_row(std::string_view id) {
    for (const Sprite& row : SPRITES)
        if (row.id == id) return row;
    return SPRITES.front();
}

std::string TalvaneEnemy::sheet_path(std::string_view kind, std::string_view strip) {
    std::string path(FOLDER);
    // The kind is resolved to its row first, so an unknown kind gets the pictures of the first
    // kind rather than a path that names no sheet.
    path += sprite_row(kind_row(kind).id).sheet;
    path += '_';
    path += strip;
    path += ".png";
    return path;
}

TalvaneEnemy::TalvaneEnemy(std::string name) : CharacterBody2D(std::move(name)) {
    // Enemies are in nobody's way; only the world's solid shapes stop them.
    set_collision_layer(0);
    set_collision_mask(1);
    add_to_group(GROUP);
    // Negative y is up: the circle is raised so that the node's position is the ground point under
    // the enemy, where the shadow is drawn.
    _body = add_collision_shape(Shape2D::circle(looks().body_radius), {0.0, -BODY_LIFT});
    _sprite = emplace_child<AnimatedSprite2D>("Sprite");
    _sprite->set_texture_nearest(true);
    _sprite->set_offset({0.0, -SPRITE_LIFT});
    _sprite->set_scale({looks().scale, looks().scale});
}

void TalvaneEnemy::configure(std::string_view value) {
    _spec = &kind_row(value);
    // Taken from the row and not from the argument, so an unknown kind is stored, and later
    // rewarded, under the id of the row it fell back to.
    _kind = std::string(_spec->id);
    _health = _spec->health;
    const Sprite& row = looks();
    _body->set_shape(Shape2D::circle(row.body_radius));
    _sprite->set_scale({row.scale, row.scale});
    // Frames are replaced only if some were loaded already; otherwise load_pictures fetches them
    // later by the new _kind.
    if (_sprite->sprite_frames()) _sprite->set_sprite_frames(TalvaneEnemyFrames::of(_kind));
    queue_redraw();
}

void TalvaneEnemy::reset() {
    set_position(spawn);
    // Moved together with the body, so that a glide has no old point to pull the enemy back to.
    _replica_position = spawn;
    _health = max_health();
    _state = State::IDLE;
    _timer = 0.0;
    _target_key.reset();
    stop_moving();
    queue_redraw();
}

// A dormant enemy is hidden and also frozen, since step returns before it counts the timers; a
// respawn wait stops with it.
void TalvaneEnemy::set_dormant(bool dormant) {
    _dormant = dormant;
    set_visible(!dormant);
}

void TalvaneEnemy::_enter_tree() {
    // A spawn of exactly (0, 0) counts as not set and takes the position where the enemy was
    // placed; any other value is kept.
    if (spawn == Vec2{}) spawn = position();
    _replica_position = position();
}

void TalvaneEnemy::walk(Vec2 toward, double speed, double delta) {
    // With 0.5 left to go and a step of 1/60 s, a speed of 60 is cut to 30, so the step ends on
    // the point instead of swinging back and forth across it. A delta of 0 skips the cut, which
    // would divide by zero.
    const Vec2 offset = toward - position();
    const double distance = offset.length();
    // Never past the point within one step, however long the step.
    if (delta > 0.0) speed = std::min(speed, distance / delta);
    set_velocity(offset.normalized() * speed);
    move_and_slide(delta);
}

// Runs the case of the state held on entry, so a state entered in this step first acts in the next
// one. The blows are only reported: the caller takes the health off.
std::vector<TalvaneEnemy::Hit> TalvaneEnemy::step(double delta, const std::vector<Target>& targets) {
    std::vector<Hit> hits;
    if (network_replica || _dormant) return hits;
    // A bad step length counts as no time passing; the states are still examined, but no timer
    // advances.
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;

    _flash = count_down(_flash, delta);
    _timer = count_down(_timer, delta);
    slow_time = count_down(slow_time, delta);

    // The target is remembered by key and found again on each step, because the pointer is good
    // only for this call's list. Null means that the target is no longer listed.
    const Target* current = nullptr;
    if (_target_key) {
        for (const Target& t : targets) {
            if (t.key == *_target_key) {
                current = &t;
                break;
            }
        }
    }
    const Vec2 at = position();

    switch (_state) {
        case State::DEAD:
            if (_timer <= 0.0) reset();
            break;
        case State::IDLE: {
            const Target* prey = nullptr;
            double nearest = 0.0;
            for (const Target& t : targets) {
                const double distance = at.distance_to(t.position);
                // The aggro range is measured from the enemy but the leash from its spawn. The
                // leash test matches the one in CHASE, so the enemy does not pick prey that it
                // would give up on the next step.
                if (distance >= _spec->aggro || spawn.distance_to(t.position) > _spec->leash) continue;
                // The strict comparison keeps the target listed first when two are equally near.
                if (!prey || distance < nearest) {
                    prey = &t;
                    nearest = distance;
                }
            }
            if (prey) {
                _target_key = prey->key;
                _state = State::CHASE;
            }
            break;
        }
        case State::CHASE:
            if (!current || spawn.distance_to(current->position) > _spec->leash) {
                _state = State::RETURN;
                _target_key.reset();
                // Health is restored as soon as the enemy gives up, not when it gets home. On the
                // way back it looks for no prey, and only a hit turns it round.
                _health = max_health();
            } else if (at.distance_to(current->position) <= _spec->strike) {
                _state = State::WINDUP;
                _timer = _spec->windup;
                // The blow is aimed at where the target stands now and does not follow it, so a
                // player who leaves the circle during the wind-up is not hit.
                _telegraph = current->position;
                stop_moving();
            } else {
                // Only the chase is slowed; the walk home and the wind-up keep their pace.
                walk(current->position, slow_time > 0.0 ? _spec->speed * 0.5 : _spec->speed, delta);
            }
            break;
        case State::WINDUP:
            if (_timer <= 0.0) {
                // Hits whoever stands in the circle, not only the target that was chased, and
                // possibly nobody.
                for (const Target& t : targets) {
                    if (_telegraph.distance_to(t.position) <= _spec->hit) hits.push_back({t.key, _spec->damage});
                }
                _state = State::RECOVER;
                _timer = _spec->recover;
            }
            break;
        case State::RECOVER:
            if (_timer <= 0.0) {
                // The target may have left during the wind-up or the recovery, since its key is
                // kept through both; without it the enemy idles where it stands, with the health
                // it has.
                if (current) {
                    _state = State::CHASE;
                } else {
                    _state = State::IDLE;
                    _target_key.reset();
                }
            }
            break;
        case State::RETURN:
            if (at.distance_to(spawn) < HOME_REACHED) {
                reset();
            } else {
                walk(spawn, _spec->return_speed, delta);
                // Shoved far off (a door, another body): home at once.
                if (position().distance_to(spawn) > 2.0 * _spec->leash) reset();
            }
            break;
    }
    queue_redraw();
    return hits;
}

void TalvaneEnemy::show_loss(int64_t health) {
    // Worked out before _health is overwritten. Both take_damage and a received row come through
    // here, so a replica shows the same number, flash and sound.
    const int64_t lost = _health - health;
    _health = health;
    _flash = FLASH_TIME;
    TalvaneWorldText::number(this, lost);
    TalvaneAudio::sfx_at(health == 0 ? "defeat" : "hit", global_position());
    queue_redraw();
}

bool TalvaneEnemy::take_damage(int64_t amount, const Key& attacker) {
    if (amount <= 0 || !alive() || network_replica) return false;
    // Limited at 0 before it is shown: 25 points against 10 health displays a loss of 10.
    show_loss(std::max<int64_t>(0, _health - amount));
    if (_health == 0) {
        _state = State::DEAD;
        // The same timer that measured the wind-up and the recovery now counts to the respawn,
        // which step carries out.
        _timer = _spec->respawn;
        _target_key.reset();
        stop_moving();
        return true;
    }
    // An enemy already chasing, winding up or recovering keeps its target, so a second attacker
    // cannot draw it away.
    if (_state == State::IDLE || _state == State::RETURN) {
        _target_key = attacker;
        _state = State::CHASE;
    }
    return false;
}

// The order of the values is the one apply_network_state reads by index, and the state travels as
// its number, so both functions and the State values must change together on every peer.
Value TalvaneEnemy::network_state() const {
    return Value::array({net_id, point_value(position()), _health, static_cast<int64_t>(_state), _timer,
                         point_value(_telegraph)});
}

void TalvaneEnemy::apply_network_state(const Value& data) {
    if (!data.is_array() || data.size() != 6) return;
    const std::optional<int64_t> id = num::whole(data[0], 0, MAX_NET_ID);
    const std::optional<Vec2> reported = point_from(data[1]);
    const std::optional<double> health = num::finite(data[2]);
    const std::optional<double> state = num::finite(data[3]);
    const std::optional<double> timer = num::finite(data[4]);
    const std::optional<Vec2> telegraph = point_from(data[5]);
    // All six values are checked before the first one is stored, so a bad row leaves the enemy as
    // it was.
    if (!id || !reported || !health || !state || !timer || !telegraph) return;

    // Limited before the cast, so no received number can overflow it.
    const auto new_health = static_cast<int64_t>(std::clamp(*health, 0.0, static_cast<double>(max_health())));
    // Only a drop is shown as a hit; a rise, such as a respawn or a return home, is taken over
    // silently.
    if (new_health < _health) {
        show_loss(new_health);
    } else {
        _health = new_health;
    }
    // A received 9 becomes 5 and 2.7 becomes 2, so the cast gets a number from 0 to 5; the upper
    // bound has to follow the State values.
    _state = static_cast<State>(static_cast<int64_t>(std::clamp(*state, 0.0, 5.0)));
    _timer = std::max(0.0, *timer);
    _telegraph = *telegraph;
    _replica_position = *reported;
    // A short gap is left to glide, a long one is jumped, and a dead enemy is placed at once so
    // that it falls where it was reported.
    if (position().distance_to(*reported) > SNAP_DISTANCE || _state == State::DEAD) set_position(*reported);
    queue_redraw();
}

// Closes a fixed share of the gap per unit of time, so two half steps cover as much as one whole
// step. The timers also run here, which keeps the wind-up circle growing between two rows.
void TalvaneEnemy::glide(double delta) {
    _flash = count_down(_flash, delta);
    _timer = count_down(_timer, delta);
    const Vec2 at = position();
    set_position(at + (_replica_position - at) * (1.0 - std::exp(-GLIDE_RATE * delta)));
}

// Called on every physics step, so the frames appear once a backend wants them and later calls
// return at the first test.
void TalvaneEnemy::load_pictures() {
    if (_sprite->sprite_frames()) return;
    // A tree that draws nothing (the dedicated server) never decodes a strip.
    const CanvasBackend* backend = tree()->backend();
    if (!backend || !backend->wants_frames()) return;
    _sprite->set_sprite_frames(TalvaneEnemyFrames::of(_kind));
}

void TalvaneEnemy::animate() {
    std::string_view strip = "idle";
    switch (_state) {
        case State::CHASE:
        case State::RETURN: strip = "walk"; break;
        case State::WINDUP: strip = "attack"; break;
        case State::DEAD: strip = "death"; break;
        default: break;
    }
    // Playing the same strip again would restart a finished one-shot.
    if (_sprite->animation() != strip) _sprite->play(strip);

    double heading = velocity().x;
    if (std::fabs(heading) <= HEADING_SPEED) {
        // A winding-up enemy stands still, so it turns toward the point it will strike; in other
        // states a heading of 0 leaves the facing alone.
        heading = _state == State::WINDUP ? _telegraph.x - position().x : 0.0;
    }
    if (std::fabs(heading) > FACING_DEAD_ZONE) _facing_left = heading < 0.0;
    _sprite->set_flip_h(_facing_left);  // the strips face right

    _sprite->set_modulate(_flash > 0.0 ? FLASH_COLOR : looks().tint);
    // The body stays visible until the death strip has finished, and is hidden from then until the
    // respawn.
    const bool death_over = _state == State::DEAD && _sprite->animation() == "death" && !_sprite->is_playing();
    _sprite->set_visible(!death_over);
}

// Advances only the replica's motion and the pictures; elsewhere the enemy acts when its owner
// calls step.
void TalvaneEnemy::_physics_process(double delta) {
    if (network_replica) glide(delta);
    load_pictures();
    animate();
    queue_redraw();
}

void TalvaneEnemy::_draw(Canvas& canvas) {
    if (_state == State::WINDUP) {
        // With a wind-up of 0.7 s and 0.35 s left, progress is 0.5: the inner ring is at half
        // radius and the fill's alpha is 0.21. The clamp covers a received timer longer than the
        // wind-up.
        const double progress = std::clamp(_spec->windup > 0.0 ? 1.0 - _timer / _spec->windup : 1.0, 0.0, 1.0);
        const Vec2 centre = to_local(_telegraph);
        // The same radius that step tests, so the circle on the ground is the area that will be
        // hit.
        const double radius = _spec->hit;
        canvas.draw_circle(centre, radius, Color(0.85f, 0.25f, 0.2f, static_cast<float>(0.12 + 0.18 * progress)),
                           STRIKE_CIRCLE_SEGMENTS);
        canvas.draw_ring(centre, radius, Color::hex("e2604a"), 1.2, STRIKE_CIRCLE_SEGMENTS);
        canvas.draw_ring(centre, radius * progress, Color::hex("f3a37e"), 1.0, STRIKE_CIRCLE_SEGMENTS);
    }
    if (_state == State::DEAD) return;

    const Sprite& row = looks();
    // An ellipse: a circle of the wide radius squashed to the tall one.
    canvas.draw_set_transform({0.0, -SHADOW_LIFT}, 0.0, {1.0, SHADOW_TALL / SHADOW_WIDE});
    // A shadow radius of 10 gives an ellipse reaching 14 to each side and 4 up and down.
    canvas.draw_circle({}, SHADOW_WIDE * row.shadow_radius, SHADOW_COLOR);
    // Without this the health bar would be shifted and squashed like the shadow.
    canvas.draw_set_transform({});

    // A bar appears only on a hurt enemy; 5 of 20 health fills 5.5 of its 22 units.
    if (_health < max_health()) {
        const Rect2 bar{-HEALTH_BAR_WIDTH / 2.0, row.bar_top, HEALTH_BAR_WIDTH, HEALTH_BAR_HEIGHT};
        canvas.draw_rect(bar, Color::hex("1d372f"));
        const double filled = HEALTH_BAR_WIDTH * static_cast<double>(_health) / static_cast<double>(max_health());
        if (filled > 0.0) canvas.draw_rect({bar.position, {filled, HEALTH_BAR_HEIGHT}}, Color::hex("e2604a"));
    }
}
