#include "multiplayer/talvane_party.h"

#include "engine/core/utf8.h"
#include "professions/talvane_jobs.h"

namespace {

// The word of `text` from `from` up to the next space (or the end).
std::string_view word_at(std::string_view text, std::size_t from) {
    if (from >= text.size()) return {};
    const std::size_t end = text.find(' ', from);
    return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

}  // namespace

TalvaneParty::Line TalvaneParty::parse(std::string_view text) {
    const std::string line = utf8::trim(text);
    const std::string_view view = line;
    if (view.rfind("/g ", 0) == 0) return {std::string(GROUP), utf8::trim(view.substr(3))};
    if (view.rfind('/', 0) == 0) {
        const std::string_view first = word_at(view, 1);
        std::string command = utf8::to_lower(first);
        if (command == "e") {
            const std::size_t second = 1 + first.size() + 1;
            if (second < view.size()) command = utf8::to_lower(word_at(view, second));
        }
        const std::string_view verb = emote_text(command);
        if (!verb.empty()) return {std::string(EMOTE), std::string(verb)};
    }
    return {std::string(SAY), line};
}

int64_t TalvaneParty::shared_xp(std::string_view kind) {
    // SHARE_FACTOR of a whole number, halves away from zero: (xp + 1) / 2
    // for the table's positive grants, kept in whole numbers so every peer
    // agrees.
    const int64_t xp = TalvaneJobs::grant(TalvaneJobs::HUNT_XP, kind, 10);
    static_assert(SHARE_FACTOR == 0.5, "the rounding below halves");
    return (xp + 1) / 2;
}
