/*
 * Gathers the recordings of many canvases into one frame. Each append copies a canvas's points,
 * texts and textures to the end of the frame's pools, then copies its commands with their indices
 * shifted to match. Items stay in the order of the calls, as nothing is sorted here.
 */
#include "engine/canvas/canvas_frame.h"

void CanvasFrame::clear() {
    frame_number = 0;
    viewport_size = {};
    canvas_transform = {};
    world_tint = Color::white();
    items.clear();
    commands.clear();
    points.clear();
    // The swap makes last frame's strings the spares, which append_item refills from the front.
    texts.swap(_spare_texts);
    texts.clear();  // the frame before last's, already handed on
    _next_spare = 0;
    textures.clear();
    lights.clear();
}

void CanvasFrame::append_item(const Canvas& canvas, const Transform2D& transform, Color modulate, DrawSortKey sort,
                              std::string_view name, std::string_view effect, std::optional<Rect2> clip) {
    const auto item_index = static_cast<uint32_t>(items.size());
    DrawItemInfo& info = items.emplace_back();
    info.name = name;
    info.effect = effect;
    info.sort = sort;
    info.clip = clip;
    info.first_command = static_cast<uint32_t>(commands.size());
    info.command_count = static_cast<uint32_t>(canvas.commands().size());

    // Taken before the pools grow: with 10 points in the frame, a command starting at point 4 now
    // starts at 14.
    const auto point_base = static_cast<uint32_t>(points.size());
    const auto text_base = static_cast<int32_t>(texts.size());
    const auto texture_base = static_cast<int32_t>(textures.size());
    points.insert(points.end(), canvas.points().begin(), canvas.points().end());
    for (const std::string& text : canvas.texts()) {
        if (_next_spare < _spare_texts.size()) {
            std::string& spare = _spare_texts[_next_spare++];
            // Assigning reuses the spare's buffer when it is large enough; the move then passes it
            // on without a second copy.
            spare.assign(text);
            texts.push_back(std::move(spare));
        } else {
            texts.push_back(text);
        }
    }
    textures.insert(textures.end(), canvas.textures().begin(), canvas.textures().end());

    for (const DrawCommand& recorded : canvas.commands()) {
        DrawCommand& c = commands.emplace_back(recorded);
        c.transform = transform * recorded.transform;
        c.modulate = modulate;
        c.sort = sort;
        c.item = item_index;
        c.clipped = clip.has_value();
        c.clip = clip.value_or(Rect2{});
        c.first_point += point_base;
        // -1 means no text or no texture and must stay negative, so only real indices are shifted.
        if (c.text >= 0) c.text += text_base;
        if (c.texture >= 0) c.texture += texture_base;
    }
}
