/*
 * Stores animations in a list searched by name. Access by name goes through find, so an unknown
 * name leaves the setters without effect and gives the queries zero, false or null. Names are
 * unique because add_animation refuses a taken one, which makes the first match the only match.
 */
#include "engine/scene/sprite_frames.h"

const SpriteFrames::Animation* SpriteFrames::find(std::string_view name) const {
    for (const Animation& a : _animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

SpriteFrames::Animation* SpriteFrames::find(std::string_view name) {
    // The cast to const picks the other overload; a plain find(name) here would call itself
    // without end.
    return const_cast<Animation*>(static_cast<const SpriteFrames*>(this)->find(name));
}

bool SpriteFrames::add_animation(std::string_view name, double fps, bool loop) {
    if (name.empty() || find(name)) return false;
    // Growing the list may move its entries, so a pointer from find must not be kept across this.
    _animations.push_back({std::string(name), fps, loop, {}});
    return true;
}

std::vector<std::string> SpriteFrames::animation_names() const {
    std::vector<std::string> names;
    for (const Animation& a : _animations) names.push_back(a.name);
    return names;
}

void SpriteFrames::set_fps(std::string_view name, double fps) {
    if (Animation* a = find(name)) a->fps = fps;
}

void SpriteFrames::set_loop(std::string_view name, bool loop) {
    if (Animation* a = find(name)) a->loop = loop;
}

double SpriteFrames::fps(std::string_view name) const {
    const Animation* a = find(name);
    return a ? a->fps : 0.0;
}

bool SpriteFrames::loops(std::string_view name) const {
    const Animation* a = find(name);
    return a && a->loop;
}

bool SpriteFrames::add_frame(std::string_view name, TextureRef texture, const Rect2& region) {
    Animation* a = find(name);
    if (!a || !texture) return false;
    a->frames.push_back({std::move(texture), region});
    return true;
}

int SpriteFrames::add_strip(std::string_view name, const TextureRef& texture, Vec2i frame_size, int count,
                            Vec2i start) {
    Animation* a = find(name);
    if (!a || !texture || frame_size.x <= 0 || frame_size.y <= 0) return 0;
    // A width of 100 with start 10 and frames of 32 gives 90 / 32 = 2 frames. A start more than a
    // frame past the right edge gives a negative count, which adds nothing and is returned as 0.
    if (count < 0) count = (texture->width - start.x) / frame_size.x;
    for (int i = 0; i < count; ++i) {
        Rect2i cell{start.x + i * frame_size.x, start.y, frame_size.x, frame_size.y};
        a->frames.push_back({texture, cell.to_rect2()});
    }
    return count < 0 ? 0 : count;
}

int SpriteFrames::frame_count(std::string_view name) const {
    const Animation* a = find(name);
    return a ? static_cast<int>(a->frames.size()) : 0;
}

const SpriteFrame* SpriteFrames::frame(std::string_view name, int index) const {
    const Animation* a = find(name);
    if (!a || index < 0 || index >= static_cast<int>(a->frames.size())) return nullptr;
    // Adding frames to this animation may move them and leave this pointer dangling.
    return &a->frames[static_cast<size_t>(index)];
}
