#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/physics/static_body_2d.h"

class AnimatedSprite2D;
class Canvas;
class Label;
class Node2D;
class PanelContainer;

// One villager among the world's y-sorted actors: a character look, a name
// tag that shows when the camera comes near, a route it walks when it is a
// walker, its dialogue, speech bubbles and the mark of a delivery request to
// offer. The world node creates every villager; the play controller talks to
// them and opens or closes their marks.
//
// Nothing of a villager is saved or sent: a walker takes its place from the
// wall clock every frame (TalvaneVillage::walker_at), so every peer agrees.
// A run without a display makes no name tag and no bubble, and a tree that
// draws nothing never decodes a picture.
class TalvaneNpc : public StaticBody2D {
public:
    struct Cast {
        std::string_view kind;
        std::string_view look;
    };
    // Kind to look; any other kind wears TalvaneLooks::DEFAULT.
    static constexpr std::array<Cast, 11> CAST{{
        {"vendor", "long_roux"},
        {"fisherman", "bol_blond"},
        {"wizard", "epis_noir"},
        {"blacksmith", "court_noir"},
        {"villager-m1", "court_blond"},
        {"villager-m2", "boucle_brun"},
        {"villager-m3", "bataille_brun"},
        {"villager-f1", "long_blond"},
        {"villager-f2", "bataille_rose"},
        {"villager-f3", "boucle_roux"},
        {"keeper", "epis_blond"},
    }};

    // The name tag shows while the villager is nearer than this to the
    // centre of the camera's view.
    static constexpr double NAME_RANGE = 90.0;
    static constexpr double BODY_RADIUS = 6.0;
    static constexpr Vec2 SPRITE_OFFSET{0.0, -7.0};
    static constexpr double BUBBLE_TIME = 7.0;
    // The bubble's lower edge, px above the origin.
    static constexpr double BUBBLE_BOTTOM = -34.0;
    static constexpr double BUBBLE_TEXT_SIZE = 6.0;
    static constexpr double BUBBLE_MIN_WIDTH = 150.0;
    static constexpr Color BUBBLE_BACKGROUND{0.99f, 0.96f, 0.86f, 0.95f};
    static constexpr std::string_view BUBBLE_BORDER = "6b4a2b";
    static constexpr std::string_view BUBBLE_TEXT = "3a2a1a";
    static constexpr double NAME_SIZE = 8.0;
    static constexpr std::string_view NAME_COLOR = "ffe7a8";
    static constexpr std::string_view NAME_OUTLINE = "1d372f";
    static constexpr double NAME_OUTLINE_PX = 0.5;
    static constexpr double NAME_WIDTH = 100.0;
    static constexpr double NAME_TOP = -30.0;
    static constexpr int MARK_Z = 18;
    // A heading with less sideways than this keeps the way the sprites face.
    static constexpr double TURN_MARGIN = 0.2;

    // The look a kind wears.
    static std::string_view look_of(std::string_view kind);

    explicit TalvaneNpc(std::string name = "Villageois");

    std::string kind = "wizard";
    std::string display_name;
    std::vector<std::string> lines;
    // Lines spoken so far.
    int64_t line_index = 0;
    bool walking = false;
    std::vector<Vec2> route;
    double route_speed = 16.0;
    double route_offset = 0.0;
    bool commission_open = false;
    // The last answer was the pending request: the next is an ordinary line.
    // The caller clears it after a delivery so that the request comes again.
    bool asked = false;
    double mark_time = 0.0;
    double bubble_time = 0.0;

    // Before the node enters the world.
    TalvaneNpc& setup(std::string kind_id, std::string name, std::vector<std::string> dialogue);
    // Makes it a walker and puts it at once where the clock says.
    TalvaneNpc& walk_along(std::vector<Vec2> points, double speed, double offset);

    // The answer to a player talking: a non-empty request first, then the
    // next ordinary line, then the request again.
    std::string chat(const std::string& request);
    // The next dialogue line in order, wrapping around; "" without lines.
    std::string talk();
    // A speech bubble with the text for BUBBLE_TIME seconds; a second one
    // replaces the text and starts the time again.
    void say(const std::string& text);
    // Shows or hides the delivery mark.
    void set_commission(bool open);

    // Whether a bubble is showing now.
    bool bubble_shown() const;
    // The bubble's text; "" before the first bubble.
    std::string bubble_text() const;
    // Null before the node entered a tree with a display.
    Label* name_tag() const { return _name; }
    PanelContainer* bubble() const { return _bubble; }
    AnimatedSprite2D* body_sprite() const { return _body; }
    AnimatedSprite2D* hair_sprite() const { return _hair; }

    // The mark's picture around its bobbing point, as it is drawn.
    void draw_mark(Canvas& canvas) const;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void load_pictures();
    void follow_route();
    double unix_time() const;

    AnimatedSprite2D* _body = nullptr;
    AnimatedSprite2D* _hair = nullptr;
    Label* _name = nullptr;
    PanelContainer* _bubble = nullptr;
    Label* _bubble_label = nullptr;
    Node2D* _mark = nullptr;
    int _start_frame = 0;
    bool _built = false;
};
