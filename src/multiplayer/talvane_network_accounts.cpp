// Accounts, the save folder and the session's fixed update: the 5-second
// save, the clock and board files, the STOP marker and a signal's stop on a
// dedicated server, and the calls registered with the dispatcher.
#include <atomic>
#include <cstdio>

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "commerce/talvane_board.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/net/net_transport.h"
#include "engine/scene/scene_tree.h"
#include "housing/talvane_housing.h"
#include "multiplayer/talvane_network.h"
#include "multiplayer/talvane_save_folder.h"
#include "world/prototype_world.h"
#include "world/talvane_day_cycle.h"

namespace {

// Written by a signal handler, read by the fixed update: a lock-free atomic
// is the one kind of object both may touch.
std::atomic<bool> stop_asked{false};

// Takes a two-element array, [x, y], the form in which directions travel in the calls registered
// below.
Vec2 vector_of(const Value& v) { return {v[0].get<double>(), v[1].get<double>()}; }

}  // namespace

// Only raises a flag, because a signal handler may not save files or close the transport. The next
// fixed update of a dedicated server sees it and does the stopping.
void TalvaneNetwork::request_stop() { stop_asked.store(true); }

// --- accounts and files ------------------------------------------------------------

int TalvaneNetwork::_save_account(int id) {
    const AccountRecord* record = account(id);
    // Non-zero like a failed write, so a caller that tests for 0 counts an unknown id as not
    // saved.
    if (record == nullptr) return EINVAL;
    return TalvaneSaveFolder::save_account(*record, actor_of(id));
}

// A failed account only logs a warning and the loop goes on, so one unwritable file does not keep
// the other players from being saved.
void TalvaneNetwork::save_all() {
    _save_clock();
    _save_board();
    for (const int id : accounts.keys()) {
        if (_save_account(id) != 0) logging::warning(SAVE_WARNING);
    }
    _retry_leave_saves();
}

void TalvaneNetwork::_retry_leave_saves() {
    // A saved entry leaves the map through erase, which returns the next valid iterator. A failed
    // one stays and is tried again at the next save_all, five seconds later on a running server.
    for (auto it = leave_retry.begin(); it != leave_retry.end();) {
        if (it->second.progress->save_to(it->second.path) == 0) {
            it = leave_retry.erase(it);
        } else {
            logging::warning(SAVE_WARNING);
            ++it;
        }
    }
}

void TalvaneNetwork::_save_clock() {
    const PrototypeWorld* w = world();
    if (w == nullptr || w->day_cycle == nullptr) return;
    TalvaneSaveFolder::save_clock(save_directory, w->day_cycle->time);
}

void TalvaneNetwork::_load_clock() {
    PrototypeWorld* w = world();
    if (w == nullptr || w->day_cycle == nullptr) return;
    // With no time to load, the day cycle keeps its current time. Otherwise apply() has to follow
    // the assignment, so that it works from the loaded time.
    if (const auto time = TalvaneSaveFolder::load_clock(save_directory)) {
        w->day_cycle->time = *time;
        w->day_cycle->apply();
    }
}

void TalvaneNetwork::_save_board() {
    if (const PrototypeWorld* w = world()) TalvaneSaveFolder::save_board(save_directory, w->board);
}

void TalvaneNetwork::_load_board() {
    if (PrototypeWorld* w = world()) w->board = TalvaneSaveFolder::load_board(save_directory, Clock::current().unix_time());
}

// --- shared pushes -------------------------------------------------------------------

void TalvaneNetwork::_combat_message(int id, const std::string& message) {
    // The host is peer 1 and has no connection to itself, so its notice is shown directly. A
    // dedicated server has no local player to show one to.
    if (id == 1 && !dedicated) {
        _combat_notice(message);
    } else {
        send(id, "_combat_notice", Value::array({message}));
    }
}

void TalvaneNetwork::_combat_notice(const std::string& message) {
    if (mode != Mode::CLIENT && mode != Mode::SERVER) return;
    if (HudPort* h = hud()) h->toast(message);
    // The sound is chosen by the wording of the message, so rewording the French text that
    // contains this phrase would silence it.
    if (message.find("Mis à terre") != std::string::npos) TalvaneAudio::sfx("knockout");
}

void TalvaneNetwork::_publish_plot(int slot, int except) {
    const auto record = plot_records.find(slot);
    if (record == plot_records.end()) return;
    // The whole plot is sent, not the change made to it, so a receiver needs no earlier state.
    send_all("_plot_state", Value::array({record->second.progress->plot.to_data()}), except);
}

void TalvaneNetwork::_plot_state(const Value& data) {
    PrototypeWorld* w = world();
    // Only a client takes plots from the network; a server's own copy is the authority and must
    // not be overwritten by a call.
    if (mode != Mode::CLIENT || w == nullptr || w->housing == nullptr) return;
    if (w->housing->apply_public(data) && game != nullptr) game->sync_elevation_view();
}

// --- the fixed update ----------------------------------------------------------------

void TalvaneNetwork::_physics_process(double delta) { step(delta); }

void TalvaneNetwork::step(double delta) {
    if (mode == Mode::OFFLINE) return;
    // The session clock. The pending, rejected and last-input times are all compared with it, so
    // it advances before any of them is checked.
    elapsed += delta;
    _poll_transport();
    if (mode == Mode::CONNECTING) {
        _resolve_step();
        connect_time += delta;
        // The mode is tested again because the resolve step just above may already have ended the
        // attempt.
        if (mode == Mode::CONNECTING && connect_time > CONNECT_TIMEOUT) {
            _connection_lost(online_flag ? ONLINE_NO_ANSWER : NO_ANSWER);
        }
    } else if (mode == Mode::SERVER) {
        _step_server(delta);
    }
    if (own_id != 0) _send_input();
    // Tested here because the steps above can drop the transport, as _end_dedicated does. Flushing
    // last sends what this step queued without waiting for the next one.
    if (peer) peer->flush();
}

void TalvaneNetwork::_step_server(double delta) {
    for (auto it = pending.begin(); it != pending.end();) {
        // Pending holds start times, while rejected below holds deadlines. A peer entered at 10.0
        // and still not admitted is cut off once the clock passes 18.0.
        if (elapsed - it->second > PENDING_TIMEOUT) {
            peer->disconnect_now(it->first);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = rejected.begin(); it != rejected.end();) {
        if (elapsed >= it->second) {
            // Queued packets first: the refusal itself is one.
            peer->disconnect_later(it->first);
            it = rejected.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, record] : accounts) {
        // Without fresh input for 0.35 s the actor is halted; otherwise a stalled connection would
        // leave it walking in its last direction.
        if (elapsed - record.last_input <= INPUT_TIMEOUT) continue;
        if (PrototypePlayer* actor = actor_of(id)) {
            actor->command_direction = {};
            actor->command_running = false;
        }
    }
    // Combat runs before the snapshots, so a snapshot sent in this step already carries its
    // results.
    _step_combat(delta);
    _send_snapshots();
    // Counts 1 to 300, then restarts: at 60 steps a second, a save every 5 s.
    if (++save_steps >= SAVE_STEPS) {
        save_steps = 0;
        save_all();
        _world_duties();
    }
    if (++moderation_steps >= MODERATION_STEPS) {
        moderation_steps = 0;
        load_moderation();
    }
    // A listen server ends here: neither the stop flag nor the STOP file has an effect on it.
    if (!dedicated) return;
    // The flag is cheap to read and is checked every step; the file costs a disk access and is
    // looked for every 30 steps. The return keeps the shutdown from running twice in one step.
    if (stop_asked.load()) {
        _end_dedicated();
        return;
    }
    if (++stop_steps >= STOP_STEPS) {
        stop_steps = 0;
        if (files::exists(files::join(save_directory, TalvaneSaveFolder::STOP_FILE))) _end_dedicated();
    }
}

void TalvaneNetwork::_end_dedicated() {
    const std::string marker = files::join(save_directory, TalvaneSaveFolder::STOP_FILE);
    // The marker is removed whichever way the stop was asked for, so one left beside a signal does
    // not end the next run.
    if (files::exists(marker)) {
        if (const int removed = files::remove_file(marker); removed != 0) {
            // The server still stops; the next start would stop at once, so say which file.
            logging::warning(fmt::sprintf(STOP_NOT_DELETED, marker + " (" + files::error_text(removed) + ")"));
        }
    }
    // Saving comes before the transport closes and the mode changes, while the accounts and actors
    // are still in place.
    save_all();
    // Every peer is told now, so its player reads the loss at once.
    if (peer) {
        peer->close();
        peer.reset();
    }
    // Nothing runs after this, even if the tree takes one more step.
    mode = Mode::OFFLINE;
    pending.clear();
    rejected.clear();
    // The flag belongs to the process, not the session: left set, it would stop the next dedicated
    // server on its first step.
    stop_asked.store(false);
    stopped = true;
    std::printf("%s\n", STOPPED_LINE);
    // Output to a pipe or file is buffered, so without the flush a supervising program could see
    // this line late.
    std::fflush(stdout);
    if (tree() != nullptr) tree()->quit(0);
}

// --- the calls each side acts on ----------------------------------------------------

void TalvaneNetwork::_register_handlers() {
    RpcDispatcher& d = *_dispatcher;
    // The handlers copy these two readers through [=], since they run long after this function has
    // returned; captured by reference they would dangle.
    const auto i = [](const Value& v) { return v.get<int64_t>(); };
    const auto t = [](const Value& v) { return v.get<std::string>(); };
    // Server side: the sender is always the transport's.
    d.on("_hello", [=, this](int id, const Value& a) { _hello(id, i(a[0]), t(a[1]), t(a[2]), t(a[3])); });
    // Arguments are read by position, here [sequence, [x, y], running], so any change of order
    // must be made in the sending code too.
    d.on("_input_command",
         [=, this](int id, const Value& a) { _accept_input(id, i(a[0]), vector_of(a[1]), a[2].get<bool>()); });
    d.on("_action_command",
         [=, this](int id, const Value& a) { _accept_action(id, i(a[0]), i(a[1]), t(a[2]), i(a[3])); });
    d.on("_discover_command", [=, this](int id, const Value& a) { _accept_discover(id, i(a[0])); });
    d.on("_dodge_command", [=, this](int id, const Value& a) { _accept_dodge(id, i(a[0]), vector_of(a[1])); });
    _register_gameplay_handlers();
    _register_housing_handlers();
    // Client side.
    d.on("_welcome", [this](int, const Value& a) { _welcome(a); });
    // Client handlers leave the peer id unnamed, as nothing they do depends on the sender.
    d.on("_reject", [=, this](int, const Value& a) { _reject(t(a[0])); });
    d.on("_receipt", [=, this](int, const Value& a) { _receipt_local(i(a[0]), t(a[1]), a[2]); });
    d.on("_resource_state", [this](int, const Value& a) { _apply_resource(a[0]); });
    d.on("_players",
         [=, this](int, const Value& a) { _players(i(a[0]), a[1], a[2], a[3].get<double>()); });
    d.on("_action_effect",
         [=, this](int, const Value& a) { _action_effect(static_cast<int>(i(a[0])), vector_of(a[1]), t(a[2])); });
    d.on("_progress_push", [this](int, const Value& a) {
        if (game != nullptr) game->apply_network_progress(a[0]);
    });
    d.on("_plot_state", [this](int, const Value& a) { _plot_state(a[0]); });
    d.on("_combat_notice", [=, this](int, const Value& a) { _combat_notice(t(a[0])); });
    _register_social_handlers();
    _register_combat_handlers();
    _register_world_handlers();
}
