#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/canvas_backend.h"

// Keeps the last frame it was given so tests can check what was drawn and
// in which order.
class RecordingBackend final : public CanvasBackend {
public:
    void submit(const CanvasFrame& frame) override;
    bool wants_item_names() const override { return true; }
    // Every item by default, so tests see a whole scene whatever the view;
    // off, the frames are those a screen would get.
    bool wants_items_out_of_view() const override { return _items_out_of_view; }
    void set_items_out_of_view(bool wanted) { _items_out_of_view = wanted; }

    uint64_t frames_received() const { return _frames_received; }
    const CanvasFrame& last_frame() const { return _last; }

    // Names of the draw items in drawing order.
    std::vector<std::string> item_names() const;
    // The path of the texture of every textured command, in drawing order.
    std::vector<std::string> texture_paths() const;
    // Every text drawn, in drawing order.
    std::vector<std::string> texts() const;
    // The first item with this name, or null.
    const DrawItemInfo* find_item(std::string_view name) const;
    // The commands of the first item with this name (empty when none).
    std::vector<DrawCommand> commands_of(std::string_view name) const;

private:
    CanvasFrame _last;
    uint64_t _frames_received = 0;
    bool _items_out_of_view = true;
};
