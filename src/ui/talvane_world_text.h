#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

class Canvas;
class Label;
class Node;
class Node2D;
class PanelContainer;

// Text shown in the game world rather than on the screen: name tags,
// speech bubbles, floating numbers and text that world objects draw
// themselves. It is laid out at SCALE times its size and shown at a third,
// so a glyph has three times the resolution of a world pixel under the
// camera's zoom. Every size given here is in world pixels; font sizes and
// outline widths are cut to whole numbers after the multiplication.
class TalvaneWorldText {
public:
    TalvaneWorldText() = delete;

    static constexpr double SCALE = 3.0;
    static constexpr int NUMBER_Z = 30;
    static constexpr int BUBBLE_Z = 20;
    static constexpr std::string_view HEAL_COLOR = "7be07b";
    static constexpr std::string_view HURT_COLOR = "ff6a5a";
    static constexpr std::string_view NUMBER_OUTLINE = "1d1414";

    // A centred, outlined label that lets the pointer through, for placing
    // under a world node: its box is `width` wide with its left edge at
    // -width / 2 and its top at `top`, relative to the parent.
    static std::unique_ptr<Label> label(std::string text, double size, Color color, Color outline,
                                        double outline_px = 1.0, double width = 100.0, double top = -38.0);

    struct Bubble {
        std::unique_ptr<PanelContainer> panel;
        Label* text = nullptr;
    };
    // A speech bubble drawn above the world's actors: a bordered, rounded
    // panel holding one word-wrapping label at least `min_width` wide. The
    // caller adds the panel to its owner and sets the text.
    static Bubble bubble(Color background, Color border, Color text_color, double size, double min_width);
    // Re-measures the bubble and centres it over its owner, its lower edge
    // at `bottom` (px from the owner's origin).
    static void place(PanelContainer& panel, double bottom);
    // The bubble's size in world pixels.
    static Vec2 world_size(const PanelContainer& panel);
    // Moves a shown bubble into the visible part of the world with 2 px
    // margins; one that would come within `top_margin` of the top edge goes
    // 8 px below its owner instead. Nothing happens for a hidden bubble or
    // one with no owner in the world.
    static void keep_on_screen(PanelContainer& panel, double bottom, double top_margin = 30.0);
    // One left-aligned line drawn from inside a custom drawing callback,
    // baseline at `position`; a width above 0 cuts it at that many world px.
    static void draw(Canvas& canvas, Vec2 position, std::string_view text, double size, Color color,
                     double width = -1.0);

    // Makes the floating number for `actor` and returns its label, or null.
    using NumberSink = std::function<Node*(Node2D& actor, int64_t amount, bool heal)>;

    // A floating number beside the actor: "-%d" in red, or "+%d" in green for
    // a heal, rising 14 px over 0.8 s while it fades from 0.3 s on, then
    // removed. Nothing is shown, and null returned, for an amount of 0, an
    // actor that is not in the world, or a run without a display.
    static Node* number(Node2D* actor, int64_t amount, bool heal = false);

    // Replaces what makes the numbers (tests count them so); an empty sink
    // restores the labels.
    static void install_number_sink(NumberSink sink);
};
