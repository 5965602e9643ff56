#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/core/color.h"

class StyleBox;

// The states a control is drawn in. Focus is drawn over the state beneath it.
enum class ControlState : uint8_t { normal = 0, hover, focus, pressed, disabled };
inline constexpr int CONTROL_STATE_COUNT = 5;

// What a control draws with when its owner sets it; everything unset falls
// back to the control's own default. No theme files: panels set these in code.
struct ThemeOverrides {
    std::optional<double> font_size;
    std::array<std::optional<Color>, CONTROL_STATE_COUNT> font_color;
    std::optional<double> outline_size;
    std::optional<Color> outline_color;
    std::array<std::shared_ptr<const StyleBox>, CONTROL_STATE_COUNT> style;
    std::optional<double> separation;
    std::optional<double> icon_max_width;
    std::optional<double> icon_separation;

    const StyleBox* style_for(ControlState state) const { return style[static_cast<size_t>(state)].get(); }
    std::optional<Color> color_for(ControlState state) const { return font_color[static_cast<size_t>(state)]; }
};
