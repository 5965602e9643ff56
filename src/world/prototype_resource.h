#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/canvas/texture.h"
#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/signal.h"

class AnimatedSprite2D;
class CollisionShape2D;
class Sprite2D;

// One thing of the world that players harvest or work at: a tree, an ore
// vein, a wild island's chest, one of the village's four crafting stations,
// or the village sign. It keeps its own small state (strikes taken, regrowth
// left), draws itself, and travels as the tuple [net_id, hits, regrowth].
//
// In solo play and on the server the node runs its own strikes, chest and
// regrowth; on a client it is a replica that only mirrors the server's
// tuples. What the player gains lives in the interaction rules; the node
// owns its timings. Strikes, regrowth and tuples need nothing a server
// lacks: pictures are loaded only once the tree draws.
class PrototypeResource : public StaticBody2D {
public:
    // The numbers are the kinds' own and never change.
    enum class Kind : int { TREE = 0, WORKBENCH = 1, SIGN = 2, ORE = 3, FURNACE = 4, CHEST = 5, KITCHEN = 6, APOTHECARY = 7 };

    struct KindRow {
        Kind kind;
        std::string_view station;
        Vec2 box;  // collision box, w x h px
    };
    static constexpr std::array<KindRow, 8> KINDS{{
        {Kind::TREE, "", {10, 7}},
        {Kind::WORKBENCH, "sawmill", {30, 10}},
        {Kind::SIGN, "", {12, 6}},
        {Kind::ORE, "", {16, 10}},
        {Kind::FURNACE, "furnace", {20, 10}},
        {Kind::CHEST, "", {12, 6}},
        {Kind::KITCHEN, "kitchen", {20, 10}},
        {Kind::APOTHECARY, "apothecary", {24, 8}},
    }};
    static const KindRow& row(Kind kind);

    static constexpr int STRIKES = 3;
    static constexpr double TREE_REGROW = 24.0;
    static constexpr double ORE_REGROW = 36.0;
    static constexpr double SHAKE_TIME = 0.23;
    // The box is centred this far above the node's origin.
    static constexpr double BOX_LIFT = 4.0;
    static constexpr std::string_view GROUP = "interactables";

    static constexpr std::string_view OBJECTS = "assets/licensed/sunnyside/hub/objects/";
    static constexpr std::string_view FURNITURE = "assets/licensed/sunnyside/furniture/";

    PrototypeResource();

    // Set by the world before the node enters the tree.
    Kind kind = Kind::TREE;
    // Draws the village's pictures (every node the world makes has it).
    bool hub = false;
    // Trees: the sheet name, a key of the hub layout's sprite table.
    std::string hub_tree;
    // Place in the world's list of resource nodes, the same on every peer.
    int64_t net_id = -1;

    // Strikes since the node last stood whole; 3 while it regrows.
    int64_t hits = 0;
    // Seconds until a felled tree or spent vein stands again; an emptied
    // chest's lock. 0 when standing or closed. Others may set it directly.
    double regrow_remaining = 0.0;
    double shake_remaining = 0.0;
    // The current interaction target: a ring is drawn under it.
    bool selected = false;
    // Mirrors a server: never changes by itself.
    bool network_replica = false;

    // A strike, the end of a regrowth or a chest opened; never a tuple
    // applied nor a reset.
    Signal<> state_changed;

    bool is_harvestable() const { return kind == Kind::TREE || kind == Kind::ORE; }
    bool available() const;
    // "iron_ore" for a vein, "wood" for anything else.
    std::string harvest_item() const;
    // The crafting station's id; empty for every other kind.
    std::string station_id() const;
    std::string prompt() const;

    // One hit; true only on the hit that fells or depletes. Refused (false,
    // nothing changed, no signal) on a replica, a node that is not harvestable
    // or one that is regrowing.
    bool strike();
    // Empties an available chest. Refused on a replica, a node that is not a
    // chest or an emptied chest.
    bool open_chest();
    // Standing whole, without signalling.
    void reset_state();

    // [net_id, hits, regrow_remaining].
    Value network_state() const;
    // Takes hits and regrowth from a received tuple, shaking the node when the
    // hits changed. The whole tuple is ignored (false) unless it is a list of
    // three whose element 1 is a whole number 0 to 3 and element 2 a finite
    // number 0 to the chest lock. Element 0 is the caller's to check.
    bool apply_network_state(const Value& state);

    // The pictures, for tests and the map view; null until the tree draws.
    Sprite2D* main_sprite() const { return _main; }
    AnimatedSprite2D* tree_sprite() const { return _tree; }
    CollisionShape2D* body() const { return _body; }

    // Forgets every loaded picture and cut animation (a package mounted over
    // the game data, tests).
    static void clear_caches();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void refresh_visual();
    void load_pictures();
    void add_extras();
    Sprite2D* add_picture(std::string_view path, Vec2 at);
    void place_main(const TextureRef& texture);
    void shake_pictures();
    std::string tree_sheet() const;

    CollisionShape2D* _body = nullptr;
    Sprite2D* _main = nullptr;
    AnimatedSprite2D* _tree = nullptr;
    // The main sprite's two looks: standing (or closed) and spent (or open).
    TextureRef _whole_picture;
    TextureRef _spent_picture;
    bool _pictures_loaded = false;
};
