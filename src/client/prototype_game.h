#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commerce/board_state.h"
#include "combat/talvane_skills.h"
#include "client/hud_host.h"
#include "client/minimap_game.h"
#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/user_options.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"
#include "housing/build_host.h"
#include "housing/interaction_candidate.h"

class HudPort;
struct BatchEntry;
class Node;
struct LocalAction;
class PrototypeInput;
class PrototypePlayer;
class PrototypeProgress;
class PrototypeResource;
class PrototypeWorld;
class SessionPort;
class TalvaneAudio;
class TalvaneBuildController;
class TalvaneFishingLine;
class TalvaneInteractionMarker;
class TalvaneUpdateNotice;
class TalvaneNpc;
struct Platform;

// The game controller: the root of the game scene. It builds every other
// node of the scene in code, in a fixed order, when it enters the tree, and
// holds the progress record in use. One scene for every role: a dedicated
// server builds only the router, the world and the session; a player's game
// builds the player, the HUD and the rest, loads the solo save and follows
// the options.
//
// The HUD and the session are reached through ports, so the controller runs
// headless with recording fakes; `Parts` says how to make them.
class PrototypeGame : public Node2D, public HudHost, public BuildHost, public MinimapGame {
public:
    static constexpr double INTERACTION_RANGE = 39.0;
    static constexpr double DISCOVER_RANGE = 520.0;
    static constexpr int64_t TABLE_STATION = -2;
    // Energy of skills, full.
    static constexpr double ENERGY_START = 100.0;
    // A gesture is refused this long after a modal view closed, so the key
    // that closed it does not also act in the world.
    static constexpr double MODAL_CLOSE_COOLDOWN = 0.15;
    static constexpr int64_t FIRST_STEPS_HARVESTS = 6;
    static constexpr int64_t FIRST_STEPS_CRAFTS = 4;
    static constexpr int64_t START_PLOT_SLOT = 1;
    static constexpr const char* START_PLOT_LABEL = "Votre parcelle";
    static constexpr const char* DEFAULT_PROFILE = "Joueur";
    // Added to an unreadable solo save's name when it is set aside.
    static constexpr const char* UNREADABLE_SUFFIX = ".illisible";

    static constexpr const char* WELCOME_TOAST = "Bienvenue à Talvane. Approchez un arbre pour récolter du bois.";
    static constexpr const char* ARCHIVED_TOAST =
        "Nouveau monde : Talvane a changé ! Votre aventure repart de zéro (ancienne sauvegarde mise de côté).";
    static constexpr const char* SERVER_START_FAILED = "Démarrage du serveur impossible : %s";
    static constexpr const char* FIRST_STEPS_TOAST = "Premiers pas accomplis ! Vos premières planches sont prêtes.";
    static constexpr const char* SAVE_FAILED_TOAST = "Sauvegarde impossible pour le moment. Votre session reste active.";
    static constexpr const char* SAVE_FAILED_WARNING = "Échec de sauvegarde locale : %s";
    static constexpr const char* RESET_TOAST = "Une nouvelle promenade commence.";
    static constexpr const char* CHARACTER_IN_SESSION = "Quittez la session pour modifier le personnage.";
    static constexpr const char* SESSION_CONNECTING = "Connexion…";
    static constexpr const char* SESSION_SOLO = "Solo local";
    static constexpr const char* JOIN_FAILED = "Connexion impossible : %s";
    static constexpr const char* HOST_FAILED = "Hébergement impossible : %s";
    static constexpr const char* PROFILE_MISSING = "Choisissez un nom de profil.";
    // The online account belongs to this fixed profile, not to the character's
    // name, so renaming the character keeps the account.
    static constexpr const char* ONLINE_PROFILE = "personnage-en-ligne";
    static constexpr const char* ONLINE_NO_IDENTITY = "Identité locale impossible à créer sur cet appareil.";
    static constexpr const char* ONLINE_JOIN_FAILED = "Connexion au serveur Talvane impossible : %s";
    static constexpr const char* ONLINE_CONNECTING = "Connexion au serveur Talvane…";

    // How the controller makes what it cannot make itself yet: the HUD and
    // the session. Each maker adds its node to the controller and returns
    // its port. No HUD maker: the game runs without an interface. No session
    // maker: a session that is never active.
    struct Parts {
        std::function<HudPort*(PrototypeGame&)> make_hud;
        std::function<SessionPort*(PrototypeGame&)> make_session;
        // The solo save file; empty for the one in the per-user data folder.
        std::string save_path;
    };

    explicit PrototypeGame(Parts parts = {}, std::string name = "PrototypeGame");
    ~PrototypeGame() override;

    // The user options of the game scene, from the platform record's
    // arguments. Values are texts; a number is read where it is used.
    static UserOptions command_line_options(const Platform& platform);

    // --- what the scene is made of ------------------------------------------
    PrototypeInput* controls = nullptr;
    PrototypeWorld* world = nullptr;
    // The sound bank "Audio"; none on a dedicated server. Silent without a
    // display, or under "--test-mode" unless "--test-audio" is given too.
    TalvaneAudio* audio = nullptr;
    PrototypePlayer* player = nullptr;
    HudPort* hud = nullptr;
    SessionPort* network = nullptr;
    TalvaneInteractionMarker* target_marker = nullptr;
    TalvaneFishingLine* fishing_line = nullptr;
    TalvaneUpdateNotice* update_notice = nullptr;
    // Build mode; made last, as the controller's last child.
    TalvaneBuildController* builder = nullptr;

    // The record in use, and the solo record parked during a session. Shared
    // with the HUD, which keeps the very object it was given.
    std::shared_ptr<PrototypeProgress> progress;
    std::shared_ptr<PrototypeProgress> solo_progress;

    bool save_enabled = true;
    bool server_only = false;
    bool was_complete = false;
    double save_timer = 0.0;
    double spent_check = 0.0;
    double wild_check = 0.0;
    double commission_timer = 0.0;
    std::string solo_breach_key;
    double interaction_cooldown = 0.0;
    double attack_cooldown = 0.0;
    double dodge_cooldown = 0.0;
    double use_cooldown = 0.0;
    double combat_time = 0.0;
    double regen_time = 0.0;
    double energy = ENERGY_START;
    double skill_clock = 0.0;
    OrderedMap<std::string, double> skill_ready;
    // The local player's guard and shield in solo play.
    SkillBuffs buffs;
    // Skill slot 0 to 3: whether its number key was held at the last pass.
    std::array<bool, 4> skill_keys{};

    // --- the interaction target ---------------------------------------------
    PrototypeResource* target = nullptr;
    Value target_stair = Value::object();
    Value target_lamp = Value::object();
    Value target_chest = Value::object();
    Value target_bed = Value::object();
    Value target_table = Value::object();
    Value target_garden = Value::object();
    Value target_party = Value::object();
    bool target_market = false;
    bool target_stele = false;
    bool target_board = false;
    std::string target_fishing;
    std::string target_commission;
    std::string target_farm;
    std::string target_crypt;
    int64_t target_rune = -1;
    int64_t target_gift = -1;
    int64_t target_revive = -1;
    int64_t target_travel = -2;
    TalvaneNpc* target_npc = nullptr;
    std::vector<InteractionCandidate> interaction_choices;
    std::string chosen_target;
    Vec2 choice_position;

    // Farther than this from where the player cycled to a target, the choice is dropped.
    static constexpr double CHOICE_KEEP_DISTANCE = 12.0;
    // After the list is sorted: the index of the kept choice, else 0 (the
    // nearest). A choice no longer offered, or made too far away, is cleared.
    size_t _chosen_index(Vec2 player_position);

    // --- targeting and dispatch (prototype_game_targeting*.cpp) -------------
    // Rebuilds the candidate list, keeps or drops the chosen target and
    // selects one; also keeps the nest picture in step with the eggs.
    void _update_target();
    // Selects the next candidate after the chosen one, wrapping around.
    void cycle_interaction();
    // Makes candidate `index` the target (its kind's field, the marker and
    // the prompt), or clears every target field for an empty list.
    void _select_interaction(size_t index);
    // Starts the selected interaction and sets its kind's cooldown.
    void interact();
    // "" when the home workbench of `context` may be used now, else why not.
    std::string table_error(const Value& context) const;
    // The crypt, breach and soul-ritual targets of the moment.
    std::vector<InteractionCandidate> crypt_choices() const;
    // The prompt of a candidate, without the count suffix.
    std::string interaction_prompt(const InteractionCandidate& candidate) const;
    // Seconds `interact` waits after each kind of action.
    static double cooldown_of(std::string_view kind);

    // --- state of the handlers ----------------------------------------------
    Value table_context = Value::object();
    int64_t gift_recipient = -1;
    int64_t stele_index = 0;
    std::vector<int64_t> rune_sequence;
    int64_t rune_period = -1;
    bool nest_full = true;
    int64_t sail_target = -2;
    bool autopilot = false;
    bool was_boating = false;
    Value fishing = Value::object();

    // --- character ----------------------------------------------------------
    // The local player's character record itself: the parked solo record's
    // during a session. Empty when no character was ever made.
    Value& local_character();
    std::string own_look();
    std::string own_name();
    void _apply_character();
    void _character_confirmed(const std::string& display, const std::string& look);

    // --- what the HUD reads (HudHost) -----------------------------------------
    std::shared_ptr<PrototypeProgress> hud_progress() const override { return progress; }
    bool player_in_boat() const override;
    TalvaneColorGrade* colour_grade() const override;

    // --- what the map view reads (MinimapGame) ----------------------------------
    // player_position is the build host's, the same answer.
    const MinimapWorld* minimap_world() const override;
    Vec2 player_facing() const override;
    int own_island() const override;
    int64_t course_target() const override { return sail_target; }
    std::vector<Vec2> other_players() const override;
    // Set when a session starts: its first server state fills a fresh record,
    // which the HUD must show as new rather than as rises.
    bool awaiting_first_state = false;

    // --- progress, saving, modal pause --------------------------------------
    void _progress_changed();
    void _save();
    void _reset_progress();
    void _set_modal(bool open);
    // Whether the record has reached the first-steps goal.
    static bool first_steps_done(const PrototypeProgress& record);
    const std::string& save_path() const { return _save_path; }

    // --- session switch (prototype_game_session.cpp) ------------------------
    void begin_network();
    void end_network();
    // False, changing nothing, for data that is not a valid stored record.
    bool apply_network_progress(const Value& data);
    bool in_combat() const;
    // Positions of the players on that floor: outdoors everyone whatever the
    // slot, above the ground only those inside the house of `slot`.
    std::vector<Vec2> build_positions(int level = 0, int slot = -1) const override;
    // build_positions of each floor 0 to 3, by floor.
    std::vector<std::vector<Vec2>> building_occupants(int slot) const override;
    void build_result(const std::string& message);

    // --- surroundings (prototype_game_surroundings.cpp) ---------------------
    // Shows the player's floor and only the actors on it.
    void sync_elevation_view();
    // The crafting station strictly within INTERACTION_RANGE of the player
    // outdoors, nearest first; none indoors.
    PrototypeResource* nearest_station() const;
    void _toggle_inventory();
    void _join_network(const std::string& address, int64_t port, const std::string& profile);
    void _host_network(int64_t port, const std::string& profile);
    // Shows the failure of a session start (`line` with the code's text) and
    // answers whether the start succeeded.
    bool _session_started(int error, const char* line);

    // --- the player's actions (prototype_game_handlers*.cpp) ----------------
    // Every action that changes the progress or the shared world goes through
    // run_action (see client/local_action.h): online it becomes the
    // session's request, in solo play a checked rule with save and undo.
    void run_action(const LocalAction& action);
    static constexpr const char* CONNECTING = "Connexion en cours. Patientez.";
    static constexpr const char* BUILD_CONNECTING = "Connexion en cours.";
    static constexpr const char* GIFT_ONLINE_ONLY = "Les cadeaux se font en ligne, à côté d'une autre personne.";

    void request_deliver(const std::string& giver);
    void request_rune(int64_t index);
    void request_board();
    void request_farm(const std::string& source);
    void request_garden(int64_t slot, Vec2i cell, const std::string& crop = "");
    void request_crypt(const std::string& operation);
    void request_trade(const std::string& operation, const std::string& item, int64_t amount);
    void request_craft(int64_t station_id, const std::string& recipe_id, int64_t batches);
    void request_table_craft(const std::string& recipe_id, int64_t batches);
    void request_gift(const std::string& item, int64_t amount);
    // The chest is the one the chest panel shows; nothing while it is hidden.
    void request_storage(const std::string& operation, const std::string& item, int64_t amount);
    // The build controller's requests and the lamp switch: the answer goes
    // to build_result. `cell` is a grid cell of the plot; `entries` the
    // batch's list as the build controller sends it.
    void request_build(const std::string& operation, int64_t slot, Vec2i cell, const std::string& piece,
                       int64_t turns, int64_t revision, int64_t level = 0) override;
    void request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                             const std::string& piece, int64_t revision, int64_t level = 0) override;

    // --- what build mode reads and sets (BuildHost) ---------------------------
    void raise_interaction_cooldown(double seconds) override;
    Vec2 player_position() const override;
    void stop_player() override;
    int player_floor() const override;
    int player_housing_slot() const override;
    void set_building_input(bool building) override;
    const PrototypeProgress& build_record() const override { return *progress; }
    // `destination`: the floor a stacked stair candidate leads to; -1 leaves
    // the choice to the stair rule.
    void request_climb(int64_t slot, Vec2i cell, int64_t expected_level, int64_t source_level = -1,
                       int64_t destination = -1);
    void request_home(const std::string& operation, int64_t slot = -1, int64_t level = 0, Vec2i cell = {},
                      int64_t revision = -1);
    // The rules of these actions that solo play and the server both run.
    // A station craft at the furniture `kind`: changed when it crafted; the
    // message is "+%d %s" or the record's refusal.
    static RuleResult table_craft(PrototypeProgress& record, const std::string& kind, const std::string& recipe_id,
                                  int64_t batches);
    // A chest transfer quoting the storage `revision`: changed when it moved
    // something, the message the transfer's answer or its refusal.
    static RuleResult chest_transfer(PrototypeProgress& record, int64_t level, Vec2i cell,
                                     const std::string& operation, const std::string& item, int64_t amount,
                                     int64_t revision);
    // One building operation or a cleaned batch on the plot of `slot`,
    // against every player standing on that plot's floors. "" or a refusal;
    // for a batch changed when an entry applied, with the batch's answer.
    std::string apply_build(PrototypeProgress& record, const std::string& operation, int64_t slot, Vec2i cell,
                            const std::string& piece, int64_t turns, int64_t revision, int64_t level) const;
    // build_positions of a requested level; none for a level outside 0 to 3.
    std::vector<Vec2> floor_positions(int64_t level, int slot) const;
    RuleResult apply_build_batch(PrototypeProgress& record, const std::string& operation, int64_t slot,
                                 const std::vector<BatchEntry>& entries, const std::string& piece, int64_t revision,
                                 int64_t level) const;
    // The first NPC of the world of that kind; none for an unknown giver.
    TalvaneNpc* commission_npc(const std::string& giver) const;
    void _refresh_commissions();
    void _show_runes(const std::string& status);
    // The world's crypt state shown again, its chest as taken once this
    // period's was claimed.
    void _apply_crypt_state();

    // Joins the online server of the options `online-host` and `online-port`
    // with the local character; without one, opens the character creation.
    void play_online();
    void _toggle_building();
    void stop_building();
    bool building_active() const;
    // The board the board target reads: the session's in a session, else
    // the one made from the record.
    BoardState current_board() const;
    // --- sailing and islands (prototype_game_sailing.cpp) --------------------
    // Where landing is possible: the own island, online the housing view's
    // owned plots, then the wild islands; no repeats.
    std::vector<int> occupied_islands() const override;
    std::string travel_label(int64_t destination) const;
    // `here` is the dock the player boards at (-1 the hub, a slot, or -2).
    void choose_default_course(int64_t here);
    void update_course();
    void steer_autopilot();
    void set_course(int64_t destination) override;
    // A dock to land at, or TalvaneSea::EMBARK to board the boat.
    void request_travel(int64_t destination);
    bool island_known(int slot) const override;
    static std::string discovery_key(int slot);
    // Adds the island's key, the oldest dropped past MAX_DISCOVERED; false
    // when it was already there. The server calls it on the account too.
    static bool remember_discovery(PrototypeProgress& state, int slot);
    void discover_islands();
    std::string music_for_place() const;
    void refresh_island_resources();

    // --- combat, items and chat (prototype_game_combat.cpp) -------------------
    // Toward the nearest living enemy within reach, else the facing.
    Vec2 attack_direction() const;
    void attack();
    void _step_solo_combat(double delta);
    void damage_player(int64_t amount);
    void dodge();
    // The healing item the item key uses.
    std::string best_balm() const override;
    void use_item(const std::string& item);
    void send_chat(const std::string& text);

    // --- skills, talents, class, emotes (prototype_game_skills.cpp) ----------
    void cast_skill(int slot);
    // The record's talents changed by one learning or "reset"; saving is the caller's.
    static RuleResult apply_talent(PrototypeProgress& state, const std::string& id, bool in_combat);
    void request_talent(const std::string& talent_id);
    void request_class(const std::string& class_id);
    void send_emote(const std::string& command);

    // --- fishing (prototype_game_fishing.cpp) ---------------------------------
    void cast_fishing(const std::string& water);
    // Seconds since the cast, on the millisecond tick counter.
    double fishing_waited() const;
    void _step_fishing();
    void reel_fishing();

    // Seconds of unpaused solo play between two autosaves.
    static constexpr double AUTOSAVE_INTERVAL = 12.0;
    static constexpr double COMMISSION_INTERVAL = 1.0;
    void reset_enemies();

protected:
    void _enter_tree() override;
    void _notification(Notification what) override;
    // The play loop (prototype_game_loop.cpp).
    void _physics_process(double delta) override;

private:
    // Start-up, in its fixed order (prototype_game.cpp).
    void _build_server(const UserOptions& options);
    void _build_player_game(const UserOptions& options);
    void _connect_hud();
    void _add_network();
    void _add_update_notice();
    void _add_builder();
    // Before the first write over it, an unreadable solo save is moved aside.
    void _set_aside_unreadable();
    void _store_player_place(PrototypeProgress& record) const;
    // The housing view shows the record's plot, as the own one.
    void _show_own_plot();
    // Targets, build mode and the panels a switch of session closes.
    void _leave_what_was_open();
    void _mark_world_replicas(bool replica);
    bool _pressed(std::string_view action) const;
    // The one-shot requests of a pass that ends early are dropped.
    void _drop_requests();
    // Closes the first open view of the back-key chain, else opens the menu.
    void _back();
    void _read_skill_keys();
    // Play-loop duties (prototype_game_loop_duties.cpp).
    void _step_boat();
    void _report_party_health();
    void _refresh_skill_bar();
    void _step_solo_breach();
    void _step_timed_duties(double delta);
    void _step_ambience();
    void _check_open_chest();
    // The candidates of the ground floor after the housing view's.
    void _gather_ground(std::vector<InteractionCandidate>& list, int64_t now);
    void _gather_farm(std::vector<InteractionCandidate>& list);
    void _gather_session(std::vector<InteractionCandidate>& list);
    void _gather_places(std::vector<InteractionCandidate>& list);
    void _clear_targets();
    void _interact_resource();
    void _interact_npc();
    void _interact_garden();

    Parts _parts;
    std::string _save_path;
    bool _loaded = false;
};
