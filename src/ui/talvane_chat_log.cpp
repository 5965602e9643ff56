/*
 * Shows recent chat messages as a column of buttons, with a deque beside it that holds each
 * button's author and remaining time. add_line appends to both, and lines leave through the size
 * cap, tick, remove_author or clear, which all hand the control to drop. A press on another
 * player's line becomes line_pressed, with the spot where it happened.
 */
#include "ui/talvane_chat_log.h"

#include <algorithm>

#include <fmt/printf.h>

#include "engine/core/color.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "ui/hud_factories.h"
#include "ui/talvane_skin.h"

namespace {

// A line button that knows where it was pressed, for the menu that opens there.
class ChatLine final : public Button {
public:
    using Button::Button;
    // Written by _gui_input and read by the pressed handler that add_line connects.
    Vec2 pressed_at;

protected:
    bool _gui_input(const InputEvent& event) override {
        const bool press = (event.type == InputEvent::Type::mouse_button || event.type == InputEvent::Type::touch) &&
                           event.pressed;
        // Must be stored before the base class sees the event, because the base may emit pressed
        // from there. The event position is relative to the button: a line at (10, 500) pressed at
        // (30, 8) gives (40, 508).
        if (press) pressed_at = global_rect().position + event.position;
        return Button::_gui_input(event);
    }
};

}  // namespace

TalvaneChatLog::TalvaneChatLog() : PanelContainer("Discussion") {
    // Thin margins: the lines take the width, 10 px from each side.
    add_theme_stylebox_override(ControlState::normal,
                                TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::PANEL), 16, 10, 6, 10, 6));
    set_modulate(Color{1.0f, 1.0f, 1.0f, OPACITY});
    set_mouse_filter(MouseFilter::ignore);
    set_custom_minimum_size({WIDTH, 0});
    _column = add_child(std::make_unique<VBoxContainer>("Lignes"));
    _column->set_separation(2);
    _column->set_mouse_filter(MouseFilter::ignore);
    hide();
}

void TalvaneChatLog::add_line(const std::string& author, const std::string& text, int64_t id) {
    // Names and texts come from other players: they only fill the format.
    auto line = std::make_unique<ChatLine>("Ligne", fmt::sprintf(LINE, author, text));
    line->set_flat(true);
    line->set_autowrap(true);
    line->set_text_align(HAlign::left);
    line->set_focus_mode(FocusMode::none);
    line->set_custom_minimum_size({LINE_WIDTH, 0});
    line->add_theme_font_size_override(15);
    for (ControlState state : {ControlState::normal, ControlState::hover, ControlState::pressed, ControlState::focus,
                               ControlState::disabled})
        line->add_theme_color_override(state, Color::hex(HudFactories::INK));
    line->theme().outline_size = 3.0;
    line->theme().outline_color = Color::hex(HudFactories::OUTLINE);
    ChatLine* raw = line.get();
    if (id >= 0) {
        // The raw pointer is good for as long as this handler can run, because the handler belongs
        // to the button's own signal. The id and author are copies, so they don't depend on the
        // deque entry.
        raw->pressed.connect([this, raw, id, author] { line_pressed.emit(id, author, raw->pressed_at); }, this);
    } else {
        raw->set_mouse_filter(MouseFilter::ignore);
    }
    _column->add_child(std::move(line));
    _lines.push_back({raw, author, LINE_SECONDS});
    // The cap applies even while the bar is open: a seventh line pushes out the oldest at once,
    // whatever time it has left.
    while (_lines.size() > MAX_LINES) {
        drop(_lines.front());
        _lines.pop_front();
    }
    show();
}

// Only the control is dealt with here. Each caller must also take the entry out of _lines, or its
// pointer would dangle once the control is freed.
void TalvaneChatLog::drop(Line& line) {
    // Freed at the frame's end: the line may be the one whose press is running.
    line.control->hide();
    line.control->queue_free();
}

void TalvaneChatLog::tick(double delta, bool bar_open) {
    // Time also runs while the bar is open and may go below zero: a fresh line read for 25 seconds
    // stands at -5 and goes on the first tick with the bar closed.
    for (Line& line : _lines) line.time -= delta;
    if (bar_open) return;
    for (auto it = _lines.begin(); it != _lines.end();) {
        if (it->time <= 0.0) {
            drop(*it);
            it = _lines.erase(it);
        } else {
            ++it;
        }
    }
    // Also covers a log emptied by remove_author, which leaves the hiding to this tick.
    if (_lines.empty()) hide();
}

void TalvaneChatLog::remove_author(const std::string& author) {
    for (auto it = _lines.begin(); it != _lines.end();) {
        if (it->author == author) {
            drop(*it);
            it = _lines.erase(it);
        } else {
            ++it;
        }
    }
}

void TalvaneChatLog::clear() {
    for (Line& line : _lines) drop(line);
    _lines.clear();
    hide();
}
