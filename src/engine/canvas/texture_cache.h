#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/canvas/image.h"
#include "engine/canvas/texture.h"

// Turns pictures into textures. Files of the game data are decoded once per
// game path and shared; a path that is missing or does not decode gives
// nullptr, is warned about once, and stays a miss until clear(). Pictures
// built in memory get a texture of their own with no path.
//
// Ids come from one counter for the whole process, so a renderer can key its
// GPU copies by id whichever cache made the texture. Small pictures are given
// a place on the atlas pages every cache of the process shares (AtlasPage),
// so the game's many caches fill the same few pages.
class TextureCache {
public:
    TextureRef load(const std::string& game_path);
    // nullptr for an empty picture.
    TextureRef from_image(Image image);
    // Replaces the pixels of a texture this cache made and bumps its revision,
    // so a renderer uploads it again. False for an empty picture or a texture
    // from elsewhere.
    bool update(const TextureRef& texture, Image image);
    // Forgets every path and miss (after a package is mounted, say). Textures
    // already handed out stay valid.
    void clear();

private:
    std::shared_ptr<Texture> make(std::string path, Image image);

    // nullptr marks a path known to be missing or broken.
    std::unordered_map<std::string, std::shared_ptr<Texture>> _by_path;
    // Every texture made here, so update() can tell its own from others.
    std::unordered_map<uint64_t, std::weak_ptr<Texture>> _made;
    size_t _prune_at = 64;
};
