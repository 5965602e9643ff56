#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/canvas/texture_cache.h"

// Decodes the pictures one map names through a texture cache while their
// decoded bytes (four a pixel, each path counted once) stay within a cap.
// Past it no further picture is decoded: a map whose files hold more than
// its tilesets say, or than any map needs, costs the cap and no more (one
// picture past it at most, which the PNG reader bounds by its size).
class PictureBudget {
public:
    explicit PictureBudget(uint64_t max_bytes) : _max_bytes(max_bytes) {}

    // The picture's texture; nullptr when it does not load or when the
    // budget was spent before it (warned once per path).
    TextureRef load(TextureCache& cache, const std::string& game_path);
    uint64_t decoded_bytes() const { return _decoded; }
    // Forgets what was counted (the cache was cleared with it).
    void clear();

private:
    uint64_t _max_bytes;
    uint64_t _decoded = 0;
    std::set<std::string, std::less<>> _counted;
    std::set<std::string, std::less<>> _refused;
};
