#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/scene/signal.h"
#include "engine/ui/panel_container.h"

class Button;
class VBoxContainer;

// The recent chat lines at the bottom left, oldest first: at most six, each
// living twenty seconds. Lines outlive their time while the chat bar is open
// (the player is reading while typing) and go in the first frame after it
// closes. Hidden while it holds no line.
//
// Each line remembers its author as given, so that ignoring someone removes
// exactly that author's lines, whatever either name contains.
class TalvaneChatLog final : public PanelContainer {
public:
    static constexpr size_t MAX_LINES = 6;
    static constexpr double LINE_SECONDS = 20.0;
    static constexpr double WIDTH = 380.0;
    static constexpr double LINE_WIDTH = 360.0;
    static constexpr float OPACITY = 0.92f;
    static constexpr const char* LINE = "%s : %s";

    TalvaneChatLog();

    // Another player's line (id 0 or more) was pressed at `at`, in the
    // interface's pixels: the HUD offers to ignore or report its author.
    Signal<int64_t, std::string, Vec2> line_pressed;

    // A line with its sender's peer id; -1 for the player's own, which cannot
    // be pressed.
    void add_line(const std::string& author, const std::string& text, int64_t id);
    // The frame's time passes for every line; expired ones go while the bar
    // is closed, and the log hides when it has none left.
    void tick(double delta, bool bar_open);
    // Every line of exactly this author.
    void remove_author(const std::string& author);
    void clear();

    struct Line {
        Button* control;
        std::string author;
        double time;
    };
    const std::deque<Line>& lines() const { return _lines; }

private:
    void drop(Line& line);

    VBoxContainer* _column = nullptr;
    std::deque<Line> _lines;
};
