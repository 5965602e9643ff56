/*
 * Checks the hub, island and crypt maps against what the game looks up in them and returns the
 * problems as lines of text. Each map file is first read raw, which also finds flipped or turned
 * tiles and objects; only a map that reads is then compared, through the data TalvaneMaps holds,
 * with the tables of required names, counts and sizes below. The optional island scenes are loaded
 * next, and the loader's warnings are copied last, so that those raised on the way are included.
 * The steps share one list, kept in the order problems are found, and an empty list means none was
 * found.
 */
#include "world/talvane_map_check.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/det.h"
#include "engine/core/shown_text.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_hub_layout.h"
#include "world/talvane_maps.h"
#include "world/talvane_village.h"
#include "world/talvane_world_context.h"
#include "world/tiled_map.h"

namespace {

constexpr const char* TERRAIN_ATLAS = "assets/licensed/sunnyside/tiles/terrain.png";
constexpr int ISLAND_TILES = 28;
// In cells of 16 px: 34 x 22 cells make the 544 x 352 px that crypt() expects.
constexpr Vec2i CRYPT_CELLS{34, 22};

constexpr std::array<const char*, 14> HUB_POINTS{"Arrivee", "Panneau", "Marche", "Scierie", "Fonderie",
                                                 "Cuisine", "Apothicaire", "Port", "Liora", "Bertin",
                                                 "Alder", "Nid", "EntreeCrypte", "Stele"};
// A marker group the hub must have and the fewest markers it may hold; more are accepted.
struct GroupNeed {
    const char* name;
    std::size_t at_least;
};
constexpr std::array<GroupNeed, 9> HUB_GROUPS{{{"Filons", 1}, {"Lueurs", 2}, {"Vaches", 1}, {"Ruches", 1},
                                               {"Breches", 1}, {"Socles", 4}, {"Habitants", 5}, {"Arbres", 1},
                                               {"Animaux", 1}}};
constexpr std::array<const char*, 4> ROUTES{"ouest", "nord", "est", "sud"};
constexpr std::array<const char*, 5> GROUND{"Base", "Herbe", "Terre", "Paves", "Ponton"};
constexpr std::array<const char*, 7> CRYPT_POINTS{"Arrivee", "Sortie", "Veilleur", "MurRunique",
                                                  "Levier", "Gardien", "Coffre"};
constexpr std::array<const char*, 4> CRYPT_LISTS{"Blocs", "Dalles", "Grille", "Porte"};
// The boat's hull probes around its position.
constexpr std::array<Vec2, 5> HULL{Vec2{0, 0}, Vec2{-9, 0}, Vec2{9, 0}, Vec2{0, -5}, Vec2{0, 5}};

std::string at(Vec2 point) {
    return fmt::format("({}, {})", point.x, point.y);
}

// Good for one run: run() moves the collected list out, so problems() makes a new Checker each
// time.
class Checker {
public:
    std::vector<std::string> run() {
        // A map that cannot be read at all is named once, not by everything it lacks.
        if (readable(TalvaneMaps::BOURG)) hub();
        if (readable(TalvaneMaps::ISLAND)) island();
        if (readable(TalvaneMaps::CRYPT)) crypt();
        // Must come before the warnings are read, since loading a scene is what reports why it is
        // ignored.
        island_scenes();
        for (const std::string& warning : TalvaneWorldContext::current().maps.warnings) add("warning: " + warning);
        // A member is not moved implicitly on return, so without std::move the whole list would be
        // copied.
        return std::move(_problems);
    }

private:
    template <typename... Args>
    void add(fmt::format_string<Args...> text, Args&&... args) {
        _problems.push_back(fmt::format(text, std::forward<Args>(args)...));
    }
    // Takes finished text as it is: braces in a warning or a read error are not parsed as format
    // fields.
    void add(std::string text) { _problems.push_back(std::move(text)); }

    // Returns false after naming the read error, which makes run() skip that map's own check. The
    // flip and turn check runs here because it needs the raw layers of the file.
    bool readable(const char* map) {
        std::string error;
        const std::optional<TiledMap> read = TiledMap::read(std::string(map) + TalvaneMaps::EXTENSION, &error);
        if (!read) {
            add("cannot read " + error);
            return false;
        }
        drawn_as_stored(map, read->layers);
        return true;
    }

    // The game draws tiles and objects as the tileset holds them: a flip or
    // a turn made in the editor would silently not show.
    void drawn_as_stored(const char* map, const std::vector<TiledLayer>& layers) {
        for (const TiledLayer& layer : layers) {
            // One line per layer, however many tiles are affected. The first one's index counts
            // row by row, so in a layer 60 cells wide index 125 is cell (5, 2): 125 % 60 and 125 /
            // 60.
            if (layer.flipped_cells > 0) {
                add("{}: tile layer {} holds {} flipped or turned tiles, the first at cell ({}, {}); the game "
                    "draws them unflipped",
                    map, shown_text(layer.name), layer.flipped_cells, layer.first_flipped % layer.width,
                    layer.first_flipped / layer.width);
            }
            for (const TiledObject& object : layer.objects) {
                // Flip and rotation are tested separately, so an object with both gives two lines.
                if (object.flipped) {
                    add("{}: object {} of {} is flipped; the game draws it unflipped", map, shown_text(object.name),
                        shown_text(layer.name));
                }
                if (object.rotation != 0) {
                    add("{}: object {} of {} is turned by {} degrees; the game draws it unturned", map,
                        shown_text(object.name), shown_text(layer.name), object.rotation);
                }
            }
            // Group layers hold further layers, so the check descends through every level of
            // nesting.
            drawn_as_stored(map, layer.layers);
        }
    }

    static bool in_hub(Vec2 point) {
        return Rect2(Vec2{}, TalvaneHubLayout::SIZE.to_vec2()).has_point(point);
    }
    // Water a boat may float on: the hub's water inside the hub, open sea around it.
    static bool navigable(Vec2 point) {
        // All five hull probes must pass, and one outside the hub passes as open sea. In a hub 960
        // px wide, a boat at (955, 300) has its right probe at x = 964, outside, while the other
        // four still need hub water.
        return std::all_of(HULL.begin(), HULL.end(), [point](Vec2 probe) {
            return !in_hub(point + probe) || TalvaneMaps::water_at(point + probe);
        });
    }
    // Tries rings around the dock from 16 to 108 px in steps of 4, with 24 directions 15 degrees
    // apart on each, and stops at the first point where the whole hull floats. Candidates are
    // rounded to whole pixels: from a dock at (100, 200) the first is (116, 200), and a quarter
    // turn later comes (100, 216), below the dock.
    static bool has_launch_point(Vec2 dock) {
        for (int radius = 16; radius <= 108; radius += 4) {
            for (int i = 0; i < 24; ++i) {
                const double angle = det::TAU * i / 24;
                const Vec2 candidate{det::round_half_away(dock.x + radius * det::cos(angle)),
                                     det::round_half_away(dock.y + radius * det::sin(angle))};
                if (navigable(candidate)) return true;
            }
        }
        return false;
    }

    void hub() {
        const HubMap& hub = TalvaneMaps::hub();
        const char* map = TalvaneMaps::BOURG;
        if (hub.size != TalvaneHubLayout::SIZE) add("{}: the map is {} x {} px, not 960 x 640", map, hub.size.x, hub.size.y);
        if (!hub.has_ground) add("{}: no group layer \"Sol\"", map);
        if (!hub.has_relief) add("{}: no object layer \"Relief\"", map);
        if (!hub.has_collisions) add("{}: no object layer \"Collisions\"", map);
        for (const char* name : GROUND) {
            const MapTileLayer* layer = hub.tiles.find(name);
            if (layer == nullptr) {
                add("{}: no tile layer \"{}\" in \"Sol\"", map, name);
            } else if (layer->atlases.size() > 1 || (!layer->atlases.empty() && layer->atlases[0] != TERRAIN_ATLAS)) {
                add("{}: tile layer \"{}\" does not draw from {} alone", map, name, TERRAIN_ATLAS);
            }
        }
        for (const char* name : HUB_POINTS) {
            const Vec2* point = hub.points.find(name);
            if (point == nullptr) {
                add("{}: no marker \"{}\"", map, name);
            } else if (!in_hub(*point)) {
                add("{}: marker \"{}\" at {} lies outside the hub", map, name, at(*point));
            }
        }
        for (const GroupNeed& need : HUB_GROUPS) {
            const MapGroup* group = hub.groups.find(need.name);
            if (group == nullptr) {
                add("{}: no group \"{}\"", map, need.name);
                // A missing group gets this one line; its count and positions cannot be checked.
                continue;
            }
            if (group->size() < need.at_least) {
                add("{}: group \"{}\" holds {} markers, fewer than {}", map, need.name, group->size(), need.at_least);
            }
            for (const MapMarker& marker : *group) {
                if (!in_hub(marker.position)) {
                    add("{}: marker {} of \"{}\" at {} lies outside the hub", map, shown_text(marker.name),
                        need.name, at(marker.position));
                }
            }
        }
        hub_group_details(hub);
        for (const char* name : ROUTES) {
            const std::vector<Vec2>* route = hub.routes.find(name);
            // A missing route and one with fewer than two points share a line, and neither goes on
            // to the bounds check.
            if (route == nullptr || route->size() < 2) {
                add("{}: no route \"{}\" of two points or more", map, name);
                continue;
            }
            if (!std::all_of(route->begin(), route->end(), in_hub)) add("{}: route \"{}\" leaves the hub", map, name);
        }
        // A missing "Port" or "Arrivee" was already named in the marker loop above, so these
        // checks just pass over it.
        if (const Vec2* port = hub.points.find("Port")) {
            if (!has_launch_point(*port)) add("{}: no open water around \"Port\" to launch a boat", map);
            if (!navigable(*port + Vec2{0, 40})) add("{}: no open water 40 px below \"Port\", where boats come in", map);
        }
        if (const Vec2* arrival = hub.points.find("Arrivee")) {
            for (const Rect2& solid : hub.solids) {
                // Each solid is widened by 4 px, so an arrival 3 px beside a wall still counts as
                // inside it. The first hit ends the search, as one line is enough.
                if (solid.grow(4).has_point(*arrival)) {
                    add("{}: \"Arrivee\" lies inside a solid", map);
                    break;
                }
            }
        }
    }

    // Looks inside groups that hub() has already checked for presence and size, so an absent group
    // is skipped here without a second line.
    void hub_group_details(const HubMap& hub) {
        const char* map = TalvaneMaps::BOURG;
        if (const MapGroup* residents = hub.groups.find("Habitants")) {
            for (const TalvaneVillage::Resident& resident : TalvaneVillage::RESIDENT_DEFAULTS()) {
                const std::string& name = resident.display_name;
                // The marker's name must equal the resident's display name exactly. Enough markers
                // in the group is therefore not sufficient: a misspelt one leaves its resident
                // reported as missing.
                const bool found = std::any_of(residents->begin(), residents->end(),
                                               [&name](const MapMarker& marker) { return marker.name == name; });
                if (!found) add("{}: no marker \"{}\" in \"Habitants\"", map, name);
            }
        }
        auto every_has = [&](const char* group_name, const char* key) {
            const MapGroup* group = hub.groups.find(group_name);
            if (group == nullptr) return;
            for (const MapMarker& marker : *group) {
                if (!json_text(marker.metadata, key)) {
                    add("{}: marker {} of \"{}\" has no text property \"{}\"", map, shown_text(marker.name), group_name,
                        key);
                }
            }
        };
        every_has("Arbres", "sprite");
        every_has("Animaux", "kind");
    }

    void island() {
        const IslandMap& island = TalvaneMaps::island();
        const char* map = TalvaneMaps::ISLAND;
        if (island.size != Vec2i{448, 448}) add("{}: the map is {} x {} px, not 448 x 448", map, island.size.x, island.size.y);
        struct Expected {
            const char* name;
            Vec2 value;
        };
        // The generator's plot and dock areas are measured from these two markers and kept as
        // land, so moving one would change island shapes that must stay frozen. Any other place
        // than the fixed one is therefore reported.
        for (const Expected& expected : {Expected{"Parcelle", TalvaneMaps::PLOT_FALLBACK},
                                         Expected{"Ponton", TalvaneMaps::DOCK_FALLBACK}}) {
            const Vec2* point = island.points.find(expected.name);
            if (point == nullptr) {
                add("{}: no marker \"{}\"", map, expected.name);
            } else if (*point != expected.value) {
                add("{}: marker \"{}\" lies at {}, not {}", map, expected.name, at(*point), at(expected.value));
            }
        }
        if (!island.groups.contains("Depart")) add("{}: no group \"Depart\"", map);
        // The areas every island keeps free for the plot and the dock.
        const Rect2i grid{0, 0, ISLAND_TILES, ISLAND_TILES};
        // Rounds down rather than towards zero: a dock at y = -5 falls in row -1 and is reported,
        // where plain truncation would put it in row 0 and let it pass.
        const auto tile = [](double value) { return static_cast<int>(det::floor_div(value, 16.0)); };
        // The area starts two columns left of and one row above the marker's cell. To fit 14 x 17
        // cells into the 28 x 28 grid, the marker must lie in columns 2 to 16 and rows 1 to 12.
        const Rect2i plot{tile(island.plot.x) - 2, tile(island.plot.y) - 1, 14, 17};
        // Starts two columns left of the marker, on its own row, so a 5 x 4 area fits with the
        // marker in columns 2 to 25 and rows 0 to 24.
        const Rect2i dock{tile(island.dock.x) - 2, tile(island.dock.y), 5, 4};
        if (!grid.encloses(plot)) add("{}: the plot's area leaves the 28 x 28 island grid", map);
        if (!grid.encloses(dock)) add("{}: the dock's area leaves the 28 x 28 island grid", map);
    }

    void crypt() {
        const CryptMap& crypt = TalvaneMaps::crypt();
        const char* map = TalvaneMaps::CRYPT;
        const Vec2i size = CRYPT_CELLS * 16;
        if (crypt.size != size) add("{}: the map is {} x {} px, not {} x {}", map, crypt.size.x, crypt.size.y, size.x, size.y);
        if (crypt.rooms.empty()) add("{}: no rooms in \"Salles\"", map);
        const Rect2i area{0, 0, CRYPT_CELLS.x, CRYPT_CELLS.y};
        // A cell is floor when at least one room or hall frame covers it; everything else is rock.
        // The bounds test comes first so that a frame reaching past the map's edge adds no floor
        // out there.
        auto floor = [&crypt, &area](Vec2i cell) {
            auto holds = [cell](const Rect2i& frame) { return frame.has_point(cell); };
            return area.has_point(cell) && (std::any_of(crypt.rooms.begin(), crypt.rooms.end(), holds) ||
                                            std::any_of(crypt.halls.begin(), crypt.halls.end(), holds));
        };
        for (const char* name : CRYPT_POINTS) {
            const Vec2i* cell = crypt.cells.find(name);
            if (cell == nullptr) {
                add("{}: no marker \"{}\"", map, name);
            } else if (!floor(*cell)) {
                add("{}: marker \"{}\" stands on rock at cell ({}, {})", map, name, cell->x, cell->y);
            }
        }
        for (const char* name : CRYPT_LISTS) {
            const std::vector<Vec2i>* cells = crypt.lists.find(name);
            // An absent group and an empty one are reported alike.
            if (cells == nullptr || cells->empty()) {
                add("{}: no markers in group \"{}\"", map, name);
                continue;
            }
            for (Vec2i cell : *cells) {
                if (!floor(cell)) add("{}: a marker of \"{}\" stands on rock at cell ({}, {})", map, name, cell.x, cell.y);
            }
        }
        const std::vector<Vec2i>* blocks = crypt.lists.find("Blocs");
        const std::vector<Vec2i>* plates = crypt.lists.find("Dalles");
        // Each plate needs a block of its own: 2 blocks for 3 plates are reported, while spare
        // blocks are fine. If either list is absent the comparison is skipped, as the loop above
        // has named it.
        if (blocks && plates && blocks->size() < plates->size()) {
            add("{}: {} blocks cannot cover {} plates", map, blocks->size(), plates->size());
        }
    }

    void island_scenes() {
        // Scenes are optional, so a slot without a file is passed over silently. For the others
        // the returned classes are dropped, as the call is made only for the warnings it leaves.
        for (int slot = 0; slot < TalvaneMaps::ISLAND_SCENE_COUNT; ++slot) {
            const std::string path = TalvaneMaps::island_scene(slot);
            // Reading it reports why it is ignored among the warnings.
            if (GameData::exists(path)) TalvaneMaps::island_classes(slot);
        }
    }

    std::vector<std::string> _problems;
};

}  // namespace

std::vector<std::string> TalvaneMapCheck::problems() {
    return Checker().run();
}
