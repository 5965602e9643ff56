#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/settings_file.h"

// The player's shared "settings.cfg" in the per-user data folder. The sound
// bank, the pause menu, the chat and the colour grade each own a few keys;
// every writer goes through update() so that the others' sections survive.
class TalvaneSettingsStore {
public:
    static constexpr const char* SETTINGS = "settings.cfg";

    static std::string path();

    // Loads the whole file into `file`: true when it read (a missing file
    // reads as empty), false when it is there but cannot be read.
    static bool load(SettingsFile& file);

    // Loads the whole file, lets `change` set its own keys and saves it all
    // back. A file that is there but cannot be read is never written over,
    // since that would lose every other part's settings: false, and `who`
    // names the writer in the warning.
    static bool update(std::string_view who, const std::function<void(SettingsFile&)>& change);
};
