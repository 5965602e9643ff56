#pragma once

#include <array>
#include <string_view>

// Groups of players in a session. The targeting offers an invitation or its
// acceptance only within these limits.
class TalvaneParty {
public:
    TalvaneParty() = delete;

    // Most members of one party.
    static constexpr int MAX = 4;
    // Reach in pixels of an invitation and of its acceptance.
    static constexpr double INVITE_RANGE = 48.0;

    struct Emote {
        std::string_view command;
        std::string_view verb;
    };
    // In the order of the chat bar's buttons.
    static constexpr std::array<Emote, 8> EMOTES{{
        {"salut", "salue de la main"},
        {"danse", "danse joyeusement"},
        {"bravo", "applaudit"},
        {"rire", "éclate de rire"},
        {"merci", "remercie tout le monde"},
        {"coeur", "envoie plein de tendresse"},
        {"assis", "s'assoit un instant"},
        {"ici", "fait signe : par ici !"},
    }};

    // The verb of an emote command; "" for a command that is no emote.
    static constexpr std::string_view emote_text(std::string_view command) {
        for (const Emote& emote : EMOTES)
            if (emote.command == command) return emote.verb;
        return {};
    }
};
