#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Groups of players in a session and the chat line's forms. Solo play and
// the interface read it too: the chat bar's emote buttons, the emote
// command, and the targeting, which offers an invitation or its acceptance
// only within these limits.
class TalvaneParty {
public:
    TalvaneParty() = delete;

    // Most members of one party.
    static constexpr int MAX = 4;
    // Reach in pixels of an invitation (the server allows 12 px more).
    static constexpr double INVITE_RANGE = 48.0;
    // Seconds an invitation stays open.
    static constexpr double INVITE_TIME = 60.0;
    // Members this close to a kill share its hunter experience.
    static constexpr double SHARE_RANGE = 300.0;
    static constexpr double SHARE_FACTOR = 0.5;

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

    static constexpr std::string_view SAY = "say";
    static constexpr std::string_view GROUP = "group";
    static constexpr std::string_view EMOTE = "emote";

    // A chat line's kind and the text it shows: "group" for "/g text" (the
    // text after it), "emote" for "/command" or "/e command" of an emote
    // (its verb; the rest of the line is dropped), else "say" with the line
    // as typed. `text` has already been cleaned.
    struct Line {
        std::string kind;
        std::string text;
    };
    static Line parse(std::string_view text);

    // The hunter experience each sharing member gets for a kill of that
    // enemy kind: half the killer's, halves rounded up.
    static int64_t shared_xp(std::string_view kind);
};
