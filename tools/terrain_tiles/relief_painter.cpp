/*
 * Looks up a piece's drawing routine by name, creates an image of the piece's own size and lets
 * the routine draw on it through a Sketch that covers the whole image. The result is empty when
 * the name has no entry or the image cannot be created.
 */
#include "relief_painter.h"

#include <functional>
#include <map>
#include <string_view>

#include "building_painter.h"
#include "scenery_painter.h"

namespace relief_painter {

std::optional<Image> paint(const relief_catalog::Piece& piece) {
    using building_painter::Roof;
    // Built on the first call and kept for later ones. The keys are views, which is sound because
    // they point at string literals.
    static const std::map<std::string_view, std::function<void(Sketch&)>> DRAWINGS{
        {"maison_bleue", [](Sketch& s) { building_painter::house(s, Roof::blue); }},
        {"maison_rouge", [](Sketch& s) { building_painter::house(s, Roof::red); }},
        {"auberge", building_painter::inn},
        {"forge", building_painter::forge},
        {"grange", building_painter::barn},
        {"etal", building_painter::stall},
        {"fontaine", scenery_painter::fountain},
        {"rocher", scenery_painter::rock},
        {"caillou", scenery_painter::pebble},
        {"buisson", scenery_painter::bush},
        {"cloture_h", scenery_painter::fence_across},
        {"cloture_v", scenery_painter::fence_down},
        {"pilier", scenery_painter::pillar},
        {"muret", scenery_painter::low_wall},
        {"caisses", scenery_painter::crates},
        {"rondins", scenery_painter::logs},
    };
    const auto drawing = DRAWINGS.find(piece.name);
    if (drawing == DRAWINGS.end()) return std::nullopt;
    std::optional<Image> image = Image::create(piece.width, piece.height);
    if (!image) return std::nullopt;
    // The scenery routines use fixed pixel coordinates, so a new size in the catalog does not
    // scale their drawing.
    Sketch sketch(*image, {0, 0}, {piece.width, piece.height});
    drawing->second(sketch);
    return image;
}

}  // namespace relief_painter
