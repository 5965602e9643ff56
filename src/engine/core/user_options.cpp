/*
 * Parses command-line arguments once, in the constructor, into an ordered list of names and
 * values, and keeps the raw arguments beside it. The typed readers look a name up through find()
 * and convert its text on each call, so a malformed value shows only when it is read.
 * exact_argument() alone bypasses the parsed list and searches the raw arguments.
 */
#include "engine/core/user_options.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes no '+'; a user may still write one.
std::string_view without_plus(std::string_view value) {
    // The plus goes only when no second sign follows; "+-5" keeps it, so from_chars rejects the
    // text instead of reading -5.
    if (value.size() > 1 && value.front() == '+' && value[1] != '-' && value[1] != '+') {
        value.remove_prefix(1);
    }
    return value;
}

// Succeeds only if the number uses up the whole text: "12abc" parses as 12 but stops before the
// end, so it fails, as does a value too large for Number.
template <typename Number>
bool read_whole_text(std::string_view value, Number& out) {
    value = without_plus(value);
    const char* end = value.data() + value.size();
    const auto result = std::from_chars(value.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

UserOptions::UserOptions(std::vector<std::string> arguments) : _arguments(std::move(arguments)) {
    for (const std::string& argument : _arguments) {
        const std::string_view view(argument);
        if (view.substr(0, 2) != "--") {
            continue;
        }
        const std::string_view body = view.substr(2);
        const size_t equals = body.find('=');
        std::string name(body.substr(0, equals));
        // Only the first "=" splits, so "--path=a=b" has the value "a=b"; "--name=" gives an empty
        // value, not "true".
        std::string value = equals == std::string_view::npos ? std::string("true") : std::string(body.substr(equals + 1));
        bool replaced = false;
        // Replacing in place keeps the first position: "--a=1 --b=2 --a=3" yields a=3, then b=2.
        for (auto& [known, known_value] : _options) {
            if (known == name) {
                known_value = std::move(value);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            _options.emplace_back(std::move(name), std::move(value));
        }
    }
}

UserOptions UserOptions::from_main(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr) {
            arguments.emplace_back(argv[i]);
        }
    }
    return UserOptions(std::move(arguments));
}

// The pointer refers into _options, so it lasts only while this object lives and is not assigned
// to.
const std::string* UserOptions::find(std::string_view name) const {
    for (const auto& [known, value] : _options) {
        if (known == name) {
            return &value;
        }
    }
    return nullptr;
}

bool UserOptions::has(std::string_view name) const { return find(name) != nullptr; }

std::string UserOptions::text(std::string_view name, std::string_view fallback) const {
    const std::string* value = find(name);
    return value != nullptr ? *value : std::string(fallback);
}

int64_t UserOptions::whole(std::string_view name, int64_t fallback) const {
    const std::string* value = find(name);
    int64_t out = 0;
    return value != nullptr && read_whole_text(*value, out) ? out : fallback;
}

double UserOptions::number(std::string_view name, double fallback) const {
    const std::string* value = find(name);
    if (value == nullptr) {
        return fallback;
    }
    const std::string_view digits = without_plus(*value);
    const char* end = digits.data() + digits.size();
    double out = 0.0;
    // Only plain decimal numbers: "inf", "nan" and hexadecimal forms are not numbers here.
    const auto result = std::from_chars(digits.data(), end, out, std::chars_format::general);
    // from_chars itself accepts "inf" and "nan", hence the isfinite() test. "0x10" stops after the
    // 0 and fails the end test, and "1e999" gives a range error.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(out)) {
        return fallback;
    }
    return out;
}

int64_t UserOptions::leading_whole(std::string_view name, int64_t fallback) const {
    const std::string* value = find(name);
    if (value == nullptr) {
        return fallback;
    }
    std::string_view digits = without_plus(*value);
    // The sign is taken off so that digits can be counted and read as an unsigned magnitude; a
    // lone "-" leaves no digits and gives 0.
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) {
        digits.remove_prefix(1);
    }
    size_t count = 0;
    while (count < digits.size() && is_digit(digits[count])) {
        ++count;
    }
    if (count == 0) {
        return 0;
    }
    uint64_t magnitude = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + count, magnitude);
    // Too many digits: the nearest whole number we can hold.
    if (result.ec != std::errc() || magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        // The magnitude 9223372036854775808 also lands here when negative, and the minimum is then
        // its exact value; negating it as an int64_t would not be possible.
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    const auto signed_magnitude = static_cast<int64_t>(magnitude);
    return negative ? -signed_magnitude : signed_magnitude;
}

bool UserOptions::flag(std::string_view name) const {
    const std::string* value = find(name);
    // The match is case-sensitive, so "TRUE" and "yes" read as false, just like an absent option.
    return value != nullptr && (*value == "true" || *value == "1");
}

bool UserOptions::exact_argument(std::string_view argument) const {
    // Repeated options are all still here, so an earlier "--x=1" is found even after "--x=2"
    // replaced its value.
    for (const std::string& raw : _arguments) {
        if (raw == argument) {
            return true;
        }
    }
    return false;
}
