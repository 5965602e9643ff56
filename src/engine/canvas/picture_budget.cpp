/*
 * Loads textures through a cache and charges their decoded size until the cap is passed.
 */
#include "engine/canvas/picture_budget.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/shown_text.h"

TextureRef PictureBudget::load(TextureCache& cache, const std::string& game_path) {
    // A path met before is neither charged again nor refused, even once the budget is spent.
    if (_counted.contains(game_path)) return cache.load(game_path);
    // At exactly the cap one more picture still decodes, since its size is known only afterwards.
    if (_decoded > _max_bytes) {
        if (_refused.insert(game_path).second) {
            logging::warning(fmt::format("pictures past {} bytes decoded: {} is not loaded", _max_bytes,
                                         shown_text(game_path)));
        }
        return nullptr;
    }
    _counted.insert(game_path);
    TextureRef texture = cache.load(game_path);
    if (texture && texture->image) {
        _decoded += static_cast<uint64_t>(texture->image->width()) *
                    static_cast<uint64_t>(texture->image->height()) * 4;
    }
    return texture;
}

void PictureBudget::clear() {
    _decoded = 0;
    _counted.clear();
    _refused.clear();
}
