/*
 * Keeps settings in memory as named sections of typed key=value entries and turns them into text
 * and back. load reads a file and hands it to parse, which splits it into lines and lets
 * read_value find each value's kind from its spelling; save writes what to_text builds through
 * append_value. Writer and reader have to agree: what one escapes or marks, the other must undo,
 * so a change to one side needs its match on the other. Sections and entries keep the order in
 * which they were added. The getters share find and give the caller's fallback when a key is
 * missing or its kind does not fit.
 */
#include "engine/core/settings_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>

#include "engine/core/files.h"

namespace {

// A carriage return is not a blank; parse removes it at the end of a line before trimming.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The result views the same memory as `text`, so it must not outlive the text it came from. A text
// of blanks only becomes empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Both parse and set apply this rule, so a stored name survives being written and read. Blanks at
// the ends would be lost to trimming, and a line break would split the header. Blanks inside a
// name are fine.
bool valid_section_name(std::string_view name) {
    return !name.empty() && trim(name).size() == name.size() && !has_line_break(name) &&
           name.find(']') == std::string_view::npos;
}

// Refuses names that would read back as something else: parse cuts at the first '=', takes a
// leading '[' for a section header and skips lines starting with ';' or '#'. A bracket further in,
// as in a[0], is allowed. The test for an empty key comes first because front() needs a character.
bool valid_key(std::string_view key) {
    return !key.empty() && trim(key).size() == key.size() && !has_line_break(key) &&
           key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';' &&
           key.front() != '#';
}

// ---- writing ---------------------------------------------------------------

void append_hex4(std::string& out, unsigned value) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(value >> shift) & 0xF];
    }
}

// Line breaks must be escaped, since parse cuts the text into lines before it looks at quotes.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // char may be signed. Compared directly, a UTF-8 byte such as 0xC3 could be negative, fall
        // below 0x20 and be escaped as a control character.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    append_hex4(out, byte);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void append_real(std::string& out, double value) {
    // to_chars may spell NaN with a sign or a suffix that differs between libraries; this fixed
    // word is one that from_chars reads.
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    char buffer[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // so 0.1 stays "0.1". Such a form fits easily into the buffer, which is why the error code is
    // not looked at.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<size_t>(result.ptr - buffer));
    out += digits;
    // A real must not read back as a whole: 1.0 is written "1.0", not "1".
    if (digits.find_first_of(".eEn") == std::string_view::npos) {
        // Only plain digits such as 1 or -20 get here. 1e+30 has its 'e' and inf its 'n', so
        // neither is changed.
        out += ".0";
    }
}

void append_value(std::string& out, const SettingsFile::Setting& value) {
    // The variant's index is used as the Kind, so the enumerators must stand in the same order as
    // the alternatives. If they did not, std::get would throw.
    switch (static_cast<SettingsFile::Kind>(value.index())) {
        case SettingsFile::Kind::real: append_real(out, std::get<double>(value)); break;
        case SettingsFile::Kind::whole: out += std::to_string(std::get<int64_t>(value)); break;
        case SettingsFile::Kind::boolean: out += std::get<bool>(value) ? "true" : "false"; break;
        case SettingsFile::Kind::text: append_quoted(out, std::get<std::string>(value)); break;
        case SettingsFile::Kind::list: {
            out += '[';
            bool first = true;
            for (const std::string& item : std::get<SettingsFile::List>(value)) {
                if (!first) {
                    out += ", ";
                }
                first = false;
                append_quoted(out, item);
            }
            out += ']';
            break;
        }
    }
}

// ---- reading ---------------------------------------------------------------

void append_utf8(std::string& out, uint32_t cp) {
    // Three bytes are enough here because the caller reads four hex digits, at most 0xFFFF. For é,
    // 0xE9, the two-byte case gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads a quoted text at the start of `in` and moves past it.
std::optional<std::string> read_quoted(std::string_view& in) {
    if (in.empty() || in.front() != '"') {
        return std::nullopt;
    }
    std::string out;
    size_t i = 1;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '"') {
            // `in` moves only here, once the closing quote is found, so a failed read leaves it as
            // it was. From "a", "b"] the rest is , "b"] and the caller looks for its separator
            // there.
            in.remove_prefix(i + 1);
            return out;
        }
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= in.size()) {
            return std::nullopt;
        }
        const char escape = in[i + 1];
        i += 2;
        switch (escape) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t cp = 0;
                // `i` already stands behind the 'u', so all four digits must still lie ahead.
                if (i + 4 > in.size()) {
                    return std::nullopt;
                }
                const auto [end, ec] = std::from_chars(in.data() + i, in.data() + i + 4, cp, 16);
                if (ec != std::errc() || end != in.data() + i + 4 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    return std::nullopt;
                }
                append_utf8(out, cp);
                i += 4;
                break;
            }
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// The caller has already seen the '['. Items must be quoted texts, and only blanks may follow the
// closing bracket.
std::optional<SettingsFile::List> read_list(std::string_view in) {
    in.remove_prefix(1);  // '['
    SettingsFile::List items;
    in = trim(in);
    // An empty list is handled apart because the loop wants an item first. For the same reason
    // ["a", ] is refused: after the comma, read_quoted meets a bracket.
    if (!in.empty() && in.front() == ']') {
        in.remove_prefix(1);
        return trim(in).empty() ? std::optional(items) : std::nullopt;
    }
    while (true) {
        in = trim(in);
        std::optional<std::string> item = read_quoted(in);
        if (!item) {
            return std::nullopt;
        }
        items.push_back(std::move(*item));
        in = trim(in);
        if (in.empty()) {
            return std::nullopt;
        }
        const char separator = in.front();
        in.remove_prefix(1);
        if (separator == ']') {
            return trim(in).empty() ? std::optional(items) : std::nullopt;
        }
        if (separator != ',') {
            return std::nullopt;
        }
    }
}

template <typename Number>
std::optional<Number> read_number(std::string_view in) {
    // from_chars takes no leading plus, so one is removed. "+-5" keeps its plus and is refused,
    // instead of being read as -5.
    if (in.size() > 1 && in.front() == '+' && in[1] != '-') {
        in.remove_prefix(1);
    }
    Number value{};
    const auto [end, ec] = std::from_chars(in.data(), in.data() + in.size(), value);
    // The whole text must be used up. Read as int64_t, "1.5" stops at the point and gives nothing,
    // which lets read_value try it as a real.
    if (ec != std::errc() || end != in.data() + in.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<SettingsFile::Setting> read_value(std::string_view in) {
    if (in.empty()) {
        return std::nullopt;
    }
    if (in.front() == '"') {
        std::optional<std::string> text = read_quoted(in);
        if (!text || !trim(in).empty()) {
            return std::nullopt;
        }
        return SettingsFile::Setting(std::move(*text));
    }
    if (in.front() == '[') {
        if (std::optional<SettingsFile::List> list = read_list(in)) {
            return SettingsFile::Setting(std::move(*list));
        }
        return std::nullopt;
    }
    if (in == "true" || in == "false") {
        return SettingsFile::Setting(in == "true");
    }
    // Whole numbers are tried first because a real would accept them too and lose the kind. A
    // whole number too large for int64_t, such as 9223372036854775808, fails here and becomes a
    // real below.
    if (const std::optional<int64_t> whole = read_number<int64_t>(in)) {
        return SettingsFile::Setting(*whole);
    }
    if (const std::optional<double> real = read_number<double>(in)) {
        return SettingsFile::Setting(*real);
    }
    return std::nullopt;
}

}  // namespace

// Old settings are dropped before the file is read, so after a failure the object is empty and not
// left with earlier values.
bool SettingsFile::load(std::string_view path) {
    clear();
    int error = 0;
    const std::optional<std::string> text = files::read_file(path, MAX_BYTES, &error);
    if (!text) {
        // A missing file counts as success with no settings, as on a first start. Any other
        // reason, such as a file over MAX_BYTES or a folder, is a failure.
        return error == ENOENT;
    }
    return parse(*text);
}

int SettingsFile::save(std::string_view path) const { return files::write_atomic(path, to_text()); }

std::string SettingsFile::to_text() const {
    std::string out;
    for (const Section& section : _sections) {
        // A blank line goes between sections but not before the first one.
        if (!out.empty()) {
            out += '\n';
        }
        out += '[';
        out += section.name;
        out += "]\n";
        for (const Entry& entry : section.entries) {
            out += entry.key;
            out += '=';
            append_value(out, entry.value);
            out += '\n';
        }
    }
    return out;
}

// All or nothing: one line that cannot be read empties the object and fails the whole text, so
// callers do not see half of a file.
bool SettingsFile::parse(std::string_view text) {
    clear();
    // Taken anew from section_for at each header, the only place in this loop where a section can
    // be added, so it does not go stale when _sections grows.
    Section* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may have no line feed. Then `end` is npos, and npos + 1 would wrap to 0,
        // remove nothing and loop for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trim(line);
        // Skipped lines are not stored, so comments in a file are gone after the next save.
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // A lone "[" fails here because its last character is also '['. So the line has at
            // least two characters when the name is cut out below.
            if (line.back() != ']') {
                clear();
                return false;
            }
            const std::string_view name = trim(line.substr(1, line.size() - 2));
            if (!valid_section_name(name)) {
                clear();
                return false;
            }
            // A header that appears again goes on filling the section made by the first one.
            current = &section_for(name);
            continue;
        }
        // The first '=' divides the line, so a quoted value may contain more of them.
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) {
            clear();
            return false;
        }
        const std::string_view key = trim(line.substr(0, equals));
        // The rest of the line belongs to the value. There are no comments behind a value:
        // "volume=1 ; loud" cannot be read and fails the text.
        std::optional<Setting> value = read_value(trim(line.substr(equals + 1)));
        if (!valid_key(key) || !value) {
            clear();
            return false;
        }
        // A key written twice keeps its first place and its last value.
        bool replaced = false;
        for (Entry& entry : current->entries) {
            if (entry.key == key) {
                entry.value = std::move(*value);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            current->entries.push_back({std::string(key), std::move(*value)});
        }
    }
    return true;
}

// The pointer leads into the stored entry and should be used before the settings change again. The
// search may stop at the first section of that name, since section_for does not create a second
// one.
const SettingsFile::Setting* SettingsFile::find(std::string_view section, std::string_view key) const {
    for (const Section& s : _sections) {
        if (s.name != section) {
            continue;
        }
        for (const Entry& entry : s.entries) {
            if (entry.key == key) {
                return &entry.value;
            }
        }
        return nullptr;
    }
    return nullptr;
}

// Finds the section or adds an empty one at the end. It does not check the name, so callers must
// do that first.
SettingsFile::Section& SettingsFile::section_for(std::string_view name) {
    for (Section& s : _sections) {
        if (s.name == name) {
            return s;
        }
    }
    _sections.push_back({std::string(name), {}});
    return _sections.back();
}

bool SettingsFile::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

std::optional<SettingsFile::Kind> SettingsFile::kind(std::string_view section, std::string_view key) const {
    const Setting* value = find(section, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return static_cast<Kind>(value->index());
}

double SettingsFile::get_real(std::string_view section, std::string_view key, double fallback) const {
    const Setting* value = find(section, key);
    if (value == nullptr) {
        return fallback;
    }
    if (const double* real = std::get_if<double>(value)) {
        return *real;
    }
    if (const int64_t* whole = std::get_if<int64_t>(value)) {
        // A whole number is accepted where a real is asked for; beyond 2^53 it may be rounded.
        return static_cast<double>(*whole);
    }
    return fallback;
}

int64_t SettingsFile::get_whole(std::string_view section, std::string_view key, int64_t fallback) const {
    const Setting* value = find(section, key);
    if (value == nullptr) {
        return fallback;
    }
    if (const int64_t* whole = std::get_if<int64_t>(value)) {
        return *whole;
    }
    if (const double* real = std::get_if<double>(value)) {
        // 2^63 itself is out of range; every double below it converts exactly.
        constexpr double limit = 9223372036854775808.0;
        // A real counts as whole only when nothing is lost: 3.0 gives 3, while 3.5 gives the
        // fallback and is not rounded. The lower bound is included because -2^63 is the smallest
        // int64_t.
        if (std::isfinite(*real) && std::trunc(*real) == *real && *real >= -limit && *real < limit) {
            return static_cast<int64_t>(*real);
        }
    }
    return fallback;
}

// Nothing is converted: a stored 1 or the quoted text "true" gives the fallback.
bool SettingsFile::get_bool(std::string_view section, std::string_view key, bool fallback) const {
    const Setting* value = find(section, key);
    const bool* flag = value != nullptr ? std::get_if<bool>(value) : nullptr;
    return flag != nullptr ? *flag : fallback;
}

std::string SettingsFile::get_text(std::string_view section, std::string_view key, std::string_view fallback) const {
    const Setting* value = find(section, key);
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(fallback);
}

SettingsFile::List SettingsFile::get_list(std::string_view section, std::string_view key, const List& fallback) const {
    const Setting* value = find(section, key);
    const List* list = value != nullptr ? std::get_if<List>(value) : nullptr;
    return list != nullptr ? *list : fallback;
}

bool SettingsFile::set(std::string_view section, std::string_view key, Setting value) {
    // Checked before section_for, so a refused call does not leave an empty section behind. The
    // value needs no check, because writing escapes what a line cannot hold.
    if (!valid_section_name(section) || !valid_key(key)) {
        return false;
    }
    Section& s = section_for(section);
    for (Entry& entry : s.entries) {
        if (entry.key == key) {
            // The new value may be of another kind than the old one; the entry keeps its place.
            entry.value = std::move(value);
            return true;
        }
    }
    s.entries.push_back({std::string(key), std::move(value)});
    return true;
}

bool SettingsFile::erase(std::string_view section, std::string_view key) {
    for (auto s = _sections.begin(); s != _sections.end(); ++s) {
        if (s->name != section) {
            continue;
        }
        for (auto entry = s->entries.begin(); entry != s->entries.end(); ++entry) {
            if (entry->key == key) {
                s->entries.erase(entry);
                if (s->entries.empty()) {
                    // A section goes away with its last entry, so no bare header is saved for it.
                    // The return that follows matters: after these erasures the loop iterators
                    // must not be used again.
                    _sections.erase(s);
                }
                return true;
            }
        }
        return false;
    }
    return false;
}

std::vector<std::string> SettingsFile::sections() const {
    std::vector<std::string> names;
    for (const Section& s : _sections) {
        names.push_back(s.name);
    }
    return names;
}

// An unknown section gives an empty list, the same as a section without entries.
std::vector<std::string> SettingsFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    for (const Section& s : _sections) {
        if (s.name == section) {
            for (const Entry& entry : s.entries) {
                names.push_back(entry.key);
            }
        }
    }
    return names;
}
