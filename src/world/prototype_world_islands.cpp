// The world's islands: their ground pictures, coast bodies and docks, and the
// four wild islands' rotation and contents.
#include <fmt/format.h>

#include "engine/canvas/texture_cache.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/cache_registry.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_wild.h"

namespace {

// Separate from the night glow's cache and registered under its own name, so the two are cleared
// by separate callbacks.
TextureCache& pictures() {
    static TextureCache cache;
    [[maybe_unused]] static const bool registered =
        CacheRegistry::add("world pictures", [] { pictures().clear(); });
    return cache;
}

// Not centred, so a sprite's position is its top left corner. shape_island relies on this when it
// puts the ground picture straight at the island rectangle's position.
Sprite2D* corner_sprite(Node& parent, const std::string& name, int z) {
    auto* sprite = parent.emplace_child<Sprite2D>(name);
    sprite->set_centered(false);
    sprite->set_texture_nearest(true);
    sprite->set_z_index(z);
    return sprite;
}

}  // namespace

void PrototypeWorld::build_islands() {
    // The wild islands take their cells and shapes from these seeds, so they
    // are published before any island is made.
    _wild = TalvaneWild::initial(tree()->clock().unix_time());
    publish_wild();
    // Sprites, bodies and docks are appended once per slot, which keeps the slot number valid as
    // an index into the three lists.
    for (int slot = 0; slot < TalvaneIsland::TOTAL; ++slot) {
        island_sprites.push_back(corner_sprite(*this, fmt::format("Ile_{}", slot), GROUND_Z));
        auto* coast = emplace_child<StaticBody2D>(fmt::format("Rivage_{}", slot));
        coast->set_collision_layer(1);
        coast->set_collision_mask(0);
        island_bodies.push_back(coast);

        const Vec2 dock = TalvaneIsland::dock(slot);
        Sprite2D* pier = corner_sprite(*this, fmt::format("Ponton_{}", slot), GROUND_Z);
        Sprite2D* boat = corner_sprite(*this, fmt::format("BarqueAmarree_{}", slot), OVERLAY_Z);
        if (!headless()) {
            pier->set_texture(pictures().load(PIER));
            boat->set_texture(pictures().load(LANDED_BOAT));
        }
        dock_sprites.push_back({{pier, PIER_OFFSET}, {boat, LANDED_BOAT_OFFSET}});
        for (const DockSprite& d : dock_sprites.back()) d.sprite->set_position(dock + d.offset);
        // Has to follow the three appends: shape_island checks the slot against the sprite list
        // only, then indexes the bodies and docks with it.
        shape_island(slot);
    }
}

void PrototypeWorld::shape_island(int slot) {
    if (slot < 0 || slot >= static_cast<int>(island_sprites.size())) return;
    const IslandGrid grid = TalvaneIsland::grid(slot);
    const Vec2 origin = TalvaneIsland::rect(slot).position;
    Sprite2D* ground = island_sprites[static_cast<size_t>(slot)];
    ground->set_position(origin);
    const Vec2 dock = TalvaneIsland::dock(slot);
    for (const DockSprite& d : dock_sprites[static_cast<size_t>(slot)])
        d.sprite->set_position(dock + d.offset);
    if (!headless()) {
        // When no picture comes back, the ground keeps its previous texture, while the collision
        // below is still rebuilt.
        if (std::optional<Image> picture = TalvaneIslandGen::image(grid)) {
            ground->set_texture(pictures().from_image(std::move(*picture)));
        }
    }
    StaticBody2D* coast = island_bodies[static_cast<size_t>(slot)];
    // Without this the rectangles of the former shape would stay in place beside the new ones
    // after a reseed or a land change.
    coast->clear_collision_shapes();
    for (const Rect2& solid : TalvaneIslandGen::solids(grid)) {
        // The rectangles are relative to the island, so its origin is added. With an origin of
        // (1000, 500), a solid at (16, 0) sized 32 x 16 has its centre at (32, 8) and lands at
        // (1032, 508).
        coast->add_collision_shape(Shape2D::rectangle(solid.size), origin + solid.center());
    }
}

// Creates the nodes at the origin and lets place_wild move them. Resources are numbered island by
// island, trees first, then ores, then the chest, so an island takes TREES + ORES + 1 numbers in a
// row.
void PrototypeWorld::build_wild_contents() {
    using Kind = PrototypeResource::Kind;
    for (int index = 0; index < WildState::ISLANDS; ++index) {
        WildContent& content = wild_content[static_cast<size_t>(index)];
        for (int j = 0; j < TalvaneWild::TREES; ++j) {
            content.trees.push_back(
                add_resource(static_cast<int>(Kind::TREE), {}, std::string(TalvaneWild::tree_sheet(j))));
        }
        for (int j = 0; j < TalvaneWild::ORES; ++j)
            content.ores.push_back(add_resource(static_cast<int>(Kind::ORE), {}));
        content.chest = add_resource(static_cast<int>(Kind::CHEST), {});
        for (std::string_view kind : TalvaneWild::GUARDS[static_cast<size_t>(index)]) {
            content.guards.push_back(add_enemy(kind, {}));
        }
        place_wild(index);
    }
}

// Moves and resets the existing nodes instead of making new ones, which is what keeps their
// network numbers through a reseed. Each loop stops at the shorter of the two lists, so a node
// without a place in the layout stays where it was, with its state untouched.
void PrototypeWorld::place_wild(int index) {
    const WildLayout layout = TalvaneWild::layout(index);
    WildContent& content = wild_content[static_cast<size_t>(index)];
    for (size_t i = 0; i < content.trees.size() && i < layout.trees.size(); ++i) {
        content.trees[i]->set_position(layout.trees[i]);
        content.trees[i]->reset_state();
    }
    for (size_t i = 0; i < content.ores.size() && i < layout.ores.size(); ++i) {
        content.ores[i]->set_position(layout.ores[i]);
        content.ores[i]->reset_state();
    }
    if (content.chest) {
        content.chest->set_position(layout.chest);
        content.chest->reset_state();
    }
    for (size_t i = 0; i < content.guards.size() && i < layout.guards.size(); ++i) {
        // Written before the reset, so that the reset already finds the new point.
        content.guards[i]->spawn = layout.guards[i];
        content.guards[i]->reset();
    }
}

void PrototypeWorld::publish_wild() {
    TalvaneIsland::wild_seeds() = _wild.seeds;
    TalvaneIsland::wild_featured() = _wild.featured;
}

// A bad index or a seed outside 0 to MAX_SEED changes nothing. Otherwise the order matters: the
// seed is stored, then published, and only then are shape and contents worked out from it.
void PrototypeWorld::reseed_wild(int index, int64_t seed) {
    if (index < 0 || index >= WildState::ISLANDS || seed < 0 || seed > WildState::MAX_SEED) return;
    _wild.seeds[static_cast<size_t>(index)] = seed;
    publish_wild();
    // Wild islands follow the COUNT other islands in the slot order, so wild index 2 is slot COUNT
    // + 2.
    shape_island(TalvaneIsland::COUNT + index);
    place_wild(index);
}

void PrototypeWorld::apply_wild(const Value& state) {
    // The data is read into a copy, so a refused state leaves the current one as it was.
    WildState received = _wild;
    if (!received.apply_data(state)) return;
    _wild.epoch = received.epoch;
    _wild.featured = received.featured;
    publish_wild();
    for (int index = 0; index < WildState::ISLANDS; ++index) {
        // The seeds are deliberately not copied with the epoch above: the old ones are needed to
        // tell which islands changed. An island with the same seed keeps its contents, including
        // what has already been used up there.
        const int64_t seed = received.seeds[static_cast<size_t>(index)];
        if (seed != _wild.seeds[static_cast<size_t>(index)]) reseed_wild(index, seed);
    }
}

int PrototypeWorld::advance_wild(double unix, std::span<const int> busy) {
    const int changed = TalvaneWild::advance(_wild, unix, busy);
    // Published even when no island was renewed, since the call may have changed other parts of
    // the state.
    publish_wild();
    // The seed is already in the state; passing it through reseed_wild again serves to redraw the
    // island and place its contents.
    if (changed >= 0) reseed_wild(changed, _wild.seeds[static_cast<size_t>(changed)]);
    return changed;
}
