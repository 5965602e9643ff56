// The handshake and admission: the hello, the account loaded or made, a plot
// slot found (reclaiming a bare one from an offline owner when all are
// held), the welcome or the refusal; a peer leaving; the plots of the save
// folder at start-up; the client's side of the welcome and the refusal.
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "actors/player/talvane_looks.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/net/net_transport.h"
#include "engine/scene/y_sort.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_home.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "multiplayer/replication_rows.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_network.h"
#include "multiplayer/talvane_save_folder.h"
#include "world/breach_state.h"
#include "world/crypt_state.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_ranch.h"

namespace {

// Marks that draw nothing but can make one name pass for another: zero-width
// spaces and joiners, direction marks, embeddings and isolates, the BOM.
bool invisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

Value without_plot_labels(Value data) {
    data.erase("slot");
    data.erase("owner_label");
    data.erase("revision");
    return data;
}

}  // namespace

std::string TalvaneNetwork::_clean_name(const std::string& profile) {
    std::u32string kept;
    for (const char32_t c : utf8::decode(utf8::trim(profile))) {
        if (c < 32 || c == 127 || invisible(c)) continue;
        kept.push_back(c);
        if (kept.size() == PROFILE_MAX) break;
    }
    // Dropping marks can leave spaces at an end.
    return utf8::trim(utf8::encode(kept));
}

bool TalvaneNetwork::plot_is_bare(const TalvanePlot& plot) {
    if (plot.revision > 0) return false;
    const Value data = without_plot_labels(plot.to_data());
    // A plot is handed out seeded with the starter pieces, so a bare plot is
    // a fresh one either before or after that seeding.
    PrototypeProgress fresh;
    fresh.plot.slot = plot.slot;
    if (data == without_plot_labels(fresh.plot.to_data())) return true;
    TalvaneRanch::seed_island(fresh);
    return data == without_plot_labels(fresh.plot.to_data());
}

bool TalvaneNetwork::_crypt_claimed(const Value& state) {
    const int64_t claimed = json_whole(state, "crypt_claimed", INT64_MIN, INT64_MAX).value_or(-1);
    return claimed == TalvaneCommission::period(TalvaneGarden::now());
}

// --- server side ---------------------------------------------------------------

void TalvaneNetwork::_reject_peer(int id, const std::string& message) {
    send(id, "_reject", Value::array({message}));
    pending.erase(id);
    rejected[id] = elapsed + REJECT_DELAY;
}

void TalvaneNetwork::_hello(int id, int64_t version, const std::string& profile, const std::string& secret,
                            const std::string& look) {
    if (mode != Mode::SERVER) return;
    if (accounts.contains(id) || rejected.count(id) != 0 || pending.count(id) == 0) return;
    if (_valid_secret(secret) && banned.count(TalvaneIdentity::account_key(secret)) != 0) {
        _reject_peer(id, BANNED);
        return;
    }
    if (!_admit(id, version, profile, secret, look)) {
        _reject_peer(id, version != PROTOCOL ? VERSION_REFUSED : REFUSED);
        return;
    }
    pending.erase(id);
    PrototypeWorld* w = world();
    Value resources = Value::array();
    Value plots = Value::array();
    Value wild = Value::object(), board = Value::object(), crypt = Value::object(), breach = Value::object();
    if (w != nullptr) {
        for (const PrototypeResource* node : w->resources) resources.push_back(node->network_state());
        if (w->housing != nullptr) {
            for (Value& plot : w->housing->all_data()) plots.push_back(std::move(plot));
        }
        wild = w->wild().to_data();
        board = w->board.to_data();
        crypt = w->crypt.to_data();
        breach = w->breach.to_data();
    }
    Value players = Value::array();
    for (Value& row : _player_states()) players.push_back(std::move(row));
    Value enemies = Value::array();
    for (Value& row : _enemy_states()) enemies.push_back(std::move(row));
    send(id, "_welcome",
         Value::array({id, resources, account(id)->progress->to_data(), players, plots, enemies, wild, board, crypt,
                       breach}));
    _refresh_status();
}

bool TalvaneNetwork::_admit(int id, int64_t version, const std::string& profile, const std::string& secret,
                            const std::string& look) {
    // 1. Who may come in.
    const std::string name = _clean_name(profile);
    if (version != PROTOCOL || !_valid_secret(secret) || name.empty() || utf8::length(profile) > PROFILE_MAX ||
        accounts.size() >= static_cast<std::size_t>(MAX_PLAYERS)) {
        return false;
    }
    const std::string key = TalvaneIdentity::account_key(secret);
    for (const auto& [other, record] : accounts) {
        if (record.key == key) return false;
    }

    // 2. The account: a save that failed when the player last left is newer than its file.
    const std::string path = TalvaneSaveFolder::account_path(save_directory, key);
    std::shared_ptr<PrototypeProgress> progress;
    const auto retry = leave_retry.find(key);
    if (retry != leave_retry.end()) {
        progress = retry->second.progress;
    } else {
        // The plot record of an offline owner holds the very record the file was read into.
        for (const auto& [slot, plot] : plot_records) {
            if (plot.key == key) progress = plot.progress;
        }
        if (!progress) {
            progress = std::make_shared<PrototypeProgress>();
            if (files::exists(path) && !progress->load_from(path)) return false;
        }
    }

    // 3. The plot slot.
    std::optional<ReclaimedPlot> reclaimed;
    int reclaimed_slot = -1;
    if (progress->plot.slot >= 0) {
        const auto held = plot_records.find(static_cast<int>(progress->plot.slot));
        if (held != plot_records.end() && held->second.key != key) return false;
    } else {
        const int slot = _free_slot(&reclaimed);
        if (reclaimed) reclaimed_slot = slot;
        progress->plot.slot = slot;
    }

    // 4. Owner label and the starter island.
    progress->plot.owner_label = name;
    TalvaneRanch::seed_island(*progress);

    // 5. The character, when the profile makes a valid name.
    const std::string character_name = TalvaneLooks::clean_name(profile);
    const std::string kept_look = TalvaneLooks::valid_look(look) ? look : std::string(TalvaneLooks::DEFAULT);
    if (TalvaneLooks::name_error(character_name).empty()) {
        progress->character = Value{{"name", character_name}, {"look", kept_look}};
    }

    // 6. A safe place to appear.
    PrototypeWorld* w = world();
    if (w != nullptr) {
        const PrototypeWorld::Placement place =
            w->safe_elevation(progress->player_position, static_cast<int>(progress->player_level),
                              static_cast<int>(progress->player_plot_slot));
        progress->player_position = place.position;
        progress->player_level = place.level;
        progress->player_plot_slot = place.slot;
    }

    // 7. The file; on failure a reclaimed slot goes back to its former owner.
    if (progress->save_to(path) != 0) {
        if (reclaimed) {
            reclaimed->progress->apply_data(reclaimed->progress_before);
            if (reclaimed->progress->save_to(reclaimed->path) != 0) logging::warning(SAVE_WARNING);
            plot_records[reclaimed_slot] = PlotRecord{reclaimed->key, reclaimed->path, reclaimed->progress};
        }
        progress->plot.slot = -1;
        return false;
    }

    // Written at last: nothing is left to retry.
    if (retry != leave_retry.end()) leave_retry.erase(retry);

    // 8. The actor, under the server's authority.
    PrototypePlayer* actor = nullptr;
    if (id == 1 && !dedicated && game != nullptr && game->player != nullptr) {
        actor = game->player;
    } else {
        actor = _make_actor(name, kept_look);
        if (actor == nullptr) return false;
    }
    actor->simulation_mode = "authority";
    actor->set_elevation(static_cast<int>(progress->player_level), static_cast<int>(progress->player_plot_slot));
    actor->set_position(progress->player_position);
    actor->set_health(progress->health, true);

    // 9. The records.
    actor_map.set(id, actor);
    accounts.set(id, AccountRecord::admitted(key, path, name, kept_look, progress, elapsed));

    // 10. The plot stands in the world and every client hears of it.
    if (progress->plot.slot >= 0) {
        const int slot = static_cast<int>(progress->plot.slot);
        plot_records[slot] = PlotRecord{key, path, progress};
        if (w != nullptr && w->housing != nullptr) w->housing->configure(progress->plot);
        _publish_plot(slot, id);
    }
    return true;
}

int TalvaneNetwork::_free_slot(std::optional<ReclaimedPlot>* reclaimed) {
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) {
        if (plot_records.count(slot) == 0) return slot;
    }
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) {
        const PlotRecord& record = plot_records.at(slot);
        bool online = false;
        for (const auto& [id, account_record] : accounts) online = online || account_record.key == record.key;
        if (online || !plot_is_bare(record.progress->plot)) continue;
        bool chests_empty = true;
        for (const auto& [chest, contents] : record.progress->containers) chests_empty = chests_empty && contents.empty();
        if (!chests_empty) continue;

        PrototypeProgress& owner = *record.progress;
        const Value before = owner.to_data();
        owner.plot = TalvanePlot{};
        owner.home = Value::object();
        // The empty chests went with the plot: a record keeping contents of
        // chests that stand nowhere would not load again. The next plot the
        // owner gets is seeded anew.
        owner.containers.clear();
        owner.island_seeded = false;
        if (owner.player_level > 0) {
            owner.player_level = 0;
            owner.player_plot_slot = -1;
            owner.player_position = TalvaneCombat::RESPAWN();
        }
        if (owner.save_to(record.path) != 0) {
            owner.apply_data(before);
            continue;
        }
        // The newcomer's own plot replaces it in the housing view at admission.
        if (reclaimed != nullptr) *reclaimed = ReclaimedPlot{record.key, record.path, record.progress, before};
        plot_records.erase(slot);
        return slot;
    }
    return -1;
}

void TalvaneNetwork::_load_plots() {
    plot_records.clear();
    PrototypeWorld* w = world();
    if (w != nullptr && w->housing != nullptr) w->housing->clear();
    plot_records = TalvaneSaveFolder::load_plots(save_directory);
    if (w == nullptr || w->housing == nullptr) return;
    for (const auto& [slot, record] : plot_records) w->housing->configure(record.progress->plot);
}

PrototypePlayer* TalvaneNetwork::_make_actor(const std::string& name, const std::string& look) {
    PrototypeWorld* w = world();
    if (w == nullptr || w->actors == nullptr) return nullptr;
    auto made = std::make_unique<PrototypePlayer>("Peer");
    made->local_view = false;
    made->set_display_name(name);
    made->set_look(look);
    return w->actors->add_child(std::move(made));
}

void TalvaneNetwork::_peer_disconnected(int id) {
    connections.erase(id);
    pending.erase(id);
    rejected.erase(id);
    if (mode != Mode::SERVER || !accounts.contains(id)) return;
    _leave_party(id);
    if (_save_account(id) != 0) {
        // Kept for save_all and stop to try again, and for the player's next admission.
        logging::warning(SAVE_WARNING);
        const AccountRecord& leaving = *account(id);
        leave_retry[leaving.key] = PlotRecord{leaving.key, leaving.path, leaving.progress};
    }
    accounts.erase(id);
    _free_actor(id);
    actor_map.erase(id);
    _refresh_status();
}

// --- client side ---------------------------------------------------------------

void TalvaneNetwork::_welcome(const Value& args) {
    if (mode != Mode::CONNECTING) return;
    own_id = args[0].get<int64_t>();
    mode = Mode::CLIENT;
    _dispatcher->set_mode(static_cast<int>(mode));
    const Value& state = args[2];
    if (PrototypeWorld* w = world()) {
        w->apply_wild(args[6]);
        if (const auto board = BoardState::from_data(args[7])) w->board = *board;
        if (const auto crypt = CryptState::from_data(args[8])) w->apply_crypt(*crypt, _crypt_claimed(state));
        if (const auto breach = BreachState::from_data(args[9])) w->breach = *breach;
        for (PrototypeResource* node : w->resources) node->network_replica = true;
        for (const Value& row : args[1]) _apply_resource(row);
        if (w->housing != nullptr) {
            for (const Value& plot : args[4]) w->housing->apply_public(plot);
        }
        for (TalvaneEnemy* enemy : w->enemies) enemy->network_replica = true;
        _apply_enemies(args[5]);
    }
    if (game != nullptr) game->apply_network_progress(state);
    _apply_players(args[3]);
    _refresh_status();
    if (HudPort* h = hud()) h->toast(online_flag ? ONLINE_WELCOME : WELCOME);
    TalvaneAudio::sfx("welcome");
}

void TalvaneNetwork::_reject(const std::string& message) {
    if (mode != Mode::CONNECTING) return;
    _connection_lost(message);
    if (message.rfind(VERSION_PREFIX, 0) == 0) {
        if (HudPort* h = hud()) h->show_update(NEWER_VERSION);
    }
}
