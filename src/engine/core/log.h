#pragma once

#include <functional>
#include <string>
#include <string_view>

// Engine warnings and errors: one line each on standard error. Tests can
// install a sink to see what was logged.
namespace logging {

enum class Level { info, warning, error };

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);

using Sink = std::function<void(Level, std::string_view)>;
// Replaces where lines go; an empty sink restores standard error.
void set_sink(Sink sink);

}  // namespace logging
