#pragma once

#include <functional>
#include <string_view>

#include "synth.h"

// One recipe per effect file, found by the file's stem. Each one makes its
// sound from a fixed seed, so the same stem always gives the same sound.
namespace effect_recipes {

using Recipe = std::function<synth::Samples()>;

// Empty when no recipe makes that stem.
Recipe find(std::string_view stem);

// The families, each in its own file.
synth::Samples wood_chop(int variant);
synth::Samples stone_mine(int variant);
synth::Samples plank_knock(bool loose);
synth::Samples hammer_tap(int variant);
synth::Samples metal_pot();
synth::Samples metal_clink();
synth::Samples body_punch(int variant, bool heavy);
synth::Samples soft_thud();
synth::Samples heavy_bell();

synth::Samples door(bool opening);
synth::Samples lid_creak();
synth::Samples leather_drop();
synth::Samples blade(bool drawn);
synth::Samples footstep_grass(int variant);
synth::Samples footstep_wood(int variant);
synth::Samples book(bool opening);
synth::Samples page_flip();
synth::Samples cloth_swish();
synth::Samples glass_chime();

synth::Samples click();
synth::Samples soft_tick();
synth::Samples toggle();
synth::Samples swish(bool rising);
synth::Samples jingle();
synth::Samples error_blips();
synth::Samples welcome_chime();

}  // namespace effect_recipes
