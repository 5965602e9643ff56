#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/rect2.h"

class AtlasPage;
class Image;

// A picture the canvas can draw. The texture cache makes one per game path;
// pictures built in memory (island maps, portraits) get one without a path.
// The pixels stay in memory so a renderer can upload them when it first
// meets the texture, or again after `revision` changes.
struct Texture {
    std::string path;
    int width = 0;
    int height = 0;
    std::shared_ptr<const Image> image;
    uint64_t id = 0;
    uint64_t revision = 0;
    // A small picture also has a place on an atlas page, shared with other
    // small pictures so they draw together; null for one drawn alone.
    std::shared_ptr<const AtlasPage> page;
    Rect2i page_rect;
};

using TextureRef = std::shared_ptr<const Texture>;
