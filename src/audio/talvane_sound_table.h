#pragma once

#include <array>
#include <string_view>

// The sound bank's table of named effects, music tracks and the rain loop.
// The bank plays from it, the sound generators write one file per entry and
// the content checker checks that every file is there, so the three cannot
// drift apart.
namespace talvane_sound_table {

// Effect files live here, each variant stem + ".ogg".
inline constexpr std::string_view SOUND_FOLDER = "assets/cc0/dabrel/audio/";

struct Sound {
    std::string_view name;
    std::array<std::string_view, 4> variants;  // the first `variant_count` are used
    int variant_count;
    double gain_db;  // the bank's offset; every file is made at the same loudness
};

inline constexpr std::array<Sound, 30> SOUNDS = {{
    {"chop", {"impactWood_medium_000", "impactWood_medium_001", "impactWood_medium_002", "chop"}, 4, 0},
    {"mine", {"impactMining_000", "impactMining_001", "impactMining_002"}, 3, 0},
    {"saw", {"impactPlank_medium_000"}, 1, 0},
    {"smelt", {"metalPot1", "impactMetal_light_000"}, 2, 0},
    {"build", {"impactWood_light_000", "impactWood_light_001", "impactWood_light_002"}, 3, 0},
    {"unbuild", {"impactPlank_medium_001"}, 1, 0},
    {"door_open", {"doorOpen_1"}, 1, 0},
    {"door_close", {"doorClose_1"}, 1, 0},
    {"chest", {"creak1"}, 1, 0},
    {"transfer", {"dropLeather"}, 1, -4},
    {"swing", {"drawKnife1", "knifeSlice"}, 2, -4},
    {"hit", {"impactPunch_medium_000", "impactPunch_medium_001"}, 2, -2},
    {"defeat", {"impactSoft_heavy_000"}, 1, 0},
    {"hurt", {"impactPunch_heavy_000"}, 1, -2},
    {"knockout", {"impactBell_heavy_000"}, 1, 0},
    {"step_grass", {"footstep_grass_000", "footstep_grass_001", "footstep_grass_002", "footstep_grass_003"}, 4, -15},
    {"step_wood", {"footstep_wood_000", "footstep_wood_001", "footstep_wood_002", "footstep_wood_003"}, 4, -13},
    {"click", {"click_001"}, 1, -6},
    {"open", {"open_001"}, 1, 0},
    {"close", {"close_001"}, 1, 0},
    {"success", {"confirmation_001"}, 1, 0},
    {"error", {"error_004"}, 1, 0},
    {"toggle", {"toggle_001"}, 1, 0},
    {"bag_open", {"bookOpen"}, 1, 0},
    {"bag_close", {"bookClose"}, 1, 0},
    {"select", {"switch_002"}, 1, -8},
    {"dodge", {"cloth1"}, 1, 0},
    {"heal", {"impactGlass_light_000"}, 1, 0},
    {"chat", {"bookFlip1"}, 1, 0},
    {"welcome", {"maximize_006"}, 1, 0},
}};

struct MusicTrack {
    std::string_view key;   // the place key the game controller asks for
    std::string_view path;  // game path of the looping track
};

inline constexpr std::array<MusicTrack, 4> MUSIC = {{
    {"clairiere", "assets/licensed/cc0_music/bourg.ogg"},
    {"ile", "assets/licensed/cc0_music/ile.ogg"},
    {"exploration", "assets/licensed/cc0_music/exploration.ogg"},
    {"veillee", "assets/licensed/cc0_music/veillee.ogg"},
}};

// The looping rain ambience, played on the effects bus.
inline constexpr std::string_view RAIN = "assets/original/audio/music/pluie.ogg";

// Seconds over which one track gives way to the next.
inline constexpr double FADE = 1.6;

// Every file is mono at this rate.
inline constexpr int SAMPLE_RATE = 44100;

}  // namespace talvane_sound_table
