#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The player's settings file: "[section]" headers and "key=value" lines whose
// values carry their type in their spelling:
//
//   [audio]
//   music=0.6            real (always with a point or an exponent)
//   volume_steps=20      whole
//   [device]
//   vibration=true       bool (true / false)
//   [chat]
//   greeting="Salut \"toi\""      text in double quotes, escapes \" \\ \n \r \t \uXXXX
//   ignored=["Ana", "Bo"]         list of texts
//
// Blank lines and lines starting with ';' or '#' are skipped when read (and
// not kept). Sections and keys keep the order in which they were first seen.
//
// Several parts of the game share the file; each writer loads the whole file,
// sets its own keys and saves the whole file back, so the others' sections
// survive.
class SettingsFile {
public:
    enum class Kind { real, whole, boolean, text, list };
    using List = std::vector<std::string>;
    using Setting = std::variant<double, int64_t, bool, std::string, List>;

    // Larger files are refused as garbled, before they are read. The game's
    // settings are a few hundred bytes but for the chat's ignore list, which
    // has no length limit: a mebibyte holds about 8,000 of the longest names
    // (20 characters of up to four bytes, escaped, quoted and comma-joined).
    static constexpr size_t MAX_BYTES = 1 << 20;

    // Replaces the content with the file's. A missing file reads as empty and
    // gives true; an unreadable or garbled one gives false and leaves the
    // object empty, so the caller decides whether writing anew is safe.
    bool load(std::string_view path);
    // Writes the whole content through files::write_atomic; 0 or its error.
    int save(std::string_view path) const;

    // The text that save() writes, and the parser behind load().
    std::string to_text() const;
    bool parse(std::string_view text);

    bool has(std::string_view section, std::string_view key) const;
    std::optional<Kind> kind(std::string_view section, std::string_view key) const;

    // Each getter gives `fallback` when the key is missing or of another type.
    // A real accepts a whole value; a whole accepts a finite whole-valued real.
    double get_real(std::string_view section, std::string_view key, double fallback) const;
    int64_t get_whole(std::string_view section, std::string_view key, int64_t fallback) const;
    bool get_bool(std::string_view section, std::string_view key, bool fallback) const;
    std::string get_text(std::string_view section, std::string_view key, std::string_view fallback) const;
    List get_list(std::string_view section, std::string_view key, const List& fallback = {}) const;

    // Sets a key, adding the section and key at the end when new. Refuses
    // (false, nothing changes) a section or key that the syntax cannot carry:
    // empty, with a line break, '=' in a key, ']' in a section, or spaces at
    // either end.
    bool set(std::string_view section, std::string_view key, Setting value);
    bool set_real(std::string_view section, std::string_view key, double value) { return set(section, key, value); }
    bool set_whole(std::string_view section, std::string_view key, int64_t value) { return set(section, key, value); }
    bool set_bool(std::string_view section, std::string_view key, bool value) { return set(section, key, value); }
    bool set_text(std::string_view section, std::string_view key, std::string_view value) {
        return set(section, key, std::string(value));
    }
    bool set_list(std::string_view section, std::string_view key, List value) {
        return set(section, key, std::move(value));
    }

    // Removes a key; a section left without keys goes too. False when absent.
    bool erase(std::string_view section, std::string_view key);
    void clear() { _sections.clear(); }
    bool empty() const { return _sections.empty(); }

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

private:
    struct Entry {
        std::string key;
        Setting value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Setting* find(std::string_view section, std::string_view key) const;
    Section& section_for(std::string_view name);

    std::vector<Section> _sections;
};
