/*
 * Estimates a line's width by counting its UTF-8 characters, not bytes.
 */
#include "engine/canvas/fallback_text_metrics.h"

#include "engine/core/utf8.h"

double FallbackTextMetrics::line_width(std::string_view line, double size) const {
    return static_cast<double>(utf8::length(line)) * ADVANCE * size;
}
