#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from a file or a peer as a message or a log line may quote it: in
// double quotes, cut to `max_points` code points (an ellipsis marks the cut),
// invalid UTF-8 dropped, and every character that could move a terminal's
// cursor, clear its screen or fake a line of its own written as a \uXXXX
// escape (C0 and C1 controls, delete, the line and paragraph separators, the
// zero-width and direction marks, the byte-order mark), as are the quote and
// the backslash themselves. Only the start of a long text is ever read.
std::string shown_text(std::string_view text, std::size_t max_points = 40);

// A whole line for a terminal or a log file: the same characters escaped
// (quotes and backslashes kept as they are), line breaks turned into spaces
// so that the line stays one line, invalid UTF-8 dropped, and the line cut to
// `max_bytes` bytes with an ellipsis.
std::string shown_line(std::string_view line, std::size_t max_bytes = 4'096);
