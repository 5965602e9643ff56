/*
 * Turns the parsed hub map into scene nodes, place lookups, water queries and a small map picture.
 * Map data comes from TalvaneMaps on demand, while pictures, tree frames and the finished minimap
 * are kept in one shared cache that clear_cache() empties. build() checks the map first, then
 * paints the ground into a single image and splits the solids between relief bodies and one wall
 * body. Trees are added separately through tree_decor(), and the water search relies on is_water()
 * for the final word on every probe.
 */
#include "world/talvane_hub.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "engine/canvas/image.h"
#include "engine/canvas/picture_budget.h"
#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/core/log.h"
#include "engine/core/shown_text.h"
#include "engine/physics/shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/sprite_frames.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/cache_registry.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_maps.h"
#include "world/tiled_json.h"

namespace {

constexpr int TILE = TalvaneHubLayout::TILE;
constexpr double PROBE = TalvaneHubLayout::CELL;
constexpr const char* TREE_ANIMATION = "sway";

struct HubCache {
    std::shared_ptr<const Image> minimap;
    TextureCache pictures;
    PictureBudget budget{tiled::MAX_MAP_PICTURE_BYTES};
    // Sprite name -> its frames, shared by every tree of that sprite.
    std::map<std::string, std::shared_ptr<const SpriteFrames>, std::less<>> trees;
};

HubCache& cache() {
    static HubCache instance;
    // Registration happens once, on the first use of the cache; until then there is nothing to
    // clear.
    [[maybe_unused]] static const bool registered = CacheRegistry::add("hub", &TalvaneHub::clear_cache);
    return instance;
}

// A picture the map names. The map reader bounds what its tilesets say of
// their pictures; the budget bounds what the files really hold.
TextureRef hub_picture(const std::string& game_path) {
    HubCache& c = cache();
    return c.budget.load(c.pictures, game_path);
}

// Reads and decodes a picture without going through the texture cache or the budget. Either step
// can fail, and both are handed the same error text to fill.
std::optional<Image> read_picture(const std::string& game_path, std::string* error) {
    const std::optional<std::string> bytes = GameData::read(game_path, error);
    return bytes ? Image::load_png(*bytes, error) : std::nullopt;
}

// Tile coordinates count whole tiles in the atlas: tile (3, 2) is the 16 px square at (48, 32).
Rect2i atlas_rect(Vec2i tile) {
    return {tile.x * TILE, tile.y * TILE, TILE, TILE};
}

// Every ground layer in map order over a transparent picture of the hub.
// Only the hub's own rectangle is kept: nobody walks or looks past it.
Image ground_picture(const HubMap& hub) {
    Image picture = *Image::create(TalvaneHub::SIZE.x, TalvaneHub::SIZE.y);
    for (const auto& [name, layer] : hub.tiles) {
        if (layer.atlases.empty()) continue;
        if (layer.atlases.size() > 1) {
            logging::warning("hub ground layer " + shown_text(name) + " mixes several tile pictures; drawing it from " +
                             shown_text(layer.atlases.front()));
        }
        // Every cell of the layer is cut from this one picture. If it cannot be loaded the layer
        // is left out, and the others are still drawn.
        const TextureRef atlas = hub_picture(layer.atlases.front());
        if (!atlas || !atlas->image) continue;
        for (const auto& [cell, tile] : layer.cells) {
            // Blending, rather than copying, lets lower layers show through the transparent parts
            // of a tile. Cell (2, 1) lands at pixel (32, 16).
            picture.blend_rect(*atlas->image, atlas_rect(tile), {cell.x * TILE, cell.y * TILE});
        }
    }
    return picture;
}

std::unique_ptr<YSort> relief_node(const HubMap& hub) {
    auto relief = std::make_unique<YSort>("Relief");
    for (const ReliefPiece& piece : hub.relief) {
        // The piece stands on its picture's bottom edge, which is what the
        // y-sort compares with the actors' feet.
        const Vec2 foot = piece.position + Vec2{0, piece.size.y};
        auto body = std::make_unique<StaticBody2D>("Piece");
        body->set_position(foot);
        auto image = std::make_unique<Sprite2D>("Image");
        image->set_centered(false);
        // Lifting the picture by its height puts its top-left corner back on the piece's map
        // position. A piece at (100, 50) that is 48 px high has its foot at y 98 and is drawn from
        // y 50.
        image->set_offset({0, -piece.size.y});
        image->set_texture_nearest(true);
        image->set_texture(hub_picture(piece.image));
        body->add_child(std::move(image));
        for (const Rect2& shape : piece.shapes) {
            // Shapes come in map coordinates but are attached to a body standing at the foot,
            // hence the subtraction. With the foot at (100, 98), a shape centred on (116, 90) is
            // attached at (16, -8).
            body->add_collision_shape(Shape2D::rectangle(shape.size), shape.center() - foot);
        }
        relief->add_child(std::move(body));
    }
    return relief;
}

// The map's own walls, then its water: on foot, water is a wall too.
std::unique_ptr<StaticBody2D> collision_node(const HubMap& hub) {
    // The body is given no position of its own, so the rectangles' map centres serve directly as
    // shape offsets.
    auto walls = std::make_unique<StaticBody2D>("CollisionsHub");
    for (const Rect2& rect : hub.collisions)
        walls->add_collision_shape(Shape2D::rectangle(rect.size), rect.center());
    // The solids list the walls, then the relief shapes, then the water runs.
    std::size_t skipped = hub.collisions.size();
    // Relief shapes already belong to the bodies made by relief_node(); adding them here would
    // make them solid twice. With 4 walls and 5 relief shapes, the water starts at index 9. This
    // depends on the order in which the map reader fills the solids.
    for (const ReliefPiece& piece : hub.relief) skipped += piece.shapes.size();
    // The minimum keeps the start inside a shorter list, in which case no water is added.
    for (std::size_t i = std::min(skipped, hub.solids.size()); i < hub.solids.size(); ++i) {
        const Rect2& run = hub.solids[i];
        walls->add_collision_shape(Shape2D::rectangle(run.size), run.center());
    }
    return walls;
}

std::shared_ptr<const SpriteFrames> tree_frames(const std::string& name, const HubSprite& sprite) {
    HubCache& c = cache();
    // The frames are built for the first tree of a sprite and handed to later ones until
    // clear_cache() drops them.
    if (const auto found = c.trees.find(name); found != c.trees.end()) return found->second;
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation(TREE_ANIMATION, TalvaneHub::TREE_FPS, true);
    const TextureRef strip = hub_picture(std::string(TalvaneHubLayout::OBJECTS) + name + ".png");
    frames->add_strip(TREE_ANIMATION, strip, sprite.frame_size, sprite.frames);
    return c.trees.emplace(name, std::move(frames)).first->second;
}

// Neighbouring trees sway out of step: the first frame follows the x.
int first_frame(double x, int frames) {
    // A non-finite x cannot be cast to an integer, and a single frame leaves no choice, so both
    // start at 0.
    if (!std::isfinite(x) || frames <= 1) return 0;
    // The positive modulo keeps the index in range left of the origin too: with 4 frames, x 530.7
    // gives 2 and x -5 gives 3.
    return static_cast<int>(det::pos_mod(std::trunc(x), static_cast<double>(frames)));
}

}  // namespace

Vec2 TalvaneHub::RESPAWN() {
    return TalvaneMaps::point("Arrivee", {520, 516});
}

Vec2 TalvaneHub::SIGN() {
    return TalvaneMaps::point("Panneau", {540, 496});
}

Vec2 TalvaneHub::MARKET() {
    return TalvaneMaps::point("Marche", {797, 474});
}

Vec2 TalvaneHub::SAWMILL() {
    return TalvaneMaps::point("Scierie", {412, 552});
}

Vec2 TalvaneHub::FURNACE() {
    return TalvaneMaps::point("Fonderie", {1022, 462});
}

Vec2 TalvaneHub::KITCHEN() {
    return TalvaneMaps::point("Cuisine", {836, 534});
}

Vec2 TalvaneHub::APOTHECARY() {
    return TalvaneMaps::point("Apothicaire", {768, 568});
}

Vec2 TalvaneHub::LIORA() {
    return TalvaneMaps::point("Liora", {798, 488});
}

Vec2 TalvaneHub::BERTIN() {
    return TalvaneMaps::point("Bertin", {1190, 506});
}

Vec2 TalvaneHub::ALDER() {
    return TalvaneMaps::point("Alder", {662, 486});
}

// Unlike the single places above, marker groups are asked for without a fallback.
std::vector<Vec2> TalvaneHub::ORES() {
    return TalvaneMaps::positions("Filons");
}

std::vector<Vec2> TalvaneHub::GLOWS() {
    return TalvaneMaps::positions("Lueurs");
}

bool TalvaneHub::is_water(Vec2 point) {
    // The bounds test comes first, so the map is not asked about points outside the hub.
    return BOUNDS.has_point(point) && TalvaneMaps::water_at(point);
}

Vec2 TalvaneHub::nearest_water(Vec2 point, double reach) {
    // A reach of 0 is valid and probes just the point itself.
    if (!point.is_finite() || !std::isfinite(reach) || reach < 0) return Vec2::no_point();
    // Rounding up covers a partial last step; the distance test below trims the excess. A reach of
    // 20 gives 3 steps, and the probe 24 px away is then rejected.
    const double steps = std::ceil(reach / PROBE);
    // Only lattice columns and rows that meet the hub can hold water, so the
    // walk is bounded by the hub's size however long the reach. One spare
    // step on each side absorbs rounding; is_water judges the edge itself.
    const double dx_from = std::max(-steps, std::ceil((BOUNDS.position.x - point.x) / PROBE) - 1);
    const double dx_to = std::min(steps, std::floor((BOUNDS.end().x - point.x) / PROBE) + 1);
    const double dy_from = std::max(-steps, std::ceil((BOUNDS.position.y - point.y) / PROBE) - 1);
    const double dy_to = std::min(steps, std::floor((BOUNDS.end().y - point.y) / PROBE) + 1);
    // A point so far off that these no longer count whole steps sees no water.
    constexpr double FAR = 1e12;
    // A reversed range means the hub lies out of reach: from x 1000 with a reach of 16, the
    // columns would run from -2 to -4.
    if (std::fabs(dx_from) > FAR || std::fabs(dy_from) > FAR || dx_from > dx_to || dy_from > dy_to) {
        return Vec2::no_point();
    }

    Vec2 best = Vec2::no_point();
    double best_distance = 0;
    for (auto dy = static_cast<int64_t>(dy_from); dy <= static_cast<int64_t>(dy_to); ++dy) {
        for (auto dx = static_cast<int64_t>(dx_from); dx <= static_cast<int64_t>(dx_to); ++dx) {
            const Vec2 offset{static_cast<double>(dx) * PROBE, static_cast<double>(dy) * PROBE};
            const double distance = offset.length();
            // The scan goes by rows, not by distance, so it cannot stop at the first hit.
            // Rejecting equal distances keeps the earlier probe, which gives the promised tie
            // order, and testing distance first spares needless water lookups.
            if (distance > reach || (!best.is_no_point() && distance >= best_distance)) continue;
            const Vec2 probe = point + offset;
            if (!is_water(probe)) continue;
            best = probe;
            best_distance = distance;
        }
    }
    return best;
}

std::shared_ptr<const Image> TalvaneHub::minimap() {
    HubCache& c = cache();
    if (c.minimap) return c.minimap;
    std::string error;
    const std::optional<Image> atlas = read_picture(TERRAIN, &error);
    if (!atlas) {
        logging::warning("hub map picture: cannot read " + std::string(TERRAIN) + ": " + error);
        // Nothing has been stored yet, which is what lets the next call try again.
        return nullptr;
    }
    // The sea colour fills the whole 240 by 160 picture first, so it remains wherever no tile or
    // relief covers it.
    Image picture = *Image::create(SIZE.x / MINIMAP_SCALE, SIZE.y / MINIMAP_SCALE, Color::hex(SEA));
    const HubMap& hub = TalvaneMaps::hub();
    constexpr int SMALL = TILE / MINIMAP_SCALE;

    // Atlas cell -> the tile at its small size; each distinct tile is scaled once.
    std::map<Vec2i, Image> small_tiles;
    // The order of this list decides what covers what, not the layer order in the map. A layer the
    // map lacks is skipped.
    for (const char* name : MINIMAP_LAYERS) {
        const MapTileLayer* layer = hub.tiles.find(std::string_view(name));
        if (layer == nullptr) continue;
        for (const auto& [cell, tile] : layer->cells) {
            auto small = small_tiles.find(tile);
            if (small == small_tiles.end()) {
                const std::optional<Image> region = atlas->region(atlas_rect(tile));
                std::optional<Image> scaled = region ? region->resized(SMALL, SMALL) : std::nullopt;
                // A tile that cannot be cut out or scaled is stored as an empty image, so the
                // failure is remembered and its other cells skip it without another attempt.
                small = small_tiles.emplace(tile, scaled ? std::move(*scaled) : Image()).first;
            }
            if (small->second.empty()) continue;
            picture.blend_rect(small->second, {0, 0, SMALL, SMALL}, {cell.x * SMALL, cell.y * SMALL});
        }
    }

    // Relief comes after all the ground layers, so it covers them. A piece whose picture fails to
    // load is left out of the finished minimap.
    for (const ReliefPiece& piece : hub.relief) {
        const TextureRef texture = hub_picture(piece.image);
        if (!texture || !texture->image || texture->image->empty()) continue;
        const Image& full = *texture->image;
        // Integer division would turn a picture under 4 px wide into width 0; the minimum of 1
        // keeps it drawable. The same goes for the height.
        const int width = std::max(1, full.width() / MINIMAP_SCALE);
        const int height = std::max(1, full.height() / MINIMAP_SCALE);
        const std::optional<Image> scaled = full.resized(width, height);
        if (!scaled) continue;
        // Map coordinates are bounded by the reader, so these casts are safe.
        const Vec2i at{static_cast<int>(piece.position.x / MINIMAP_SCALE),
                       static_cast<int>(piece.position.y / MINIMAP_SCALE)};
        picture.blend_rect(*scaled, {0, 0, width, height}, at);
    }

    c.minimap = std::make_shared<const Image>(std::move(picture));
    return c.minimap;
}

// Tree frames are built from the cached pictures, so they must go along with them; otherwise new
// trees would keep showing the old art.
void TalvaneHub::clear_cache() {
    HubCache& c = cache();
    c.minimap.reset();
    c.pictures.clear();
    c.budget.clear();
    c.trees.clear();
}

std::optional<HubNodes> TalvaneHub::build(Node& world, Node& actors) {
    const HubMap& hub = TalvaneMaps::hub();
    // The check precedes every add_child(), so a refused build leaves both parents untouched.
    if (!hub.has_ground || !hub.has_relief || !hub.has_collisions) {
        logging::error(
            std::string(TalvaneMaps::BOURG) +
            ": the hub needs its \"Sol\", \"Relief\" and \"Collisions\" layers; the hub is not built");
        return std::nullopt;
    }
    HubNodes nodes;
    auto ground = std::make_unique<Sprite2D>("SolHub");
    ground->set_centered(false);
    ground->set_z_index(GROUND_Z);
    ground->set_texture_nearest(true);
    ground->set_texture(cache().pictures.from_image(ground_picture(hub)));
    // Ownership moves to the parent node; the pointers collected in the result do not own
    // anything.
    nodes.ground = world.add_child(std::move(ground));
    nodes.relief = actors.add_child(relief_node(hub));
    nodes.collisions = world.add_child(collision_node(hub));
    return nodes;
}

Vec2 TalvaneHub::tree_base(const HubTree& entry) {
    return entry.point;
}

Node2D* TalvaneHub::tree_decor(Node& actors, const HubTree& entry) {
    const auto& origins = TalvaneHubLayout::ORIGINS();
    // The map reader already replaced unknown sprites; a caller's stray name
    // still never becomes a file name.
    std::string name = origins.contains(entry.sprite) ? entry.sprite : std::string(TalvaneMaps::DEFAULT_TREE);
    // The lookup is dereferenced unchecked, so DEFAULT_TREE must remain a key of ORIGINS().
    const HubSprite& sprite = *origins.find(name);
    // Shifting by the negative origin puts the trunk's foot on the node's position. For
    // spr_deco_tree_01 the offset is (-16, -31).
    const Vec2 offset = -sprite.origin;

    if (sprite.frames > 1) {
        auto tree = std::make_unique<AnimatedSprite2D>("ArbreDecor");
        tree->set_sprite_frames(tree_frames(name, sprite));
        tree->set_centered(false);
        tree->set_offset(offset);
        tree->set_texture_nearest(true);
        tree->set_position(entry.point);
        tree->play(TREE_ANIMATION);
        tree->set_frame(first_frame(entry.point.x, sprite.frames));
        return actors.add_child(std::move(tree));
    }
    auto still = std::make_unique<Sprite2D>("ArbreDecor");
    still->set_texture(hub_picture(std::string(TalvaneHubLayout::OBJECTS) + name + ".png"));
    // The region limits the sprite to its single frame, even if the image file is larger.
    still->set_region(Rect2(Vec2{}, sprite.frame_size.to_vec2()));
    still->set_centered(false);
    still->set_offset(offset);
    still->set_texture_nearest(true);
    still->set_position(entry.point);
    return actors.add_child(std::move(still));
}
