/*
 * Looks up the ready-made houses in two fixed tables keyed by the same model ids, one for label,
 * picture size and cost and one for the door, and derives their geometry. The picture size gives
 * the footprint, and the footprint in turn gives the covered cells, the door's position and the
 * world point the house stands on. These figures come from the tables and not from decoded
 * pictures, so they hold even when a picture cannot be loaded. World points add the plot origins
 * and the recorded room size kept by TalvanePlot.
 */
#include "housing/talvane_houses.h"

#include <algorithm>

#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/vfs/cache_registry.h"
#include "housing/talvane_plot.h"

namespace {

constexpr int CELL = 16;
// Share of a picture's height that stands on the ground, in hundredths, so
// the footprint rounds in whole numbers rather than in binary fractions.
constexpr int GROUND_PERCENT = 58;
// A floor for low pictures: one 27 px high or less would otherwise round to a single row (27 * 58
// = 1566, under 1600).
constexpr int MIN_FOOTPRINT_ROWS = 2;

HouseModel model(std::string label, Vec2i image, int64_t planks, int64_t iron) {
    ItemCounts cost{{"planks", planks}};
    // A model without iron gets no iron entry at all, rather than an entry of zero; the cabane's
    // cost therefore lists planks alone.
    if (iron > 0) cost.set("iron_ingot", iron);
    return HouseModel{std::move(label), image, std::move(cost)};
}

const HouseModel* find_model(std::string_view id) { return TalvaneHouses::MODELS().find(id); }

// The first call creates the cache and registers its clearing under "houses". Going through this
// function keeps the two together, whichever of loading or clearing comes first.
TextureCache& pictures() {
    static TextureCache cache;
    [[maybe_unused]] static const bool registered = CacheRegistry::add("houses", &TalvaneHouses::clear_textures);
    return cache;
}

// Rounds up by adding b - 1 before the floor division, so b must be positive: 48 by 16 gives 3, 49
// by 16 gives 4.
int ceil_div(int a, int b) { return static_cast<int>(det::floor_div(a + b - 1, b)); }

}  // namespace

// The ids are copied from MODELS once, so the order of that table's rows is the palette order, and
// a model added there needs no second entry here.
const std::vector<std::string>& TalvaneHouses::ORDER() {
    static const std::vector<std::string> order = [] {
        std::vector<std::string> ids;
        for (const auto& [id, house] : MODELS()) ids.push_back(id);
        return ids;
    }();
    return order;
}

const OrderedMap<std::string, HouseModel>& TalvaneHouses::MODELS() {
    static const OrderedMap<std::string, HouseModel> models{
        {"cabane", model("Cabane", {32, 43}, 12, 0)},
        {"maison_verte", model("Maison verte", {48, 54}, 24, 2)},
        {"maison_rose", model("Maison rose", {48, 54}, 24, 2)},
        {"maison_pignon", model("Maison à pignon", {48, 73}, 30, 3)},
        {"maison_bleue", model("Maison bleue", {64, 54}, 36, 4)},
        {"maison_bleue_haute", model("Grande maison bleue", {64, 64}, 40, 4)},
        {"maison_rouge", model("Maison rouge", {64, 70}, 40, 4)},
        {"maison_rouge_haute", model("Grande maison rouge", {64, 80}, 44, 5)},
        {"maison_verte_haute", model("Grande maison verte", {64, 80}, 44, 5)},
        {"maison_orange", model("Maison orange", {80, 70}, 48, 6)},
        {"longere_rouge", model("Longère rouge", {80, 54}, 48, 6)},
        {"maison_violette", model("Manoir violet", {80, 86}, 56, 8)},
    };
    return models;
}

// Keep the ids in step with MODELS. A model missing here still works, but is taken to have an
// unpainted door at the middle of its picture.
const OrderedMap<std::string, HouseDoor>& TalvaneHouses::DOORS() {
    static const OrderedMap<std::string, HouseDoor> doors{
        {"cabane", {16, true}},
        {"maison_verte", {32, true}},
        {"maison_rose", {32, true}},
        {"maison_pignon", {24, false}},
        {"maison_bleue", {32, true}},
        {"maison_bleue_haute", {31, true}},
        {"maison_rouge", {16, true}},
        {"maison_rouge_haute", {32, false}},
        {"maison_verte_haute", {32, false}},
        {"maison_orange", {16, true}},
        {"longere_rouge", {40, false}},
        {"maison_violette", {48, true}},
    };
    return doors;
}

bool TalvaneHouses::valid(const Value& value) {
    return value.is_string() && valid(std::string_view(value.get_ref<const std::string&>()));
}

bool TalvaneHouses::valid(std::string_view model) { return find_model(model) != nullptr; }

std::string TalvaneHouses::label(std::string_view model) {
    const HouseModel* house = find_model(model);
    return house ? house->label : "Maison";
}

ItemCounts TalvaneHouses::cost(std::string_view model) {
    const HouseModel* house = find_model(model);
    return house ? house->cost : ItemCounts{};
}

Vec2i TalvaneHouses::image_size(std::string_view model) {
    const HouseModel* house = find_model(model);
    return house ? house->image : Vec2i{};
}

std::optional<std::string> TalvaneHouses::texture_path(std::string_view model) {
    // The check comes before the path is built, because the id is pasted into it as it stands.
    if (!valid(model)) return std::nullopt;
    std::string path(FOLDER);
    path.append(model).append(".png");
    return path;
}

TextureRef TalvaneHouses::texture(std::string_view model) {
    const std::optional<std::string> path = texture_path(model);
    return path ? pictures().load(*path) : nullptr;
}

void TalvaneHouses::clear_textures() { pictures().clear(); }

Vec2i TalvaneHouses::footprint(std::string_view model) {
    if (!valid(model)) return {};
    const Vec2i image = image_size(model);
    // Pixels times percent are divided by 100 * 16 = 1600 in one step, so rounding happens once.
    // The cabane, 43 px high, gives 2494 / 1600, hence 2 rows; maison_violette, 86 px high, gives
    // 4988 / 1600, hence 4.
    const int rows = ceil_div(image.y * GROUND_PERCENT, 100 * CELL);
    return {ceil_div(image.x, CELL), std::max(rows, MIN_FOOTPRINT_ROWS)};
}

std::vector<Vec2i> TalvaneHouses::cells(Vec2i anchor, std::string_view model) {
    const Vec2i size = footprint(model);
    std::vector<Vec2i> out;
    // An unknown model has a 0 by 0 footprint, so nothing is reserved and the list comes back
    // empty.
    out.reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) out.push_back(anchor + Vec2i{x, y});
    return out;
}

int TalvaneHouses::door_x(std::string_view model) {
    if (!valid(model)) return 0;
    const int width = image_size(model).x;
    const HouseDoor* door = DOORS().find(model);
    const int column = door ? door->column : width / 2;
    // The picture is centred on the footprint, which may be wider.
    return (footprint(model).x * CELL - width) / 2 + column;
}

bool TalvaneHouses::door_painted(std::string_view model) {
    const HouseDoor* door = DOORS().find(model);
    return door && door->painted;
}

Vec2i TalvaneHouses::door_cell(Vec2i anchor, std::string_view model) {
    const Vec2i size = footprint(model);
    // The inner max keeps the clamp's bounds in order for an empty footprint. For
    // maison_bleue_haute, door x 31 falls in column 1 of 4.
    const int column = std::clamp(door_x(model) / CELL, 0, std::max(size.x - 1, 0));
    return anchor + Vec2i{column, size.y};
}

// Half a cell per column reaches the middle, a whole cell per row the bottom. A cabane (2 by 2)
// anchored at 3,4 stands at 64,96 from the plot's origin.
Vec2 TalvaneHouses::base_point(int slot, Vec2i anchor, std::string_view model) {
    const Vec2i size = footprint(model);
    const Vec2 offset{anchor.x * 16.0 + size.x * 8.0, anchor.y * 16.0 + size.y * 16.0};
    return TalvanePlot::origin(slot) + offset;
}

// Takes x from the door and y from the base point, since the door need not be at the middle of the
// house.
Vec2 TalvaneHouses::outside_door(int slot, const PlotHouse& house) {
    const double x = TalvanePlot::origin(slot).x + house.cell.x * 16.0 + door_x(house.model);
    return {x, base_point(slot, house.cell, house.model).y + 8.0};
}

Vec2 TalvaneHouses::inside_door(int slot) {
    const Vec2i room = TalvanePlot::room_size_of(slot);
    return TalvanePlot::interior_origin(slot) + Vec2{room.x * 8.0, room.y * 16.0 - 8.0};
}

std::array<Vec2i, 2> TalvaneHouses::door_cells(Vec2i room) {
    // For a room 8 wide the open columns are 3 and 4, meeting at 64 px, which is also the x of
    // inside_door. At an odd width of 7 they are 2 and 3, and inside_door's 56 px is the middle of
    // column 3.
    const int middle = static_cast<int>(det::floor_div(room.x, 2));
    return {Vec2i{middle - 1, room.y - 1}, Vec2i{middle, room.y - 1}};
}
