#include "bourg_places.h"

#include <array>
#include <string>
#include <vector>

#include "bourg_plan.h"
#include "hub_tilesets.h"
#include "terrain_tiles/relief_catalog.h"

namespace {

struct Place {
    const char* name;
    Vec2 at;
};

// The named places, in world pixels. Stations and the sign are drawn by the
// world at their points, the villagers stand at theirs.
const std::vector<Place> POINTS{
    {"Arrivee", {488, 352}},       // on the square, south of the fountain
    {"Panneau", {536, 352}},
    {"Marche", {608, 312}},        // in front of the market stall
    {"Scierie", {396, 240}},       // by the carpenter's log pile
    {"Fonderie", {820, 156}},      // beside the forge
    {"Cuisine", {644, 248}},       // beside the inn
    {"Apothicaire", {784, 284}},   // beside the apothecary's house
    {"Port", {680, 572}},          // at the end of the pier
    {"Liora", {648, 296}},         // behind her stall
    {"Bertin", {644, 516}},        // on the beach by the pier
    {"Alder", {706, 300}},         // at the apothecary's
    {"Nid", {304, 474}},           // in front of the barn
    {"EntreeCrypte", {160, 192}},  // just south of the ruins
    {"Stele", {160, 128}},         // in the middle of the ruins
};

struct Group {
    const char* name;
    std::vector<Vec2> points;
};

const std::vector<Group> GROUPS{
    {"Filons", {{852, 92}, {884, 124}, {860, 156}}},
    // The second glow carries the square's night light.
    {"Lueurs", {{140, 138}, {432, 288}, {664, 500}}},
    {"Vaches", {{120, 424}, {196, 448}}},
    {"Ruches", {{232, 228}, {262, 242}}},
    {"Breches", {{304, 368}, {664, 420}, {560, 136}, {840, 232}}},
    // In pedestal order: sun, moon, star, wave.
    {"Socles", {{120, 112}, {200, 112}, {120, 152}, {200, 152}}},
};

const std::vector<Place> RESIDENTS{
    {"Gaspard le forgeron", {804, 182}},
    {"Mila la charpentière", {372, 252}},
    {"Jeanne", {596, 458}},
    {"Paul le paysan", {352, 440}},
    {"Rose", {420, 452}},
};

constexpr const char* OAK = "spr_deco_tree_01";
constexpr const char* BIRCH = "spr_deco_tree_02";

struct Tree {
    Vec2 at;
    const char* sprite;
};

// Trunk foot of every hub tree. The two inside the ruins stay decorations.
const std::vector<Tree> TREES{
    // The forest north of the village.
    {{258, 90}, OAK}, {{262, 140}, BIRCH}, {{296, 80}, OAK}, {{326, 108}, BIRCH}, {{356, 76}, OAK},
    {{386, 118}, OAK}, {{414, 84}, BIRCH}, {{444, 112}, OAK}, {{452, 150}, BIRCH}, {{312, 146}, OAK},
    {{356, 150}, BIRCH}, {{404, 152}, OAK}, {{530, 84}, BIRCH}, {{560, 96}, OAK}, {{592, 78}, OAK},
    {{616, 110}, BIRCH}, {{648, 84}, OAK}, {{676, 118}, OAK}, {{700, 88}, BIRCH}, {{600, 150}, OAK},
    // Among the ruins.
    {{92, 160}, BIRCH}, {{226, 116}, OAK},
    // Around the village.
    {{76, 200}, OAK}, {{214, 296}, BIRCH}, {{200, 514}, OAK}, {{356, 512}, BIRCH}, {{448, 430}, OAK},
    {{520, 508}, OAK}, {{628, 456}, BIRCH}, {{692, 226}, OAK}, {{744, 380}, BIRCH}, {{880, 240}, OAK},
    {{884, 296}, BIRCH}, {{868, 392}, OAK}, {{892, 440}, BIRCH}, {{832, 500}, OAK},
};

struct Animal {
    Vec2 at;
    const char* kind;
};

const std::vector<Animal> ANIMALS{
    {{120, 250}, "duck"}, {{156, 258}, "duck"},  {{326, 484}, "bird"}, {{350, 470}, "bird"},
    {{150, 440}, "sheep"}, {{330, 500}, "pig"},  {{530, 250}, "bird"},
};

struct Piece {
    const char* name;
    Vec2 bottom_left;
};

constexpr std::array SCENERY{
    Piece{"fontaine", {472, 328}},
    Piece{"etal", {584, 304}},
    Piece{"auberge", {560, 256}},
    Piece{"maison_bleue", {712, 288}},  // the apothecary
    Piece{"forge", {736, 160}},
    Piece{"grange", {256, 456}},
    Piece{"maison_bleue", {280, 232}},  // the carpenter
    Piece{"rondins", {336, 236}},
    Piece{"maison_rouge", {376, 440}},  // Rose
    Piece{"maison_bleue", {552, 440}},  // Jeanne
    Piece{"maison_rouge", {776, 416}},
    Piece{"pilier", {84, 104}},
    Piece{"pilier", {224, 176}},
    Piece{"muret", {128, 88}},
    Piece{"muret", {84, 184}},
    Piece{"rocher", {872, 84}},
    Piece{"rocher", {896, 176}},
    Piece{"caillou", {828, 104}},
    Piece{"caillou", {900, 132}},
    Piece{"caisses", {704, 512}},
    Piece{"caisses", {720, 512}},
    Piece{"buisson", {424, 232}},
    Piece{"buisson", {520, 232}},
    Piece{"buisson", {64, 348}},
    Piece{"buisson", {870, 356}},
    Piece{"buisson", {700, 432}},
    Piece{"buisson", {392, 504}},
    Piece{"buisson", {846, 448}},
    Piece{"buisson", {244, 300}},
    // Planters at the corners of the square, crates by the stall.
    Piece{"buisson", {412, 272}},
    Piece{"buisson", {412, 374}},
    Piece{"buisson", {660, 374}},
    Piece{"caisses", {566, 304}},
};

constexpr bool known(const auto& pieces) {
    for (const Piece& p : pieces) {
        if (relief_catalog::index_of(p.name) < 0) return false;
    }
    return relief_catalog::index_of("cloture_h") >= 0 && relief_catalog::index_of("cloture_v") >= 0;
}
static_assert(known(SCENERY), "every scenery piece of the hub is one of the catalog's");

struct Route {
    const char* name;
    std::vector<Vec2> points;
};

// Along the roads, out from the square.
const std::vector<Route> ROUTES{
    {"ouest", {{448, 328}, {160, 328}, {160, 372}}},
    {"nord", {{488, 248}, {488, 176}, {256, 176}}},
    {"est", {{544, 328}, {848, 328}, {848, 184}}},
    {"sud", {{488, 384}, {488, 452}, {600, 486}, {672, 508}, {680, 528}}},
};

Value piece(TiledDocument& map, std::string_view name, Vec2 bottom_left) {
    const int index = relief_catalog::index_of(name);
    const relief_catalog::Piece& entry = relief_catalog::PIECES[static_cast<std::size_t>(index)];
    return map.tile_object(std::string(name), hub_tilesets::relief_gid(index), bottom_left, {entry.width, entry.height});
}

// The paddock fence, one length at a time, with the gate left open.
void fence(TiledDocument& map, std::vector<Value>& objects) {
    const Rect2& paddock = bourg_plan::PADDOCK;
    constexpr double STEP = 16;
    for (double x = paddock.position.x; x < paddock.end().x; x += STEP) {
        const bool gate = x >= bourg_plan::PADDOCK_GATE_LEFT && x < bourg_plan::PADDOCK_GATE_RIGHT;
        if (!gate) objects.push_back(piece(map, "cloture_h", {x, paddock.position.y + 8}));
        objects.push_back(piece(map, "cloture_h", {x, paddock.end().y + 8}));
    }
    for (double y = paddock.position.y; y < paddock.end().y; y += STEP) {
        objects.push_back(piece(map, "cloture_v", {paddock.position.x - 8, y + 16}));
        objects.push_back(piece(map, "cloture_v", {paddock.end().x - 8, y + 16}));
    }
}

}  // namespace

namespace bourg_places {

Value relief(TiledDocument& map) {
    std::vector<Value> objects;
    for (const Piece& p : SCENERY) objects.push_back(piece(map, p.name, p.bottom_left));
    fence(map, objects);
    return map.object_layer("Relief", std::move(objects));
}

Value collisions(TiledDocument& map) {
    // The fence's rails and posts, a rectangle per side.
    const Rect2& p = bourg_plan::PADDOCK;
    const double gate_left = bourg_plan::PADDOCK_GATE_LEFT;
    const double gate_right = bourg_plan::PADDOCK_GATE_RIGHT;
    std::vector<Value> objects{
        map.rectangle("cloture nord-ouest", {p.position.x, p.position.y - 2, gate_left - p.position.x, 9}),
        map.rectangle("cloture nord-est", {gate_right, p.position.y - 2, p.end().x - gate_right, 9}),
        map.rectangle("cloture sud", {p.position.x, p.end().y - 2, p.size.x, 9}),
        map.rectangle("cloture ouest", {p.position.x - 4, p.position.y, 8, p.size.y}),
        map.rectangle("cloture est", {p.end().x - 4, p.position.y, 8, p.size.y}),
    };
    return map.object_layer("Collisions", std::move(objects));
}

Value markers(TiledDocument& map) {
    std::vector<Value> layers;
    std::vector<Value> points;
    for (const Place& place : POINTS) points.push_back(map.point(place.name, place.at));
    layers.push_back(map.object_layer("Reperes", std::move(points)));
    for (const Group& group : GROUPS) {
        std::vector<Value> members;
        int n = 1;
        for (const Vec2 at : group.points) members.push_back(map.point(std::string(group.name) + " " + std::to_string(n++), at));
        layers.push_back(map.object_layer(group.name, std::move(members)));
    }
    std::vector<Value> residents;
    for (const Place& resident : RESIDENTS) residents.push_back(map.point(resident.name, resident.at));
    layers.push_back(map.object_layer("Habitants", std::move(residents)));
    std::vector<Value> trees;
    int n = 1;
    for (const Tree& tree : TREES) {
        trees.push_back(map.point("arbre " + std::to_string(n++), tree.at, {{"sprite", tree.sprite}}));
    }
    layers.push_back(map.object_layer("Arbres", std::move(trees)));
    std::vector<Value> animals;
    n = 1;
    for (const Animal& animal : ANIMALS) {
        animals.push_back(map.point(std::string(animal.kind) + " " + std::to_string(n++), animal.at, {{"kind", animal.kind}}));
    }
    layers.push_back(map.object_layer("Animaux", std::move(animals)));
    return map.group_layer("Reperes", std::move(layers));
}

Value routes(TiledDocument& map) {
    std::vector<Value> lines;
    for (const Route& route : ROUTES) lines.push_back(map.polyline(route.name, route.points));
    return map.object_layer("Routes", std::move(lines));
}

}  // namespace bourg_places
