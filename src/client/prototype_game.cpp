/*
 * Builds the game scene in code when the controller enters the tree, taking either a short server
 * path or a longer player path. Options are read first, then the solo record is loaded, and the
 * world is made before the session. On the player path the HUD's signals are tied to this
 * controller: some set touch fields that the input router reads later, others call an action
 * directly. The rest answers window notifications and reads or replaces the local character, which
 * lives in the progress record.
 */
#include "client/prototype_game.h"

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "actors/player/talvane_looks.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/session_port.h"
#include "client/talvane_update_notice.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/net/net_error.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/y_sort.h"
#include "housing/talvane_housing.h"
#include "multiplayer/inactive_session.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_fishing_line.h"
#include "world/talvane_interaction_marker.h"
#include "world/talvane_ranch.h"

// The path is read from the member, not the parameter, which has been moved from by then. This
// relies on _parts being declared before _save_path in the class.
PrototypeGame::PrototypeGame(Parts parts, std::string name)
    : Node2D(std::move(name)),
      progress(std::make_shared<PrototypeProgress>()),
      _parts(std::move(parts)),
      _save_path(_parts.save_path) {}

PrototypeGame::~PrototypeGame() = default;

UserOptions PrototypeGame::command_line_options(const Platform& platform) {
    return UserOptions(platform.user_arguments);
}

void PrototypeGame::_enter_tree() {
    // The world is stopped on its own during a modal pause; the controller
    // itself never stops.
    set_process_mode(ProcessMode::always);
    if (_save_path.empty()) _save_path = PrototypeProgress::SAVE_PATH();

    const UserOptions options = command_line_options(tree()->platform());
    server_only = options.has("server");
    // Only the bare switch: "--test-mode=1" keeps saving on.
    save_enabled = !options.exact_argument("--test-mode");
    // The day clock and the rain read the same switches; before the world exists.
    TalvaneDayCycle::read_options(options);

    // With saving off nothing is loaded either, so a test run starts from the fresh record made in
    // the constructor.
    if (save_enabled && !server_only) {
        _loaded = progress->load_from(_save_path);
        if (!_loaded) _set_aside_unreadable();
    }
    // The session numbers every resource node and enemy by its index in the
    // world's lists, so the world is complete before the session exists.
    controls = emplace_child<PrototypeInput>();
    world = emplace_child<PrototypeWorld>();

    // On the server path audio, player, hud and builder stay null; shared code such as
    // _notification tests hud for that reason.
    if (server_only) {
        _build_server(options);
        return;
    }
    audio = add_child(TalvaneAudio::create(tree()->platform(), options));
    _build_player_game(options);
}

void PrototypeGame::_build_server(const UserOptions& options) {
    save_enabled = false;
    _add_network();
    const int error = network->start_server(options.leading_whole("port", SessionPort::DEFAULT_PORT), "",
                                            options.text("save-dir"), true);
    // Zero means the server started. Exit code 2 tells a failed start apart from the 0 that a
    // close request gives.
    if (error != 0) {
        logging::error(fmt::sprintf(SERVER_START_FAILED, NetError::error_text(error)));
        tree()->quit(2);
    }
    tree()->set_auto_accept_quit(false);
}

// Each step leans on pointers set before it: the player needs controls and world, and the
// character step needs player and HUD.
void PrototypeGame::_build_player_game(const UserOptions& options) {
    // A negative slot means the record has no plot yet, so -1 becomes slot 1 with the start label;
    // slot 0 or above is kept with its own label.
    if (progress->plot.slot < 0) {
        progress->plot.slot = START_PLOT_SLOT;
        progress->plot.owner_label = START_PLOT_LABEL;
    }
    // A failed write here is tried again by the next save.
    if (TalvaneRanch::seed_island(*progress) && save_enabled) _save();
    // Comes after the default slot and the seeding, because the view is configured from the plot
    // as it stands now.
    _show_own_plot();

    // Controls, floor and position are set while the player is still outside the tree, so it
    // enters the world already in place. The move then hands ownership to the actors node, and the
    // member keeps a plain pointer.
    auto made = std::make_unique<PrototypePlayer>("Player");
    made->controls = controls;
    // The saved place is only a proposal: level, slot and position are all taken from the world's
    // one answer, never mixed with the saved values.
    const PrototypeWorld::Placement place =
        world->safe_elevation(progress->player_position, static_cast<int>(progress->player_level),
                              static_cast<int>(progress->player_plot_slot));
    made->set_elevation(place.level, place.slot);
    made->set_position(place.position);
    player = world->actors->add_child(std::move(made));
    player->set_health(progress->health, true);

    // The maker receives a controller whose world and player are set but whose network is still
    // null.
    if (_parts.make_hud) hud = _parts.make_hud(*this);
    _add_update_notice();
    if (progress->archived_previous && hud != nullptr) {
        // Runs after the rest of start-up, so it replaces the welcome toast.
        call_deferred([this] { hud->toast(ARCHIVED_TOAST); });
    }
    if (hud != nullptr) {
        hud->set_minimap_game(this);
        _connect_hud();
    }

    target_marker = world->emplace_child<TalvaneInteractionMarker>();
    fishing_line = world->emplace_child<TalvaneFishingLine>();

    // Waits until both player and HUD exist, since it hands the name and look to each of them.
    _apply_character();
    if (hud != nullptr) hud->update_progress(progress);
    was_complete = first_steps_done(*progress);
    if (hud != nullptr) hud->toast(WELCOME_TOAST);

    // A close request reaches the controller, which saves before quitting.
    tree()->set_auto_accept_quit(false);
    _add_network();

    if (save_enabled && !options.has("join") && !options.has("host") && hud != nullptr) {
        // An empty character record opens the screen for creation; a filled one opens it with its
        // present values. Starts with join or host, and runs with saving off, skip it.
        const bool creation = local_character().empty();
        hud->show_character_screen(creation, local_character());
        // Opening it is a modal opening.
        _set_modal(true);
    }
    const int64_t port = options.leading_whole("port", SessionPort::DEFAULT_PORT);
    const std::string profile = options.text("profile", DEFAULT_PROFILE);
    // The order settles a start with several switches: online wins over join, and join over host,
    // so only one session start runs.
    if (options.has("online")) {
        play_online();
    } else if (options.has("join")) {
        _join_network(options.text("join"), port, profile);
    } else if (options.has("host")) {
        _host_network(port, profile);
    }
    _add_builder();
}

void PrototypeGame::_show_own_plot() {
    // Without a world or a housing view there is nothing to show, and the record's plot is left as
    // it is.
    if (world == nullptr || world->housing == nullptr) return;
    world->housing->configure(progress->plot);
    world->housing->own_slot = static_cast<int>(progress->plot.slot);
}

// The lambdas read controls and network when a signal fires, not when it is connected. That
// matters for network, which is set only later in start-up. Touch buttons raise flags that stay up
// until the router's consume methods read them.
void PrototypeGame::_connect_hud() {
    hud->interaction_requested.connect([this] { controls->touch_interact = true; }, this);
    hud->touch_direction_changed.connect([this](Vec2 direction) { controls->touch_direction = direction; }, this);
    hud->modal_changed.connect([this](bool open) { _set_modal(open); }, this);
    hud->reset_requested.connect([this] { _reset_progress(); }, this);
    hud->join_requested.connect(
        [this](std::string address, int64_t port, std::string profile) { _join_network(address, port, profile); },
        this);
    hud->host_requested.connect([this](int64_t port, std::string profile) { _host_network(port, profile); }, this);
    hud->leave_requested.connect([this] { network->stop(); }, this);
    hud->inventory_requested.connect([this] { _toggle_inventory(); }, this);
    hud->craft_requested.connect(
        [this](int64_t station, std::string recipe, int64_t batches) { request_craft(station, recipe, batches); },
        this);
    hud->storage_requested.connect(
        [this](std::string operation, std::string item, int64_t amount) { request_storage(operation, item, amount); },
        this);
    hud->home_requested.connect([this] { request_home("return"); }, this);
    hud->target_cycle_requested.connect([this] { cycle_interaction(); }, this);
    hud->attack_requested.connect([this] { controls->touch_attack = true; }, this);
    hud->dodge_requested.connect([this] { controls->touch_dodge = true; }, this);
    hud->use_requested.connect([this](std::string item) { use_item(item); }, this);
    hud->chat_submitted.connect([this](std::string text) { send_chat(text); }, this);
    hud->trade_requested.connect(
        [this](std::string operation, std::string item, int64_t amount) { request_trade(operation, item, amount); },
        this);
    hud->gift_requested.connect([this](std::string item, int64_t amount) { request_gift(item, amount); }, this);
    hud->skill_requested.connect([this](int slot) { cast_skill(slot); }, this);
    hud->class_requested.connect([this](std::string id) { request_class(id); }, this);
    hud->talent_requested.connect([this](std::string id) { request_talent(id); }, this);
    hud->party_leave_requested.connect(
        [this] {
            if (network->is_active()) network->request_party("leave", 0);
        },
        this);
    hud->emote_requested.connect([this](std::string command) { send_emote(command); }, this);
    hud->report_requested.connect(
        [this](int64_t id, std::string) {
            // Only the id is passed on; the signal's string is dropped.
            if (network != nullptr && network->is_active()) network->request_report(id);
        },
        this);
    hud->building_requested.connect([this] { _toggle_building(); }, this);
    hud->online_requested.connect([this] { play_online(); }, this);
    hud->character_requested.connect([this] { hud->show_character_screen(false, local_character()); }, this);
    hud->character_confirmed.connect(
        [this](std::string display, std::string look) { _character_confirmed(display, look); }, this);
    hud->character_online_requested.connect(
        [this] {
            hud->hide_character_screen();
            play_online();
        },
        this);
    hud->character_solo_requested.connect([this] { hud->hide_character_screen(); }, this);
    hud->character_lan_requested.connect(
        [this] {
            hud->hide_character_screen();
            const std::string name = own_name();
            // A character without a name leaves the dialog's profile as it was.
            if (!name.empty()) hud->set_lan_profile(name);
            hud->open_lan_dialog();
        },
        this);
}

void PrototypeGame::_add_update_notice() {
    update_notice = emplace_child<TalvaneUpdateNotice>();
    // The notice node exists even without a HUD; it just has no connections from here.
    if (hud == nullptr) return;
    update_notice->update_available.connect([this](const std::string& version) { hud->show_update(version); },
                                            this);
    // The banner's button: the update is installed by the boot screen at the
    // next start, so the game saves as a window close would, then goes.
    hud->update_requested.connect(
        [this] {
            TalvaneUpdateNotice::apply(tree()->platform(), TalvaneUpdateNotice::tree_hooks(*tree(), [this] { _save(); }));
        },
        this);
}

// The fallback node gives network a real object in solo play, so handlers can ask is_active
// without a separate solo case. A maker has to return its port for the same reason.
void PrototypeGame::_add_network() {
    if (_parts.make_session) {
        network = _parts.make_session(*this);
    } else {
        network = emplace_child<InactiveSession>();
    }
}

void PrototypeGame::_notification(Notification what) {
    switch (what) {
        case Notification::close_request:
            // Automatic closing was switched off at start-up, so quit must be called here, and
            // after the save.
            _save();
            tree()->quit(0);
            break;
        case Notification::application_paused:
            if (hud != nullptr) hud->show_menu();
            break;
        case Notification::focus_out:
            // A run with saving off is not interrupted by the menu when its window loses focus; an
            // application pause makes no such exception.
            if (hud != nullptr && save_enabled) hud->show_menu();
            break;
        default:
            break;
    }
}

// --- character ---------------------------------------------------------------

Value& PrototypeGame::local_character() {
    // The solo record is chosen only when a session is active and a record is really parked. The
    // reference points into the chosen record, so use it at once rather than keep it across a
    // session switch.
    return (network != nullptr && network->is_active() && solo_progress) ? solo_progress->character
                                                                          : progress->character;
}

std::string PrototypeGame::own_look() {
    const Value& character = local_character();
    // The tests run from the outside in, so the text is read only when it is there: a record whose
    // look is the number 3 gives the default look.
    if (character.is_object() && character.contains("look") && character["look"].is_string()) {
        return character["look"].get<std::string>();
    }
    return std::string(TalvaneLooks::DEFAULT);
}

// An empty result stands for no usable name, whether the record is empty or its name is not text.
std::string PrototypeGame::own_name() {
    const Value& character = local_character();
    if (character.is_object() && character.contains("name") && character["name"].is_string()) {
        return character["name"].get<std::string>();
    }
    return {};
}

void PrototypeGame::_apply_character() {
    if (player == nullptr) return;
    player->set_look(own_look());
    player->set_display_name(own_name());
    if (hud != nullptr) hud->set_character(own_name(), own_look());
}

void PrototypeGame::_character_confirmed(const std::string& display, const std::string& look) {
    // During a session progress is the session's record, so the write below would miss the parked
    // solo one.
    if (network != nullptr && network->is_active()) {
        if (hud != nullptr) hud->toast(CHARACTER_IN_SESSION);
        return;
    }
    // A refused name would store a character that no later load accepts.
    const std::string refusal = TalvaneLooks::name_error(display);
    if (!refusal.empty()) {
        if (hud != nullptr) hud->toast(refusal);
        return;
    }
    // Unlike a bad name, an unknown look does not stop the change; the default takes its place.
    const std::string kept_look = TalvaneLooks::valid_look(look) ? look : std::string(TalvaneLooks::DEFAULT);
    // The whole value is replaced, so nothing but name and look survives from an earlier character
    // record.
    progress->character = Value{{"name", TalvaneLooks::clean_name(display)}, {"look", kept_look}};
    _apply_character();
    _save();
    // Shown again from the stored record, so the cleaned name and any replaced look appear instead
    // of what was entered.
    if (hud != nullptr) hud->show_character_screen(false, local_character());
}
