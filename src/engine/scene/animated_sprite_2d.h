#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/node_2d.h"
#include "engine/scene/signal.h"
#include "engine/scene/sprite_frames.h"

// A sprite that plays the animations of a shared SpriteFrames. It advances in
// the per-frame step, so it stands still wherever processing is off (a
// disabled world, a paused tree). A non-looping animation stops on its last
// frame once that frame has shown for its whole time, then emits
// `animation_finished`.
class AnimatedSprite2D : public Node2D {
public:
    using Node2D::Node2D;

    Signal<> animation_finished;

    const std::shared_ptr<const SpriteFrames>& sprite_frames() const { return _frames; }
    // Keeps the current animation name when the new set has it, else
    // stops on frame 0.
    void set_sprite_frames(std::shared_ptr<const SpriteFrames> frames);

    // Starts `name` (or the current animation when empty) from frame 0. The
    // animation already playing carries on untouched; a paused one resumes
    // where it was, and a finished one starts over.
    void play(std::string_view name = {});
    // Stops and goes back to frame 0.
    void stop();
    // Stops where it is.
    void pause();
    // The current animation again from frame 0, playing.
    void restart();
    bool is_playing() const { return _playing; }

    const std::string& animation() const { return _animation; }
    // Selects an animation without playing it; frame 0 when it changes.
    void set_animation(std::string_view name);

    int frame() const { return _frame; }
    // Clamped to the animation's frames; the progress restarts at 0.
    void set_frame(int frame);
    // How far the current frame has shown, 0 to 1.
    double frame_progress() const { return _progress; }
    void set_frame_progress(double progress);
    void set_frame_and_progress(int frame, double progress);

    // Multiplies the animation's frames per second.
    double speed_scale() const { return _speed_scale; }
    void set_speed_scale(double scale) { _speed_scale = scale; }

    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 offset);
    bool is_centered() const { return _centered; }
    void set_centered(bool centered);
    bool is_flipped_h() const { return _flip_h; }
    void set_flip_h(bool flip);
    bool is_flipped_v() const { return _flip_v; }
    void set_flip_v(bool flip);

protected:
    void _engine_process(double delta) override;
    void _engine_draw(Canvas& canvas) override;

private:
    int frame_count() const;

    std::shared_ptr<const SpriteFrames> _frames;
    std::string _animation;
    int _frame = 0;
    double _progress = 0.0;
    double _speed_scale = 1.0;
    bool _playing = false;
    Vec2 _offset;
    bool _centered = true;
    bool _flip_h = false;
    bool _flip_v = false;
};
