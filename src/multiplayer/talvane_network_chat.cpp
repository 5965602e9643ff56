// The chat relay and the players' reports: a line is cleaned, paced and
// checked against the mute list on the server, which sends it to everyone,
// to the party or as an emote; a report goes, with the reported player's
// last lines, to the save folder's "reports.jsonl" for the operator.
#include <ctime>

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "combat/talvane_combat.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "engine/net/net_transport.h"
#include "multiplayer/talvane_network.h"
#include "multiplayer/talvane_party.h"

namespace {

constexpr const char* MUTED = "Discussion suspendue par la modération.";
constexpr const char* NO_GROUP = "Vous n'êtes dans aucun groupe : invitez quelqu'un tout près.";
constexpr const char* GROUP_PREFIX = "[Groupe] ";
constexpr const char* EMOTE_LINE = "* %s %s *";
constexpr const char* REPORT_NOBODY = "Joueur introuvable : il a peut-être quitté la partie.";
constexpr const char* REPORT_TOO_SOON = "Signalement déjà envoyé il y a peu. Réessayez dans un instant.";
constexpr const char* REPORT_FAILED = "Signalement impossible à enregistrer pour le moment.";
constexpr const char* REPORT_SENT = "Signalement transmis à la modération. Merci.";
constexpr const char* REPORT_FILE = "reports.jsonl";

// Session times are sums of fixed steps; an interval reached to the last bit
// counts as reached.
constexpr double TIME_TOLERANCE = 1e-9;

// The server's UTC date and time as the report file keeps it.
std::string utc_text(double unix) {
    const std::time_t seconds = static_cast<std::time_t>(unix);
    std::tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr) return {};
    char text[32];
    const std::size_t written = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return std::string(text, written);
}

}  // namespace

// --- chat ----------------------------------------------------------------------

bool TalvaneNetwork::request_chat(const std::string& text) {
    if (own_id == 0) return false;
    const std::string cleaned = TalvaneCombat::clean_chat(text);
    if (cleaned.empty()) return false;
    if (mode == Mode::SERVER) {
        _accept_chat(1, cleaned);
    } else if (mode == Mode::CLIENT && _can_send(NetTransport::SERVER_PEER)) {
        send(NetTransport::SERVER_PEER, "_chat_command", Value::array({cleaned}));
    }
    return true;
}

void TalvaneNetwork::_accept_chat(int id, const std::string& text) {
    AccountRecord* record = account(id);
    if (record == nullptr || elapsed - record->last_chat < TalvaneCombat::CHAT_INTERVAL - TIME_TOLERANCE)
        return;
    const std::string cleaned = TalvaneCombat::clean_chat(text);
    if (cleaned.empty()) return;
    // A muted player is paced like the others.
    record->last_chat = elapsed;
    if (muted.count(record->key) != 0) {
        _combat_message(id, MUTED);
        return;
    }
    // Kept for a report, even a group line that finds no party.
    record->chat_log.push_back(cleaned);
    if (record->chat_log.size() > AccountRecord::MAX_CHAT_LOG)
        record->chat_log.erase(record->chat_log.begin());

    const TalvaneParty::Line line = TalvaneParty::parse(cleaned);
    std::vector<int> recipients = accounts.keys();
    std::string shown = line.text;
    if (line.kind == TalvaneParty::GROUP) {
        const auto party = parties.find(record->party);
        if (record->party == 0 || party == parties.end()) {
            _combat_message(id, NO_GROUP);
            return;
        }
        recipients = party->second;
        shown = GROUP_PREFIX + line.text;
    } else if (line.kind == TalvaneParty::EMOTE) {
        shown = fmt::sprintf(EMOTE_LINE, record->name, line.text);
    }
    if (utf8::trim(shown).empty()) return;
    const std::string author = record->name;
    for (const int recipient : recipients) {
        if (!accounts.contains(recipient)) continue;
        if (recipient == 1 && !dedicated) {
            _show_chat(id, author, shown);
        } else {
            send(recipient, "_chat_message", Value::array({id, author, shown}));
        }
    }
}

void TalvaneNetwork::_show_chat(int64_t author_id, const std::string& author, const std::string& text) {
    const bool own = author_id == own_id;
    HudPort* h = hud();
    if (h != nullptr) {
        if (!own && h->is_ignored(author)) return;
        h->add_chat(author, text, own ? -1 : author_id);
    }
    if (author_id < 1 || author_id > INT32_MAX) return;
    if (PrototypePlayer* actor = actor_of(static_cast<int>(author_id))) actor->say(text);
}

// --- reports -------------------------------------------------------------------

bool TalvaneNetwork::request_report(int64_t target) {
    if (own_id == 0 || target == own_id) return false;
    if (mode == Mode::SERVER) {
        _accept_report(1, target);
    } else if (mode == Mode::CLIENT && _can_send(NetTransport::SERVER_PEER)) {
        send(NetTransport::SERVER_PEER, "_report_command", Value::array({target}));
    }
    return true;
}

void TalvaneNetwork::_accept_report(int id, int64_t target) {
    AccountRecord* reporter = account(id);
    if (reporter == nullptr) return;
    // A peer id beyond the transport's range names nobody, never a wrapped id.
    const AccountRecord* reported =
        target >= 1 && target <= INT32_MAX && target != id ? account(static_cast<int>(target)) : nullptr;
    if (reported == nullptr) {
        _combat_message(id, REPORT_NOBODY);
        return;
    }
    if (elapsed - reporter->last_report < REPORT_INTERVAL - TIME_TOLERANCE) {
        _combat_message(id, REPORT_TOO_SOON);
        return;
    }
    // A report that then fails to be written still starts the interval.
    reporter->last_report = elapsed;

    // Keys in alphabetical order, as the file's readers expect.
    Value messages = Value::array();
    for (const std::string& line : reported->chat_log) messages.push_back(line);
    Value record = Value::object();
    record["messages"] = std::move(messages);
    record["reporter"] = Value{{"key", reporter->key}, {"name", reporter->name}};
    record["target"] = Value{{"key", reported->key}, {"name", reported->name}};
    record["time"] = utc_text(Clock::current().unix_time());
    const std::string line = dump_json(record);
    const int written =
        line.empty() ? EINVAL : files::append_line(files::join(save_directory, REPORT_FILE), line);
    _combat_message(id, written == 0 ? REPORT_SENT : REPORT_FAILED);
}
