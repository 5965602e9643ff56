#include "engine/scene/camera_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"

void Camera2D::set_zoom(Vec2 zoom) {
    // A zero or negative zoom would fold the view; keep it usable.
    _zoom = {zoom.x > 0.0 ? zoom.x : 1.0, zoom.y > 0.0 ? zoom.y : 1.0};
}

void Camera2D::set_limits(int left, int top, int right, int bottom) {
    _limit_left = left;
    _limit_top = top;
    _limit_right = right;
    _limit_bottom = bottom;
}

void Camera2D::reset_smoothing() {
    _smoothed = global_position();
    _smoothed_valid = true;
}

void Camera2D::make_current() {
    if (tree()) tree()->set_current_camera(this);
}

bool Camera2D::is_current() const { return tree() && tree()->current_camera() == this; }

Vec2 Camera2D::viewport_size() const { return tree() ? tree()->viewport_size() : Vec2{1280.0, 720.0}; }

Vec2 Camera2D::limited(Vec2 center, Vec2 viewport) const {
    Vec2 half{viewport.x / _zoom.x / 2.0, viewport.y / _zoom.y / 2.0};
    // A view wider than the limits keeps to the left (top) limit.
    auto axis = [](double c, double half_extent, int low, int high) {
        double lo = low + half_extent, hi = high - half_extent;
        if (hi < lo) return lo;
        return std::clamp(c, lo, hi);
    };
    return {axis(center.x, half.x, _limit_left, _limit_right), axis(center.y, half.y, _limit_top, _limit_bottom)};
}

Vec2 Camera2D::screen_center(Vec2 viewport) const {
    Vec2 target = _smoothing && _smoothed_valid ? _smoothed : global_position();
    return limited(target, viewport);
}

Rect2 Camera2D::visible_rect(Vec2 viewport) const {
    Vec2 size{viewport.x / _zoom.x, viewport.y / _zoom.y};
    return {screen_center(viewport) - size / 2.0, size};
}

Transform2D Camera2D::canvas_transform(Vec2 viewport) const {
    Vec2 center = screen_center(viewport);
    Transform2D t =
        Transform2D::translation(viewport / 2.0) * Transform2D::scaling(_zoom) * Transform2D::translation(-center);
    // Whole screen pixels: a view gliding by fractions of a pixel would cut
    // the edges of discs, lines and turned sprites anew each frame, and the
    // world would shimmer. The view moves a pixel at a time instead.
    t.origin = {std::round(t.origin.x), std::round(t.origin.y)};
    return t;
}

void Camera2D::_engine_enter_tree() {
    reset_smoothing();
    if (!tree()->current_camera()) make_current();
}

void Camera2D::_engine_exit_tree() {
    if (tree() && tree()->current_camera() == this) tree()->set_current_camera(nullptr);
}

void Camera2D::_engine_process(double delta) {
    Vec2 target = global_position();
    if (!_smoothing || !_smoothed_valid) {
        _smoothed = target;
        _smoothed_valid = true;
        return;
    }
    // The smoothed point chases the limited target, so it never glides
    // through ground the limits forbid.
    Vec2 viewport = viewport_size();
    Vec2 goal = limited(target, viewport);
    Vec2 from = limited(_smoothed, viewport);
    double t = std::min(1.0, _smoothing_speed * delta);
    _smoothed = from + (goal - from) * t;
}
