#include "engine/canvas/atlas_page.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint64_t> next_page_id{1};

}  // namespace

AtlasPage::AtlasPage() : _id(next_page_id.fetch_add(1)) {}

std::optional<Rect2i> AtlasPage::place(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return std::nullopt;
    const int w = width + 2 * PADDING, h = height + 2 * PADDING;
    // The lowest shelf it fits on wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& s : _shelves) {
        if (s.height >= h && SIZE - s.used >= w && (!best || s.height < best->height)) best = &s;
    }
    if (!best) {
        // Shelves a little taller than asked, so pictures of nearby heights
        // share them.
        const int shelf = std::min(SIZE - _top, (h + 7) / 8 * 8);
        if (shelf < h) return std::nullopt;
        best = &_shelves.emplace_back(Shelf{_top, shelf, 0});
        _top += shelf;
    }
    const Rect2i at{best->used + PADDING, best->y + PADDING, width, height};
    best->used += w;
    return at;
}
