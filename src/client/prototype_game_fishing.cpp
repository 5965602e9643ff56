// Fishing on the player's side: the cast, the wait with its bite, the strike
// or the automatic reel once the window has passed. The wait runs on the
// millisecond tick counter, not on the play loop's steps, so it goes on while
// a view is open and the line is judged on the same clock as the server's.
#include <cstdint>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/local_action.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "engine/scene/scene_tree.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_fishing.h"
#include "world/talvane_fishing_line.h"
#include "world/talvane_interaction_marker.h"

namespace {

constexpr const char* WAITING = "Attendez que ça morde…";
constexpr const char* CATCH_LOST = "Sauvegarde impossible : prise perdue.";
// Walking farther than this from where the line was cast lifts it.
constexpr double LINE_SLACK = 6.0;
// After the window closes the line waits this much longer before reeling itself.
constexpr double AUTO_REEL_DELAY = 0.25;
constexpr double REEL_COOLDOWN = 0.8;
constexpr int BITE_VIBRATION_MS = 60;

Value point_data(Vec2 point) { return Value::array({point.x, point.y}); }
// The line is the controller's own record, but read defensively: a key it
// lacks gives `fallback` rather than a read past the data.
Vec2 point_of(const Value& line, const char* key, Vec2 fallback) {
    const auto found = line.find(key);
    if (found == line.end() || !found->is_array() || found->size() != 2 || !(*found)[0].is_number() ||
        !(*found)[1].is_number())
        return fallback;
    return Vec2{(*found)[0].get<double>(), (*found)[1].get<double>()};
}
int64_t whole_of(const Value& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_number_integer() ? found->get<int64_t>() : 0;
}

}  // namespace

void PrototypeGame::cast_fishing(const std::string& water) {
    if (player == nullptr) return;
    const Vec2 here = player->position();
    if (TalvaneFishing::water_near(here, player->floor_index) != water) {
        if (hud != nullptr) hud->toast(TalvaneFishing::NO_WATER);
        return;
    }
    if (network != nullptr && network->is_active() && network->request_fish("cast", water) < 0) {
        if (hud != nullptr) hud->toast(CONNECTING);
        return;
    }
    // Online the line is drawn at once too: the bite time follows the shared cast count.
    const Vec2 bobber = TalvaneFishing::bobber_point(water, here);
    fishing = Value{{"water", water},
                    {"bobber", point_data(bobber)},
                    {"origin", point_data(here)},
                    {"start", tree()->clock().ticks_msec()},
                    {"casts", progress->fish_casts},
                    {"bitten", false}};
    player->set_velocity({});
    player->animate_action(bobber - here, false, "cast");
    if (fishing_line != nullptr) fishing_line->cast(*player, bobber);
    if (target_marker != nullptr) target_marker->set_visible(false);
    TalvaneAudio::sfx("swing");
    if (hud != nullptr) hud->set_prompt(WAITING);
}

double PrototypeGame::fishing_waited() const {
    if (fishing.empty()) return 0.0;
    return static_cast<double>(tree()->clock().ticks_msec() - whole_of(fishing, "start")) / 1000.0;
}

void PrototypeGame::_step_fishing() {
    if (fishing.empty() || player == nullptr) return;
    if (player->position().distance_to(point_of(fishing, "origin", player->position())) > LINE_SLACK || player->floor_index != 0) {
        // No outcome: the cast count stays, so the same bite comes back next time.
        fishing = Value::object();
        if (fishing_line != nullptr) fishing_line->release();
        if (hud != nullptr) {
            hud->set_prompt("");
            hud->toast(TalvaneFishing::LINE_LIFTED);
        }
        return;
    }
    const double waited = fishing_waited();
    const double bite = TalvaneFishing::bite_delay(whole_of(fishing, "casts"));
    if (waited >= bite && !fishing.value("bitten", false)) {
        fishing["bitten"] = true;
        if (fishing_line != nullptr) fishing_line->bitten = true;
        TalvaneAudio::sfx("select");
        if (hud != nullptr && hud->touch_mode()) TalvaneAudio::vibrate(BITE_VIBRATION_MS);
        if (hud != nullptr) hud->set_prompt(TalvaneFishing::BITE);
    }
    if (waited > bite + TalvaneFishing::WINDOW + AUTO_REEL_DELAY) reel_fishing();
}

void PrototypeGame::reel_fishing() {
    if (fishing.empty() || player == nullptr) return;
    const std::string water = fishing.value("water", std::string());
    const double waited = fishing_waited();
    const Vec2 bobber = point_of(fishing, "bobber", player->position() + player->facing);
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    // The line comes in whoever judges the strike.
    action.first = [this, bobber] {
        fishing = Value::object();
        if (fishing_line != nullptr) fishing_line->release();
        if (hud != nullptr) hud->set_prompt("");
        interaction_cooldown = REEL_COOLDOWN;
        player->animate_action(bobber - player->position(), false, "catch");
        return std::string();
    };
    // Online the server judges the strike on its own clock; the receipt tells.
    action.forward = [water](SessionPort& session) { return session.request_fish("reel", water); };
    action.save_failed = CATCH_LOST;
    action.writes_place = true;
    // The fish caught, for the sound; the action runs before this function returns.
    std::string caught;
    action.rule = [water, waited, &caught](PrototypeProgress& record) {
        const FishingResult result = TalvaneFishing::reel(record, water, waited);
        caught = result.caught;
        ActionOutcome outcome;
        outcome.changed = result.changed;
        outcome.message = result.message;
        return outcome;
    };
    action.effects = [&caught](const ActionOutcome&) { TalvaneAudio::sfx(caught.empty() ? "close" : "success"); };
    run_action(action);
}
