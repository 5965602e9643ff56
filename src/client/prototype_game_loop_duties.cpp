// The play loop's duties that keep the world and the HUD in step with the
// player, in the order the loop runs them: the boat, the party's health, the
// skill bar, the solo breach, the spaced-out refreshes, the ambience and the
// open chest. The loop itself (prototype_game_loop.cpp) decides which run.
#include <array>
#include <map>

#include <fmt/format.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_skills.h"
#include "engine/core/clock.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_critter.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_island.h"
#include "world/talvane_weather.h"

namespace {

// A boat dock this far beyond its range still counts as the dock boarded from.
constexpr double BOARDING_SLACK = 12.0;
// Seconds, gathered pass by pass in spent_check; with steps of 1/60 s that is about 60 passes.
constexpr double ISLAND_REFRESH_INTERVAL = 1.0;
constexpr double WILD_ROTATION_INTERVAL = 5.0;

}  // namespace

void PrototypeGame::_step_boat() {
    if (player == nullptr) return;
    const bool boating = player->boating();
    // True only on the pass in which the player boards, because was_boating still holds the state
    // of the previous pass.
    if (boating && !was_boating) {
        // A course is chosen for the player only at this value; any other sail_target is kept.
        // Without a known dock the hub serves as the starting point.
        if (sail_target == -2) {
            const int here = player->boat_dock ? TalvaneIsland::dock_near(*player->boat_dock, BOARDING_SLACK)
                                               : TalvaneIsland::HUB;
            choose_default_course(here);
        }
        // toggle_map would close a map that is already open, hence the second test.
        if (!hud->modal_open() && !hud->map_shown()) hud->toggle_map();
    }
    // Must follow the comparison above, or boarding would go unnoticed.
    was_boating = boating;
    // These three run on foot as well. Steering comes last so that it follows the course as
    // updated in this pass.
    discover_islands();
    update_course();
    steer_autopilot();
}

void PrototypeGame::_report_party_health() {
    if (!network->is_active()) return;
    const auto members = network->party_members();
    // A party of one has nobody else to show, so the HUD is left as it is.
    if (members.size() <= 1) return;
    const auto actors = network->peer_actors();
    std::map<int64_t, int64_t> health;
    for (const auto& member : members) {
        for (const auto& [peer, actor] : actors) {
            // A member whose actor is absent gets no entry, rather than a health of 0.
            if (peer == member.first && actor != nullptr) health[peer] = actor->health();
        }
    }
    hud->update_party_health(health);
}

void PrototypeGame::_refresh_skill_bar() {
    std::array<double, 4> cooldowns{};
    for (int64_t slot = 0; slot < 4; ++slot) {
        const std::string skill = TalvaneSkills::skill_at(*progress, slot);
        const double ready = skill.empty() ? 0.0 : skill_ready.get(skill, 0.0);
        // The loop advances skill_clock before calling this. A skill ready at 12.0 with the clock
        // at 10.5 shows 1.5 s left; once it is ready the value drops below zero, as it does for an
        // empty slot.
        cooldowns[static_cast<size_t>(slot)] = ready - skill_clock;
    }
    hud->update_skills(progress, cooldowns, energy);
}

void PrototypeGame::_step_solo_breach() {
    if (network->is_active() || world == nullptr) return;
    // Read once, so that phase, cycle and activity are judged at the same instant even when a
    // phase is just ending.
    const double now = Clock::current().unix_time();
    // Stands ahead of the early return below, so a player found in the closed arena is moved out
    // on any pass, not just when the phase changes.
    if (player != nullptr && TalvaneBreach::arena_contains(player->position()) &&
        !TalvaneBreach::active(world->breach, now)) {
        player->set_position(TalvaneBreach::outside(world->breach.cycle));
        player->set_velocity({});
        hud->toast(TalvaneBreach::CLOSING);
    }
    const std::string phase = TalvaneBreach::phase(now);
    // The cycle is part of the key, so the same phase one cycle later counts as new: "7:calm"
    // differs from "8:calm".
    const std::string key = fmt::format("{}:{}", TalvaneBreach::cycle(now), phase);
    if (key == solo_breach_key) return;
    // The first pass after start only learns the key; the calm phase is not announced.
    if (!solo_breach_key.empty() && phase != "calm") hud->toast(TalvaneBreach::describe(world->breach, now));
    solo_breach_key = key;
}

void PrototypeGame::_step_timed_duties(double delta) {
    // Counting timers start again from 0: the remainder of a pass is dropped.
    spent_check += delta;
    if (spent_check >= ISLAND_REFRESH_INTERVAL) {
        spent_check = 0.0;
        refresh_island_resources();
    }
    // The island refresh above also runs online; the rotation of the wild islands is left to solo
    // play.
    if (network->is_active() || world == nullptr) return;
    wild_check += delta;
    if (wild_check < WILD_ROTATION_INTERVAL) return;
    wild_check = 0.0;
    std::vector<int> busy;
    const int slot = player != nullptr ? TalvaneIsland::slot_at(player->position()) : TalvaneIsland::HUB;
    // Slots count the wild islands after the COUNT others, while advance_wild takes them from 0.
    // If COUNT were 8, slot 10 would become 2.
    if (TalvaneIsland::is_wild(slot)) busy.push_back(slot - TalvaneIsland::COUNT);
    world->advance_wild(Clock::current().unix_time(), busy);
}

void PrototypeGame::_step_ambience() {
    // Ahead of the world test, so the music does not depend on a world being there.
    if (audio != nullptr) audio->play_music(music_for_place());
    if (world == nullptr) return;
    const TalvaneWeather* weather = world->weather;
    if (audio != nullptr && weather != nullptr) {
        // Goes by the floor number: the ground floor of a house still gets the full sound of the
        // rain.
        const bool indoors = player != nullptr && player->floor_index != 0;
        audio->set_rain(indoors ? TalvaneWeather::INDOOR_SOUND * weather->strength : weather->strength);
    }
    if (world->day_cycle != nullptr) {
        std::string clock = world->day_cycle->clock_text();
        if (weather != nullptr && weather->raining) clock += TalvaneWeather::RAIN_SUFFIX;
        hud->set_clock_text(clock);
    }
    if (player != nullptr) {
        // Renewed on each pass, so critters added since the last one get their observer too.
        // Without a player the old observers stay.
        for (TalvaneCritter* critter : world->critters) critter->observer = player->ref_as<Node2D>();
    }
}

void PrototypeGame::_check_open_chest() {
    // The loop calls this before its early returns for chat and menus, so walking out of reach
    // closes the chest even then.
    if (!hud->chest_shown() || player == nullptr) return;
    const HudPort::ChestPlace chest = hud->chest_place();
    const std::string refusal = TalvaneStorage::access_error(*progress, chest.slot, chest.level, chest.cell,
                                                             player->position(), player->floor_index,
                                                             player->housing_slot);
    if (refusal.empty()) return;
    hud->hide_chest();
    hud->toast(refusal);
}
