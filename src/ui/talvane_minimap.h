#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/canvas/texture.h"
#include "engine/canvas/texture_cache.h"
#include "engine/core/rect2.h"
#include "engine/ui/control.h"
#include "world/talvane_island_gen.h"

class MinimapGame;
class MinimapWorld;

// The map drawn inside the map window: the crypt while the player is in it,
// else the open sea while in a boat, else the island the player stands on,
// else the hub village, each shown whole. It is redrawn five times a second,
// not every frame, and lets the pointer through: its host handles presses
// and asks `pick_dock` which dock a press points at.
class TalvaneMinimap final : public Control {
public:
    static constexpr double REDRAW_SECONDS = 0.2;
    static constexpr double PICK_RANGE = 18.0;
    static constexpr int64_t NO_DOCK = -2;
    // What step 2 of the redraw chose.
    enum class View { none, hub, island, crypt, sea };

    explicit TalvaneMinimap(std::string name = "Minimap");

    // Null until the game controller is built; tests hand a fake.
    MinimapGame* game = nullptr;

    // The dock (-1 the hub's port, else an island slot) whose arrival point
    // lies strictly within PICK_RANGE px of `point` (in the view's own
    // pixels) in the sea view, the earlier on a tie; undiscovered wild islands
    // are no candidates. NO_DOCK for none.
    int64_t pick_dock(Vec2 point) const;

    // The view the next redraw draws, and the island it shows (or -1).
    View current_view() const;
    int current_island() const;

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    // A world point carried into the view: (p - centre) x scale + half size.
    struct Projection {
        Vec2 centre;
        double scale = 1.0;
        Vec2 half;
        Vec2 operator()(Vec2 p) const { return (p - centre) * scale + half; }
        Rect2 operator()(const Rect2& r) const { return {(*this)(r.position), r.size * scale}; }
    };
    // The whole of `area` fitted into the view and centred.
    Projection fit(const Rect2& area, double margin = 1.0) const;

    void draw_hub(Canvas& canvas, const MinimapWorld& world);
    void draw_island(Canvas& canvas, const MinimapWorld& world, int slot);
    void draw_crypt(Canvas& canvas, const MinimapWorld& world) const;
    void draw_sea(Canvas& canvas);
    void draw_route(Canvas& canvas, const Projection& to_view) const;
    void draw_boat(Canvas& canvas, const Projection& to_view) const;
    void draw_hub_picture(Canvas& canvas, const Projection& to_view);
    // The island pictures of every slot, one each, made again when the
    // island's grid changes.
    const TextureRef& island_picture(int slot);
    void draw_island_picture(Canvas& canvas, const Projection& to_view, int slot);

    double _redraw_in = 0.0;
    struct Picture {
        IslandGrid grid{};
        TextureRef texture;
        bool made = false;
    };
    std::array<Picture, 20> _islands;
    TextureRef _hub;
    TextureCache _pictures;
};
