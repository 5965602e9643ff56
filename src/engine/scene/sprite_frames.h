#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/texture.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

struct SpriteFrame {
    TextureRef texture;
    Rect2 region;  // in texture pixels
};

// Named animations, each a list of frames with a speed and a loop flag. Built
// once and shared (as a shared pointer to const) by every sprite showing it.
class SpriteFrames {
public:
    // False when the name is empty or taken.
    bool add_animation(std::string_view name, double fps = 5.0, bool loop = true);
    bool has_animation(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> animation_names() const;

    void set_fps(std::string_view name, double fps);
    void set_loop(std::string_view name, bool loop);
    // 0 and false for an unknown animation.
    double fps(std::string_view name) const;
    bool loops(std::string_view name) const;

    // False for an unknown animation or a null texture.
    bool add_frame(std::string_view name, TextureRef texture, const Rect2& region);
    // Cuts `count` frames of `frame_size` side by side from `start` to the
    // right; a negative count takes as many whole frames as the texture's
    // width holds. Returns the number added (0 for an unknown animation, a
    // null texture or a size without area).
    int add_strip(std::string_view name, const TextureRef& texture, Vec2i frame_size, int count = -1,
                  Vec2i start = {0, 0});

    int frame_count(std::string_view name) const;
    // Null outside the animation's frames.
    const SpriteFrame* frame(std::string_view name, int index) const;

private:
    struct Animation {
        std::string name;
        double fps = 5.0;
        bool loop = true;
        std::vector<SpriteFrame> frames;
    };
    const Animation* find(std::string_view name) const;
    Animation* find(std::string_view name);

    std::vector<Animation> _animations;
};
