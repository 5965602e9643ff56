/*
 * Sets up the small scene the enemy tests run in and sends the sounds and damage numbers that
 * enemies ask for into its lists. The sinks capture this object, so the destructor must replace
 * them before the lists are gone.
 */
#include "enemy_world.h"

#include "audio/talvane_audio.h"
#include "ui/talvane_world_text.h"

EnemyWorld::EnemyWorld() {
    space.attach(tree);
    stepper = tree.root()->emplace_child<EnemyStepper>();
    TalvaneAudio::install_sfx_sink(
        [this](std::string_view name, Vec2 point, double) { sounds.push_back({std::string(name), point}); });
    TalvaneWorldText::install_number_sink([this](Node2D&, int64_t amount, bool heal) -> Node* {
        // Healing numbers are left out, so the list holds damage only.
        if (!heal) numbers.push_back(amount);
        return nullptr;
    });
}

EnemyWorld::~EnemyWorld() {
    TalvaneAudio::install_sfx_sink({});
    TalvaneWorldText::install_number_sink({});
}

TalvaneEnemy* EnemyWorld::add_enemy(std::string_view kind, Vec2 spawn, Vec2 offset) {
    auto enemy = std::make_unique<TalvaneEnemy>();
    enemy->configure(kind);
    enemy->spawn = spawn;
    enemy->set_position(spawn + offset);
    return stepper->add_child(std::move(enemy));
}
