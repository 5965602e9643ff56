/*
 * Supplies the monsters' animation data: which build and weapon go with a sheet prefix, and which
 * motions that kind plays. Only the stance and the blow are defined here, while the walk and the
 * fall are borrowed from people_motions by address. The caller loops over the kinds and passes
 * each to strips(), which puts the kind's weapon into all four strips.
 */
#include "enemy_motions.h"

#include "figure_builds.h"
#include "people_motions.h"

namespace enemy_motions {

namespace {

using P = Prop;

// Hunched, weapon raised, breathing.
const Motion IDLE{6, true,
                  {{0, {.crouch = 1, .front_arm = 40, .back_arm = -10, .tool_angle = 130}},
                   {3, {.body_dy = 1, .crouch = 1, .front_arm = 50, .back_arm = -16,
                        .tool_angle = 140}},
                   {6, {.crouch = 1, .front_arm = 40, .back_arm = -10, .tool_angle = 130}}}};

// A long lean back with the weapon high (the warning), then one blow.
const Motion ATTACK{7, false,
                    {{0, {.crouch = 1, .front_arm = 40, .back_arm = -10, .tool_angle = 130}},
                     {3, {.body_dx = -2, .head_dx = -1, .front_arm = 185, .back_arm = -30, .reach = 2, .tool_angle = 220}},
                     {5, {.body_dx = -2, .head_dx = -1, .crouch = 1, .back_foot_dx = -1, .front_arm = 192,
                          .back_arm = -40, .reach = 3, .tool_angle = 238}},
                     {6, {.body_dx = 2, .head_dx = 1, .crouch = 1, .front_foot_dx = 2, .front_arm = 80,
                          .back_arm = -45, .tool_angle = 60, .prop = P::SWOOSH}},
                     {7, {.body_dx = 1, .crouch = 1, .front_foot_dx = 2, .front_arm = 50, .back_arm = -30,
                          .tool_angle = 30}}}};

}  // namespace

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"goblin", &figure_builds::goblin(), Tool::DAGGER},
        {"goblin_gold", &figure_builds::golden_goblin(), Tool::AXE},
        {"skeleton", &figure_builds::skeleton(), Tool::SWORD},
    };
    return all;
}

// Strips hold pointers to motions with static storage, so the returned vector may outlive `kind`.
// The attack has 8 frames on a span of 7, so frame n shows time n and the blow's key at 6 is drawn
// unblended. The death squeezes a span of 12 into 8 frames: frame 4 falls at 4 * 12 / 7, about
// 6.86, between two keys.
std::vector<Strip> strips(const Kind& kind) {
    return {
        {"idle", 6, &IDLE, kind.weapon},
        {"walk", 8, &people_motions::walk(), kind.weapon},
        {"attack", 8, &ATTACK, kind.weapon},
        {"death", 8, &people_motions::death(), kind.weapon},
    };
}

}  // namespace enemy_motions
