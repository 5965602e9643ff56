/*
 * Paints the housing view in layers, where what comes later covers what came before. draw fixes
 * the order: labels, gardens and bridges slot by slot, then the backdrops, the rooms and finally
 * the ghost. The other methods turn cells into canvas positions by multiplying them by CELL and
 * adding the corner of the plot, garden, island or room they belong to. The view and its plots are
 * only read. A missing picture is left out while the plain shapes around it are still drawn.
 */
#include "housing/housing_drawing.h"

#include <optional>
#include <string>

#include <fmt/printf.h>

#include "engine/canvas/canvas.h"
#include "housing/talvane_furnishing.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "ui/talvane_world_text.h"
#include "world/talvane_island.h"

namespace {

constexpr double CELL = 16.0;
// The unit of a room's frame: the back wall is 3 * T high, one for its cap and two for its face.
constexpr double T = TalvaneHousing::WALL_THICKNESS;

// A bridge: boards over a dark frame, with two posts at its lower corners.
const Color BRIDGE_FILL = Color::hex("8a5f3e");
const Color BRIDGE_PLANK = Color::hex("c08a56");
const Color BRIDGE_LINE = Color::hex("4a3222");
const Color BRIDGE_POST = Color::hex("3a281b");
constexpr double PLANK_DARKENING = 0.08;
// The opening above the stairs of the level below.
const Color OPENING = Color::hex("2a1d14");
const Color OPENING_TREAD = Color::hex("8a5f3e");
// Tops of the treads within a cell, 3.5 px apart. Each is 2 px high, so the last ends at 14.5,
// inside the 16 px cell.
constexpr double OPENING_TREADS[] = {2.0, 5.5, 9.0, 12.5};

Vec2 scaled(Vec2i cell) { return cell.to_vec2() * CELL; }

Color darkened(Color color, double amount) {
    const auto keep = static_cast<float>(1.0 - amount);
    return {color.r * keep, color.g * keep, color.b * keep, color.a};
}

void fill_outlined(Canvas& canvas, const Rect2& rect, Color fill, Color line) {
    canvas.draw_rect(rect, fill);
    canvas.draw_rect_outline(rect, line);
}

// `across` sets the boards side by side along x, for a bridge joined on its left or right;
// otherwise they are stacked along y.
void draw_bridge(Canvas& canvas, Vec2 at, bool across) {
    canvas.draw_rect({at, {CELL, CELL}}, BRIDGE_FILL);
    for (int plank = 0; plank < 4; ++plank) {
        const Color color = plank % 2 == 1 ? darkened(BRIDGE_PLANK, PLANK_DARKENING) : BRIDGE_PLANK;
        // Boards start at 0, 4, 8 and 12 and are 3 px wide, so 1 px of BRIDGE_FILL shows after
        // each as a gap.
        const double offset = plank * 4.0;
        const Rect2 board = across ? Rect2{at.x + offset, at.y, 3, CELL} : Rect2{at.x, at.y + offset, CELL, 3};
        canvas.draw_rect(board, color);
    }
    canvas.draw_rect_outline({at, {CELL, CELL}}, BRIDGE_LINE);
    canvas.draw_rect({at.x + 1, at.y + 13, 2, 3}, BRIDGE_POST);
    canvas.draw_rect({at.x + 13, at.y + 13, 2, 3}, BRIDGE_POST);
}

// The picture bottom-aligned in a 16 px cell.
void draw_soil(Canvas& canvas, std::string_view path, Vec2 cell_corner) {
    const TextureRef texture = TalvaneFurnishing::picture(path);
    // A picture taller than the cell rises above it: at 20 px high it starts 4 px over the cell's
    // top edge.
    if (texture) canvas.draw_texture(texture, cell_corner + Vec2{0.0, CELL - texture->height});
}

bool has_house(const TalvanePlot* plot) { return plot && plot->house; }

}  // namespace

// A channel of 0.5 becomes 0.5 + 0.5 * 0.3 = 0.65, and one at 1 stays there, so channels from 0 to
// 1 need no clamping.
Color HousingDrawing::lightened(Color color) {
    constexpr float toward = 0.3f;
    return {color.r + (1.0f - color.r) * toward, color.g + (1.0f - color.g) * toward,
            color.b + (1.0f - color.b) * toward, color.a};
}

void HousingDrawing::draw(const TalvaneHousing& view, Canvas& canvas) {
    canvas.set_texture_nearest(true);
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) {
        // Null when the slot has no known plot. The label and the garden then draw their free
        // look, while bridges need a plot.
        const TalvanePlot* plot = view.plot(slot);
        draw_label(view, canvas, slot);
        draw_garden(canvas, slot, plot);
        if (plot) draw_bridges(canvas, *plot);
    }
    // Every backdrop first: each reaches into its neighbours' rooms.
    const Color backdrop = Color::hex(BACKDROP);
    for (const auto& [slot, plot] : view.plots) {
        if (!plot.house) continue;
        // Rooms start at level 1, as 0 is outdoors; a house whose top level is 2 gets two
        // backdrops.
        for (int level = 1; level <= plot.top_level(); ++level) {
            canvas.draw_rect(TalvanePlot::interior_rect(slot, level).grow(BACKDROP_REACH), backdrop);
        }
    }
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) {
        const TalvanePlot* plot = view.plot(slot);
        if (!has_house(plot)) continue;
        // Nothing is drawn above the plot's own top level.
        for (int level = 1; level <= plot->top_level(); ++level) draw_interior(canvas, *plot, level);
    }
    // The slot's range is checked here because draw_ghost derives its origins from own_slot
    // without a check.
    if (view.editing && view.own_slot >= 0 && view.own_slot < TalvanePlot::SLOT_COUNT) draw_ghost(view, canvas);
}

void HousingDrawing::draw_label(const TalvaneHousing& view, Canvas& canvas, int slot) {
    const TalvanePlot* plot = view.plot(slot);
    const std::string text = plot ? plot->owner_label : std::string(FREE_LABEL);
    // The own colour goes by slot number alone, so it holds even while that slot has no known
    // plot.
    const Color color = Color::hex(slot == view.own_slot ? OWN_LABEL : OTHER_LABEL);
    TalvaneWorldText::draw(canvas, TalvanePlot::origin(slot) + Vec2{1.0, -5.0}, text, TEXT_SIZE, color,
                           TalvanePlot::EXTENT);
}

void HousingDrawing::draw_garden(Canvas& canvas, int slot, const TalvanePlot* plot) {
    const Vec2 corner = TalvanePlot::garden_rect(slot).position;
    // All the soil is laid before any crop, so no soil picture can cover a plant, whatever order
    // the garden's entries are in.
    for (int y = 0; y < TalvanePlot::GARDEN_ROWS; ++y) {
        for (int x = 0; x < TalvanePlot::SIZE; ++x) {
            const bool sown = plot && plot->garden.contains(TalvanePlot::key({x, y}));
            draw_soil(canvas, sown ? TalvaneHousing::SOIL_SOWN : TalvaneHousing::SOIL, corner + scaled({x, y}));
        }
    }
    if (!plot) return;
    // Taken once, so that every crop of this garden is shown at the same moment.
    const int64_t now = TalvaneGarden::now();
    for (const auto& [cell_key, entry] : plot->garden) {
        const std::optional<Vec2i> cell = TalvanePlot::coordinate(cell_key);
        const GardenCrop* crop = TalvaneGarden::crop(entry.crop);
        // A key that does not parse or an unknown crop id skips this planting only.
        if (!cell || !crop) continue;
        const TextureRef sheet = TalvaneFurnishing::picture(crop->sheet);
        if (!sheet) continue;
        const Rect2i frame = TalvaneGarden::frame(entry, now);
        // Centring the 16 px frame would take 8 off both axes; taking 10 off y raises the plant by
        // 2 px.
        const Vec2 top_left = TalvanePlot::garden_cell_center(slot, *cell) - Vec2{8.0, 10.0};
        canvas.draw_texture_rect_region(sheet, {top_left, {CELL, CELL}},
                                        {frame.position.to_vec2(), frame.size.to_vec2()});
    }
}

void HousingDrawing::draw_bridges(Canvas& canvas, const TalvanePlot& plot) {
    // Land keys are island tiles, so they are placed from the island's corner and not from the
    // plot's origin.
    const Vec2 island = TalvaneIsland::rect(plot.slot).position;
    for (const auto& [tile_key, kind] : plot.land) {
        if (kind != "bridge") continue;
        const std::optional<Vec2i> tile = TalvanePlot::coordinate(tile_key);
        if (!tile) continue;
        // Either kind of neighbour counts, land or bridge. A tile with neighbours on all four
        // sides is drawn across, since only left and right are asked.
        const bool across = plot.land.contains(TalvanePlot::key(*tile + Vec2i{-1, 0})) ||
                            plot.land.contains(TalvanePlot::key(*tile + Vec2i{1, 0}));
        draw_bridge(canvas, island + scaled(*tile), across);
    }
}

void HousingDrawing::draw_interior(Canvas& canvas, const TalvanePlot& plot, int level) {
    const Rect2 room = TalvanePlot::interior_rect(plot.slot, level);
    const Vec2i size = TalvanePlot::room_size_of(plot.slot);
    const double left = room.position.x;
    const double top = room.position.y;
    const Color dark = Color::hex(TalvaneHousing::WALL_DARK);
    const Color cap = Color::hex(TalvaneHousing::WALL);

    // A dark slab under the whole room, T beyond the sides and bottom and 3 * T above, hence the
    // height plus 4 * T. It shows through wherever the later parts leave a gap, and as the floor
    // when the atlas is missing.
    canvas.draw_rect({left - T, top - 3 * T, room.size.x + 2 * T, room.size.y + 4 * T}, dark);
    if (const TextureRef atlas = TalvaneFurnishing::picture(TalvaneHousing::ATLAS)) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                canvas.draw_texture_rect_region(atlas, {room.position + scaled({x, y}), {CELL, CELL}},
                                                TalvaneHousing::FLOOR_REGION);
            }
        }
    }
    // Level 1 has only the outdoors below it, so openings start at level 2. They use the cells of
    // the stairs one level down and must follow the floor tiles, which would cover them.
    if (level >= 2) {
        for (Vec2i cell : plot.stairs_cells(level - 1)) {
            const Vec2 at = room.position + scaled(cell);
            canvas.draw_rect({at, {CELL, CELL}}, OPENING);
            for (double tread : OPENING_TREADS) canvas.draw_rect({at.x + 2, at.y + tread, 12, 2}, OPENING_TREAD);
        }
    }
    canvas.draw_rect({left, top - 2 * T, room.size.x, 2 * T}, Color::hex(TalvaneHousing::WALL_FACE));
    // Seams on the back wall's face, one per cell from the left edge: a room 128 px wide gets
    // eight, at 0 to 112, and none on its right edge.
    for (double x = left; x < room.end().x; x += CELL) canvas.draw_rect({x, top - 2 * T, 1, 2 * T}, dark);

    // The four wall caps. The back one spans the full width and the sides hang below it. The side
    // caps are T - 2 wide and stop 2 px short of the room, so a dark line of the slab stays
    // between cap and floor.
    fill_outlined(canvas, {left - T, top - 3 * T, room.size.x + 2 * T, T}, cap, dark);
    fill_outlined(canvas, {left - T, top - 2 * T, T - 2, room.size.y + 2 * T}, cap, dark);
    fill_outlined(canvas, {room.end().x + 2, top - 2 * T, T - 2, room.size.y + 2 * T}, cap, dark);
    fill_outlined(canvas, {left - T, room.end().y, room.size.x + 2 * T, T - 2}, cap, dark);

    if (level == 1) {
        if (const TextureRef door = TalvaneFurnishing::picture(TalvaneHousing::DOOR)) {
            // The first door cell is taken as the left one, and the second picture goes one cell
            // to its right. Both start 2 px above the room's lower edge, and are drawn after the
            // bottom cap so that they cover it.
            const double door_left = left + CELL * TalvaneHouses::door_cells(size)[0].x;
            canvas.draw_texture(door, {door_left, room.end().y - 2});
            canvas.draw_texture(door, {door_left + CELL, room.end().y - 2});
        }
    }
    // Upper floors are numbered from the one above the ground floor, so level 2 reads "étage 1".
    // The label is an argument and not part of the format, so a "%" in it is printed as it is.
    const std::string title = level == 1 ? fmt::sprintf(std::string(HOUSE_TITLE), plot.owner_label)
                                         : fmt::sprintf(std::string(FLOOR_TITLE), plot.owner_label, level - 1);
    TalvaneWorldText::draw(canvas, {left, top - 3 * T - 4}, title, TEXT_SIZE, Color::hex(TITLE), room.size.x);
}

void HousingDrawing::draw_ghost(const TalvaneHousing& view, Canvas& canvas) {
    const int slot = view.own_slot;
    const TalvanePlot* plot = view.plot(slot);
    const int level = view.view_level;
    const Vec2 origin = TalvanePlot::level_origin(slot, level);
    const Color tint = view.ghost_valid ? GHOST_VALID : GHOST_INVALID;
    const Color line = lightened(tint);

    // The level indexes the furniture array below, so its range is tested first. The highlight
    // comes before the ghost, which may lie over it.
    if (plot && !view.highlight.empty() && level >= 0 && level < TalvanePlot::FLOORS) {
        const FurniturePiece* piece = plot->furniture[static_cast<size_t>(level)].find(view.highlight);
        const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(view.highlight);
        // A highlight whose piece is no longer on this level finds nothing and draws no frame.
        if (piece && anchor) {
            const Rect2 area{origin + scaled(*anchor), scaled(TalvaneFurniture::size_of(piece->kind, piece->rotation))};
            fill_outlined(canvas, area.grow(1.0), HIGHLIGHT_FILL, Color::hex(HIGHLIGHT_LINE));
        }
    }

    const std::string& kind = view.ghost_kind;
    // Only outdoors: on another level a house kind goes on to the tests below. The prefix is 6
    // characters long, and an unknown model draws nothing, not even the cursor's outline.
    if (kind.starts_with("house:") && level == 0) {
        const std::string model = kind.substr(6);
        if (!TalvaneHouses::valid(model)) return;
        const Rect2 area{origin + scaled(view.cursor), scaled(TalvaneHouses::footprint(model))};
        if (const TextureRef picture = TalvaneHouses::texture(model)) {
            // Centred on the footprint and standing on its lower edge. A picture 60 px wide over a
            // 48 px footprint starts 6 px to its left, and any extra height rises above it.
            const Vec2 at{area.center().x - picture->width / 2.0, area.end().y - picture->height};
            canvas.draw_texture(picture, at, Color::white().with_alpha(HOUSE_GHOST_ALPHA));
        }
        fill_outlined(canvas, area, tint, line);
        // Drawn after the tinted area, so the door cell stays visible where the two overlap.
        const Vec2i door = TalvaneHouses::door_cell(view.cursor, model);
        canvas.draw_rect({origin + scaled(door), {CELL, CELL}}, DOOR_CELL);
        return;
    }
    if ((kind == "land" || kind == "bridge" || kind == "clear") && level == 0) {
        const Vec2 plot_origin = TalvanePlot::origin(slot);
        // Without a stroke the cursor's cell is filled with the validity tint. A stroke replaces
        // it with cells filled in STROKE_CELL, where only the outline still tells valid from
        // invalid.
        if (view.ghost_cells.empty()) {
            fill_outlined(canvas, {plot_origin + scaled(view.cursor), {CELL, CELL}}, tint, line);
        }
        for (Vec2i cell : view.ghost_cells) {
            fill_outlined(canvas, {plot_origin + scaled(cell), {CELL, CELL}}, STROKE_CELL, line);
        }
        return;
    }
    // Furniture has no level test, so its ghost is drawn on whichever level is in view, with the
    // size its rotation gives.
    if (TalvaneFurniture::ITEMS().contains(kind)) {
        const Rect2 area{origin + scaled(view.cursor), scaled(TalvaneFurniture::size_of(kind, view.ghost_rotation))};
        fill_outlined(canvas, area, tint, line);
        return;
    }
    // Whatever no case above took gets a bare outline of the cursor's cell, in the unlightened
    // tint.
    canvas.draw_rect_outline({origin + scaled(view.cursor), {CELL, CELL}}, tint);
}
