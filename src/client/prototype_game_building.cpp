// Build mode as the game controller runs it: the build controller it makes
// last, the toggle, the answers to build requests, and what the controller
// reads of the game through BuildHost.
#include <algorithm>
#include <array>
#include <string_view>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "housing/talvane_build_controller.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

// The words of the answers that report a change made.
constexpr std::array<std::string_view, 4> DONE_WORDS{"validée", "posé(s)", "retiré(s)", "modifié(s)"};

bool reports_change(const std::string& message) {
    return std::any_of(DONE_WORDS.begin(), DONE_WORDS.end(),
                       [&](std::string_view word) { return message.find(word) != std::string::npos; });
}

}  // namespace

void PrototypeGame::_add_builder() {
    auto made = std::make_unique<TalvaneBuildController>();
    made->game = this;
    made->hud = hud;
    made->housing = world != nullptr ? world->housing : nullptr;
    builder = add_child(std::move(made));
}

void PrototypeGame::_toggle_building() {
    if (builder == nullptr) return;
    if (builder->active) {
        stop_building();
        return;
    }
    // The B key that just ended build mode from the palette is the same press.
    if (builder->take_key_stop()) return;
    builder->start();
}

void PrototypeGame::stop_building() {
    if (builder != nullptr && builder->active) builder->stop();
}

bool PrototypeGame::building_active() const { return builder != nullptr && builder->active; }

void PrototypeGame::build_result(const std::string& message) {
    if (!building_active()) {
        if (hud != nullptr) hud->toast(message);
        return;
    }
    if (!reports_change(message)) {
        TalvaneAudio::sfx("error");
    } else {
        TalvaneAudio::sfx(builder->removing() ? "unbuild" : "build");
    }
    builder->finish(message);
}

void PrototypeGame::raise_interaction_cooldown(double seconds) {
    interaction_cooldown = std::max(interaction_cooldown, seconds);
}

Vec2 PrototypeGame::player_position() const { return player != nullptr ? player->position() : Vec2{}; }

void PrototypeGame::stop_player() {
    if (player != nullptr) player->set_velocity({});
}

int PrototypeGame::player_floor() const { return player != nullptr ? player->floor_index : 0; }

int PrototypeGame::player_housing_slot() const { return player != nullptr ? player->housing_slot : -1; }

void PrototypeGame::set_building_input(bool building) {
    if (controls == nullptr) return;
    controls->building = building;
    controls->touch_direction = {};
}
