// Options come from whoever starts the program: scripts, shortcuts, hosting
// panels. The input is the argument list split at NUL bytes. Each option must
// read as the rules of UserOptions say, checked against a model kept here.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/user_options.h"
#include "fuzz_support.h"

namespace {

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number as the options spell one: an optional '+' or '-', then
// digits only.
bool spells_whole(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return all_digits(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    std::vector<const char*> argv{"talvane"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const UserOptions options = UserOptions::from_main(static_cast<int>(argv.size()), argv.data());
    fuzz::expect(options.arguments() == arguments, "every argument after the program's name is kept");

    // The model: names in the order they first appear, with their last values.
    std::vector<std::pair<std::string, std::string>> model;
    for (const std::string& argument : arguments) {
        if (argument.rfind("--", 0) != 0) continue;
        const std::string body = argument.substr(2);
        const size_t equals = body.find('=');
        std::string name = body.substr(0, equals);
        std::string value = equals == std::string::npos ? "true" : body.substr(equals + 1);
        bool seen = false;
        for (auto& [known, known_value] : model) {
            if (known == name) {
                known_value = value;
                seen = true;
            }
        }
        if (!seen) model.emplace_back(std::move(name), std::move(value));
    }
    fuzz::expect(options.entries() == model, "options are the names in first order with their last values");

    constexpr int64_t FALLBACK = -7;
    for (const auto& [name, value] : model) {
        fuzz::expect(options.has(name) && options.text(name) == value, "an option reads as given", name);
        fuzz::expect(options.flag(name) == (value == "true" || value == "1"), "a flag is \"true\" or \"1\"", value);
        const int64_t whole = options.whole(name, FALLBACK);
        const int64_t leading = options.leading_whole(name, FALLBACK);
        const double number = options.number(name, FALLBACK);
        if (whole != FALLBACK) {
            fuzz::expect(leading == whole, "a whole value reads the same leniently", value);
            fuzz::expect(number == static_cast<double>(whole), "a whole value reads the same as a number", value);
        }
        // "+-1" and "++1" are not numbers, so only one sign is looked at.
        const std::string_view digits = value.size() > 1 && value.front() == '+' && value[1] != '-' && value[1] != '+'
                                            ? std::string_view(value).substr(1)
                                            : std::string_view(value);
        if (!spells_whole(digits)) {
            fuzz::expect(whole == FALLBACK, "a value that is not digits is not whole", value);
        }
        fuzz::expect(number == FALLBACK || (number == number && number - number == 0), "a number is finite", value);
        if (!value.empty() && (value[0] < '0' || value[0] > '9') && value[0] != '-' && value[0] != '+') {
            fuzz::expect(leading == 0, "a value that starts with no digit reads 0 leniently", value);
        }
    }
    for (const std::string& argument : arguments) {
        fuzz::expect(options.exact_argument(argument), "every raw argument is found as given", argument);
    }
    // A name longer than every name given was never given.
    std::string absent = "-";
    for (const auto& entry : model) absent = std::max(absent, entry.first + "-", [](const auto& a, const auto& b) {
        return a.size() < b.size();
    });
    fuzz::expect(!options.has(absent) && options.text(absent, "ici") == "ici", "an option never given is absent");
    return 0;
}
