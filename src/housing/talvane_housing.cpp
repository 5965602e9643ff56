/*
 * Holds a copy of each configured plot and turns it into scene nodes: furniture, the house and the
 * walls of its rooms. A plot enters through configure, directly or by way of apply_public, which
 * stores it, records its room size, passes on its land and then replaces the slot's bodies. The
 * scene tree owns those bodies while visuals keeps references to them, so they are removed through
 * their parents. The rectangle helpers are static and work from the slot, the level and the
 * tables, so they need no built body.
 */
#include "housing/talvane_housing.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <fmt/printf.h>

#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/sprite_2d.h"
#include "housing/housing_drawing.h"
#include "housing/talvane_furnishing.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_houses.h"
#include "world/talvane_island.h"

namespace {

constexpr double CELL = 16.0;

Vec2 scaled(Vec2i cell) { return cell.to_vec2() * CELL; }

// The level picks the collision layer, which keeps the walls of one level apart from actors on
// another. The mask of 0 means the body itself looks for no contacts.
std::unique_ptr<StaticBody2D> wall_body(std::string name, int level) {
    auto body = std::make_unique<StaticBody2D>(std::move(name));
    body->set_collision_layer(TalvanePlot::collision_layer_for(level));
    body->set_collision_mask(0);
    return body;
}

// With centring off, `corner` is the picture's top-left corner relative to the body's position.
std::unique_ptr<Sprite2D> picture(std::string name, TextureRef texture, Vec2 corner) {
    auto sprite = std::make_unique<Sprite2D>(std::move(name));
    sprite->set_texture_nearest(true);
    sprite->set_centered(false);
    sprite->set_offset(corner);
    sprite->set_texture(std::move(texture));
    return sprite;
}

}  // namespace

TalvaneHousing::TalvaneHousing() : Node2D("Housing") {
    set_texture_nearest(true);
    set_physics_process(false);
}

// Level 0 exists even on a plot without a house; higher levels need the house as well as a high
// enough top level.
bool TalvaneHousing::has_level(const TalvanePlot& plot, int level) {
    if (level == 0) return true;
    return level > 0 && plot.house.has_value() && level <= plot.top_level();
}

// For a point at 100,100 the box runs from 96,92 to 104,102, so the point lies inside it, 2 px
// above its lower edge.
Rect2 TalvaneHousing::feet(Vec2 point) { return {point + FEET_OFFSET, FEET_SIZE}; }

Rect2 TalvaneHousing::furniture_area(int slot, int level, Vec2i anchor, std::string_view kind, int turns) {
    return {TalvanePlot::level_origin(slot, level) + scaled(anchor), scaled(TalvaneFurniture::size_of(kind, turns))};
}

Rect2 TalvaneHousing::house_area(int slot, const PlotHouse& house) {
    return {TalvanePlot::origin(slot) + scaled(house.cell), scaled(TalvaneHouses::footprint(house.model))};
}

std::vector<Rect2> TalvaneHousing::interior_wall_rects(int slot, int level) {
    const Rect2 room = TalvanePlot::interior_rect(slot, level);
    const double t = WALL_THICKNESS;
    const double left = room.position.x;
    const double top = room.position.y;
    const double right = room.end().x;
    const double bottom = room.end().y;
    // The back wall is twice as thick as the others and, like them, lies wholly outside the room's
    // rectangle. It also reaches over both side walls, which closes the upper corners.
    std::vector<Rect2> walls{
        {left - t, top - 2 * t, room.size.x + 2 * t, 2 * t},
        {left - t, top, t, room.size.y},
        {right, top, t, room.size.y},
    };
    if (level == 1) {
        const std::array<Vec2i, 2> door = TalvaneHouses::door_cells(TalvanePlot::room_size_of(slot));
        // In a room 128 px (8 cells) wide with its left edge at 0, the door cells 3 and 4 leave 48
        // to 80 open. The front pieces then run from -8 to 48 and from 80 to 136.
        const double door_left = left + CELL * door[0].x;
        const double door_right = left + CELL * (door[1].x + 1);
        walls.push_back({left - t, bottom, door_left - left + t, t});
        walls.push_back({door_right, bottom, right + t - door_right, t});
        // The doorway opens into a pocket closed a little beyond the wall's
        // outer face: the house is left only through the door interaction.
        walls.push_back({door_left, bottom + t + 6, door_right - door_left, t});
    } else {
        walls.push_back({left - t, bottom, room.size.x + 2 * t, t});
    }
    return walls;
}

std::vector<Node2D*> TalvaneHousing::bodies(int slot) const {
    std::vector<Node2D*> live;
    const auto found = visuals.find(slot);
    if (found == visuals.end()) return live;
    for (const NodeRef<Node2D>& body : found->second) {
        // A reference may outlive its node, so those that no longer resolve are skipped.
        if (Node2D* node = body.get()) live.push_back(node);
    }
    return live;
}

void TalvaneHousing::configure(const TalvanePlot& plot) {
    const int slot = plot.slot;
    if (slot < 0 || slot >= TalvanePlot::SLOT_COUNT) return;
    // A copy first: the caller may hand back the very plot held here.
    TalvanePlot copy(plot);
    const TalvanePlot& kept = plots.set(slot, std::move(copy));
    // This must come before build_bodies: the walls are laid out from the room size recorded for
    // the slot, not from the plot, and would otherwise take the previous size.
    TalvanePlot::record_room_size(slot, kept.room_size());
    if (TalvaneIsland::set_land(slot, kept.land)) land_changed.emit(slot);
    // The old bodies go before new ones are listed, as both use the same list in visuals and
    // freeing empties it.
    free_bodies(slot);
    build_bodies(kept);
    queue_redraw();
}

void TalvaneHousing::clear() {
    // free_bodies empties a slot's list but leaves its map entry, so this loop stays valid.
    // Clearing the map alone would drop the references and leave the bodies in the scene.
    for (auto& [slot, list] : visuals) free_bodies(slot);
    visuals.clear();
    plots.clear();
    // Goes through all slots, not just the configured ones, and signals where set_land reports a
    // change.
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) {
        if (TalvaneIsland::set_land(slot, {})) land_changed.emit(slot);
    }
    own_slot = -1;
    editing = false;
    view_level = 0;
    queue_redraw();
}

std::vector<Value> TalvaneHousing::all_data() const {
    std::vector<Value> out;
    out.reserve(plots.size());
    for (const auto& [slot, plot] : plots) out.push_back(plot.to_data());
    return out;
}

bool TalvaneHousing::apply_public(const Value& data) {
    // Reading into a local plot keeps a refused one away from the stored plots and the bodies.
    TalvanePlot received;
    if (!received.apply_data(data)) return false;
    configure(received);
    return true;
}

void TalvaneHousing::set_view(int level, int) {
    view_level = std::clamp(level, 0, TalvanePlot::FLOORS - 1);
    queue_redraw();
}

void TalvaneHousing::free_bodies(int slot) {
    const auto found = visuals.find(slot);
    if (found == visuals.end()) return;
    // Bodies that are already gone, or that have no parent, are passed over; their references are
    // dropped with the rest of the list.
    for (const NodeRef<Node2D>& body : found->second) {
        Node2D* node = body.get();
        if (node == nullptr) continue;
        if (Node* parent = node->parent()) {
            parent->remove_child(node);  // the handed-back ownership frees it here
        }
    }
    found->second.clear();
}

Node& TalvaneHousing::body_parent(bool among_actors) {
    if (among_actors) {
        if (Node* holder = actors.get()) return *holder;
    }
    return *this;
}

void TalvaneHousing::build_bodies(const TalvanePlot& plot) {
    // The reference stays good while bodies are added, since std::map does not move its elements.
    std::vector<NodeRef<Node2D>>& list = visuals[plot.slot];
    for (int level = 0; level < TalvanePlot::FLOORS; ++level) {
        // A plot has nothing above its own top level, whatever a caller hands in.
        if (!TalvaneHousing::has_level(plot, level)) continue;
        for (const auto& [key, piece] : plot.furniture[static_cast<size_t>(level)]) {
            const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(key);
            // A key that gives no anchor has no place on the level, so its piece gets no body.
            if (!anchor) continue;
            auto body = std::make_unique<TalvaneFurnishing>();
            body->kind = piece.kind;
            body->turns = piece.rotation;
            body->floor_index = level;
            body->lit = piece.lit;
            // The position is the centre of the area already turned, so a rotated piece still
            // covers the cells counted from its anchor.
            body->set_position(furniture_area(plot.slot, level, *anchor, piece.kind, piece.rotation).center());
            // A rug lies beneath every actor; every other piece stands among them.
            Node& parent = body_parent(piece.kind != "rug");
            list.push_back(parent.add_child(std::move(body))->ref_as<Node2D>());
        }
    }
    if (!plot.house) return;
    list.push_back(build_house(plot)->ref_as<Node2D>());
    for (int level = 1; level <= plot.top_level(); ++level) list.push_back(build_walls(plot.slot, level)->ref_as<Node2D>());
}

StaticBody2D* TalvaneHousing::build_house(const TalvanePlot& plot) {
    const PlotHouse& house = *plot.house;
    auto body = wall_body(fmt::sprintf("Maison_%d", plot.slot), 0);
    body->set_position(TalvaneHouses::base_point(plot.slot, house.cell, house.model));

    // The picture stands with its bottom middle on the base point.
    const TextureRef texture = TalvaneHouses::texture(house.model);
    // Without a decoded picture the table's size is used, so the sprite's offset can still be
    // worked out.
    const Vec2 image = texture ? Vec2{double(texture->width), double(texture->height)}
                               : TalvaneHouses::image_size(house.model).to_vec2();
    body->add_child(picture("Image", texture, {-image.x / 2.0, -image.y}));

    const Vec2i footprint = TalvaneHouses::footprint(house.model);
    if (!TalvaneHouses::door_painted(house.model)) {
        // door_x counts from the footprint's left edge, while the body's origin is its bottom
        // middle; half the footprint is subtracted to move between them, then 8 px to go from the
        // door's centre to its left edge. maison_pignon gives 24 - 24 - 8 = -8.
        const Vec2 corner{TalvaneHouses::door_x(house.model) - footprint.x * 8.0 - 8.0, -16.0};
        body->add_child(picture("Porte", TalvaneFurnishing::picture(DOOR), corner));
    }

    const Vec2 foot = scaled(footprint) - Vec2{HOUSE_INSET, HOUSE_INSET};
    // The foot ends 2 px above the footprint's bottom edge, and taking 4 px off its size leaves 2
    // px on the other sides too. A cabane's 32 by 32 footprint gives a 28 by 28 foot, from y -30
    // to -2.
    CollisionShape2D* shape = body->add_collision_shape(Shape2D::rectangle(foot), {0.0, -HOUSE_LIFT - foot.y / 2.0});
    shape->set_name("Pied");
    return body_parent(true).add_child(std::move(body));
}

StaticBody2D* TalvaneHousing::build_walls(int slot, int level) {
    auto body = wall_body(fmt::sprintf("MursInterieur_%d_%d", slot, level), level);
    // The body keeps its default position, so the rectangles' centres serve directly as shape
    // offsets. One body carries the walls of a whole room.
    for (const Rect2& wall : interior_wall_rects(slot, level)) body->add_collision_shape(Shape2D::rectangle(wall.size), wall.center());
    return add_child(std::move(body));
}

void TalvaneHousing::_process(double delta) {
    // The countdown starts at zero, so the first call with a positive delta redraws at once. It
    // then restarts from the full period, and any overshoot is dropped.
    garden_redraw -= delta;
    if (garden_redraw > 0.0) return;
    garden_redraw = REDRAW_PERIOD;
    queue_redraw();
}

void TalvaneHousing::_draw(Canvas& canvas) { HousingDrawing::draw(*this, canvas); }
