// The play loop: one pass per fixed step, its duties in a fixed order.
// Several duties end the pass early; what follows them does not run in that
// pass, and the one-shot requests it brought are dropped.
#include <algorithm>

#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_skills.h"
#include "engine/input/input_map.h"
#include "engine/input/key.h"
#include "engine/scene/scene_tree.h"
#include "professions/prototype_progress.h"
#include "world/talvane_interaction_marker.h"

namespace {

// Waits run down by whole steps of 1/60 s, which do not add up exactly: 21
// steps leave a crumb of a 0.35 s wait above zero, and a press made just as
// the wait ends would be refused.
double count_down(double left, double delta) {
    const double next = left - delta;
    return next <= 1e-9 ? 0.0 : next;
}

}  // namespace

bool PrototypeGame::_pressed(std::string_view action) const {
    const InputMap* map = tree()->services().input_map;
    return map != nullptr && map->has_action(action) && map->is_just_pressed(action);
}

void PrototypeGame::_drop_requests() {
    controls->consume_interact();
    controls->consume_attack();
    controls->consume_dodge();
}

void PrototypeGame::_back() {
    if (building_active()) {
        stop_building();
    } else if (hud->chest_shown()) {
        hud->hide_chest();
    } else if (hud->shop_shown()) {
        hud->hide_shop();
    } else if (hud->gift_shown()) {
        hud->hide_gift();
    } else if (hud->jobs_shown()) {
        hud->hide_jobs();
    } else if (hud->classes_shown()) {
        hud->hide_classes();
    } else if (hud->inventory_shown()) {
        hud->hide_inventory();
    } else if (hud->map_shown()) {
        hud->hide_map();
    } else if (hud->modal_open()) {
        hud->hide_menu();
    } else {
        hud->show_menu();
    }
}

void PrototypeGame::_read_skill_keys() {
    const InputMap* map = tree()->services().input_map;
    const bool allowed = !hud->modal_open() && !building_active() && !hud->chat_has_focus();
    for (int slot = 0; slot < 4; ++slot) {
        // The physical key of the main row, whatever the layout's actions say.
        const Key key = static_cast<Key>(static_cast<int>(Key::digit_1) + slot);
        const bool held = allowed && map != nullptr && map->is_key_pressed(key);
        // A held key casts once, on the pass it went down.
        if (held && !skill_keys[slot]) cast_skill(slot);
        skill_keys[slot] = held;
    }
}

void PrototypeGame::_physics_process(double delta) {
    if (server_only || hud == nullptr) return;
    const bool session = network->is_active();

    _step_boat();
    sync_elevation_view();
    _report_party_health();
    skill_clock += delta;
    energy = TalvaneSkills::regen_energy(energy, delta);
    _refresh_skill_bar();
    _step_solo_breach();
    _step_timed_duties(delta);
    _step_ambience();
    _check_open_chest();

    if (hud->chat_open()) {
        if (_pressed("pause_game")) hud->close_chat();
        _drop_requests();
        return;
    }
    if (_pressed("chat") && session && !hud->modal_open() && !building_active()) {
        hud->open_chat();
        return;
    }
    if ((_pressed("toggle_help") || _pressed("pause_game")) && !hud->restart_confirm_shown() &&
        !hud->character_screen_shown()) {
        _back();
    }
    if (_pressed("toggle_touch")) hud->set_touch_mode(!hud->touch_mode());
    if (_pressed("inventory")) _toggle_inventory();
    if (_pressed("building")) _toggle_building();

    interaction_cooldown = count_down(interaction_cooldown, delta);
    commission_timer -= delta;
    if (commission_timer <= 0.0) {
        commission_timer = COMMISSION_INTERVAL;
        _refresh_commissions();
    }
    attack_cooldown = count_down(attack_cooldown, delta);
    dodge_cooldown = count_down(dodge_cooldown, delta);
    use_cooldown = count_down(use_cooldown, delta);

    if (hud->modal_open()) {
        if (target_marker != nullptr) target_marker->set_visible(false);
        _drop_requests();
        return;
    }
    if (!session) _step_solo_combat(delta);
    hud->set_health(progress->health, in_combat());
    if (building_active()) {
        if (target_marker != nullptr) target_marker->set_visible(false);
        _drop_requests();
        return;
    }
    if (!fishing.empty()) {
        _step_fishing();
        controls->consume_attack();
        controls->consume_dodge();
        if (controls->consume_interact()) interact();
        return;
    }
    _update_target();
    if (_pressed("cycle_target")) cycle_interaction();
    if (controls->consume_interact()) interact();
    if (controls->consume_attack()) attack();
    if (controls->consume_dodge()) dodge();
    _read_skill_keys();
    if (_pressed("use_item")) use_item(best_balm());
    if (session) return;

    // The remainder of a pass is dropped: the timer starts again from 0.
    save_timer += delta;
    if (save_timer >= AUTOSAVE_INTERVAL) {
        save_timer = 0.0;
        _save();
    }
}
