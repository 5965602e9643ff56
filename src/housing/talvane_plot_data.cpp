/*
 * Turns a plot record into its stored JSON form and back. Reading enters at apply_data, which
 * hands the text to _read; that fills a separate candidate and calls copy_from only after the
 * whole text has passed, so a refusal leaves the record as it was. The small readers return
 * nullopt at the first unsound entry, and _read turns that into a reason. Floors must be read
 * before the edges that are checked against them, and stairs, furniture and roofs are judged
 * together at the end, by either the older or the current rules. The upper layers go back through
 * apply_data as if each were a small plot of its own.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/item_counts.h"
#include "engine/core/json.h"
#include "engine/core/utf8.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"

// The stored form is read strictly and rebuilt entry by entry, so a record
// read from any accepted text writes one canonical text: keys in a fixed
// order, numbers as integers, optional fields present or dropped by rule.

namespace {

// Compared with utf8::length, not with the byte size of the string, so accented letters do not use
// up the allowance faster.
constexpr std::size_t MAX_LABEL = 20;
constexpr std::size_t MAX_FLOOR_CELLS = 100;
// A 10 x 10 grid has 11 lines of 10 edges in each direction, 110 + 110 = 220, so a full grid still
// fits.
constexpr std::size_t MAX_EDGES = 220;
constexpr std::size_t MAX_ROOFS = 100;
constexpr std::size_t MAX_STAIRS = 32;
constexpr std::size_t MAX_PIECES = TalvanePlot::MAX_PIECES;
constexpr int64_t MAX_ROTATION = 3;
// Reals are cut toward zero to a whole format number; anything larger than
// this is simply a later format.
constexpr double FORMAT_CEILING = 1e9;

// The first format kept walls and doors on the floor cells themselves.
constexpr int64_t FIRST_FORMAT = 1;
// Refund for one wall or door of the first format. _migrate_edges divides it when the piece
// becomes two edges, so the total paid back stays 2.
constexpr int64_t FORMAT1_PIECE_PLANKS = 2;

// The value of `key` when present; `fallback` when the key is absent. The
// caller then checks its type.
const Value& field_or(const Value& object, std::string_view key, const Value& fallback) {
    // The result refers to the object or to `fallback` itself, never to a copy. A caller that
    // keeps the reference or its address must pass a fallback that outlives it, which is what
    // empty_object() is for.
    const Value* found = json_field(object, key);
    return found ? *found : fallback;
}

// One shared object that lives as long as the program, so _read can store its address in arrays of
// pointers next to pointers into the data.
const Value& empty_object() {
    static const Value empty = Value::object();
    return empty;
}

// The size is checked before the caller walks the entries, so an oversized object is refused
// without reading them.
bool is_dictionary(const Value& value, std::size_t max_entries) {
    return value.is_object() && value.size() <= max_entries;
}

// The range check comes before the narrowing cast, which therefore loses nothing as long as `lo`
// and `hi` themselves fit an int.
std::optional<int> whole_int(const Value& object, std::string_view key, int64_t lo, int64_t hi) {
    const std::optional<int64_t> value = json_whole(object, key, lo, hi);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// Nothing for a value that is not a number (or not finite); otherwise the
// number cut toward zero, kept within a bound no format will ever reach.
std::optional<int64_t> read_format(const Value& data) {
    const Value* value = json_field(data, "format");
    if (!value) return FIRST_FORMAT;
    const std::optional<double> number = num::finite(*value);
    if (!number) return std::nullopt;
    // Clamping has to come before the cast, because casting a double outside the int64_t range is
    // undefined. 2.9 becomes 2, and 1e300 becomes 1000000000.
    return static_cast<int64_t>(std::trunc(std::clamp(*number, -FORMAT_CEILING, FORMAT_CEILING)));
}

// A floor cell of an older layer. Layers stored with their edges hold bare
// floors; the first format also kept a wall or door piece on the cell.
std::optional<LegacyFloorCell> read_floor_cell(const Value& entry, bool with_edges) {
    // All four fields must be present and agree, but only the rotation is kept. A wall or door on
    // a first-format cell is checked here and then read again from the raw entry by
    // _migrate_edges.
    if (!entry.is_object()) return std::nullopt;
    const std::optional<bool> is_floor = json_bool(entry, "floor");
    const std::optional<std::string> piece = json_text(entry, "piece");
    const std::optional<int> rotation = whole_int(entry, "rotation", 0, MAX_ROTATION);
    const std::optional<bool> open = json_bool(entry, "open");
    if (!is_floor || !*is_floor || !piece || !rotation || !open) return std::nullopt;
    if (*piece != "" && *piece != "wall" && *piece != "door") return std::nullopt;
    if (*open && *piece != "door") return std::nullopt;
    // Once a layer has its own edges, a piece on the cell would describe the same wall twice, so
    // only "" and closed are accepted.
    if (with_edges && (!piece->empty() || *open)) return std::nullopt;
    return LegacyFloorCell{*rotation};
}

// `floor` must already hold the cells of the same layer, because an edge counts only if a floor
// lies on at least one of its two sides. An outer wall has floor on one side, an inner wall on
// both.
std::optional<LegacyEdge> read_edge(const std::string& edge_key, const Value& entry, const LegacyCells& floor) {
    if (!TalvanePlot::_valid_edge_key(edge_key) || !entry.is_object()) return std::nullopt;
    const std::optional<std::string> piece = json_text(entry, "piece");
    const std::optional<bool> open = json_bool(entry, "open");
    const Value* refund_value = json_field(entry, "refund");
    if (!piece || (*piece != "wall" && *piece != "door") || !open || !refund_value) return std::nullopt;
    if (*open && *piece == "wall") return std::nullopt;
    std::optional<ItemCounts> refund = item_counts_from_value(*refund_value);
    if (!refund) return std::nullopt;
    const auto sides = TalvanePlot::adjacent_cells(edge_key);
    if (!sides) return std::nullopt;
    if (!floor.contains(TalvanePlot::key(sides->first)) && !floor.contains(TalvanePlot::key(sides->second))) {
        return std::nullopt;
    }
    return LegacyEdge{*piece, *open, std::move(*refund)};
}

// Refuses the whole level at the first bad piece. It checks the key, the kind and the rotation
// only; overlaps and support are judged after all levels are in the candidate.
std::optional<FurnitureLevel> read_furniture_level(const Value& data, int level) {
    if (!is_dictionary(data, MAX_PIECES)) return std::nullopt;
    FurnitureLevel pieces;
    for (const auto& [piece_key, entry] : data.items()) {
        // Exactly one colon is allowed. What stands before it is not looked at here; the
        // comparison with the rebuilt key below settles both the kind and the spelling of the
        // cell.
        const std::size_t colon = piece_key.find(':');
        if (colon == std::string::npos || piece_key.find(':', colon + 1) != std::string::npos) return std::nullopt;
        const std::string_view cell_text = std::string_view(piece_key).substr(colon + 1);
        if (!TalvanePlot::_valid_furniture_cell_key(cell_text, level) || !entry.is_object()) return std::nullopt;
        const std::optional<std::string> kind = json_text(entry, "kind");
        if (!kind || !TalvaneFurniture::ITEMS().contains(*kind)) return std::nullopt;
        // Coordinates come from a checked key, so rebuilding it cannot overflow.
        if (TalvaneFurniture::key(*kind, *TalvanePlot::coordinate(cell_text)) != piece_key) return std::nullopt;
        const std::optional<int> rotation = whole_int(entry, "rotation", 0, MAX_ROTATION);
        if (!rotation) return std::nullopt;
        // The last value is the default for `lit`: a torch stored without the field burns. For
        // other kinds a stored "lit" is ignored, and piece_to_value does not write it back.
        FurniturePiece piece{*kind, *rotation, true};
        if (*kind == "torch") {
            if (const Value* lit = json_field(entry, "lit")) {
                if (!lit->is_boolean()) return std::nullopt;
                piece.lit = lit->get<bool>();
            }
        }
        pieces.set(piece_key, std::move(piece));
    }
    return pieces;
}

std::optional<std::array<FurnitureLevel, TalvanePlot::FLOORS>> read_furniture(const Value* data) {
    std::array<FurnitureLevel, TalvanePlot::FLOORS> levels;
    if (!data) return levels;
    // The exact count together with the lookup of each level below rules out extra keys: if "0" to
    // "3" are all found among four entries, there is no room for a fifth.
    if (!data->is_object() || data->size() != TalvanePlot::FLOORS) return std::nullopt;
    for (int level = 0; level < TalvanePlot::FLOORS; ++level) {
        const Value* entries = json_field(*data, std::to_string(level));
        if (!entries) return std::nullopt;
        std::optional<FurnitureLevel> pieces = read_furniture_level(*entries, level);
        if (!pieces) return std::nullopt;
        levels[static_cast<std::size_t>(level)] = std::move(*pieces);
    }
    return levels;
}

// Reads the shape of the entries only. Whether a roof has a floor under it and nothing above it is
// decided by legacy_validation_error, once the floors of all levels are known.
std::optional<LegacyRoofs> read_roofs(const Value& data) {
    if (!is_dictionary(data, MAX_ROOFS)) return std::nullopt;
    LegacyRoofs roofs;
    for (const auto& [cell_key, entry] : data.items()) {
        if (!TalvanePlot::_valid_cell_key(cell_key)) return std::nullopt;
        const std::optional<int> level = whole_int(entry, "level", 0, TalvanePlot::FLOORS - 1);
        const std::optional<int> rotation = whole_int(entry, "rotation", 0, MAX_ROTATION);
        if (!level || !rotation) return std::nullopt;
        roofs.set(cell_key, LegacyRoof{*level, *rotation});
    }
    return roofs;
}

// Absent is no house; {} is no house; anything else must name a model and
// an anchor cell in the yard.
std::optional<std::optional<PlotHouse>> read_house(const Value* data) {
    // The outer optional says whether the data is sound, the inner one whether there is a house.
    // The inner type has to be spelled out in these returns, since a bare {} or nullopt would mean
    // a refusal.
    if (!data) return std::optional<PlotHouse>{};
    if (!data->is_object()) return std::nullopt;
    if (data->empty()) return std::optional<PlotHouse>{};
    const Value* model = json_field(*data, "model");
    const std::optional<std::string> cell_text = json_text(*data, "cell");
    if (!model || !TalvaneHouses::valid(*model) || !cell_text) return std::nullopt;
    const std::optional<Vec2i> cell = TalvanePlot::coordinate(*cell_text);
    if (!cell || !TalvanePlot::YARD.has_point(*cell)) return std::nullopt;
    return std::optional<PlotHouse>{PlotHouse{model->get<std::string>(), *cell}};
}

// Checks that each key is a coordinate and each kind is one of the two known words. Whether the
// tiles suit the plot as a whole is not decided here.
std::optional<PlotLand> read_land(const Value& data) {
    if (!is_dictionary(data, static_cast<std::size_t>(TalvanePlot::MAX_LAND))) return std::nullopt;
    PlotLand land;
    for (const auto& [tile_key, kind] : data.items()) {
        if (!TalvanePlot::coordinate(tile_key) || !kind.is_string()) return std::nullopt;
        const std::string& text = kind.get_ref<const std::string&>();
        if (text != "land" && text != "bridge") return std::nullopt;
        land.set(tile_key, text);
    }
    return land;
}

Value cells_to_value(const LegacyCells& cells) {
    Value out = Value::object();
    for (const auto& [cell_key, cell] : cells) {
        // The constant fields are required, not decoration: read_floor_cell refuses a cell that
        // lacks one of them, or that carries a piece while the layer has edges.
        out[cell_key] = Value{{"floor", true}, {"piece", ""}, {"rotation", cell.rotation}, {"open", false}};
    }
    return out;
}

Value edges_to_value(const LegacyEdges& edges) {
    Value out = Value::object();
    for (const auto& [edge_key, edge] : edges) {
        out[edge_key] = Value{{"piece", edge.piece}, {"open", edge.open}, {"refund", item_counts_to_value(edge.refund)}};
    }
    return out;
}

Value stairs_to_value(const LegacyStairs& stairs) {
    Value out = Value::object();
    for (const auto& [cell_key, stair] : stairs) out[cell_key] = Value{{"rotation", stair.rotation}};
    return out;
}

// Writes the same three keys that _read demands for levels 2 and 3, even when the layer is empty,
// since a missing one makes the whole text unsound.
Value layer_to_value(const LegacyLayer& layer) {
    Value out = Value::object();
    out["cells"] = cells_to_value(layer.cells);
    out["edges"] = edges_to_value(layer.edges);
    out["stairs"] = stairs_to_value(layer.stairs);
    return out;
}

Value piece_to_value(const FurniturePiece& piece) {
    Value out = Value::object();
    out["kind"] = piece.kind;
    out["rotation"] = piece.rotation;
    if (piece.kind == "torch") out["lit"] = piece.lit;
    return out;
}

}  // namespace

// Writes each top-level field even when it is empty or zero, and the current FORMAT whatever
// format the record was read from. The order of the assignments is the order of the canonical
// text, so a new field's place matters.
Value TalvanePlot::to_data() const {
    Value out = Value::object();
    out["format"] = FORMAT;
    out["house"] = house ? Value{{"model", house->model}, {"cell", key(house->cell)}} : Value::object();
    out["slot"] = slot;
    out["owner_label"] = owner_label;
    out["revision"] = revision;
    out["cells"] = cells_to_value(cells);
    out["edges"] = edges_to_value(edges);
    out["upper_cells"] = cells_to_value(upper_cells);
    out["upper_edges"] = edges_to_value(upper_edges);
    out["stairs"] = stairs_to_value(stairs);
    Value roof_entries = Value::object();
    for (const auto& [cell_key, roof] : roofs) {
        roof_entries[cell_key] = Value{{"level", roof.level}, {"rotation", roof.rotation}};
    }
    out["roofs"] = std::move(roof_entries);
    out["upper_stairs"] = stairs_to_value(upper_stairs);
    // Index 0 holds level 2 and index 1 holds level 3; _read uses the same shift of two.
    out["higher_levels"] = Value{{"2", layer_to_value(higher_levels[0])}, {"3", layer_to_value(higher_levels[1])}};
    Value levels = Value::object();
    for (int level = 0; level < FLOORS; ++level) {
        Value pieces = Value::object();
        for (const auto& [piece_key, piece] : furniture[static_cast<std::size_t>(level)]) {
            pieces[piece_key] = piece_to_value(piece);
        }
        levels[std::to_string(level)] = std::move(pieces);
    }
    out["furniture"] = std::move(levels);
    out["garden"] = TalvaneGarden::to_data(garden);
    out["extension"] = extension;
    out["floors"] = floors;
    Value tiles = Value::object();
    for (const auto& [tile_key, kind] : land) tiles[tile_key] = kind;
    out["land"] = std::move(tiles);
    return out;
}

// Accepts any valid cells with a rotation of 0 to 3. Floors under the stairs, free landings and
// walls in the way are checked later by legacy_validation_error.
std::optional<LegacyStairs> TalvanePlot::_parse_steps(const Value& data) {
    if (!is_dictionary(data, MAX_STAIRS)) return std::nullopt;
    LegacyStairs steps;
    for (const auto& [cell_key, entry] : data.items()) {
        if (!_valid_cell_key(cell_key)) return std::nullopt;
        const std::optional<int> rotation = whole_int(entry, "rotation", 0, MAX_ROTATION);
        if (!rotation) return std::nullopt;
        steps.set(cell_key, LegacyStair{*rotation});
    }
    return steps;
}

// Dresses an upper layer as a small plot so that one reader serves all levels. The header carries
// the ground plot's slot, which makes the rule against floors without a slot hold for upper layers
// too. With `internal_level` set, _read stops after cells and edges. Only those two members of the
// returned record are of use to the caller.
std::optional<TalvanePlot> TalvanePlot::_parse_layer(const Value& cells, const Value& edges, const Value& header) {
    Value layer = Value::object();
    for (const char* name : {"slot", "owner_label", "revision"}) {
        if (const Value* value = json_field(header, name)) layer[name] = *value;
    }
    layer["cells"] = cells;
    layer["edges"] = edges;
    TalvanePlot record;
    if (!record.apply_data(layer, true)) return std::nullopt;
    return record;
}

// Turns the pieces stored on first-format cells into edges. With `follow_outline`, a piece goes to
// the sides of its cell that have no floor beyond them, as the outer wall of a house would.
LegacyEdges TalvanePlot::_migrate_edges(const Value& cells, bool follow_outline) {
    LegacyEdges out;
    if (!cells.is_object()) return out;
    for (const auto& [cell_key, entry] : cells.items()) {
        const std::optional<Vec2i> cell = coordinate(cell_key);
        const std::optional<std::string> piece = json_text(entry, "piece");
        // Bare floors end here, as they have no piece to place. _read has already passed each
        // entry through read_floor_cell, so the other conditions guard against nothing it would
        // send.
        if (!cell || !piece || (*piece != "wall" && *piece != "door")) continue;
        const bool door = *piece == "door";
        const int rotation = whole_int(entry, "rotation", 0, MAX_ROTATION).value_or(0);

        std::vector<int> sides;
        if (follow_outline) {
            for (int side = 0; side < 4; ++side) {
                // Format-1 cells lie in the 10 x 10 grid, so a neighbour key always exists.
                const Vec2i next = *cell + DIRECTIONS[static_cast<std::size_t>(side)];
                if (!cells.contains(key(next))) sides.push_back(side);
            }
        }
        // A door takes one side only: its own rotation if that side is on the outline, otherwise
        // the lowest-numbered one. With outline sides 0 and 3, a door of rotation 3 stays on 3 and
        // one of rotation 2 moves to 0.
        if (door && !sides.empty()) {
            const bool own = std::find(sides.begin(), sides.end(), rotation) != sides.end();
            sides = {own ? rotation : sides.front()};
        }
        // A corner cell has two outline sides and gets a wall on both. With none, or with three or
        // four, the outline does not settle the place, so the stored rotation does.
        if (sides.empty() || sides.size() > 2) sides = {follow_outline ? rotation : 0};

        int64_t planks_left = FORMAT1_PIECE_PLANKS;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const auto serving = static_cast<int64_t>(sides.size() - i);
            // Divides what is left by the sides still to serve, rounding up, so the shares add up
            // exactly. Two sides get (2 + 1) / 2 = 1 and then (1 + 0) / 1 = 1; a single side gets
            // 2.
            const int64_t share = (planks_left + serving - 1) / serving;
            planks_left -= share;
            ItemCounts refund;
            if (share > 0) refund.set("planks", share);
            // A door has been narrowed to one side by now, so its ingot is counted once.
            if (door) refund.set("iron_ingot", 1);
            const std::string edge = edge_key(*cell, sides[i]);
            // Pieces of two neighbouring cells can land on the same edge. The first one keeps its
            // kind and open state, and the refund of the second is added to it so that nothing
            // paid is lost.
            if (LegacyEdge* earlier = out.find(edge)) {
                for (const auto& [id, count] : refund) earlier->refund.set(id, earlier->refund.get(id, 0) + count);
                continue;
            }
            const bool open = door && json_bool(entry, "open").value_or(false);
            out.set(edge, LegacyEdge{*piece, open, std::move(refund)});
        }
    }
    return out;
}

// An empty reason from _read means success. `refusal` may be null, and it is written only when the
// data is refused.
bool TalvanePlot::apply_data(const Value& data, bool internal_level, std::string* refusal) {
    std::string why = _read(data, internal_level);
    if (why.empty()) return true;
    if (refusal) *refusal = std::move(why);
    return false;
}

// Returns an empty text when the record was taken over, otherwise the first rule broken. Reasons
// must therefore never be empty.
std::string TalvanePlot::_read(const Value& data, bool internal_level) {
    if (!data.is_object()) return "not an object";
    // A layer carries no "format" of its own. Treating it as current makes its "edges" compulsory,
    // so a layer never reaches the migration below.
    const std::optional<int64_t> format = internal_level ? std::optional<int64_t>{FORMAT} : read_format(data);
    if (!format) return "\"format\" must be a finite number";

    const std::optional<int64_t> read_slot = json_whole(data, "slot", -1, SLOT_COUNT - 1);
    const std::optional<int64_t> read_revision = json_whole(data, "revision", 0, num::MAX_REVISION);
    const std::optional<std::string> label = json_text(data, "owner_label");
    if (!read_slot) return "\"slot\" must be a whole number from -1 to 15";
    if (!read_revision) return "\"revision\" must be a whole number within the revision bound";
    // Validity is tested before the length, so that characters are counted only in well-formed
    // text.
    if (!label || !utf8::is_valid(*label) || utf8::length(*label) > MAX_LABEL) {
        return "\"owner_label\" must be a text of at most 20 characters";
    }

    const Value* raw_cells = json_field(data, "cells");
    if (!raw_cells || !is_dictionary(*raw_cells, MAX_FLOOR_CELLS)) return "\"cells\" must be an object of at most 100 floor cells";
    // The absence of this field, not the format number, selects the migration. A text of format 1
    // that does have "edges" is read through them, and its cells must then be bare.
    const Value* raw_edges = json_field(data, "edges");
    // Only the first format stored walls on the cells and no edges.
    if (!raw_edges && *format > FIRST_FORMAT) return "\"edges\" is missing";
    LegacyCells floor;
    for (const auto& [cell_key, entry] : raw_cells->items()) {
        if (!_valid_cell_key(cell_key)) return "\"cells\": a key is not a cell of the plot grid";
        const std::optional<LegacyFloorCell> cell = read_floor_cell(entry, raw_edges != nullptr);
        if (!cell) return "\"cells\": an entry is not a sound floor cell";
        floor.set(cell_key, *cell);
    }

    LegacyEdges walls;
    if (raw_edges) {
        if (!is_dictionary(*raw_edges, MAX_EDGES)) return "\"edges\" must be an object of at most 220 edges";
        for (const auto& [edge_key, entry] : raw_edges->items()) {
            std::optional<LegacyEdge> edge = read_edge(edge_key, entry, floor);
            if (!edge) return "\"edges\": an entry is not a sound wall or door beside a floor cell";
            walls.set(edge_key, std::move(*edge));
        }
    } else {
        // Only the ground floor of a whole plot gets here. The keys were checked in the loop
        // above, so each coordinate can be dereferenced. The outline reading is tried first and
        // kept if every room can be reached.
        std::set<Vec2i> layout;
        for (const auto& [cell_key, cell] : floor) layout.insert(*coordinate(cell_key));
        walls = _migrate_edges(*raw_cells, true);
        // An outline that shuts a room in is read as walls on the cells' own sides.
        if (!accessible(layout, walls)) walls = _migrate_edges(*raw_cells, false);
    }

    if (*read_slot == -1 && (!floor.empty() || !walls.empty())) return "floors or walls on a plot without a slot";
    // Upper layers skip this test because they are entered by stairs, not from outside.
    // legacy_validation_error checks their access from the landings of the level below.
    if (!internal_level) {
        std::set<Vec2i> layout;
        for (const auto& [cell_key, cell] : floor) layout.insert(*coordinate(cell_key));
        if (!accessible(layout, walls)) return "older floor shut in by walls";
    }

    TalvanePlot candidate;
    candidate.slot = static_cast<int>(*read_slot);
    candidate.owner_label = *label;
    candidate.revision = *read_revision;
    candidate.cells = std::move(floor);
    candidate.edges = std::move(walls);
    // A layer is finished here: the rest of the fields belong to the whole plot and are read once,
    // by the outer call.
    if (internal_level) {
        copy_from(candidate);
        return {};
    }

    const Value header{{"slot", *read_slot}, {"owner_label", *label}, {"revision", *read_revision}};
    std::optional<TalvanePlot> upper = _parse_layer(field_or(data, "upper_cells", empty_object()),
                                                    field_or(data, "upper_edges", empty_object()), header);
    if (!upper) return "\"upper_cells\" or \"upper_edges\" is not a sound older layer";
    candidate.upper_cells = std::move(upper->cells);
    candidate.upper_edges = std::move(upper->edges);

    // Both start at an empty object, so a text without "higher_levels" simply has no stairs there.
    std::array<const Value*, 2> higher_stairs{&empty_object(), &empty_object()};
    if (const Value* higher = json_field(data, "higher_levels")) {
        const char* const unsound = "\"higher_levels\" must hold levels \"2\" and \"3\", each sound cells, edges and stairs";
        if (!higher->is_object() || higher->size() != 2) return unsound;
        for (std::size_t i = 0; i < 2; ++i) {
            const Value* layer = json_field(*higher, std::to_string(i + 2));
            if (!layer || !layer->is_object()) return unsound;
            const Value* layer_cells = json_field(*layer, "cells");
            const Value* layer_edges = json_field(*layer, "edges");
            higher_stairs[i] = json_field(*layer, "stairs");
            if (!layer_cells || !layer_edges || !higher_stairs[i]) return unsound;
            std::optional<TalvanePlot> parsed = _parse_layer(*layer_cells, *layer_edges, header);
            if (!parsed) return unsound;
            // The stairs stay empty for now; the loop over all levels below fills them from
            // `higher_stairs`.
            candidate.higher_levels[i] = LegacyLayer{std::move(parsed->cells), std::move(parsed->edges), {}};
        }
    }

    const std::array<const Value*, FLOORS> step_data{&field_or(data, "stairs", empty_object()),
                                                     &field_or(data, "upper_stairs", empty_object()),
                                                     higher_stairs[0], higher_stairs[1]};
    // The top level must not hold stairs, as there is no level above for them to lead to. An empty
    // object is still accepted there.
    for (int level = 0; level < FLOORS; ++level) {
        std::optional<LegacyStairs> steps = _parse_steps(*step_data[static_cast<std::size_t>(level)]);
        if (!steps || (level == FLOORS - 1 && !steps->empty())) {
            return fmt::format("older stairs of level {} are not sound", level);
        }
        candidate.set_stairs(level, std::move(*steps));
    }

    std::optional<std::array<FurnitureLevel, FLOORS>> pieces = read_furniture(json_field(data, "furniture"));
    if (!pieces) return "\"furniture\" must hold levels \"0\" to \"3\" of at most 200 known pieces under canonical keys";
    candidate.furniture = std::move(*pieces);

    std::optional<LegacyRoofs> roof_tiles = read_roofs(field_or(data, "roofs", empty_object()));
    if (!roof_tiles) return "\"roofs\" is not a sound object of older roofs";
    candidate.roofs = std::move(*roof_tiles);

    std::optional<OrderedMap<std::string, GardenPlanting>> planted =
        TalvaneGarden::read_data(field_or(data, "garden", empty_object()));
    if (!planted) return "\"garden\" is not a sound garden";
    candidate.garden = std::move(*planted);

    std::optional<std::optional<PlotHouse>> placed = read_house(json_field(data, "house"));
    if (!placed) return "\"house\" must be {} or a known model with a cell in the yard";
    candidate.house = std::move(*placed);

    // A text without these fields reads as 0 for both, but a field that is present must be a whole
    // number in range.
    const Value zero = 0;
    const std::optional<int64_t> read_extension = num::whole(field_or(data, "extension", zero), 0, MAX_EXTENSION);
    const std::optional<int64_t> read_floors = num::whole(field_or(data, "floors", zero), 0, MAX_FLOORS);
    if (!read_extension) return "\"extension\" must be a whole number from 0 to 2";
    if (!read_floors) return "\"floors\" must be a whole number from 0 to 2";
    candidate.extension = static_cast<int>(*read_extension);
    candidate.floors = static_cast<int>(*read_floors);

    std::optional<PlotLand> tiles = read_land(field_or(data, "land", empty_object()));
    if (!tiles) return "\"land\" must be an object of at most 200 tiles, each \"land\" or \"bridge\"";
    candidate.land = std::move(*tiles);

    // Exactly one set of rules is applied. A text in the current format is still judged by the
    // older rules if has_built() reports pieces built cell by cell, because the current rules
    // would refuse them before strip_legacy could refund them.
    const bool older = *format < FORMAT || candidate.has_built();
    const std::string refusal = older ? candidate.legacy_validation_error() : candidate.validation_error();
    if (!refusal.empty()) return fmt::format("{} rule: {}", older ? "older plot" : "plot", refusal);
    copy_from(candidate);
    return {};
}
