/*
 * Fills the version templates, asking for the content version on each call, so a string kept by a
 * caller does not follow a later change.
 */
#include "ui/talvane_version_texts.h"

#include <fmt/printf.h>

#include "client/talvane_version.h"

std::string TalvaneVersionTexts::credits() { return fmt::sprintf(CREDITS, TalvaneVersion::content_version()); }

std::string TalvaneVersionTexts::hints(bool multiplayer) {
    return fmt::sprintf(HINTS, TalvaneVersion::content_version(), multiplayer ? MULTIPLAYER : SOLO);
}

std::string TalvaneVersionTexts::home_footer() { return fmt::sprintf(HOME, TalvaneVersion::content_version()); }
