#pragma once

#include "engine/core/color.h"
#include "engine/scene/canvas_layer.h"

// The full-screen colour grading over the world: livelier colours, warm
// highlights, cool shadows. Its layer holds one screen-sized rectangle,
// "Palette", whose renderer effect runs grade() on every pixel beneath it;
// the player switches it with the setting "vivid_colors".
class TalvaneColorGrade : public CanvasLayer {
public:
    // The renderer effect the palette asks for.
    static constexpr const char* EFFECT = "color_grade";
    static constexpr double VIBRANCE = 0.32;
    static constexpr double WARMTH = 1.0;
    // The GLSL of the effect: grade() at VIBRANCE and WARMTH on the picture
    // beneath, as `vec4 effect()`. Plain text: the game never touches GL; a
    // grade declares it in the EffectList under EFFECT when it is made.
    static const char* const SHADER;
    // Where the switch is kept in the player's settings file.
    static constexpr const char* SETTINGS = "settings.cfg";
    static constexpr const char* SECTION = "display";
    static constexpr const char* KEY = "vivid_colors";

    // Class-wide: whether a new grade starts shown.
    static inline bool enabled = true;

    TalvaneColorGrade();

    // The grading of one pixel (channels 0..1; alpha is dropped: the output
    // is opaque). This is the reference the effect's shader is tested
    // against: luma-weighted vibrance that spares saturated colours, warmth
    // added by smooth steps of the luma, contrast 1.06 around mid-grey, then
    // clamped.
    static Color grade(Color color, double vibrance = VIBRANCE, double warmth = WARMTH);

    // Reads the setting into `enabled` when the file reads (a missing key
    // reads true); a missing or unreadable file leaves `enabled` as it was.
    // Answers `enabled`.
    static bool load_setting();
    // Sets `enabled` and writes the key, keeping the file's other sections. A
    // file that is there but cannot be read is left alone (the value stays
    // in memory only, with a warning); a missing one is created. True when
    // the file now holds the value.
    static bool save_setting(bool value);

    // Shows the grading when true, hides it when false.
    void apply(bool value);

    // `enabled` back to its starting value.
    static void reset_shared();
};
