#pragma once

#include "engine/core/rect2.h"
#include "engine/core/transform2d.h"
#include "engine/scene/node_2d.h"

// The view of the world: centred on the node (smoothed when asked), kept
// inside whole-pixel limits, magnified by `zoom`. The tree draws the world
// through its current camera; a camera entering the tree becomes current when
// there is none.
class Camera2D : public Node2D {
public:
    static constexpr int NO_LIMIT = 10'000'000;

    using Node2D::Node2D;

    // Above 1 magnifies.
    Vec2 zoom() const { return _zoom; }
    void set_zoom(Vec2 zoom);
    void set_zoom(double zoom) { set_zoom(Vec2{zoom, zoom}); }

    int limit_left() const { return _limit_left; }
    int limit_top() const { return _limit_top; }
    int limit_right() const { return _limit_right; }
    int limit_bottom() const { return _limit_bottom; }
    void set_limits(int left, int top, int right, int bottom);

    // With smoothing the view glides toward the node, closing the gap by
    // speed x delta of it each frame.
    bool is_smoothing_enabled() const { return _smoothing; }
    void set_smoothing_enabled(bool enabled) { _smoothing = enabled; }
    double smoothing_speed() const { return _smoothing_speed; }
    void set_smoothing_speed(double speed) { _smoothing_speed = speed; }
    // Jumps to the node at once (after limits changed, say).
    void reset_smoothing();

    void make_current();
    bool is_current() const;

    // The centre of the view in world space for a viewport of that size,
    // limits applied.
    Vec2 screen_center(Vec2 viewport_size) const;
    Rect2 visible_rect(Vec2 viewport_size) const;
    // World to screen pixels; its offset is in whole screen pixels.
    Transform2D canvas_transform(Vec2 viewport_size) const;
    Vec2 world_to_screen(Vec2 world, Vec2 viewport_size) const { return canvas_transform(viewport_size).xform(world); }
    Vec2 screen_to_world(Vec2 screen, Vec2 viewport_size) const {
        return canvas_transform(viewport_size).affine_inverse().xform(screen);
    }

protected:
    void _engine_enter_tree() override;
    void _engine_exit_tree() override;
    void _engine_process(double delta) override;

private:
    Vec2 viewport_size() const;
    Vec2 limited(Vec2 center, Vec2 viewport_size) const;

    Vec2 _zoom{1.0, 1.0};
    int _limit_left = -NO_LIMIT;
    int _limit_top = -NO_LIMIT;
    int _limit_right = NO_LIMIT;
    int _limit_bottom = NO_LIMIT;
    bool _smoothing = false;
    double _smoothing_speed = 5.0;
    Vec2 _smoothed;
    bool _smoothed_valid = false;
};
