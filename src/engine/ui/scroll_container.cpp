/*
 * Moves one child along one axis by placing it at minus the scroll offset. The wheel, the bar, the
 * finger and the focus all end in set_scroll(), which clamps the offset and shifts the child
 * without a new layout. sort_children() sizes the child, clamps the offset again and then follows
 * the focus. The bar's geometry is worked out afresh from the current lengths each time it is
 * drawn or hit.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_root.h"

ScrollContainer::ScrollContainer(std::string name, bool horizontal)
    : Container(std::move(name)), _horizontal(horizontal) {
    set_clip_contents(true);
}

Control* ScrollContainer::content() const {
    // Only the first laid-out child is scrolled; any others are not placed by this container.
    const std::vector<Control*> kids = layout_children();
    return kids.empty() ? nullptr : kids.front();
}

double ScrollContainer::content_length() const {
    Control* c = content();
    if (!c) return 0.0;
    const Vec2 m = c->combined_minimum_size();
    return _horizontal ? m.x : m.y;
}

double ScrollContainer::max_scroll() const { return std::max(0.0, content_length() - viewport_length()); }

void ScrollContainer::set_scroll(double value) {
    // Content 500 long in a view of 200 can scroll from 0 to 300; asking for 350 gives 300 and
    // puts the content at -300.
    const double clamped = std::clamp(value, 0.0, max_scroll());
    if (clamped == _scroll) return;
    _scroll = clamped;
    if (Control* c = content()) {
        Rect2 r = c->rect();
        (_horizontal ? r.position.x : r.position.y) = -_scroll;
        c->set_rect_from_layout(r);
    }
    queue_redraw();
}

Vec2 ScrollContainer::_get_minimum_size() const {
    // Only the other axis has a minimum: the scrolled one is what scrolls.
    Control* c = content();
    if (!c) return {};
    const Vec2 m = c->combined_minimum_size();
    // Room for the bar is always counted, even when everything fits, as sort_children() always
    // sets it aside.
    return _horizontal ? Vec2{0.0, m.y + BAR_WIDTH} : Vec2{m.x + BAR_WIDTH, 0.0};
}

void ScrollContainer::sort_children() {
    Control* c = content();
    if (!c) return;
    const Vec2 m = c->combined_minimum_size();
    const double bar = BAR_WIDTH;
    Rect2 r;
    if (_horizontal) {
        // At least as long as the view, so short content fills it; across, it gives up the bar's
        // width.
        r.size = {std::max(m.x, size().x), std::max(0.0, size().y - bar)};
    } else {
        r.size = {std::max(0.0, size().x - bar), std::max(m.y, size().y)};
    }
    // The content may have shrunk or the view grown since the last layout, leaving the old offset
    // past the end.
    _scroll = std::clamp(_scroll, 0.0, max_scroll());
    (_horizontal ? r.position.x : r.position.y) = -_scroll;
    c->set_rect_from_layout(r);
    // Must come before the focus check, which reads the positions of controls nested in the
    // content.
    c->layout();
    // Follow the focus once each time it moves to one of our children.
    if (UiRoot* root = ui_root()) {
        Control* focus = root->focus_owner();
        if (focus != _last_focus.get()) {
            // Remembered even when the focus is outside, so coming back to the same child scrolls
            // to it again. Without this record each layout would pull the view back to the focused
            // child and undo the user's scrolling.
            _last_focus = focus ? focus->ref_as<Control>() : NodeRef<Control>();
            if (focus && is_ancestor_of(focus)) ensure_control_visible(*focus);
        }
    }
}

void ScrollContainer::ensure_control_visible(const Control& control) {
    Control* c = content();
    if (!c) return;
    // The control's rect relative to the content's top-left corner.
    const Transform2D to_content = c->global_transform().affine_inverse() * control.global_transform();
    const Rect2 r = to_content.xform(Rect2{{}, control.size()});
    const double start = _horizontal ? r.position.x : r.position.y;
    const double end = _horizontal ? r.end().x : r.end().y;
    // Moves only as far as needed: with a view of 200 at offset 0, a control from 250 to 280
    // scrolls to 80. One already in view moves nothing.
    if (start < _scroll) {
        set_scroll(start);
    } else if (end > _scroll + viewport_length()) {
        set_scroll(end - viewport_length());
    }
}

Rect2 ScrollContainer::bar_rect() const {
    const double view = viewport_length();
    const double total = std::max(content_length(), view);
    // An empty rectangle means there is no bar; drawing and pressing both test for it. It also
    // keeps the division by max_scroll() below from meeting zero.
    if (total <= 0.0 || max_scroll() <= 0.0) return {};
    // A view of 200 over content of 800 gives a bar of 50; at offset 300 of 600 it starts at (200
    // - 50) * 0.5 = 75. The 16 px floor keeps it large enough to grab in very long lists.
    const double length = std::max(16.0, view * view / total);
    const double at = (view - length) * (_scroll / max_scroll());
    return _horizontal ? Rect2{at, size().y - BAR_WIDTH, length, BAR_WIDTH}
                       : Rect2{size().x - BAR_WIDTH, at, BAR_WIDTH, length};
}

bool ScrollContainer::_gui_input(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::mouse_wheel: {
            // A sideways container prefers the sideways wheel movement, with its sign turned, and
            // falls back to the ordinary wheel.
            const double notches = _horizontal && event.relative.x != 0.0 ? -event.relative.x : event.relative.y;
            if (max_scroll() <= 0.0) return false;
            set_scroll(_scroll - notches * WHEEL_STEP);
            return true;
        }
        case InputEvent::Type::mouse_button:
            if (event.mouse_button != MouseButton::left) return false;
            if (event.pressed) {
                const Rect2 bar = bar_rect();
                Rect2 track = bar;
                if (_horizontal) {
                    track = {0, size().y - BAR_WIDTH, size().x, BAR_WIDTH};
                } else {
                    track = {size().x - BAR_WIDTH, 0, BAR_WIDTH, size().y};
                }
                // A press anywhere on the track starts a drag, not just one on the bar; the offset
                // does not jump to the press.
                if (!track.has_point(event.position) || !bar.has_area()) return false;
                _dragging_bar = true;
                _last = event.position;
                return true;
            }
            _dragging_bar = false;
            return true;
        case InputEvent::Type::mouse_motion:
            if (!_dragging_bar) return false;
            {
                const double view = viewport_length();
                const double bar_len = _horizontal ? bar_rect().size.x : bar_rect().size.y;
                const double d = _horizontal ? event.position.x - _last.x : event.position.y - _last.y;
                // Scales pointer travel to content travel: with a view of 200, a bar of 50 and 600
                // to scroll, 10 px of pointer moves 10 * 600 / 150 = 40. The test avoids dividing
                // by zero when the bar fills its track.
                if (view > bar_len) set_scroll(_scroll + d * max_scroll() / (view - bar_len));
                _last = event.position;
            }
            return true;
        case InputEvent::Type::touch:
            _finger = event.pressed;
            _last = event.position;
            return true;
        case InputEvent::Type::touch_drag: {
            const double d = _horizontal ? event.position.x - _last.x : event.position.y - _last.y;
            // Minus, unlike the bar: the content follows the finger, so dragging down by 10 lowers
            // the offset by 10.
            set_scroll(_scroll - d);
            _last = event.position;
            _finger = true;
            return true;
        }
        default: return false;
    }
}

bool ScrollContainer::_wants_drag_scroll(Vec2 moved) const {
    if (max_scroll() <= 0.0) return false;
    // Accepts a drag that runs mainly along the scrolled axis, ties included: a move of (6, 4) is
    // refused by a vertical list and taken by a sideways one.
    return _horizontal ? std::abs(moved.x) >= std::abs(moved.y) : std::abs(moved.y) >= std::abs(moved.x);
}

void ScrollContainer::_engine_draw(Canvas& canvas) { _draw_bar(canvas); }

void ScrollContainer::_draw_bar(Canvas& canvas) {
    const Rect2 bar = bar_rect();
    if (!bar.has_area()) return;
    canvas.draw_rect(bar.grow(-1.0), Color{0.93f, 0.93f, 0.85f, 0.55f});
}
