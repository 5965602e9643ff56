/*
 * Builds the stele's body and picture, frames the ruins around it and the pedestals, and supplies
 * the pages it shows. Body and area both ask STELE for the point, so they follow the same marker.
 * Pictures share one cache, which clear_pictures empties.
 */
#include "world/talvane_ruins.h"

#include <memory>

#include "engine/canvas/texture_cache.h"
#include "engine/physics/static_body_2d.h"
#include "engine/vfs/cache_registry.h"
#include "professions/talvane_runes.h"
#include "world/ruins_picture.h"
#include "world/talvane_maps.h"

namespace {

TextureCache& pictures() {
    static TextureCache cache;
    // The static makes the registration happen once, on the first use of the cache.
    [[maybe_unused]] static const bool registered = CacheRegistry::add("ruins", &TalvaneRuins::clear_pictures);
    return cache;
}

}  // namespace

Vec2 TalvaneRuins::STELE() {
    return TalvaneMaps::point("Stele", STELE_FALLBACK);
}

Rect2 TalvaneRuins::AREA() {
    const Vec2 stele = STELE();
    // Starts with no size at the stele; each pedestal then stretches it.
    Rect2 bounds(stele, Vec2{});
    for (const Vec2& pedestal : TalvaneRunes::PEDESTALS()) bounds = bounds.expand(pedestal);
    // Moving the corner left by 44 means the width must grow by 44 + 36 = 80 for the right margin
    // to remain.
    return {bounds.position.x - MARGIN_LEFT, bounds.position.y - MARGIN_TOP,
            bounds.size.x + MARGIN_LEFT + MARGIN_RIGHT, bounds.size.y + MARGIN_TOP + MARGIN_BOTTOM};
}

bool TalvaneRuins::inside(Vec2 point) {
    return AREA().has_point(point);
}

std::vector<std::string> TalvaneRuins::pages(int64_t now) {
    std::vector<std::string> out{TalvaneRunes::clue(now)};
    for (std::string_view line : LORE) out.emplace_back(line);
    return out;
}

std::vector<StaticBody2D*> TalvaneRuins::build(Node& parent) {
    auto stele = std::make_unique<StaticBody2D>("Stele");
    stele->set_collision_layer(1);
    stele->set_collision_mask(0);
    stele->set_position(STELE());
    // Half the box's height equals the lift, so its lower edge lies on the stele's point.
    stele->add_collision_shape(Shape2D::rectangle(STELE_BOX), {0.0, -STELE_BOX_LIFT});
    stele->emplace_child<RuinsPicture>("Sprite", std::string(STELE_IMAGE), RuinsPicture::Anchor::centre,
                                       -STELE_PICTURE_LIFT);
    return {parent.add_child(std::move(stele))};
}

TextureRef TalvaneRuins::picture(std::string_view file) {
    return pictures().load(std::string(FOLDER) + std::string(file));
}

void TalvaneRuins::clear_pictures() {
    pictures().clear();
}
