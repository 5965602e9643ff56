#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/signal.h"
#include "housing/housing_view_queries.h"
#include "housing/interaction_candidate.h"
#include "housing/talvane_plot.h"

class StaticBody2D;
class TalvaneFurnishing;

// Every known plot's presence in the world: the bodies of its furniture, its
// house and the walls of its rooms, the walkability test used for spawning,
// climbing and going home, and the housing targets offered to the play
// controller. It exists on every peer, the dedicated server included, where
// nothing is drawn but bodies, `blocked` and the room-size table work as
// everywhere; the drawing (labels, gardens, bridges, rooms, the build ghost)
// lives apart in HousingDrawing and goes through the canvas only.
//
// Its callers hand it a plot after every change; it never changes one. A
// plot reaches the world only through `configure`, which rebuilds every body
// of that slot from scratch.
class TalvaneHousing : public Node2D, public HousingViewQueries {
public:
    static constexpr std::string_view SOIL = "assets/licensed/sunnyside/crops/soil_00.png";
    static constexpr std::string_view SOIL_SOWN = "assets/licensed/sunnyside/crops/soil_04.png";
    static constexpr std::string_view ATLAS = "assets/licensed/sunnyside/tiles/terrain.png";
    static constexpr Rect2 FLOOR_REGION{0, 112, 16, 16};
    static constexpr std::string_view DOOR = "assets/licensed/sunnyside/furniture/door_red.png";
    static constexpr std::string_view WALL = "e8c49a";
    static constexpr std::string_view WALL_DARK = "6b4a2b";
    static constexpr std::string_view WALL_FACE = "a9764f";
    static constexpr double WALL_THICKNESS = 8.0;
    // Growing crops advance at least this often on screen.
    static constexpr double REDRAW_PERIOD = 2.0;
    static constexpr Vec2i DEFAULT_CURSOR{3, 4};

    // The feet of an actor standing at p: from p + FEET_OFFSET, FEET_SIZE big.
    static constexpr Vec2 FEET_OFFSET{-4.0, -8.0};
    static constexpr Vec2 FEET_SIZE{8.0, 10.0};
    // A house body's foot is its footprint less this in each direction.
    static constexpr double HOUSE_INSET = 4.0;
    static constexpr double HOUSE_LIFT = 2.0;

    // The known plots by slot, in the order each slot was first configured.
    OrderedMap<int, TalvanePlot> plots;
    // Every body built for a slot: furniture, the house, the interior walls.
    std::map<int, std::vector<NodeRef<Node2D>>> visuals;
    // The world's y-sorted actors: parent of the house and of every piece but
    // rugs. Set by the creator before any plot is configured; without it the
    // bodies stay under the view itself.
    NodeRef<Node> actors;

    // Written by the play and build-mode controllers.
    int own_slot = -1;
    bool editing = false;
    int view_level = 0;
    Vec2i cursor = DEFAULT_CURSOR;
    std::string ghost_kind;
    int ghost_rotation = 0;
    bool ghost_valid = false;
    std::vector<Vec2i> ghost_cells;
    std::string highlight;
    double garden_redraw = 0.0;

    // The slot whose island's terrain edits changed: the world reshapes it.
    Signal<int> land_changed;

    TalvaneHousing();

    // Registers or replaces the plot of its slot: records its room size,
    // hands its land to the island slots and rebuilds every body of the slot.
    // A slot outside 0 to 15 does nothing.
    void configure(const TalvanePlot& plot);
    // Forgets every plot and body, takes every island's terrain edits away
    // (signalling each change) and resets the view. The room sizes stay.
    void clear();
    // The stored form of every known plot, in first-configured order.
    std::vector<Value> all_data() const;
    // A received plot taken whole through the plot reader, with its bounds:
    // false, and nothing changed, when it is refused; otherwise configured
    // (a plot without a slot changes nothing yet answers true).
    bool apply_public(const Value& data);
    void set_view(int level, int slot);
    // True when an actor with its feet at `point` may not stand there.
    bool blocked(Vec2 point, int64_t level = 0, int64_t slot = -1) const override;
    // The housing targets near `point` within `distance`: every plot's on
    // level 0, only the active slot's above it. In no useful order.
    std::vector<InteractionCandidate> interaction_candidates(Vec2 point, double distance, int level,
                                                             int active_slot) const;
    // The view sets no obstacles of its own between actors and targets.
    void set_observer(Vec2, int, int) {}
    bool interaction_clear(Vec2, Vec2, int, int, int = -1, std::string_view = "") const { return true; }

    // The known plot of a slot, or null.
    const TalvanePlot* plot(int slot) const { return plots.find(slot); }
    // The live bodies built for a slot, in build order.
    std::vector<Node2D*> bodies(int slot) const;

    // --- Geometry shared by the bodies, `blocked` and the drawing ---------

    // Level 0, or a room of the plot's house up to its top level.
    static bool has_level(const TalvanePlot& plot, int level);
    // The feet box of an actor standing at `point`.
    static Rect2 feet(Vec2 point);
    // The rectangle a furniture piece takes on its level, in world pixels.
    static Rect2 furniture_area(int slot, int level, Vec2i anchor, std::string_view kind, int turns);
    // The wall rectangles of a room on level 1 to 3 for the slot's recorded
    // room size: back, left and right walls, then the front (on level 1 open
    // at the doorway, with a sill beyond it).
    static std::vector<Rect2> interior_wall_rects(int slot, int level);
    // The house's footprint on the plot, in world pixels.
    static Rect2 house_area(int slot, const PlotHouse& house);

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void free_bodies(int slot);
    void build_bodies(const TalvanePlot& plot);
    Node& body_parent(bool among_actors);
    StaticBody2D* build_house(const TalvanePlot& plot);
    StaticBody2D* build_walls(int slot, int level);
};
