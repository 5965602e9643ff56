#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "engine/physics/character_body_2d.h"

class AnimatedSprite2D;
class Camera2D;
class Label;
class PanelContainer;
class PrototypeInput;

// The avatar of one player. One class for every role, picked by
// `simulation_mode`: "local" (solo play, moved by the input router),
// "authority" (the server, moved by the input its client streams in
// `command_direction` and `command_running`) and "replica" (a client,
// gliding toward the server's snapshots). Only the avatar this screen
// follows (`local_view`) has a camera, plays its own hurt sound and buzzes.
//
// Everything that moves it runs in the fixed step and needs nothing a
// server lacks; the look strips are decoded only once the tree draws.
class PrototypePlayer : public CharacterBody2D {
public:
    static constexpr double ZOOM = 3.0;
    static constexpr double WALK_SPEED = 73.0;
    static constexpr double RUN_SPEED = 108.0;
    static constexpr double ACTION_DURATION = 0.42;
    static constexpr int64_t HEAL_SHOWN = 5;
    static constexpr double HURT_TIME = 0.25;
    static constexpr int HURT_VIBRATION_MS = 45;
    static constexpr double BUBBLE_TIME = 6.0;
    static constexpr double BUBBLE_BOTTOM = -34.0;
    // A received state farther than this is jumped to rather than glided to.
    static constexpr double SNAP_DISTANCE = 100.0;
    // Each replica step closes 1 - e^(-rate * step) of the gap.
    static constexpr double GLIDE_RATE = 24.0;
    static constexpr double WALK_STEP_TIME = 0.36;
    static constexpr double RUN_STEP_TIME = 0.26;
    static constexpr double CAMERA_SMOOTHING = 8.0;
    // Floating numbers stay quiet for this many frames after entering the
    // tree, so a loaded health never shows as a heal.
    static constexpr uint64_t QUIET_FRAMES = 20;
    static constexpr uint32_t OWN_LAYER = 2;
    static constexpr double BODY_RADIUS = 4.0;
    static constexpr double BODY_HEIGHT = 10.0;
    static constexpr double BODY_LIFT = 3.0;
    static constexpr Vec2 SPRITE_OFFSET{0.0, -7.0};
    static constexpr Vec2 BOAT_OFFSET{0.0, -6.0};
    static constexpr Vec2i BOAT_FRAME{48, 37};
    static constexpr int BOAT_FRAMES = 4;
    static constexpr double BOAT_FPS = 6.0;
    static constexpr std::string_view BOAT_SHEET =
        "assets/licensed/sunnyside/hub/objects/spr_deco_coracle.png";
    static constexpr Color HURT_TINT{1.0f, 0.55f, 0.5f};
    static constexpr Color DOWN_TINT{0.75f, 0.72f, 0.85f};
    static constexpr float SHIELD_ALPHA = 0.55f;
    static constexpr int NO_ZONE = -2;

    explicit PrototypePlayer(std::string name = "Player");

    // Fields the game controller and the session set directly.
    std::string simulation_mode = "local";
    bool local_view = true;
    PrototypeInput* controls = nullptr;
    bool active = true;
    Vec2 command_direction;
    bool command_running = false;
    Vec2 replica_position;
    bool replica_initialized = false;
    Vec2 facing{0.0, 1.0};
    int floor_index = 0;
    int housing_slot = -1;
    std::optional<Vec2> boat_dock;
    std::optional<Vec2> guide_point;

    // Health as shown, 0 to 100. A loss flashes the avatar red for 0.25 s
    // and, on the screen's own avatar, plays "hurt" and buzzes for 45 ms;
    // `silent` (loading a record, a session switch) skips the flash, the
    // sound, the buzz and the floating number.
    void set_health(int64_t value, bool silent = false);
    int64_t health() const { return _health; }

    void set_down(bool value);
    bool down() const { return _down; }
    // The wake-up after a knock-out, solo or online: standing, on the ground
    // outside every house, at `point`, still and with nothing commanded, at
    // `health`.
    void respawn(Vec2 point, int64_t health);

    void set_boating(bool value, std::optional<Vec2> dock = std::nullopt);
    bool boating() const { return _boating; }
    // The dock while sailing from a known one, else where the avatar stands.
    Vec2 saved_position() const;

    // A snapshot from the server for a replica.
    void receive_state(Vec2 point, Vec2 motion, Vec2 direction, int level = 0, int slot = -1);
    // The same from received values, checked before any of them is used:
    // finite points, a level that is a whole number from 0 to 3 and a slot
    // from -1 to 15. False, and nothing changed, when a value is refused.
    bool receive_state_data(const Value& point, const Value& motion, const Value& direction,
                            const Value& level, const Value& slot);

    // The floor and house the avatar stands in (slot -1 on the ground);
    // collides with that floor's walls only, and stops.
    void set_elevation(int level, int slot);

    // A 0.22 s roll at 260 px/s, then 0.06 s more of invulnerability. The
    // direction (the facing when shorter than 0.1) becomes the facing. Ignored
    // in the boat; cooldowns are the caller's.
    void start_dodge(Vec2 direction);
    bool invulnerable() const { return _shield_time > 0.0; }

    // A gesture: "axe", "pickaxe", "sword", "cast", "reel", "catch",
    // "water", or none (0.42 s showing nothing but the facing).
    void animate_action(Vec2 direction = {}, bool use_axe = false, std::string_view tool = {});
    void say(const std::string& text);
    void set_display_name(std::string value);
    const std::string& display_name() const { return _display_name; }
    // An id the looks table does not know becomes the default look.
    void set_look(std::string_view id);
    const std::string& look() const { return _look; }
    // Sets the camera limits for the zone the avatar is in, unless the zone
    // is the one they were last set for and `force` is false.
    void update_camera_zone(bool force = false);

    // Read by tests, the HUD and the session.
    int camera_zone() const { return _camera_zone; }
    double action_time() const { return _action_time; }
    const std::string& action_anim() const { return _action_anim; }
    double hurt_time() const { return _hurt_time; }
    double dodge_time() const { return _dodge_time; }
    double shield_time() const { return _shield_time; }
    Vec2 dodge_direction() const { return _dodge_direction; }
    // The animation the body plays now.
    const std::string& animation() const;
    AnimatedSprite2D* body_sprite() const { return _body; }
    AnimatedSprite2D* hair_sprite() const { return _hair; }
    AnimatedSprite2D* boat_sprite() const { return _boat; }
    Camera2D* camera() const { return _camera; }
    Label* name_tag() const { return _name_tag; }
    PanelContainer* bubble() const { return _bubble; }

protected:
    void _enter_tree() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void move_step(double delta);
    void walk_step(double delta);
    void tint();
    void keep_bubble(double delta);
    void footsteps(double delta);
    void animate();
    void load_pictures();
    void apply_collision_mask();

    std::string _display_name;
    std::string _look;
    int64_t _health = 100;
    bool _down = false;
    bool _boating = false;
    std::string _action_anim;
    double _action_time = 0.0;
    double _hurt_time = 0.0;
    double _dodge_time = 0.0;
    double _shield_time = 0.0;
    Vec2 _dodge_direction{0.0, 1.0};
    double _step_time = 0.0;
    double _bubble_time = 0.0;
    int _camera_zone = NO_ZONE;
    uint64_t _entered_frame = 0;

    AnimatedSprite2D* _body = nullptr;
    AnimatedSprite2D* _hair = nullptr;
    AnimatedSprite2D* _boat = nullptr;
    Label* _name_tag = nullptr;
    PanelContainer* _bubble = nullptr;
    Label* _bubble_text = nullptr;
    Camera2D* _camera = nullptr;
};
