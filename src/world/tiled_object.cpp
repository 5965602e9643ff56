/*
 * Builds a TiledObject from its JSON in one pass: first the fields common to every shape, then one
 * chain of branches that picks the shape and reads what only that shape has. The first failed
 * check ends the parse with a message and no object. The budget comes from the caller and keeps
 * counting from call to call, so its limit holds over everything read with the same budget.
 */
#include "world/tiled_object.h"

#include <cmath>

#include <fmt/format.h>
#include "engine/core/shown_text.h"

namespace {

std::optional<TiledObject> fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// A key for which json_bool yields nothing counts as false, so the shape chain in parse moves on
// to its next test.
bool flag(const Value& json, std::string_view key) {
    return json_bool(json, key).value_or(false);
}

}  // namespace

bool TiledObject::disabled() const {
    return json_bool(properties, "disabled").value_or(false);
}

std::optional<TiledObject> TiledObject::parse(const Value& json, tiled::Budget& budget, std::string* error) {
    if (!json.is_object()) return fail(error, "an object is not a JSON object");
    // Counted before the object is looked at further, so one refused below has used up its place
    // too. Exactly MAX_OBJECTS pass; the next one fails.
    if (++budget.objects > tiled::MAX_OBJECTS) {
        return fail(error, fmt::format("more than {} objects", tiled::MAX_OBJECTS));
    }
    if (json.contains("template")) return fail(error, "object templates are not read; detach them in Tiled");
    TiledObject out;
    std::string why;
    std::optional<std::string> name = tiled::name(json, &why);
    std::optional<double> x = tiled::coordinate(json, "x", 0, &why);
    std::optional<double> y = tiled::coordinate(json, "y", 0, &why);
    std::optional<double> width = tiled::coordinate(json, "width", 0, &why);
    std::optional<double> height = tiled::coordinate(json, "height", 0, &why);
    std::optional<double> rotation = tiled::coordinate(json, "rotation", 0, &why);
    std::optional<Value> properties = tiled::properties(json, &why);
    // One check after all the reads lets the message identify the object by its id, which works
    // even when the name is what failed.
    if (!name || !x || !y || !width || !height || !rotation || !properties) {
        const Value* id = json_field(json, "id");
        return fail(error, fmt::format("object {}: {}", id ? dump_json(*id) : "without id", why));
    }
    if (*width < 0 || *height < 0) return fail(error, fmt::format("object {} has a negative size", shown_text(*name)));
    out.name = std::move(*name);
    out.position = {*x, *y};
    out.size = {*width, *height};
    out.rotation = *rotation;
    out.properties = std::move(*properties);

    const Value* polygon = json_field(json, "polygon");
    const Value* polyline = json_field(json, "polyline");
    // The order decides when several markers are present: a gid wins over everything, and a
    // polygon wins over a polyline. An object with none of them keeps the default shape,
    // rectangle.
    if (json.contains("gid")) {
        // The range reaches UINT32_MAX because the flip flags sit in the same number as the tile
        // id. They are split off below: 0x80000005, with Tiled's horizontal flip bit, gives gid 5
        // and flipped true.
        const std::optional<int64_t> gid = tiled::whole(json, "gid", 1, UINT32_MAX, std::nullopt, &why);
        if (!gid) return fail(error, fmt::format("object {}: {}", shown_text(out.name), why));
        out.shape = Shape::tile;
        out.gid = static_cast<uint32_t>(*gid) & ~tiled::FLAG_BITS;
        out.flipped = (static_cast<uint32_t>(*gid) & tiled::FLAG_BITS) != 0;
    } else if (flag(json, "point")) {
        out.shape = Shape::point;
    } else if (flag(json, "ellipse")) {
        out.shape = Shape::ellipse;
    } else if (json.contains("text")) {
        out.shape = Shape::text;
    } else if (polygon != nullptr || polyline != nullptr) {
        out.shape = polygon != nullptr ? Shape::polygon : Shape::polyline;
        const Value& list = polygon != nullptr ? *polygon : *polyline;
        if (!list.is_array()) return fail(error, fmt::format("object {}: its points are not a list", shown_text(out.name)));
        if (list.size() > tiled::MAX_POINTS) {
            return fail(error, fmt::format("object {} has more than {} points", shown_text(out.name), tiled::MAX_POINTS));
        }
        for (const Value& point : list) {
            // NAN stands for a missing coordinate, so that it is refused below instead of passing
            // as a real 0.
            const std::optional<double> px = tiled::coordinate(point, "x", NAN, &why);
            const std::optional<double> py = tiled::coordinate(point, "y", NAN, &why);
            if (!point.is_object() || !px || !py || std::isnan(*px) || std::isnan(*py)) {
                return fail(error, fmt::format("object {} has a point that is not (x, y)", shown_text(out.name)));
            }
            out.points.push_back({*px, *py});
        }
    }
    return out;
}
