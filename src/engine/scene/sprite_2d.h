#pragma once

#include "engine/canvas/texture.h"
#include "engine/core/rect2.h"
#include "engine/scene/node_2d.h"

// One picture: the whole texture or a region of it, centred on the node or
// with its top-left corner there, moved by `offset`, optionally mirrored.
class Sprite2D : public Node2D {
public:
    using Node2D::Node2D;

    const TextureRef& texture() const { return _texture; }
    void set_texture(TextureRef texture);

    bool is_region_enabled() const { return _region_enabled; }
    const Rect2& region() const { return _region; }
    // A region in texture pixels; drawing then uses only that part.
    void set_region(const Rect2& region);
    void clear_region();

    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 offset);
    bool is_centered() const { return _centered; }
    void set_centered(bool centered);
    bool is_flipped_h() const { return _flip_h; }
    void set_flip_h(bool flip);
    bool is_flipped_v() const { return _flip_v; }
    void set_flip_v(bool flip);

    // The drawn rectangle in the node's own space; empty without a texture.
    Rect2 rect() const;

protected:
    void _engine_draw(Canvas& canvas) override;

private:
    TextureRef _texture;
    Rect2 _region;
    Vec2 _offset;
    bool _region_enabled = false;
    bool _centered = true;
    bool _flip_h = false;
    bool _flip_v = false;
};
