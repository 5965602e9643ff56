#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/session_port.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "engine/net/address_resolver.h"
#include "engine/net/enet_network.h"
#include "engine/net/rpc_dispatcher.h"
#include "engine/scene/node.h"
#include "multiplayer/account_record.h"
#include "multiplayer/session_mode.h"
#include "multiplayer/talvane_net_calls.h"

class HudPort;
class NetTransport;
class NetTransportFactory;
class PrototypeGame;
class PrototypePlayer;
class PrototypeResource;
class PrototypeWorld;
class TalvanePlot;
struct PlayerRow;

// The network session: the node "Network" under the game controller. It runs
// every multiplayer form of the game over one transport: a listen server (the
// host is peer 1 and plays through an account of its own, calling the server
// handlers directly), a dedicated server (no local player, HUD or sound) and
// a client. The server is authoritative for every gameplay change; it checks
// each request with the rules solo play uses, keeps one account file per
// identity and replicates the shared world.
//
// Its members are spread over files by the session's parts: modes,
// handshake and admission (talvane_network.cpp, _admission.cpp); requests and
// receipts (_requests.cpp); replication (_replication.cpp); accounts, save
// folder and the fixed update (_accounts.cpp); parties, chat relay,
// moderation and reports (_party.cpp, _chat.cpp, _moderation.cpp). Everything runs on the main
// thread; the transport is polled once per fixed step.
class TalvaneNetwork : public Node, public SessionPort {
public:
    using Mode = SessionMode;

    static constexpr int64_t PROTOCOL = TalvaneNetCalls::PROTOCOL;
    static constexpr int MAX_PLAYERS = 16;
    static constexpr int64_t MIN_PORT = 1024;
    static constexpr int64_t MAX_PORT = 65535;
    static constexpr std::size_t PROFILE_MAX = 20;
    static constexpr double ENEMY_VIEW = 700.0;
    static constexpr double INPUT_TIMEOUT = 0.35;
    static constexpr double ACTION_COOLDOWN = 0.32;
    static constexpr double REPORT_INTERVAL = 30.0;
    static constexpr double CONNECT_TIMEOUT = 10.0;
    static constexpr double PENDING_TIMEOUT = 8.0;
    static constexpr double REJECT_DELAY = 0.4;
    // Periodic duties, in fixed steps of 1/60 s: counting steps keeps 20
    // snapshots a second where a running sum of 1/60 in doubles would fall
    // just short of 0.05 on the third step.
    static constexpr int STEPS_PER_SECOND = 60;
    static constexpr int SNAPSHOT_STEPS = 3;        // 0.05 s
    static constexpr int INPUT_STEPS = 6;           // 0.1 s
    static constexpr int SAVE_STEPS = 300;          // 5 s
    static constexpr int MODERATION_STEPS = 1800;   // 30 s
    static constexpr int STOP_STEPS = 30;           // 0.5 s
    // Request windows and limits.
    static constexpr int64_t ACTION_LIMIT = 12;
    static constexpr int64_t INPUT_LIMIT = 90;
    static constexpr double RATE_WINDOW = 1.0;
    static constexpr int64_t REQUEST_WINDOW = 1000;
    static constexpr int64_t SEQUENCE_WINDOW = 1'000'000;
    static constexpr double DISCOVER_SLACK = 96.0;
    static constexpr const char* ONLINE_PROFILE = "personnage-en-ligne";
    static constexpr const char* LOCALHOST = "127.0.0.1";

    // --- texts ---------------------------------------------------------------
    static constexpr const char* ONLINE_UNREACHABLE = "Serveur Talvane injoignable. Vérifiez votre connexion Internet.";
    static constexpr const char* UNREACHABLE = "Connexion impossible. Vérifiez l'adresse et le port UDP.";
    static constexpr const char* SERVER_LOST = "Connexion au serveur perdue. Vous pouvez rejoindre à nouveau la partie.";
    static constexpr const char* ONLINE_NO_ANSWER = "Le serveur Talvane ne répond pas. Réessayez dans un instant.";
    static constexpr const char* NO_ANSWER = "Le serveur ne répond pas. Vérifiez l'adresse et le port UDP.";
    static constexpr const char* BANNED = "Accès suspendu par la modération.";
    static constexpr const char* VERSION_REFUSED = "Version incompatible : relancez le jeu pour le mettre à jour.";
    static constexpr const char* REFUSED = "Personnage déjà connecté, serveur complet ou sauvegarde inaccessible.";
    static constexpr const char* VERSION_PREFIX = "Version incompatible";
    static constexpr const char* NEWER_VERSION = "plus récente";
    static constexpr const char* ONLINE_WELCOME = "Bienvenue sur le serveur Talvane !";
    static constexpr const char* WELCOME = "Bienvenue dans la clairière partagée.";
    static constexpr const char* HOST_STATUS = "Hôte";
    static constexpr const char* ONLINE_STATUS = "Serveur Talvane";
    static constexpr const char* CLIENT_STATUS = "En ligne";
    static constexpr const char* PLAYERS_STATUS = " · %d joueur(s)";
    static constexpr const char* CONNECTING_STATUS = "Connexion…";
    static constexpr const char* READY_LINE = "TALVANE_SERVER_READY port=%d protocol=%d";
    static constexpr const char* STOPPED_LINE = "TALVANE_SERVER_STOPPED";
    static constexpr const char* SAVE_WARNING = "Une progression réseau n'a pas pu être sauvegardée.";
    static constexpr const char* STOP_NOT_DELETED = "Le fichier STOP n'a pas pu être supprimé : %s";
    static constexpr const char* WRONG_FLOOR = "Rejoignez la ressource ou l'atelier au RDC.";
    static constexpr const char* UNKNOWN_TARGET = "Cible inconnue.";
    static constexpr const char* GESTURE_WAIT = "Attendez la fin du geste.";
    static constexpr const char* TOO_FAR = "Approchez-vous pour interagir.";
    static constexpr const char* HARVESTED = "Cette ressource a déjà été récoltée.";
    static constexpr const char* ACTION_SAVE_FAILED = "Sauvegarde serveur impossible. L'action a été annulée.";

    // Transports come from the tree's network host (ENet in the program, an
    // in-memory network in tests; ENet when the tree has none). `resolver`
    // turns host names into addresses, null for the system's own lookup.
    explicit TalvaneNetwork(std::unique_ptr<AddressResolver> resolver = nullptr, std::string name = "Network");
    ~TalvaneNetwork() override;

    // --- the session port --------------------------------------------------
    bool is_active() const override { return mode != Mode::OFFLINE; }
    bool is_server() const override { return mode == Mode::SERVER; }
    void save_all() override;
    int start_server(int64_t port, const std::string& profile, const std::string& directory,
                     bool server_only) override;
    int join_server(const std::string& address, int64_t port, const std::string& profile,
                    const std::string& secret_override = {}) override;
    std::string identity_for(const std::string& profile, const std::string& endpoint) override;
    void set_online(bool value) override { online_flag = value; }
    bool online() const override { return online_flag; }
    void stop() override { stop(true); }
    void stop(bool restore_solo);
    bool own_in_combat() const override { return own_combat; }
    std::vector<PrototypePlayer*> actors() const override;
    int64_t own_peer() const override { return own_id; }
    std::vector<std::pair<int64_t, PrototypePlayer*>> peer_actors() const override;
    std::vector<std::pair<int64_t, std::string>> party_members() const override { return party_list; }
    bool invite_open(int64_t peer) const override;
    int64_t request_party(const std::string& operation, int64_t target) override;
    void request_revive(int64_t peer) override;
    void request_interaction(int64_t node_id) override;
    bool request_report(int64_t target) override;
    int64_t request_travel(int64_t destination) override;
    void request_discover(int64_t slot) override;
    int64_t request_attack(Vec2 direction) override;
    int64_t request_dodge(Vec2 direction) override;
    int64_t request_use(const std::string& item) override;
    int64_t request_skill(int64_t slot, Vec2 direction) override;
    int64_t request_talent(const std::string& talent_id) override;
    int64_t request_class(const std::string& class_id) override;
    int64_t request_fish(const std::string& operation, const std::string& water) override;
    bool request_chat(const std::string& text) override;
    int64_t request_deliver(const std::string& giver) override;
    int64_t request_rune(int64_t index) override;
    int64_t request_board() override;
    int64_t request_farm(const std::string& source) override;
    int64_t request_garden(int64_t slot, Vec2i cell, const std::string& crop) override;
    int64_t request_crypt(const std::string& operation) override;
    int64_t request_trade(const std::string& operation, const std::string& item, int64_t amount) override;
    int64_t request_craft(int64_t node_id, const std::string& recipe_id, int64_t batches) override;
    int64_t request_table_craft(const Value& context, const std::string& recipe_id, int64_t batches) override;
    int64_t request_gift(int64_t recipient, const std::string& item, int64_t amount) override;
    int64_t request_storage(int64_t slot, int64_t level, Vec2i cell, const std::string& operation,
                            const std::string& item, int64_t amount, int64_t revision) override;
    int64_t request_build(const std::string& operation, int64_t slot, Vec2i cell, const std::string& piece,
                          int64_t turns, int64_t revision, int64_t level) override;
    int64_t request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                                const std::string& piece, int64_t revision, int64_t level) override;
    int64_t request_climb(int64_t slot, Vec2i cell, int64_t expected_level, int64_t source_level,
                          int64_t destination) override;
    int64_t request_home(const std::string& operation, int64_t slot, int64_t level, Vec2i cell,
                         int64_t revision) override;

    // --- modes and fields --------------------------------------------------
    Mode mode = Mode::OFFLINE;
    bool dedicated = false;
    bool online_flag = false;
    PrototypeGame* game = nullptr;
    std::unique_ptr<NetTransport> peer;
    // Peers the transport reported connected.
    std::set<int> connections;
    std::map<int, double> pending;
    std::map<int, double> rejected;
    // In admission order: snapshots, saves and the welcome list players so.
    OrderedMap<int, AccountRecord> accounts;
    OrderedMap<int, PrototypePlayer*> actor_map;
    std::map<int, PlotRecord> plot_records;
    int64_t own_id = 0;
    std::string own_profile;
    std::string own_secret;
    double elapsed = 0.0;
    double connect_time = 0.0;
    std::string save_directory;
    std::string identity_directory;
    // Account saves that failed when their peer left, by key: tried again
    // by save_all and stop, and taken instead of the file when the key is
    // admitted again first.
    std::map<std::string, PlotRecord> leave_retry;
    // Account keys the moderation file bans and mutes (load_moderation
    // fills them); whether a reading of the file has succeeded since the
    // server started, so that a malformed file keeps what it gave.
    std::set<std::string> banned;
    std::set<std::string> muted;
    bool moderation_read = false;
    // Server: each party's members in joining order, founder first. Its
    // numbers are never reused while the program runs.
    std::map<int64_t, std::vector<int>> parties;
    int64_t next_party = 1;
    // The own party as the server last sent it, and the invitations received
    // with the session time they lapse at.
    std::vector<std::pair<int64_t, std::string>> party_list;
    std::map<int64_t, double> invitations;

    // --- request counters (client side) -----------------------------------
    int64_t action_sequence = 0;
    int64_t attack_sequence = 0;
    int64_t input_sequence = 0;
    int64_t dodge_sequence = 0;

    // --- replication -------------------------------------------------------
    int input_steps = 0;
    std::optional<Vec2> last_input;  // none before the first send
    bool last_running = false;
    int snapshot_steps = 0;
    int64_t snapshot_sequence = 0;
    int64_t last_snapshot = -1;
    bool own_combat = false;

    // --- periodic duties ---------------------------------------------------
    int save_steps = 0;
    int moderation_steps = 0;
    int stop_steps = 0;
    // Set from a signal handler: the next step stops a dedicated server as
    // the STOP file does.
    static void request_stop();
    // The exit code once a dedicated server asked the tree to quit.
    bool stopped = false;

    // --- identities and names (static rules) -------------------------------
    static bool _valid_secret(const std::string& secret);
    // Trimmed, without control characters or the invisible marks that can
    // make one name look like another, at most 20 code points.
    static std::string _clean_name(const std::string& profile);
    // Whether a plot holds nothing but what a fresh plot holds.
    static bool plot_is_bare(const TalvanePlot& plot);
    // Whether the progress data claimed this period's crypt reward.
    static bool _crypt_claimed(const Value& state);
    static std::string endpoint(const std::string& address, int64_t port);

    // --- handshake and admission (server) ----------------------------------
    void _hello(int id, int64_t version, const std::string& profile, const std::string& secret,
                const std::string& look);
    bool _admit(int id, int64_t version, const std::string& profile, const std::string& secret,
                const std::string& look);
    // A plot taken from an offline owner, kept until the newcomer's own save
    // succeeds: on failure the owner gets it back.
    struct ReclaimedPlot {
        std::string key;
        std::string path;
        std::shared_ptr<PrototypeProgress> progress;
        Value progress_before;
    };
    int _free_slot(std::optional<ReclaimedPlot>* reclaimed = nullptr);
    void _load_plots();
    void _refresh_status();
    void _connection_lost(const std::string& message);
    bool _can_send(int id) const;

    // --- requests and receipts ----------------------------------------------
    bool _rate_limit(int id, bool input, int64_t limit);
    void _accept_action(int id, int64_t request_id, int64_t node_id, const std::string& recipe_id, int64_t batches);
    std::string _perform_action(int id, PrototypeResource& resource, const std::string& recipe_id, int64_t batches);
    void _accept_discover(int id, int64_t slot);
    void _send_receipt(int id, int64_t request_id, const std::string& message);
    void _receipt_local(int64_t request_id, const std::string& message, const Value& state);

    // How a cached, windowed request runs (the handlers of every feature
    // share it; talvane_network_serve.h): the rate limit, the replay of a
    // cached answer, the id window, then `handle` (checks and rule, given
    // the account) whose message is cached and sent as a receipt.
    template <typename Handle>
    void serve_request(int id, int64_t request_id, Handle&& handle);
    // The request form: -1 before joining; else the counter's next value,
    // handed to `host` on a listen server or sent with `args` after it.
    int64_t _request(int64_t& counter, std::string_view call, const Value& args,
                     const std::function<void(int64_t)>& host);

    // --- replication ---------------------------------------------------------
    void _accept_input(int id, int64_t sequence, Vec2 direction, bool running);
    std::vector<Value> _player_states() const;
    std::vector<Value> _enemy_states() const;
    void _apply_players(const Value& rows);
    void _apply_enemies(const Value& rows);
    void _resource_changed(int index);
    void _apply_resource(const Value& row);
    void _push_progress(int id);
    void _accept_dodge(int id, int64_t sequence, Vec2 direction);
    void _action_effect(int id, Vec2 direction, const std::string& tool);

    // --- shared pushes -------------------------------------------------------
    void _combat_message(int id, const std::string& message);
    void _combat_notice(const std::string& message);
    void _party_state(const Value& list);
    // `except`: a newcomer, whose welcome carries the plot already.
    void _publish_plot(int slot, int except = 0);
    void _plot_state(const Value& data);

    // --- combat, skills, class, talents and revival (server; _combat.cpp) ---
    static constexpr const char* DOWN_NOTICE = "À terre ! Un allié peut vous relever pendant %d s.";
    static constexpr const char* ALLY_DOWN = "%s est à terre : approchez-vous et relevez-le !";
    static constexpr const char* DEFEAT_NOT_SAVED =
        "Mise à terre non sauvegardée ; nouvelle tentative à la prochaine sauvegarde.";
    static constexpr const char* LOOT_NOT_SAVED =
        "Butin non sauvegardé ; nouvelle tentative à la prochaine sauvegarde.";
    static constexpr const char* SUPPORTED = "%s : %s vous %s.";
    static constexpr const char* HEALS = "soigne";
    static constexpr const char* SHIELDS = "protège";
    static constexpr const char* NOBODY_TO_REVIVE = "Personne à relever ici.";
    static constexpr const char* REVIVER_DOWN = "Vous êtes vous-même à terre.";
    static constexpr const char* REVIVE_CLOSER = "Approchez-vous pour relever %s.";
    static constexpr const char* REVIVED_BY = "%s vous relève ! Aucune perte d'Âme.";
    static constexpr const char* REVIVED = "Vous relevez %s.";
    // Each server update, right after the input time-outs.
    void _step_combat(double delta);
    void _damage_player(int id, int64_t amount);
    // Another admitted player, not down, on the same floor within ALLY_RANGE.
    bool _ally_near(int id) const;
    void _defeat(int id);
    void _accept_attack(int id, int64_t sequence, Vec2 direction);
    void _accept_skill(int id, int64_t request_id, int64_t slot, Vec2 direction);
    void _accept_class(int id, int64_t request_id, const std::string& class_id);
    void _accept_talent(int id, int64_t request_id, const std::string& talent);
    void _accept_revive(int id, int64_t request_id, int64_t target);
    // Shows a cast: on a client from `_skill_effect`, on a listen server directly.
    void _skill_effect_local(int id, const std::string& skill, Vec2 direction);

    // --- shared world states (_world.cpp) --------------------------------------
    // The last breach moment the announcer saw, "cycle:phase"; kept across
    // sessions of the same game scene.
    std::string announced_breach;
    // Client side: each state is taken only when its rules accept it.
    void _crypt_state(const Value& crypt);
    void _breach_state(const Value& breach);
    void _board_state(const Value& board);
    void _wild_state(const Value& state);
    // The five-second duties after the save, in their order: the wild
    // islands, the board's rotation, the crypt, the breach, the arena.
    void _world_duties();
    void _check_crypt();
    void _announce_breach();
    void _advance_wild();

    // --- gameplay handlers (talvane_network_gameplay*.cpp) ---------------------
    // Gesture gaps other than ACTION_COOLDOWN, and what server ranges add.
    static constexpr double GIFT_GAP = 0.25;
    static constexpr double CRYPT_GAP = 0.3;
    static constexpr double SERVER_SLACK = 12.0;
    static constexpr double WORKBENCH_SLACK = 8.0;
    // Places are sums of moves: a range reached to the last bit counts as reached.
    static constexpr double REACH_TOLERANCE = 1e-6;
    // Longer crop names are no crop: they reach the rule as this.
    static constexpr const char* UNKNOWN_CROP = "?";
    void _accept_use(int id, int64_t request_id, const std::string& item);
    void _accept_table(int id, int64_t request_id, int64_t slot, int64_t level, Vec2i cell,
                       const std::string& recipe_id, int64_t batches, const std::string& kind = "craft_table");
    void _accept_rune(int id, int64_t request_id, int64_t index);
    void _accept_gift(int id, int64_t request_id, int64_t target, const std::string& item, int64_t amount);
    void _accept_crypt(int id, int64_t request_id, const std::string& op);
    void _accept_board(int id, int64_t request_id);
    void _accept_farm(int id, int64_t request_id, const std::string& source);
    void _accept_travel(int id, int64_t request_id, int64_t destination);
    void _accept_deliver(int id, int64_t request_id, const std::string& giver);
    void _accept_fish(int id, int64_t request_id, const std::string& operation, const std::string& water);
    void _accept_garden(int id, int64_t request_id, int64_t slot, Vec2i cell, const std::string& crop = "");
    void _accept_trade(int id, int64_t request_id, const std::string& operation, const std::string& item,
                       int64_t amount);

    // --- housing and storage handlers (talvane_network_housing*.cpp) ---------
    void _accept_build(int id, int64_t request_id, const std::string& operation, int64_t slot, Vec2i cell,
                       const std::string& piece, int64_t turns, int64_t revision, int64_t level = 0);
    void _accept_build_batch(int id, int64_t request_id, const std::string& operation, int64_t slot,
                             const Value& entries, const std::string& piece, int64_t revision, int64_t level = 0);
    // `destination`: the stair candidate's hint of the floor wanted; -1 leaves it to the stair rule.
    void _accept_climb(int id, int64_t request_id, int64_t slot, Vec2i cell, int64_t expected_level,
                       int64_t source_level = -1, int64_t destination = -1);
    void _accept_home(int id, int64_t request_id, const std::string& operation, int64_t slot, int64_t level,
                      Vec2i cell, int64_t revision);
    void _accept_storage(int id, int64_t request_id, int64_t slot, int64_t level, Vec2i cell,
                         const std::string& operation, const std::string& item, int64_t amount, int64_t revision);
    // Nothing blocks the line from the actor to the lamp or door switched.
    static bool _build_interaction_clear(const PrototypePlayer& actor, const TalvanePlot& plot,
                                         const std::string& operation, Vec2i cell, int64_t turns, int64_t level);
    void _send_storage_receipt(int id, int64_t request_id, const std::string& message);
    void _storage_receipt_local(int64_t request_id, const std::string& message, const Value& payload);
    // The six progress keys a chest transfer can change, as the storage receipt carries them.
    static Value storage_payload(const PrototypeProgress& progress);

    // --- shared world pushes -----------------------------------------------------
    void _broadcast_crypt();
    void _broadcast_breach();
    void _broadcast_board();
    // Once the breach is no longer open, everyone in its arena is put outside.
    void _eject_arena();
    // The wild islands: always inhabited for landing.
    static std::vector<int> open_wild();

    // --- parties, chat, moderation and reports -------------------------------
    // Rereads the moderation file and disconnects players it bans.
    void load_moderation();
    // A player's kill of an enemy of that kind at `position`: party members
    // near it get their share of its hunter experience.
    void _share_kill(int killer, const std::string& kind, Vec2 position);
    void _accept_chat(int id, const std::string& text);
    void _show_chat(int64_t author_id, const std::string& author, const std::string& text);
    void _accept_report(int id, int64_t target);
    void _accept_party(int id, int64_t request_id, const std::string& operation, int64_t target);
    // Also when the player leaves the session, before its account goes.
    void _leave_party(int id);
    void _party_invite(int64_t from, const std::string& name);
    // The list as players receive it, [[peer id, name], ...].
    Value _party_list(int64_t party);
    void _send_party(int id, const Value& list);
    void _send_members(int64_t party);
    void _send_invite(int id, int from);

    // --- accounts and save folder -------------------------------------------
    int _save_account(int id);
    void _save_clock();
    void _load_clock();
    void _save_board();
    void _load_board();

    // Sends one call to a peer that can be sent to; false otherwise.
    bool send(int id, std::string_view call, const Value& args);
    // Sends to every admitted peer but the host (and `except`).
    void send_all(std::string_view call, const Value& args, int except = 0);

    // The fixed update; public for tests that step it by hand.
    void step(double delta);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;

private:
    PrototypeWorld* world() const;
    HudPort* hud() const;
    AccountRecord* account(int id);
    PrototypePlayer* actor_of(int id) const;
    void _register_handlers();
    void _register_gameplay_handlers();
    void _register_housing_handlers();
    // Enough session time since the last gesture (sums of fixed steps, so a
    // gap reached to the last bit counts as passed).
    bool _gesture_ready(const AccountRecord& record, double gap) const;
    void _register_social_handlers();
    void _register_combat_handlers();
    void _register_world_handlers();
    void _poll_transport();
    void _resolve_step();
    void _peer_connected(int id);
    void _peer_disconnected(int id);
    void _connected();
    void _welcome(const Value& args);
    void _reject(const std::string& message);
    void _players(int64_t sequence, const Value& rows, const Value& enemies, double clock);
    void _reject_peer(int id, const std::string& message);
    void _step_server(double delta);
    void _send_input();
    void _send_snapshots();
    void _check_stop_file();
    void _end_dedicated();
    void _retry_leave_saves();
    void _free_actor(int id);
    PrototypePlayer* _make_actor(const std::string& name, const std::string& look);

    NetTransportFactory& _factory();
    EnetNetwork _enet;
    std::unique_ptr<AddressResolver> _resolver;
    std::unique_ptr<RpcDispatcher> _dispatcher;
    int _join_port = 0;
};
