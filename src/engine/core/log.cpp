#include "engine/core/log.h"

#include <cstdio>
#include <string>

namespace logging {
namespace {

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
    // line break in it must not start a line of its own that reads like ours.
    for (char c : line) text += (c == '\n' || c == '\r') ? ' ' : c;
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
