/*
 * Decodes game pictures into shared textures and keeps their pixels, ids and atlas places in step.
 * Both load() and from_image() end in make(), which numbers the texture, places it and records it
 * in `_made`; update() later looks it up there by id. `_by_path` owns its textures, while `_made`
 * holds weak references and keeps none alive. The id counter and current page are shared by all
 * caches and guarded here, but a cache's own maps have no lock.
 */
#include "engine/canvas/texture_cache.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/canvas/atlas_page.h"
#include "engine/core/log.h"
#include "engine/vfs/game_data.h"

namespace {

std::atomic<uint64_t> next_texture_id{1};

// The page small pictures go on now; a full one is left to the textures on it.
std::mutex page_mutex;
std::shared_ptr<AtlasPage> current_page;

// A place on the shared pages for a picture of the texture's size, or none
// for a large one.
void place_on_page(Texture& texture) {
    texture.page.reset();
    texture.page_rect = {};
    if (texture.width > AtlasPage::MAX_SIDE || texture.height > AtlasPage::MAX_SIDE) return;
    std::lock_guard lock(page_mutex);
    std::optional<Rect2i> at = current_page ? current_page->place(texture.width, texture.height) : std::nullopt;
    if (!at) {
        current_page = std::make_shared<AtlasPage>();
        at = current_page->place(texture.width, texture.height);
    }
    // A fresh page can refuse too; the texture then keeps the null page set above and is drawn
    // alone.
    if (!at) return;
    texture.page = current_page;
    texture.page_rect = *at;
}

}  // namespace

TextureRef TextureCache::load(const std::string& game_path) {
    // A remembered miss is found here as well and returns its nullptr without another read or
    // warning.
    if (auto found = _by_path.find(game_path); found != _by_path.end()) return found->second;
    std::string why;
    std::optional<Image> image;
    if (std::optional<std::string> bytes = GameData::read(game_path, &why)) {
        image = Image::load_png(*bytes, &why);
        if (!image) why = game_path + ": " + why;
    }
    if (!image) {
        logging::warning("texture not loaded: " + why);
        _by_path.emplace(game_path, nullptr);
        return nullptr;
    }
    std::shared_ptr<Texture> texture = make(game_path, std::move(*image));
    _by_path.emplace(game_path, texture);
    return texture;
}

TextureRef TextureCache::from_image(Image image) {
    if (image.empty()) return nullptr;
    return make({}, std::move(image));
}

bool TextureCache::update(const TextureRef& texture, Image image) {
    if (!texture || image.empty()) return false;
    auto found = _made.find(texture->id);
    if (found == _made.end()) return false;
    std::shared_ptr<Texture> own = found->second.lock();
    // The lock gives null for an expired entry, and comparing pointers also turns down a copied
    // Texture that carries a known id.
    if (own.get() != texture.get()) return false;
    own->width = image.width();
    own->height = image.height();
    // A new picture object rather than a change in place: a renderer still
    // holding the old pixels keeps a consistent copy.
    const bool same_size = own->image && own->image->size() == image.size();
    own->image = std::make_shared<const Image>(std::move(image));
    // At the same size the old place still fits, so page and rectangle stay and the new revision
    // alone signals the change.
    if (!same_size) place_on_page(*own);
    ++own->revision;
    return true;
}

void TextureCache::clear() {
    _by_path.clear();
    std::erase_if(_made, [](const auto& entry) { return entry.second.expired(); });
}

std::shared_ptr<Texture> TextureCache::make(std::string path, Image image) {
    auto texture = std::make_shared<Texture>();
    texture->path = std::move(path);
    texture->width = image.width();
    texture->height = image.height();
    texture->image = std::make_shared<const Image>(std::move(image));
    texture->id = next_texture_id.fetch_add(1);
    place_on_page(*texture);
    // Dropped textures leave dead entries behind. Doubling the limit after each sweep keeps sweeps
    // rare: with 50 of 64 entries alive, the next one waits for 100.
    if (_made.size() >= _prune_at) {
        std::erase_if(_made, [](const auto& entry) { return entry.second.expired(); });
        _prune_at = std::max<size_t>(64, _made.size() * 2);
    }
    _made.emplace(texture->id, texture);
    return texture;
}
