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

void PrototypeGame::request_craft(int64_t station_id, const std::string& recipe_id, int64_t batches) {
    pending_calls.push_back(fmt::format("request_craft:{}:{}:{}", station_id, recipe_id, batches));
}
void PrototypeGame::request_storage(const std::string& operation, const std::string& item, int64_t amount) {
    pending_calls.push_back(fmt::format("request_storage:{}:{}:{}", operation, item, amount));
}
void PrototypeGame::request_home(const std::string& operation, int64_t slot, int64_t level, Vec2i cell,
                                 int64_t revision) {
    pending_calls.push_back(
        fmt::format("request_home:{}:{}:{}:{},{}:{}", operation, slot, level, cell.x, cell.y, revision));
}
void PrototypeGame::request_deliver(const std::string& giver) { pending_calls.push_back("request_deliver:" + giver); }
void PrototypeGame::request_rune(int64_t index) { pending_calls.push_back(fmt::format("request_rune:{}", index)); }
void PrototypeGame::request_board() { pending_calls.emplace_back("request_board"); }
void PrototypeGame::request_farm(const std::string& source) { pending_calls.push_back("request_farm:" + source); }
void PrototypeGame::request_garden(int64_t slot, Vec2i cell, const std::string& crop) {
    pending_calls.push_back(fmt::format("request_garden:{}:{},{}:{}", slot, cell.x, cell.y, crop));
}
void PrototypeGame::request_crypt(const std::string& operation) {
    pending_calls.push_back("request_crypt:" + operation);
}
void PrototypeGame::request_climb(int64_t slot, Vec2i cell, int64_t expected_floor, int64_t source_floor) {
    pending_calls.push_back(
        fmt::format("request_climb:{}:{},{}:{}:{}", slot, cell.x, cell.y, expected_floor, source_floor));
}

void PrototypeGame::request_trade(const std::string& operation, const std::string& item, int64_t amount) {
    pending_calls.push_back(fmt::format("request_trade:{}:{}:{}", operation, item, amount));
}
void PrototypeGame::request_gift(const std::string& item, int64_t amount) {
    pending_calls.push_back(fmt::format("request_gift:{}:{}", item, amount));
}
void PrototypeGame::play_sound(const std::string& name) { pending_calls.push_back("play_sound:" + name); }

// Enemies are reset for real: they are the world's own, and a restart must
// not leave one wounded or chasing.
void PrototypeGame::reset_enemies() {
    if (world == nullptr) return;
    for (TalvaneEnemy* enemy : world->enemies) enemy->reset();
}

void PrototypeGame::_refresh_commissions() { ++pending_counts["refresh_commissions"]; }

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
