#pragma once

#include <string>
#include <vector>

// The authors whose chat lines this device hides, in the order they were
// added, kept in the settings file's section "chat", key "ignored". Ignoring
// works by display name and on this device only.
//
// The list is stored as the settings file's list of texts, escaped, so a
// name with quotes, brackets, "=" or a line break comes back as it went and
// adds no key or section. A file that is there but cannot be read is never
// written over: the list then lives in memory only.
class TalvaneChatIgnoreList {
public:
    static constexpr const char* SECTION = "chat";
    static constexpr const char* KEY = "ignored";
    // Longer names are no display name: they are neither added nor loaded.
    static constexpr size_t LONGEST_NAME = 20;

    // Reads the list; a file that cannot be read leaves it as it is.
    void load();
    bool contains(const std::string& author) const;
    // Adds or removes the name and stores the whole list; false when the
    // name is refused or the file could not take the list.
    bool set(const std::string& author, bool ignored);
    const std::vector<std::string>& names() const { return _names; }

private:
    std::vector<std::string> _names;
};
