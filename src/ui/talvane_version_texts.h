#pragma once

#include <string>

// The version as the interface shows it: the credits, the hints panel's
// footer and the home card's footer. Each names the content the player runs
// (TalvaneVersion::content_version), so after an update package is mounted
// they show its version and not the one compiled into the program.
class TalvaneVersionTexts {
public:
    TalvaneVersionTexts() = delete;

    static constexpr const char* CREDITS = "Prototype %s";
    static constexpr const char* HINTS = "PROTOTYPE %s  ·  %s";
    static constexpr const char* SOLO = "SOLO";
    static constexpr const char* MULTIPLAYER = "MULTIJOUEUR";
    static constexpr const char* HOME = "Serveur Talvane hébergé · aucune configuration · version %s";

    // The credits' first words, before the credits themselves.
    static std::string credits();
    // The hints footer's version and mode, before its art credits.
    static std::string hints(bool multiplayer);
    static std::string home_footer();
};
