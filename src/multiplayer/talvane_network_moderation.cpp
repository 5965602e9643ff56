// The moderation lists of the save folder's "moderation.json", which the
// server's operator writes and the server only reads: at start and every
// 30 s, so that an edit takes hold without a restart.
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/net/net_transport.h"
#include "multiplayer/talvane_network.h"

namespace {

constexpr const char* MODERATION_FILE = "moderation.json";
constexpr const char* UNREADABLE_AT_START = "moderation.json illisible : aucune restriction appliquée.";
constexpr const char* UNREADABLE_KEPT =
    "moderation.json illisible : les listes précédentes restent appliquées.";
// Far above any list an operator keeps (a key takes 67 bytes): larger is no
// moderation file of ours.
constexpr std::size_t MAX_FILE = std::size_t{1} << 20;
constexpr std::size_t KEY_LENGTH = 64;

// The valid keys of one member; a member that is not an array gives none.
std::set<std::string> keys_of(const Value& document, std::string_view member) {
    std::set<std::string> keys;
    const Value* list = json_field(document, member);
    if (list == nullptr || !list->is_array()) return keys;
    for (const Value& entry : *list) {
        // Compared exactly: a key in upper case matches nobody.
        if (entry.is_string() && entry.get_ref<const std::string&>().size() == KEY_LENGTH) {
            keys.insert(entry.get<std::string>());
        }
    }
    return keys;
}

}  // namespace

void TalvaneNetwork::load_moderation() {
    int error = 0;
    const std::optional<std::string> text =
        files::read_file(files::join(save_directory, MODERATION_FILE), MAX_FILE, &error);
    std::optional<Value> document;
    if (text) {
        document = parse_json(*text);
    } else if (error == ENOENT) {
        // No file: no restrictions.
        document = Value::object();
    }
    if (!document || !document->is_object()) {
        // A file being edited can be caught half written: the lists it gave
        // last stay, rather than every ban lifting for 30 s.
        logging::warning(moderation_read ? UNREADABLE_KEPT : UNREADABLE_AT_START);
        if (!moderation_read) {
            banned.clear();
            muted.clear();
        }
        return;
    }
    banned = keys_of(*document, "banned");
    muted = keys_of(*document, "muted");
    moderation_read = true;

    // The host is never sent away by its own server's file.
    std::vector<int> leaving;
    for (const auto& [id, record] : accounts) {
        if ((id != 1 || dedicated) && banned.count(record.key) != 0) leaving.push_back(id);
    }
    // Their departure, with its save and party leave, comes with the transport's event.
    for (const int id : leaving) {
        if (peer) peer->disconnect_now(id);
    }
}
