#pragma once

#include "engine/canvas/text_metrics.h"

// An estimate close to the game's font (DejaVu Sans) with no font at hand:
// every character advances the same fraction of the size. Headless runs and
// tests lay out with it; nothing drawn depends on it.
class FallbackTextMetrics final : public TextMetrics {
public:
    static constexpr double ADVANCE = 0.6;
    static constexpr double ASCENT = 0.95;
    static constexpr double LINE_HEIGHT = 1.2;

    double line_height(double size) const override { return LINE_HEIGHT * size; }
    double ascent(double size) const override { return ASCENT * size; }
    double line_width(std::string_view line, double size) const override;
};
