#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/shown_text.h"

namespace logging {
namespace {

constexpr std::size_t MAX_LINE_BYTES = 4'096;

Sink& current_sink() {
    static Sink sink;
    return sink;
}

void emit(Level level, std::string_view line) {
    if (const Sink& sink = current_sink()) {
        sink(level, line);
        return;
    }
    // Built whole and written at once, so the line is never split by another writer.
    std::string text;
    if (level == Level::warning) {
        text = "WARNING: ";
    } else if (level == Level::error) {
        text = "ERROR: ";
    }
    // A message may carry text from outside (a file name, a peer's name): a
    // line break in it must not start a line of its own that reads like ours,
    // a control sequence must not reach the terminal, and a huge key must not
    // flood it.
    text += shown_line(line, MAX_LINE_BYTES);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void info(std::string_view line) { emit(Level::info, line); }
void warning(std::string_view line) { emit(Level::warning, line); }
void error(std::string_view line) { emit(Level::error, line); }

void set_sink(Sink sink) { current_sink() = std::move(sink); }

}  // namespace logging
