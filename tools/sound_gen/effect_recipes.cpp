/*
 * Maps the stem of a sound file to the function that synthesises it. The lookup makes no sound
 * itself: it hands back a callable, and the samples are made when the caller invokes it. Stems
 * must match exactly, including case and any numeric suffix.
 */
#include "effect_recipes.h"

#include <array>
#include <utility>

namespace effect_recipes {

Recipe find(std::string_view stem) {
    using namespace std::string_view_literals;
    // Built once, on the first call; the names view string literals, so they stay valid. The
    // lambdas bind a variant or flag so that every entry takes no arguments. A variant indexes
    // fixed arrays inside its family, so it must stay in their range: stone_mine and hammer_tap
    // hold 3 values, wood_chop and footstep_wood 4. Keep the array size equal to the number of
    // rows: too small fails to compile, too large adds blank entries that an empty stem would
    // match.
    static const std::array<std::pair<std::string_view, Recipe>, 46> RECIPES = {{
        {"impactWood_medium_000"sv, [] { return wood_chop(0); }},
        {"impactWood_medium_001"sv, [] { return wood_chop(1); }},
        {"impactWood_medium_002"sv, [] { return wood_chop(2); }},
        {"chop"sv, [] { return wood_chop(3); }},
        {"impactMining_000"sv, [] { return stone_mine(0); }},
        {"impactMining_001"sv, [] { return stone_mine(1); }},
        {"impactMining_002"sv, [] { return stone_mine(2); }},
        {"impactPlank_medium_000"sv, [] { return plank_knock(false); }},
        {"impactPlank_medium_001"sv, [] { return plank_knock(true); }},
        {"metalPot1"sv, metal_pot},
        {"impactMetal_light_000"sv, metal_clink},
        {"impactWood_light_000"sv, [] { return hammer_tap(0); }},
        {"impactWood_light_001"sv, [] { return hammer_tap(1); }},
        {"impactWood_light_002"sv, [] { return hammer_tap(2); }},
        {"doorOpen_1"sv, [] { return door(true); }},
        {"doorClose_1"sv, [] { return door(false); }},
        {"creak1"sv, lid_creak},
        {"dropLeather"sv, leather_drop},
        {"drawKnife1"sv, [] { return blade(true); }},
        {"knifeSlice"sv, [] { return blade(false); }},
        {"impactPunch_medium_000"sv, [] { return body_punch(0, false); }},
        {"impactPunch_medium_001"sv, [] { return body_punch(1, false); }},
        {"impactPunch_heavy_000"sv, [] { return body_punch(2, true); }},
        {"impactSoft_heavy_000"sv, soft_thud},
        {"impactBell_heavy_000"sv, heavy_bell},
        {"footstep_grass_000"sv, [] { return footstep_grass(0); }},
        {"footstep_grass_001"sv, [] { return footstep_grass(1); }},
        {"footstep_grass_002"sv, [] { return footstep_grass(2); }},
        {"footstep_grass_003"sv, [] { return footstep_grass(3); }},
        {"footstep_wood_000"sv, [] { return footstep_wood(0); }},
        {"footstep_wood_001"sv, [] { return footstep_wood(1); }},
        {"footstep_wood_002"sv, [] { return footstep_wood(2); }},
        {"footstep_wood_003"sv, [] { return footstep_wood(3); }},
        {"click_001"sv, click},
        {"open_001"sv, [] { return swish(true); }},
        {"close_001"sv, [] { return swish(false); }},
        {"confirmation_001"sv, jingle},
        {"error_004"sv, error_blips},
        {"toggle_001"sv, toggle},
        {"bookOpen"sv, [] { return book(true); }},
        {"bookClose"sv, [] { return book(false); }},
        {"switch_002"sv, soft_tick},
        {"cloth1"sv, cloth_swish},
        {"impactGlass_light_000"sv, glass_chime},
        {"bookFlip1"sv, page_flip},
        {"maximize_006"sv, welcome_chime},
    }};
    // A linear scan returns the first match, so a duplicate name further down would never be
    // reached.
    for (const auto& [name, recipe] : RECIPES)
        if (name == stem) return recipe;
    // An empty std::function tests false, and calling it throws std::bad_function_call, so callers
    // check before invoking.
    return {};
}

}  // namespace effect_recipes
