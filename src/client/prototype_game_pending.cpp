// Members that the targeting, the play loop and the HUD already call, whose
// own rules come with later parts of the game (local handlers, travel,
// fishing, combat, skills, the sound bank, the session switch). Until then
// each records its call, so what the callers ask is visible and checked.
#include <fmt/format.h>

#include "client/prototype_game.h"
#include "combat/talvane_enemy.h"
#include "world/prototype_world.h"

void PrototypeGame::play_online() { pending_calls.emplace_back("play_online"); }

void PrototypeGame::_toggle_building() { pending_calls.emplace_back("toggle_building"); }
// No build controller yet, so build mode is never on and stopping it is nothing.
void PrototypeGame::stop_building() {}
bool PrototypeGame::building_active() const { return false; }
void PrototypeGame::cycle_interaction() { pending_calls.emplace_back("cycle_interaction"); }

void PrototypeGame::request_craft(int64_t station_id, const std::string& recipe_id, int64_t batches) {
    pending_calls.push_back(fmt::format("request_craft:{}:{}:{}", station_id, recipe_id, batches));
}
void PrototypeGame::request_storage(const std::string& operation, const std::string& item, int64_t amount) {
    pending_calls.push_back(fmt::format("request_storage:{}:{}:{}", operation, item, amount));
}
void PrototypeGame::request_home(const std::string& operation) {
    pending_calls.push_back("request_home:" + operation);
}
void PrototypeGame::request_trade(const std::string& operation, const std::string& item, int64_t amount) {
    pending_calls.push_back(fmt::format("request_trade:{}:{}:{}", operation, item, amount));
}
void PrototypeGame::request_gift(const std::string& item, int64_t amount) {
    pending_calls.push_back(fmt::format("request_gift:{}:{}", item, amount));
}
void PrototypeGame::use_item(const std::string& item) { pending_calls.push_back("use_item:" + item); }
void PrototypeGame::send_chat(const std::string& text) { pending_calls.push_back("send_chat:" + text); }
void PrototypeGame::cast_skill(int slot) { pending_calls.push_back(fmt::format("cast_skill:{}", slot)); }
void PrototypeGame::request_class(const std::string& class_id) { pending_calls.push_back("request_class:" + class_id); }
void PrototypeGame::request_talent(const std::string& talent_id) {
    pending_calls.push_back("request_talent:" + talent_id);
}
void PrototypeGame::send_emote(const std::string& command) { pending_calls.push_back("send_emote:" + command); }
void PrototypeGame::play_sound(const std::string& name) { pending_calls.push_back("play_sound:" + name); }

// Enemies are reset for real: they are the world's own, and a restart must
// not leave one wounded or chasing.
void PrototypeGame::reset_enemies() {
    if (world == nullptr) return;
    for (TalvaneEnemy* enemy : world->enemies) enemy->reset();
}

void PrototypeGame::_refresh_commissions() { ++pending_counts["refresh_commissions"]; }
void PrototypeGame::_step_solo_combat(double) { ++pending_counts["step_solo_combat"]; }
void PrototypeGame::_step_fishing(double) { ++pending_counts["step_fishing"]; }
void PrototypeGame::_update_target() { ++pending_counts["update_target"]; }
void PrototypeGame::interact() { pending_calls.emplace_back("interact"); }
void PrototypeGame::attack() { pending_calls.emplace_back("attack"); }
void PrototypeGame::dodge() { pending_calls.emplace_back("dodge"); }
std::string PrototypeGame::best_balm() { return {}; }

void PrototypeGame::request_build(const std::string& operation, int64_t slot, Vec2i cell, const std::string& piece,
                                  int64_t turns, int64_t revision, int64_t level) {
    pending_calls.push_back(fmt::format("request_build:{}:{}:{},{}:{}:{}:{}:{}", operation, slot, cell.x, cell.y,
                                        piece, turns, revision, level));
}

void PrototypeGame::request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                                        const std::string& piece, int64_t revision, int64_t level) {
    pending_calls.push_back(fmt::format("request_build_batch:{}:{}:{}:{}:{}:{}", operation, slot,
                                        dump_json(entries), piece, revision, level));
}
