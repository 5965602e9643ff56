/*
 * Holds the ignored names in memory and writes the whole list back to the settings after each
 * accepted change.
 */
#include "ui/talvane_chat_ignore_list.h"

#include <algorithm>

#include "audio/talvane_settings_store.h"
#include "engine/core/settings_file.h"
#include "engine/core/utf8.h"

namespace {

bool fits(const std::string& name) { return !name.empty() && utf8::length(name) <= TalvaneChatIgnoreList::LONGEST_NAME; }

}  // namespace

void TalvaneChatIgnoreList::load() {
    SettingsFile file;
    if (!TalvaneSettingsStore::load(file)) return;
    // Adds to the names already held, skipping duplicates, so loading twice changes nothing.
    for (const std::string& name : file.get_list(SECTION, KEY))
        if (fits(name) && !contains(name)) _names.push_back(name);
}

bool TalvaneChatIgnoreList::contains(const std::string& author) const {
    return std::find(_names.begin(), _names.end(), author) != _names.end();
}

bool TalvaneChatIgnoreList::set(const std::string& author, bool ignored) {
    if (ignored) {
        if (!fits(author)) return false;
        if (!contains(author)) _names.push_back(author);
    } else {
        // Removal skips the length check and does nothing for an absent name.
        _names.erase(std::remove(_names.begin(), _names.end(), author), _names.end());
    }
    // Memory changes first: if storing fails, the change still holds for this session.
    return TalvaneSettingsStore::update("chat", [this](SettingsFile& file) { file.set_list(SECTION, KEY, _names); });
}
