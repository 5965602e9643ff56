/*
 * Copies each submitted frame over the previous one and answers queries from that copy. Commands
 * name their textures and texts by index into the same frame, so they make sense only together
 * with it.
 */
#include "engine/canvas/recording_backend.h"

void RecordingBackend::submit(const CanvasFrame& frame) {
    _last = frame;
    ++_frames_received;
}

std::vector<std::string> RecordingBackend::item_names() const {
    std::vector<std::string> names;
    names.reserve(_last.items.size());
    for (const DrawItemInfo& item : _last.items) names.push_back(item.name);
    return names;
}

std::vector<std::string> RecordingBackend::texture_paths() const {
    std::vector<std::string> paths;
    for (const DrawCommand& c : _last.commands) {
        // A negative index means no texture. A null texture still adds an empty path, so the
        // result keeps one entry per textured command.
        if (c.texture < 0) continue;
        const TextureRef& texture = _last.textures[static_cast<size_t>(c.texture)];
        paths.push_back(texture ? texture->path : std::string());
    }
    return paths;
}

std::vector<std::string> RecordingBackend::texts() const {
    std::vector<std::string> result;
    for (const DrawCommand& c : _last.commands) {
        if (c.kind == DrawKind::text && c.text >= 0) result.push_back(_last.texts[static_cast<size_t>(c.text)]);
    }
    return result;
}

// The pointer aims into the stored frame; do not keep it across submit().
const DrawItemInfo* RecordingBackend::find_item(std::string_view name) const {
    for (const DrawItemInfo& item : _last.items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

std::vector<DrawCommand> RecordingBackend::commands_of(std::string_view name) const {
    const DrawItemInfo* item = find_item(name);
    if (!item) return {};
    // An item's commands are consecutive: first_command 5 with a count of 3 gives 5, 6 and 7.
    auto first = _last.commands.begin() + item->first_command;
    return {first, first + item->command_count};
}
