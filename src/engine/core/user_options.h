#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The options given on the command line after the program's name. Each
// argument that begins with two dashes is one option, split at the first "="
// into a name and a value ("--port=24980"); without "=" the value is "true".
// "--" alone is the option with the empty name. A later option of the same
// name replaces the earlier value. Other arguments are kept only as raw
// arguments, for exact_argument().
class UserOptions {
public:
    UserOptions() = default;
    explicit UserOptions(std::vector<std::string> arguments);
    // From main()'s arguments, skipping the program's own name.
    static UserOptions from_main(int argc, const char* const* argv);

    bool has(std::string_view name) const;
    // The value as given; `fallback` when the option is absent.
    std::string text(std::string_view name, std::string_view fallback = {}) const;

    // The value read as a number; `fallback` when the option is absent or its
    // value is not wholly a number ("abc", "12abc", "" and, for whole(), "1.5"
    // all give the fallback). A leading '+' is allowed.
    int64_t whole(std::string_view name, int64_t fallback) const;
    double number(std::string_view name, double fallback) const;

    // The lenient reading of a whole value that the game uses for ports: the
    // sign and digits at the start of the value, and 0 when it starts with no
    // digit ("abc" reads 0, "12abc" reads 12). `fallback` only when absent.
    int64_t leading_whole(std::string_view name, int64_t fallback) const;

    // True when present as a bare name or with the value "true" or "1".
    bool flag(std::string_view name) const;

    // Whether one raw argument is exactly `argument`: some switches of the game
    // count only in that form ("--test-mode", not "--test-mode=1").
    bool exact_argument(std::string_view argument) const;

    // Options in the order their names first appeared, with their last values.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return _options; }
    const std::vector<std::string>& arguments() const { return _arguments; }

private:
    const std::string* find(std::string_view name) const;

    std::vector<std::string> _arguments;
    std::vector<std::pair<std::string, std::string>> _options;
};
