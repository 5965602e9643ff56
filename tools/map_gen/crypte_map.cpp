/*
 * Holds the crypt's plan in cell coordinates and turns it into a Tiled map. The plan is built once
 * and shared, so a check run on layout() sees the same cells that document() writes. Rooms and
 * halls become rectangles, the rest become points at cell centres, and both are scaled to pixels
 * on the way out.
 */
#include "crypte_map.h"

#include <string>

#include "tiled_document.h"

namespace {

constexpr int CELL = 16;

CryptLayout make_layout() {
    CryptLayout crypt;
    crypt.rooms = {
        {2, 2, 8, 7},     // the keeper's hall, where the stairs come down
        {13, 2, 11, 9},   // the hall of plates
        {27, 2, 6, 8},    // the rune chamber
        {23, 13, 10, 8},  // the guardian's vault
    };
    // Halls fill the gaps between rooms exactly: the first covers columns 10 to 12, where the
    // keeper's hall ends at column 9 and the hall of plates starts at 13.
    crypt.halls = {
        {10, 5, 3, 2},  // keeper's hall to the plates
        {24, 5, 3, 2},  // through the portcullis
        {29, 10, 2, 3}, // down through the guardian's door
    };
    crypt.points = {
        {"Arrivee", {5, 6}}, {"Sortie", {3, 7}},   {"Veilleur", {8, 3}}, {"MurRunique", {31, 3}},
        {"Levier", {27, 9}}, {"Gardien", {27, 16}}, {"Coffre", {31, 19}},
    };
    // Each block needs a push one way and then another to reach a plate.
    crypt.blocks = {{15, 4}, {21, 8}};
    crypt.plates = {{18, 8}, {19, 5}};
    // Spans both rows of the second hall; with one row left out the player could walk round it.
    crypt.gate = {{25, 5}, {25, 6}};
    crypt.door = {{29, 11}, {30, 11}};
    return crypt;
}

// Cell (5, 6) gives (88, 104).
Vec2 centre(Vec2i cell) {
    return {cell.x * CELL + CELL / 2.0, cell.y * CELL + CELL / 2.0};
}

// Cells {2, 2, 8, 7} become 128 x 112 px at (32, 32).
Rect2 frame(const Rect2i& cells) {
    return Rect2(cells.position.x * CELL, cells.position.y * CELL, cells.size.x * CELL, cells.size.y * CELL);
}

Value frames(TiledDocument& map, const char* layer, const char* what, const std::vector<Rect2i>& cells) {
    std::vector<Value> objects;
    int n = 1;
    for (const Rect2i& rect : cells) objects.push_back(map.rectangle(std::string(what) + " " + std::to_string(n++), frame(rect)));
    return map.object_layer(layer, std::move(objects));
}

Value cells(TiledDocument& map, const char* layer, const char* what, const std::vector<Vec2i>& list) {
    std::vector<Value> objects;
    int n = 1;
    for (const Vec2i cell : list) objects.push_back(map.point(std::string(what) + " " + std::to_string(n++), centre(cell)));
    return map.object_layer(layer, std::move(objects));
}

}  // namespace

namespace crypte_map {

const CryptLayout& layout() {
    static const CryptLayout crypt = make_layout();
    return crypt;
}

Value document() {
    const CryptLayout& crypt = layout();
    TiledDocument map(CryptLayout::SIZE);
    std::vector<Value> layers;
    layers.push_back(frames(map, "Salles", "salle", crypt.rooms));
    layers.push_back(frames(map, "Couloirs", "couloir", crypt.halls));
    std::vector<Value> points;
    for (const auto& [name, cell] : crypt.points) points.push_back(map.point(name, centre(cell)));
    std::vector<Value> markers;
    markers.push_back(map.object_layer("Reperes", std::move(points)));
    markers.push_back(cells(map, "Blocs", "bloc", crypt.blocks));
    markers.push_back(cells(map, "Dalles", "dalle", crypt.plates));
    markers.push_back(cells(map, "Grille", "grille", crypt.gate));
    markers.push_back(cells(map, "Porte", "porte", crypt.door));
    // Its children are made before it, so the group takes a later layer id than theirs.
    layers.push_back(map.group_layer("Reperes", std::move(markers)));
    // Comes last, because map records the next free ids.
    return map.map(std::move(layers));
}

}  // namespace crypte_map
