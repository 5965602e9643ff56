/*
 * Draws the small map for the place the player is in, and tells which dock a press points at.
 * _process counts down to a redraw, _draw asks current_view what to show, and the chosen method
 * turns world points into view pixels through a Projection. Positions are read from the game at
 * draw time, while the hub and island pictures are kept as textures shared with the sea view.
 * pick_dock repeats the sea view's projection, so presses and drawn docks line up.
 */
#include "ui/talvane_minimap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/minimap_game.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/scene/scene_tree.h"
#include "world/minimap_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"
#include "world/talvane_sea.h"

namespace {

constexpr std::string_view FIELD = "4f7a4a";
constexpr std::string_view FRAME = "1d372f";
constexpr std::string_view SEA = "2f87c8";
constexpr std::string_view SHALLOWS = "5bb4e6";
constexpr std::string_view DEEP = "123a5c";
constexpr std::string_view CRYPT_ROCK = "2a2024";
constexpr std::string_view CRYPT_FLOOR = "a0705a";
constexpr std::string_view WORKSHOP = "e6b86b";
constexpr std::string_view CHEST = "f0c040";
constexpr std::string_view RESOURCE = "2f5130";
constexpr std::string_view SPENT = "3b5a3a";
constexpr float SPENT_OPACITY = 0.4f;
constexpr std::string_view ENEMY = "e0574a";
constexpr std::string_view BREACH = "9a5bff";
constexpr std::string_view BREACH_RING = "e0c8ff";
constexpr std::string_view VILLAGER = "f3e3a0";
constexpr std::string_view OTHER_IN_HUB = "dfe9ff";
constexpr std::string_view GOLD = "ffd76a";
constexpr std::string_view SELF_NEAR = "fff3c4";
constexpr std::string_view OTHER = "7fd3ff";
constexpr std::string_view OWN_PLOT = "e8c77e";
constexpr std::string_view OTHER_PLOT = "8a6f4e";
constexpr std::string_view DOCK = "9a6b45";
constexpr std::string_view CRYPT_EXIT = "ffe9a6";
constexpr std::string_view LANDING = "f4f1e0";
constexpr std::string_view CLOSED = "7a8a96";
constexpr std::string_view LABEL_SHADOW = "1d1408";
constexpr std::string_view ISLAND_GRASS = "8fc35f";
constexpr std::string_view ISLAND_CLIFF = "b5654a";

constexpr const char* OWN_LABEL = "Vous";
constexpr const char* HUB_LABEL = "Bourg";
constexpr const char* WILD_LABEL = "Sauvage";
constexpr double LABEL_SIZE = 11.0;
// In view pixels, whatever the map's scale: dashes of 4 with gaps of 4.
constexpr double DASH = 4.0;
constexpr double DASH_STEP = 8.0;
// The hub fills the view but for 2 % on each side of its tighter axis.
constexpr double HUB_MARGIN = 1.04;
// The 10-tile plot and its 3 garden rows.
constexpr Vec2 PLOT_SIZE{160, 208};
// In view pixels, unlike PLOT_SIZE, which is in world units and passes through the projection.
constexpr Vec2 DOCK_SIZE{6, 8};

Color colour(std::string_view hex) { return Color::hex(hex); }

void square(Canvas& canvas, Vec2 centre, double side, Color fill) {
    canvas.draw_rect({centre - Vec2{side / 2.0, side / 2.0}, {side, side}}, fill);
}

// The island slots, hub first: the candidates of a dock pick and the docks
// the sea view marks.
constexpr int FIRST_DESTINATION = TalvaneIsland::HUB;

}  // namespace

TalvaneMinimap::TalvaneMinimap(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::ignore);
}

// The smaller axis ratio wins, so the whole area shows with its proportions kept. In a 200 x 200
// view, an area of 400 x 200 at margin 1 gives min(0.5, 1) = 0.5 and covers 200 x 100. A margin of
// 1.04 makes the tighter axis fill 1 / 1.04 of the view, about 96 %. The area's sides must be
// above zero.
TalvaneMinimap::Projection TalvaneMinimap::fit(const Rect2& area, double margin) const {
    const Vec2 view = size();
    Projection p;
    p.centre = area.center();
    p.scale = std::min(view.x / (area.size.x * margin), view.y / (area.size.y * margin));
    p.half = view / 2.0;
    return p;
}

void TalvaneMinimap::_process(double delta) {
    _redraw_in -= delta;
    if (_redraw_in > 0.0) return;
    // Set afresh rather than added to, so a long frame leads to one redraw and no catching up.
    // With frames of 0.15 s the countdown goes 0.2, 0.05, -0.1, and the redraw comes after 0.3 s.
    _redraw_in = REDRAW_SECONDS;
    queue_redraw();
}

// The order of the tests decides: the crypt wins over the boat, and the boat over an island. Any
// result but none means that game and its minimap world both exist, which lets _draw and
// current_island use them unchecked.
TalvaneMinimap::View TalvaneMinimap::current_view() const {
    if (game == nullptr || game->minimap_world() == nullptr) return View::none;
    const Vec2 at = game->player_position();
    if (TalvaneCrypt::contains(at)) return View::crypt;
    if (game->player_in_boat()) return View::sea;
    if (TalvaneIsland::slot_at(at) >= 0) return View::island;
    return View::hub;
}

int TalvaneMinimap::current_island() const {
    return current_view() == View::island ? TalvaneIsland::slot_at(game->player_position()) : -1;
}

void TalvaneMinimap::_draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    canvas.draw_rect(whole, colour(FIELD));
    switch (current_view()) {
        case View::none:
            break;
        case View::crypt:
            draw_crypt(canvas, *game->minimap_world());
            break;
        case View::sea:
            draw_sea(canvas);
            break;
        case View::island:
            draw_island(canvas, *game->minimap_world(), current_island());
            break;
        case View::hub:
            draw_hub(canvas, *game->minimap_world());
            break;
    }
    // The outline lies inside the view, so no parent clips it.
    canvas.draw_rect_outline({whole.position + Vec2{1, 1}, whole.size - Vec2{2, 2}}, colour(FRAME), 2.0);
}

// --- the hub -------------------------------------------------------------------------

void TalvaneMinimap::draw_hub_picture(Canvas& canvas, const Projection& to_view) {
    // Fetched on first need by the hub or the sea view, then kept. While there is no picture, _hub
    // stays null and the next redraw asks again.
    if (_hub == nullptr) {
        if (std::shared_ptr<const Image> picture = TalvaneHub::minimap()) _hub = _pictures.from_image(*picture);
    }
    if (_hub == nullptr) return;
    canvas.draw_texture_rect_region(_hub, to_view(TalvaneHub::BOUNDS),
                                    {0, 0, static_cast<double>(_hub->width), static_cast<double>(_hub->height)});
}

void TalvaneMinimap::draw_hub(Canvas& canvas, const MinimapWorld& world) {
    const Projection to_view = fit(TalvaneHub::BOUNDS, HUB_MARGIN);
    const Rect2 view{{}, size()};
    canvas.draw_rect(view, colour(SEA));
    canvas.set_texture_nearest(true);
    draw_hub_picture(canvas, to_view);
    canvas.set_texture_nearest(false);

    for (const MinimapWorld::Resource& r : world.map_resources()) {
        const Vec2 at = to_view(r.position);
        // The same resource list serves the island view, so points that project outside this view
        // are dropped.
        if (!view.has_point(at)) continue;
        if (r.workshop) {
            square(canvas, at, 3, colour(WORKSHOP));
        } else if (r.available) {
            square(canvas, at, 3, colour(RESOURCE));
        } else {
            square(canvas, at, 3, colour(SPENT).with_alpha(SPENT_OPACITY));
        }
    }
    for (Vec2 enemy : world.living_enemies()) {
        const Vec2 at = to_view(enemy);
        if (view.has_point(at)) canvas.draw_circle(at, 2, colour(ENEMY));
    }
    // The breach's phase follows each peer's own clock; only "sealed" travels.
    const double unix = tree() != nullptr ? tree()->clock().unix_time() : 0.0;
    // One clock reading serves both the phase and the cycle, so the spot belongs to the phase
    // tested. Outside a tree the time is 0.
    const std::string phase = TalvaneBreach::phase(unix);
    if ((phase == "warning" || phase == "open") && !world.map_breach().sealed) {
        const Vec2 at = to_view(TalvaneBreach::spot(TalvaneBreach::cycle(unix)));
        if (view.has_point(at)) {
            canvas.draw_circle(at, 6, colour(BREACH_RING));
            canvas.draw_circle(at, 4, colour(BREACH));
        }
    }
    for (Vec2 villager : world.villagers()) {
        const Vec2 at = to_view(villager);
        if (view.has_point(at)) canvas.draw_circle(at, 1.8, colour(VILLAGER));
    }
    for (Vec2 other : game->other_players()) {
        const Vec2 at = to_view(other);
        if (view.has_point(at)) canvas.draw_circle(at, 2.5, colour(OTHER_IN_HUB));
    }
    // Drawn last so that no other mark hides the player. The darker disc beneath leaves an edge of
    // 1 px.
    const Vec2 self = to_view(game->player_position());
    if (view.has_point(self)) {
        canvas.draw_circle(self, 3.5, colour(FRAME));
        canvas.draw_circle(self, 2.5, colour(GOLD));
    }
}

// --- an island -----------------------------------------------------------------------

const TextureRef& TalvaneMinimap::island_picture(int slot) {
    // The slot is used as an index unchecked, so it must be from 0 to 19. The made flag is needed
    // besides the grid: a fresh entry's default grid could equal the real one and pass for a
    // finished picture.
    Picture& kept = _islands[static_cast<size_t>(slot)];
    const IslandGrid grid = TalvaneIsland::grid(slot);
    if (kept.made && kept.grid == grid) return kept.texture;
    constexpr int SIDE = TalvaneIslandGen::TILES;
    std::optional<Image> image = Image::create(SIDE, SIDE);
    if (image) {
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                // One pixel per tile. Classes other than grass and cliff write nothing and keep
                // the pixel Image::create gave.
                const uint8_t cls = TalvaneIslandGen::class_at(grid, x, y);
                if (cls == TalvaneIslandGen::GRASS) image->set_pixel(x, y, colour(ISLAND_GRASS));
                if (cls == TalvaneIslandGen::CLIFF) image->set_pixel(x, y, colour(ISLAND_CLIFF));
            }
        }
    }
    // Recorded even when the image could not be created: the null texture is then kept, with no
    // new attempt until the grid changes.
    kept.grid = grid;
    kept.made = true;
    kept.texture = image ? _pictures.from_image(std::move(*image)) : nullptr;
    return kept.texture;
}

void TalvaneMinimap::draw_island_picture(Canvas& canvas, const Projection& to_view, int slot) {
    const TextureRef& picture = island_picture(slot);
    if (picture == nullptr) return;
    constexpr double SIDE = TalvaneIslandGen::TILES;
    canvas.draw_texture_rect_region(picture, to_view(TalvaneIsland::rect(slot)), {0, 0, SIDE, SIDE});
}

void TalvaneMinimap::draw_island(Canvas& canvas, const MinimapWorld& world, int slot) {
    const Rect2 cell = TalvaneIsland::cell_rect(slot);
    Projection to_view;
    to_view.centre = cell.center();
    // The cell, not the island's own rect, sets the scale, and must fit the view's shorter side:
    // in a 240 x 180 view it spans 180 px, with 30 px left over on either side.
    to_view.scale = std::min(size().x, size().y) / TalvaneIsland::CELL;
    to_view.half = size() / 2.0;
    canvas.draw_rect({{}, size()}, colour(SHALLOWS));
    canvas.set_texture_nearest(true);
    draw_island_picture(canvas, to_view, slot);
    canvas.set_texture_nearest(false);

    if (TalvaneIsland::is_wild(slot)) {
        for (const MinimapWorld::Resource& r : world.map_resources()) {
            // Compared by slot rather than by view, since a mark from a neighbouring cell could
            // fall in the space left over beside this one.
            if (TalvaneIsland::slot_at(r.position) != slot) continue;
            const Vec2 at = to_view(r.position);
            if (r.chest) {
                square(canvas, at, 3, colour(CHEST));
            } else if (r.available) {
                square(canvas, at, 3, colour(RESOURCE));
            } else {
                square(canvas, at, 3, colour(SPENT).with_alpha(SPENT_OPACITY));
            }
        }
        for (Vec2 enemy : world.living_enemies()) {
            if (TalvaneIsland::slot_at(enemy) == slot) canvas.draw_circle(to_view(enemy), 2, colour(ENEMY));
        }
    } else {
        const bool own = slot == game->own_island();
        const Color fill = own ? colour(OWN_PLOT).with_alpha(0.85f) : colour(OTHER_PLOT).with_alpha(0.7f);
        canvas.draw_rect(to_view(Rect2{TalvaneIsland::plot_origin(slot), PLOT_SIZE}), fill);
    }
    const Vec2 dock = to_view(TalvaneIsland::dock(slot));
    // The mark ends at the dock point: it reaches 3 px to either side and 8 px up from it.
    canvas.draw_rect({dock - Vec2{DOCK_SIZE.x / 2.0, DOCK_SIZE.y}, DOCK_SIZE}, colour(DOCK));
    for (Vec2 other : game->other_players()) {
        if (TalvaneIsland::slot_at(other) == slot) canvas.draw_circle(to_view(other), 3, colour(OTHER));
    }
    canvas.draw_circle(to_view(game->player_position()), 3, colour(SELF_NEAR));
}

// --- the crypt -----------------------------------------------------------------------

void TalvaneMinimap::draw_crypt(Canvas& canvas, const MinimapWorld& world) const {
    const Projection to_view = fit(TalvaneCrypt::rect());
    canvas.draw_rect({{}, size()}, colour(CRYPT_ROCK));
    // Half a pixel more than the true size makes neighbouring tiles overlap and hides seams: a
    // tile of 5.3 px is drawn 5.8 px wide, while the next one starts at 5.3.
    const double tile = TalvaneCrypt::TILE * to_view.scale + 0.5;
    for (Vec2i cell : TalvaneCrypt::floor_cells()) {
        const Vec2 corner = TalvaneCrypt::ORIGIN + cell.to_vec2() * TalvaneCrypt::TILE;
        canvas.draw_rect({to_view(corner), {tile, tile}}, colour(CRYPT_FLOOR));
    }
    const CryptState state = world.map_crypt();
    for (size_t i = 0; i < state.blocks.size(); ++i) {
        const Vec2i cell = TalvaneCrypt::block_cell(state, static_cast<int>(i));
        square(canvas, to_view(TalvaneCrypt::center(cell)), 4, colour(OWN_PLOT));
    }
    if (const std::optional<Vec2> guardian = world.crypt_guardian()) {
        canvas.draw_circle(to_view(*guardian), 3, colour(ENEMY));
    }
    canvas.draw_circle(to_view(TalvaneCrypt::center(TalvaneCrypt::EXIT())), 2.5, colour(CRYPT_EXIT));
    for (Vec2 other : game->other_players()) {
        // Players elsewhere are left out, as their points have no place in this view.
        if (TalvaneCrypt::contains(other)) canvas.draw_circle(to_view(other), 3, colour(OTHER));
    }
    canvas.draw_circle(to_view(game->player_position()), 3, colour(SELF_NEAR));
}

// --- the open sea ----------------------------------------------------------------------

void TalvaneMinimap::draw_sea(Canvas& canvas) {
    // With the default margin of 1 the area touches the view's edges on its tighter axis; the DEEP
    // colour shows in any bands along the other.
    const Projection to_view = fit(TalvaneSea::AREA);
    canvas.draw_rect({{}, size()}, colour(DEEP));
    canvas.draw_rect(to_view(TalvaneSea::AREA), colour(SEA));
    canvas.set_texture_nearest(true);
    draw_hub_picture(canvas, to_view);
    for (int slot = 0; slot < TalvaneIsland::TOTAL; ++slot) {
        if (game->island_known(slot)) draw_island_picture(canvas, to_view, slot);
    }
    canvas.set_texture_nearest(false);

    const int own = game->own_island();
    const int64_t target = game->course_target();
    const std::vector<int> open = game->occupied_islands();
    for (int dock = FIRST_DESTINATION; dock < TalvaneIsland::TOTAL; ++dock) {
        // The hub's negative number passes without a question, so island_known is asked about
        // island slots only.
        if (dock >= 0 && !game->island_known(dock)) continue;
        const Vec2 at = to_view(TalvaneIsland::arrival(dock));
        const char* label = nullptr;
        Color fill = colour(CLOSED);
        double radius = 2.5;
        // The own dock is tested before the open list, so it is gold even when listed there, and
        // the dock >= 0 test keeps a negative own from matching the hub. With own = 3 and open =
        // {3, 5}, dock 3 is gold and labelled, dock 5 gets the landing colour, and a known dock 6
        // keeps the small CLOSED mark.
        if (dock >= 0 && dock == own) {
            fill = colour(GOLD);
            radius = 3.5;
            label = OWN_LABEL;
        } else if (dock < 0) {
            fill = colour(LANDING);
            radius = 3.5;
            label = HUB_LABEL;
        } else if (std::find(open.begin(), open.end(), dock) != open.end()) {
            fill = colour(LANDING);
            radius = 3.5;
            if (TalvaneIsland::is_wild(dock)) label = WILD_LABEL;
        }
        canvas.draw_circle(at, radius, fill);
        if (dock == target) canvas.draw_ring(at, 7, colour(GOLD), 2);
        if (label != nullptr) {
            // The shadow goes first, 1 px right of and below the white text drawn over it.
            canvas.draw_string(at + Vec2{6, 4}, label, LABEL_SIZE, colour(LABEL_SHADOW));
            canvas.draw_string(at + Vec2{5, 3}, label, LABEL_SIZE, Color::white());
        }
    }
    // draw_route treats its target as a real dock, so NO_DOCK has to be stopped here.
    if (target != NO_DOCK) draw_route(canvas, to_view);
    for (Vec2 other : game->other_players()) {
        if (TalvaneSea::AREA.has_point(other)) canvas.draw_circle(to_view(other), 2.5, colour(OTHER));
    }
    draw_boat(canvas, to_view);
}

void TalvaneMinimap::draw_route(Canvas& canvas, const Projection& to_view) const {
    const int target = static_cast<int>(game->course_target());
    // The legs run from the player through the route's points, in order, to the target's arrival
    // point. They are projected one by one below, so that dashes are measured in pixels.
    std::vector<Vec2> points{game->player_position()};
    for (Vec2 p : TalvaneSea::route(game->player_position(), target)) points.push_back(p);
    points.push_back(TalvaneIsland::arrival(target));
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 from = to_view(points[i - 1]);
        const Vec2 to = to_view(points[i]);
        const double length = from.distance_to(to);
        // Points that coincide give no direction, and skipping them avoids a division by zero. The
        // negated test also drops a length that is not a number.
        if (!(length > 0.0)) continue;
        const Vec2 along = (to - from) / length;
        // Every leg starts its own dashes.
        for (double t = 0.0; t < length; t += DASH_STEP) {
            // The last dash is cut at the leg's end: for 18 px the dashes are 0 to 4, 8 to 12 and
            // 16 to 18.
            canvas.draw_line(from + along * t, from + along * std::min(t + DASH, length), colour(GOLD), 2);
        }
    }
}

void TalvaneMinimap::draw_boat(Canvas& canvas, const Projection& to_view) const {
    const Vec2 at = to_view(game->player_position());
    const Vec2 facing = game->player_facing();
    // A facing too short to give a direction is replaced by one along +y, so the arrow keeps its
    // shape.
    const Vec2 h = facing.length() > 0.1 ? facing.normalized() : Vec2{0, 1};
    const Vec2 s = h.orthogonal();
    // The tip lies 7 px ahead and the rear corners 4 px behind, 4 px to either side. Both sides
    // are used, so it does not matter which way orthogonal() turns.
    const std::array<Vec2, 3> arrow{at + h * 7, at - h * 4 + s * 4, at - h * 4 - s * 4};
    canvas.draw_polygon(arrow, colour(GOLD), colour(FRAME), 1);
}

// --- picking a dock ----------------------------------------------------------------------

int64_t TalvaneMinimap::pick_dock(Vec2 point) const {
    // This must stay the same fit as in draw_sea, or presses would miss the drawn docks. The
    // current view is not looked at, so the answer has a meaning only while the sea is shown.
    const Projection to_view = fit(TalvaneSea::AREA);
    int64_t best = NO_DOCK;
    // Starting at the range lets one comparison serve both tests: a dock at exactly 18 px misses,
    // and after a hit at 12 px another must be nearer than 12.
    double best_distance = PICK_RANGE;
    for (int dock = FIRST_DESTINATION; dock < TalvaneIsland::TOTAL; ++dock) {
        // Without a game no wild island counts as discovered, while docks that are not wild can
        // still be picked.
        if (TalvaneIsland::is_wild(dock) && (game == nullptr || !game->island_known(dock))) continue;
        const double distance = to_view(TalvaneIsland::arrival(dock)).distance_to(point);
        // Strictly closer: the earlier candidate keeps a tie.
        if (distance < best_distance) {
            best = dock;
            best_distance = distance;
        }
    }
    return best;
}
