/*
 * Turns elapsed time into a frame number plus a progress within that frame, and paints the
 * matching texture region. `_engine_process` advances this state while playing, and `_engine_draw`
 * only reads it. The recorded picture is kept until a redraw is queued, so code that changes the
 * shown frame, animation or placement has to queue one.
 */
#include "engine/scene/animated_sprite_2d.h"

#include <algorithm>

int AnimatedSprite2D::frame_count() const { return _frames ? _frames->frame_count(_animation) : 0; }

void AnimatedSprite2D::set_sprite_frames(std::shared_ptr<const SpriteFrames> frames) {
    _frames = std::move(frames);
    // The animation name is kept even when the new set lacks it, so a later set that has it can be
    // played without naming it again.
    if (!_frames || !_frames->has_animation(_animation)) {
        _playing = false;
        _frame = 0;
        _progress = 0.0;
    } else {
        // The new set may be shorter: frame 7 of a four-frame animation becomes 3. The inner max
        // keeps the upper bound from being -1 when there are no frames, which std::clamp does not
        // allow.
        _frame = std::clamp(_frame, 0, std::max(0, frame_count() - 1));
    }
    queue_redraw();
}

void AnimatedSprite2D::set_animation(std::string_view name) {
    if (name == _animation) return;
    _animation = std::string(name);
    _frame = 0;
    _progress = 0.0;
    queue_redraw();
}

void AnimatedSprite2D::play(std::string_view name) {
    // A one-shot counts as finished only on its last frame with progress 1.0; paused there at 0.4,
    // it resumes for the remaining 0.6.
    if (!name.empty() && name != _animation) {
        set_animation(name);
    } else if (_playing) {
        return;
    } else if (_frames && !_frames->loops(_animation) && _frame >= frame_count() - 1 && _progress >= 1.0) {
        // A finished one-shot plays again from the start.
        _frame = 0;
        _progress = 0.0;
        queue_redraw();
    }
    _playing = true;
}

void AnimatedSprite2D::stop() {
    _playing = false;
    // Tested before the reset below, which would hide the change.
    if (_frame != 0) queue_redraw();
    _frame = 0;
    _progress = 0.0;
}

void AnimatedSprite2D::pause() { _playing = false; }

void AnimatedSprite2D::restart() {
    stop();
    _playing = true;
}

void AnimatedSprite2D::set_frame(int frame) { set_frame_and_progress(frame, 0.0); }

// No redraw: progress never affects the picture.
void AnimatedSprite2D::set_frame_progress(double progress) { _progress = std::clamp(progress, 0.0, 1.0); }

void AnimatedSprite2D::set_frame_and_progress(int frame, double progress) {
    int clamped = std::clamp(frame, 0, std::max(0, frame_count() - 1));
    if (clamped != _frame) queue_redraw();
    _frame = clamped;
    _progress = std::clamp(progress, 0.0, 1.0);
}

void AnimatedSprite2D::set_offset(Vec2 offset) {
    _offset = offset;
    queue_redraw();
}

void AnimatedSprite2D::set_centered(bool centered) {
    _centered = centered;
    queue_redraw();
}

void AnimatedSprite2D::set_flip_h(bool flip) {
    if (_flip_h == flip) return;
    _flip_h = flip;
    queue_redraw();
}

void AnimatedSprite2D::set_flip_v(bool flip) {
    if (_flip_v == flip) return;
    _flip_v = flip;
    queue_redraw();
}

void AnimatedSprite2D::_engine_process(double delta) {
    if (!_playing || !_frames) return;
    const int count = frame_count();
    const double fps = _frames->fps(_animation) * _speed_scale;
    // A zero or negative speed scale holds the frame; it does not play backwards.
    if (count == 0 || fps <= 0.0) return;
    const bool loop = _frames->loops(_animation);
    const int before = _frame;
    bool finished = false;
    // Progress counts in frames, so a long step can cross several: at 10 fps a delta of 0.25 adds
    // 2.5, taking frame 0 to frame 2 with 0.5 left over.
    _progress += delta * fps;
    while (_progress >= 1.0) {
        if (_frame + 1 < count) {
            ++_frame;
            _progress -= 1.0;
        } else if (loop) {
            _frame = 0;
            _progress -= 1.0;
        } else {
            // The surplus is dropped and progress stays at exactly 1.0, which is how `play`
            // recognises a finished one-shot.
            _progress = 1.0;
            _playing = false;
            finished = true;
            break;
        }
    }
    if (_frame != before) queue_redraw();
    // Last: a handler may free this sprite.
    if (finished) animation_finished.emit();
}

void AnimatedSprite2D::_engine_draw(Canvas& canvas) {
    if (!_frames) return;
    const SpriteFrame* f = _frames->frame(_animation, _frame);
    if (!f || !f->texture) return;
    Vec2 top_left = _offset;
    // With no offset, a 32 by 16 region starts at (-16, -8).
    if (_centered) top_left -= f->region.size / 2.0;
    canvas.draw_texture_rect_region(f->texture, {top_left, f->region.size}, f->region, Color::white(), _flip_h,
                                    _flip_v);
}
