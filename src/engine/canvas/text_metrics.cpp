/*
 * Measures and breaks text with the line widths and heights that a TextMetrics subclass supplies.
 * Both text_size() and wrap() split at newlines first; wrap() then fills each line with as many
 * words as fit and turns to fit() for a word wider than a line.
 */
#include "engine/canvas/text_metrics.h"

#include <algorithm>

#include "engine/core/utf8.h"

namespace {

// The views point into `text`, which must outlive them. Empty text gives one empty line, so
// text_size() still counts its height.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

Vec2 TextMetrics::text_size(std::string_view text, double size) const {
    std::vector<std::string_view> lines = split_lines(text);
    double widest = 0.0;
    for (std::string_view line : lines) widest = std::max(widest, line_width(line, size));
    return {widest, static_cast<double>(lines.size()) * line_height(size)};
}

std::string TextMetrics::fit(std::string_view line, double size, double max_width) const {
    std::u32string cps = utf8::decode(line);
    // Widths grow with each character, so the longest fitting start is found
    // by bisection on the character count.
    size_t lo = 0, hi = cps.size();
    while (lo < hi) {
        // Rounding up keeps mid above lo, so each step narrows the range: with lo 2 and hi 3,
        // rounding down would try 2 forever.
        size_t mid = (lo + hi + 1) / 2;
        if (line_width(utf8::encode(std::u32string_view(cps).substr(0, mid)), size) <= max_width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // Empty when not even the first character fits, a case wrap() has to handle.
    return utf8::encode(std::u32string_view(cps).substr(0, lo));
}

std::vector<std::string> TextMetrics::wrap(std::string_view text, double size, double max_width) const {
    std::vector<std::string> out;
    for (std::string_view paragraph : split_lines(text)) {
        // A width of zero or less turns wrapping off, and only newlines break the text.
        if (max_width <= 0.0 || line_width(paragraph, size) <= max_width) {
            out.emplace_back(paragraph);
            continue;
        }
        std::string line;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            std::string_view word =
                paragraph.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (line_width(candidate, size) <= max_width) {
                line = std::move(candidate);
            } else {
                if (!line.empty()) out.push_back(std::move(line));
                line.clear();
                // A word too wide on a line of its own is cut into pieces.
                std::string rest(word);
                while (!rest.empty() && line_width(rest, size) > max_width) {
                    std::string piece = fit(rest, size, max_width);
                    // Without this the loop would never end when a single character is wider than
                    // max_width.
                    if (piece.empty()) piece = utf8::cut(rest, 1);  // one character always goes
                    out.push_back(piece);
                    rest.erase(0, piece.size());
                }
                // The last piece stays open, so the next words can still join it.
                line = std::move(rest);
            }
            if (space == std::string_view::npos) break;
            pos = space + 1;
        }
        out.push_back(std::move(line));
    }
    return out;
}
