#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/core/color.h"
#include "engine/core/transform2d.h"
#include "engine/scene/node.h"

// A node that draws: 2D nodes, and later the interface's controls. What its
// drawing callback records is kept until queue_redraw asks for a new picture,
// so an item that does not ask keeps showing what it drew last.
//
// Plain nodes between canvas items are transparent: they pass transform,
// modulate, visibility and z on unchanged. A CanvasLayer starts a new canvas.
class CanvasItem : public Node {
public:
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;

    CanvasItem() { add_kind(NodeKind::canvas_item); }
    explicit CanvasItem(std::string name) : Node(std::move(name)) { add_kind(NodeKind::canvas_item); }

    bool is_visible() const { return _visible; }
    void set_visible(bool visible) { _visible = visible; }
    void show() { _visible = true; }
    void hide() { _visible = false; }
    // Shown, and so is every canvas item above it up to its canvas layer.
    bool is_visible_in_tree() const;

    // Modulate tints this item and its children; self-modulate this item only.
    Color modulate() const { return _modulate; }
    void set_modulate(Color color) { _modulate = color; }
    Color self_modulate() const { return _self_modulate; }
    void set_self_modulate(Color color) { _self_modulate = color; }

    // Relative z adds the parent's effective z.
    int z_index() const { return _z_index; }
    void set_z_index(int z);
    bool z_as_relative() const { return _z_as_relative; }
    void set_z_as_relative(bool relative) { _z_as_relative = relative; }
    int effective_z_index() const;

    // Children (and children of y-sorted children) drawn by their y, ties in tree order.
    bool is_y_sort_enabled() const { return _y_sort; }
    void set_y_sort_enabled(bool enabled) { _y_sort = enabled; }

    // Nearest-pixel sampling for the textures this item draws.
    bool texture_nearest() const { return _texture_nearest; }
    void set_texture_nearest(bool nearest);

    // A renderer effect by name (a water shader...); empty for plain drawing.
    const std::string& effect() const { return _effect; }
    void set_effect(std::string effect) { _effect = std::move(effect); }

    // This item and everything below it show only inside `rect`, given in
    // the item's own space (a scroll container's viewport). None by default.
    const std::optional<Rect2>& clip_rect() const { return _clip_rect; }
    void set_clip_rect(std::optional<Rect2> rect) { _clip_rect = rect; }

    void queue_redraw() { _redraw_pending = true; }
    bool is_redraw_pending() const { return _redraw_pending; }

    // Relative to the parent canvas item.
    virtual Transform2D local_transform() const { return {}; }
    // Relative to this item's canvas: world space, or a layer's own space.
    Transform2D global_transform() const;
    // From this item's canvas to the screen: the camera's view for the world,
    // the layer's transform under a CanvasLayer.
    Transform2D canvas_transform() const;
    // The CanvasLayer above this item, or null in the world.
    class CanvasLayer* canvas_layer() const;

    // The commands recorded by the last drawing pass.
    const Canvas& drawn() const { return _drawn; }
    // What they cover in the item's own space, measured when they were
    // recorded; nothing when they draw nothing.
    const std::optional<Rect2>& drawn_bounds() const { return _bounds; }

protected:
    virtual void _draw(Canvas&) {}
    // Engine classes' own picture, drawn before _draw.
    virtual void _engine_draw(Canvas&) {}

private:
    friend class DrawCollector;
    // Re-records the picture when one was asked for.
    void refresh_drawing();

    Canvas _drawn;
    std::optional<Rect2> _bounds;
    std::string _effect;
    std::optional<Rect2> _clip_rect;
    Color _modulate;
    Color _self_modulate;
    int _z_index = 0;
    bool _z_as_relative = true;
    bool _visible = true;
    bool _y_sort = false;
    bool _texture_nearest = false;
    bool _redraw_pending = true;
};
