// The progress record in use: what follows a change, the solo save, the
// restart of solo play and the modal pause.
#include <fmt/printf.h>

#include "audio/talvane_audio.h"
#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_enemy.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "housing/talvane_housing.h"
#include "professions/prototype_progress.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_interaction_marker.h"
#include "world/talvane_ranch.h"

// Both totals must reach their thresholds; one alone is not enough. The answer depends only on the
// record passed in, so it can be asked of a solo record as well as of one filled by a session.
bool PrototypeGame::first_steps_done(const PrototypeProgress& record) {
    return record.harvested_total >= FIRST_STEPS_HARVESTS && record.crafted_total >= FIRST_STEPS_CRAFTS;
}

void PrototypeGame::_progress_changed() {
    if (hud != nullptr) hud->update_progress(progress);
    const bool complete = first_steps_done(*progress);
    // Only the step from incomplete to complete is announced. was_complete holds the previous
    // answer, so further harvests on a finished record stay silent. The session code sets it again
    // from the record it brings into use, so steps finished earlier are not celebrated a second
    // time.
    if (complete && !was_complete) {
        if (hud != nullptr) hud->toast(FIRST_STEPS_TOAST);
        TalvaneAudio::sfx("success");
    }
    was_complete = complete;
    _save();
}

void PrototypeGame::_store_player_place(PrototypeProgress& record) const {
    if (player == nullptr) return;
    record.player_position = player->saved_position();
    record.player_level = player->floor_index;
    record.player_plot_slot = player->housing_slot;
}

// During a session the solo file is not touched here: the server saves through the session and a
// client writes nothing. Everything below the first branch is solo play.
void PrototypeGame::_save() {
    if (network != nullptr && network->is_active()) {
        if (network->is_server()) network->save_all();
        return;
    }
    if (!save_enabled) return;
    // The place is copied from the player just before the write. Without a player the record keeps
    // the place it already holds.
    _store_player_place(*progress);
    const int error = progress->save_to(_save_path);
    if (error != 0) {
        if (hud != nullptr) hud->toast(SAVE_FAILED_TOAST);
        logging::warning(fmt::sprintf(SAVE_FAILED_WARNING, files::error_text(error)));
    }
}

void PrototypeGame::_set_aside_unreadable() {
    // load_from already moved an older save aside: nothing is left to lose.
    if (progress->archived_previous || !files::exists(_save_path)) return;
    std::string aside = _save_path + UNREADABLE_SUFFIX;
    // A set-aside file is never replaced: the next free "-2", "-3"...
    for (int number = 2; files::exists(aside); ++number) {
        aside = fmt::format("{}{}-{}", _save_path, UNREADABLE_SUFFIX, number);
    }
    const int error = files::rename(_save_path, aside);
    if (error != 0) {
        // Kept where it is, so saving stays off rather than writing over it.
        save_enabled = false;
        logging::warning(fmt::sprintf("Sauvegarde illisible conservée, la partie ne sera pas enregistrée : %s",
                                      files::error_text(error)));
        return;
    }
    logging::warning(fmt::sprintf("Sauvegarde illisible mise de côté : %s", aside));
}

// Refused during a session, where the record in use belongs to the session. The new record must be
// in place before the steps below, which read the plot, the position and the health from it.
void PrototypeGame::_reset_progress() {
    if (network != nullptr && network->is_active()) return;
    // Taken before the record is replaced: the character is the one thing carried over into the
    // fresh one.
    const Value character = progress->character;
    progress = std::make_shared<PrototypeProgress>();
    progress->character = character;
    progress->plot.slot = START_PLOT_SLOT;
    progress->plot.owner_label = START_PLOT_LABEL;
    TalvaneRanch::seed_island(*progress);
    stop_building();
    if (world != nullptr && world->housing != nullptr) world->housing->clear();
    _show_own_plot();

    if (player != nullptr) {
        player->set_elevation(0, -1);
        player->set_position(progress->player_position);
        player->set_velocity({});
    }
    if (controls != nullptr) {
        controls->touch_direction = {};
        controls->touch_interact = false;
    }
    if (world != nullptr) {
        for (PrototypeResource* node : world->resources) {
            node->selected = false;
            // Whole again on its next update.
            if (node->is_harvestable()) node->regrow_remaining = 0.001;
        }
    }
    interaction_cooldown = 0.0;
    combat_time = 0.0;
    if (player != nullptr) player->set_health(progress->health, true);
    reset_enemies();

    was_complete = false;
    // The record is a new object, so the HUD is handed it again.
    if (hud != nullptr) hud->update_progress(progress);
    _save();
    if (hud != nullptr) hud->toast(RESET_TOAST);
}

void PrototypeGame::_set_modal(bool open) {
    if (open) stop_building();
    if (player != nullptr) player->active = !open;
    if (target_marker != nullptr) target_marker->set_visible(false);
    // Raises a shorter cooldown to the minimum and leaves a longer one alone, so closing a view
    // never shortens a wait already running.
    if (!open && interaction_cooldown < MODAL_CLOSE_COOLDOWN) interaction_cooldown = MODAL_CLOSE_COOLDOWN;
    const bool session = network != nullptr && network->is_active();
    // Only solo play pauses the world. In a session it keeps running behind the open view, and
    // just the local player is made inactive.
    if (world != nullptr) world->set_process_mode(open && !session ? ProcessMode::disabled : ProcessMode::inherit);
    if (open) {
        if (player != nullptr) player->set_velocity({});
        if (controls != nullptr) controls->touch_direction = {};
        _save();
    }
}

// Enemies are the world's own: a restart must not leave one wounded or chasing.
void PrototypeGame::reset_enemies() {
    if (world == nullptr) return;
    for (TalvaneEnemy* enemy : world->enemies) enemy->reset();
}
