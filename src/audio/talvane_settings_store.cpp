/*
 * Reads and rewrites the settings file as a whole, reporting failures as warnings and a false
 * result.
 */
#include "audio/talvane_settings_store.h"

#include "engine/core/files.h"
#include "engine/core/log.h"

std::string TalvaneSettingsStore::path() { return files::user_path(SETTINGS); }

bool TalvaneSettingsStore::load(SettingsFile& file) { return file.load(path()); }

bool TalvaneSettingsStore::update(std::string_view who, const std::function<void(SettingsFile&)>& change) {
    const std::string where = path();
    SettingsFile file;
    // Stopping here, before the change and the save, is what protects an unreadable file from
    // being replaced.
    if (!file.load(where)) {
        logging::warning(std::string(who) + ": cannot read " + where + "; the setting is kept for this run only");
        return false;
    }
    change(file);
    // The folder must exist before the save; a nonzero result is an error code, turned into text
    // for the warning.
    if (const int made = files::make_dirs(files::user_data_dir()); made != 0) {
        logging::warning(std::string(who) + ": cannot make the folder of " + where + ": " + files::error_text(made));
        return false;
    }
    if (const int saved = file.save(where); saved != 0) {
        logging::warning(std::string(who) + ": cannot save " + where + ": " + files::error_text(saved));
        return false;
    }
    return true;
}
