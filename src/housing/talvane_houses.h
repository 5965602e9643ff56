#pragma once

#include <array>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_counts.h"
#include "engine/canvas/texture.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "housing/plot_entries.h"

// One ready-made house as the palette shows it.
struct HouseModel {
    std::string label;  // French display name
    Vec2i image;        // picture size in pixels
    ItemCounts cost;
};

// Where a house's door is on its picture.
struct HouseDoor {
    int column = 0;        // the door's centre, in pixels from the picture's left edge
    bool painted = false;  // the picture already shows the door
};

// The ready-made houses a player can place on the island, and where a house
// stands, where its door opens and where players are put passing through it.
// The house is only an outside picture with a body: its inside is the plot's
// level-1 room, sized by the plot's extensions and not by the model.
//
// Only `valid`, `label` and `cost` are meant for ids from outside; the rest
// take a model id that was checked, and answer an id outside the table as a
// house with no picture that takes no cells.
class TalvaneHouses {
public:
    TalvaneHouses() = delete;

    // Pictures are FOLDER + model id + ".png" in the game data.
    static constexpr std::string_view FOLDER = "assets/licensed/sunnyside/buildings/";

    // Palette order.
    static const std::vector<std::string>& ORDER();
    static const OrderedMap<std::string, HouseModel>& MODELS();
    static const OrderedMap<std::string, HouseDoor>& DOORS();

    // True for a text naming a model; any other value is false.
    static bool valid(const Value& value);
    static bool valid(std::string_view model);
    // Texts of every other type (std::string, literals) go to the text form.
    template <typename Text>
        requires(std::convertible_to<const Text&, std::string_view> && !std::same_as<Text, Value>)
    static bool valid(const Text& model) {
        return valid(std::string_view(model));
    }

    // "Maison" for anything that is not a model.
    static std::string label(std::string_view model);
    // Empty for anything that is not a model.
    static ItemCounts cost(std::string_view model);
    static Vec2i image_size(std::string_view model);

    // The game path of the model's picture; nothing for an id outside the
    // table, so no outside text ever becomes a file name.
    static std::optional<std::string> texture_path(std::string_view model);
    // The model's picture, decoded once per path; null for an id outside the
    // table (the data is never consulted) or a picture that cannot be read.
    static TextureRef texture(std::string_view model);
    // Forgets the decoded pictures (after a package is mounted, or in tests).
    static void clear_textures();

    // Cells the house takes on the plot: its picture's width, and the lower
    // 58 % of its height (the front wall that stands on the ground), each
    // rounded up to whole cells, at least two rows.
    static Vec2i footprint(std::string_view model);
    // Row by row from the anchor (the footprint's top-left cell).
    static std::vector<Vec2i> cells(Vec2i anchor, std::string_view model);
    // The door's x in pixels from the footprint's left edge.
    static int door_x(std::string_view model);
    static bool door_painted(std::string_view model);
    // The cell just below the footprint, under the door.
    static Vec2i door_cell(Vec2i anchor, std::string_view model);

    // World point at the middle of the footprint's bottom edge: the picture's
    // bottom centre stands there.
    static Vec2 base_point(int slot, Vec2i anchor, std::string_view model);
    // Where a player leaving the house is put: under the door, 8 px in front.
    static Vec2 outside_door(int slot, const PlotHouse& house);
    // Where a player entering is put: the middle of the level-1 room's bottom
    // edge, 8 px inside, for the room size recorded for the slot.
    static Vec2 inside_door(int slot);
    // The two cells of a room's bottom row left open as its entrance.
    static std::array<Vec2i, 2> door_cells(Vec2i room);
};
