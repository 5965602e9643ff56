#pragma once

#include <optional>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/node_ref.h"
#include "world/crypt_state.h"

class Sprite2D;
class StaticBody2D;
class TalvaneCryptLever;

// The crypt as it appears in the world: it paints the floor, the walls, the
// pressure plates and the bars of the closed gateways, owns the solid bodies
// of the rock, the blocks, the portcullis and the guardian's door, places the
// decorations and the chest, and draws the hatch in the village. The world
// builds it once and brings it in line with every CryptState it applies; it
// never refreshes by itself.
class TalvaneCryptView : public Node2D {
public:
    // Tiles of the strip image, 16 px each, tile n at x = 16 n. WALL_L and
    // WALL_R keep their places in the strip but tile_for never picks them.
    enum T : int {
        ROCK = 0,
        WALL = 1,
        WALL_L = 2,
        WALL_R = 3,
        TOP = 4,
        TOP_L = 5,
        TOP_R = 6,
        LEFT = 7,
        RIGHT = 8,
        BOTTOM = 9,
        BOTTOM_L = 10,
        BOTTOM_R = 11,
        FLOOR = 12,
    };

    static constexpr const char* TILES = "assets/licensed/sunnyside/crypt/tiles.png";
    static constexpr const char* BLOCK_IMAGE = "assets/licensed/sunnyside/hub/objects/rock.png";
    static constexpr const char* RUNES_IMAGE = "assets/licensed/sunnyside/hub/objects/stele.png";
    static constexpr const char* STATUE_IMAGE = "assets/licensed/sunnyside/hub/objects/pedestal.png";
    static constexpr const char* CHEST_CLOSED = "assets/licensed/sunnyside/hub/objects/spr_deco_chest_02_closed.png";
    static constexpr const char* CHEST_OPEN = "assets/licensed/sunnyside/hub/objects/spr_deco_chest_01_open.png";
    static constexpr Vec2i STATUES[] = {{3, 3}, {21, 3}};
    static constexpr Vec2 BLOCK_BOX{14, 10};
    // A block body stands this far below its cell's centre.
    static constexpr Vec2 BLOCK_DROP{0, 2};
    // Decorations stand with their bottom this far below their cell's centre.
    static constexpr double DECOR_FOOT = 8.0;
    static constexpr double RUNES_SCALE = 1.5;
    static constexpr double CHEST_RISE = 4.0;
    // With the other grounds, beneath the housing view and the actors: the
    // view and its hatch are floor, never drawn over a plot or a boat.
    static constexpr int Z = -2;

    // The flags of the last state applied.
    struct Lit {
        std::vector<bool> plates;  // a block stands on the plate, in the map's plate order
        bool gate = false;
        bool lever = false;
        bool revealed = false;
        bool operator==(const Lit&) const = default;
    };

    TalvaneCryptView();

    // Makes the view and every part of the crypt: the view itself ("Crypte"),
    // the rock ("RocheCrypte"), the portcullis ("Grille"), the guardian's door
    // ("PorteGardien") and the village hatch ("EntreeCrypte") under `world`;
    // the blocks ("Bloc_%d"), the decorations, the chest and the lever
    // ("Levier") under the y-sorted `actors`. A gateway without cells gets no
    // body. The parts start as a fresh state shows them.
    static TalvaneCryptView* build(Node& world, Node& actors);

    // Brings bodies and drawings in line with a valid state at Unix time
    // `unix`; `claimed`: the local player has taken this period's chest reward.
    void apply(const CryptState& state, double unix, bool claimed);

    static int tile_for(Vec2i cell);
    // Forgets the loaded pictures (tests that change the mounted game data).
    static void clear_textures();

    // Block bodies in block order; null for a part that was not built.
    std::vector<StaticBody2D*> blocks() const;
    StaticBody2D* gate() const { return _gate.get(); }
    StaticBody2D* door() const { return _door.get(); }
    TalvaneCryptLever* lever() const { return _lever.get(); }
    Sprite2D* chest() const { return _chest.get(); }
    const Lit& lit() const { return _lit; }

protected:
    void _draw(Canvas& canvas) override;

private:
    void draw_bars(Canvas& canvas, const Rect2& rect) const;

    std::vector<NodeRef<StaticBody2D>> _blocks;
    NodeRef<StaticBody2D> _gate;
    NodeRef<StaticBody2D> _door;
    NodeRef<TalvaneCryptLever> _lever;
    NodeRef<Sprite2D> _chest;
    // The gateways' rectangles, for their bars.
    std::optional<Rect2> _gate_rect;
    std::optional<Rect2> _door_rect;
    std::vector<Vec2i> _plates;
    Lit _lit;
};
