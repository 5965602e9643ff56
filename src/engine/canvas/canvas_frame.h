#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/draw_command.h"
#include "engine/canvas/texture.h"

// One node's (or control's) contribution to a frame: its commands are
// contiguous in the frame's list.
struct DrawItemInfo {
    std::string name;    // the node's name, kept only for backends that ask for names
    std::string effect;  // renderer effect chosen by the node ("" for plain drawing)
    DrawSortKey sort;
    // The item's clip rectangle, in the space of its transformed commands.
    std::optional<Rect2> clip;
    uint32_t first_command = 0;
    uint32_t command_count = 0;
};

// A light for the renderer to add over the canvas it belongs to.
struct LightCommand {
    Transform2D transform;  // canvas space; the texture is centred on the origin
    TextureRef texture;
    Color color;
    double energy = 1.0;
    double texture_scale = 1.0;
    DrawSortKey sort;
};

// Everything a backend needs to draw one frame, already in drawing order.
// World commands (sort.screen false) are in world space: the renderer applies
// `canvas_transform` (the camera) and `world_tint` to them; screen commands
// are in screen pixels.
struct CanvasFrame {
    uint64_t frame_number = 0;
    Vec2 viewport_size;
    Transform2D canvas_transform;
    Color world_tint;

    std::vector<DrawItemInfo> items;
    std::vector<DrawCommand> commands;
    std::vector<Vec2> points;
    std::vector<std::string> texts;
    std::vector<TextureRef> textures;
    std::vector<LightCommand> lights;

    // Empties the frame; the buffers of its texts are kept for the next one,
    // so a frame like the last allocates nothing.
    void clear();
    // Appends a draw item's recorded commands placed by `transform`: indices
    // are moved into the frame's pools and each command gets the item's
    // modulate, sort key and index.
    void append_item(const Canvas& canvas, const Transform2D& transform, Color modulate, DrawSortKey sort,
                     std::string_view name, std::string_view effect, std::optional<Rect2> clip = std::nullopt);

private:
    std::vector<std::string> _spare_texts;  // last frame's texts, in order
    size_t _next_spare = 0;
};
