/*
 * Builds the colour and shape sets that dress the shared skeleton, by layering overrides: the
 * goblin and the skeleton start as a person, the golden goblin starts as a goblin. A value changed
 * in a base therefore reaches the builds derived from it unless they set it again. Each build is
 * made once, on the first call of its accessor, and handed out by reference, so pointers to it
 * stay good for the rest of the run. That first call copies the head picture from the tables here,
 * so it must not come from another file's static initialiser, which could run before those tables
 * are filled.
 */
#include "figure_builds.h"

#include "figure_palette.h"

namespace figure_builds {

namespace fp = figure_palette;

namespace {

Color hex(const char* text) { return Color::hex(text); }

// A long ear pointing up behind the head and a hooked nose.
const std::vector<std::string_view> GOBLIN_HEAD = {
    "..............", "..............", "..............", "e.............", "Ee............",
    ".Ee...........", "..E...........", "............ee", "............E.",
};

// A round golden helmet with a crest; the ear still pokes out behind.
const std::vector<std::string_view> GOLDEN_HEAD = {
    ".....+++......", "...++###+#....", "..+#######-#..", ".+#########-#.", "e-----------..",
    "Ee............", ".Ee...........", "..E.........ee", "............E.",
};

// Dark sockets, a grin of teeth and a dented iron cap.
const std::vector<std::string_view> SKULL_HEAD = {
    "..............", "....+++++.....", "..++#####+#...", ".+########-#..", ".----------...",
    "..............", "......**.**...", "......**.**...", "..............", "......*.*.*...",
};

// Fields not set here keep the struct's defaults: limb radius 0.8, a nose, no ribs and no head
// gear.
FigureBuild make_person() {
    FigureBuild b;
    b.skin = fp::SKIN;
    b.skin_shade = fp::SKIN_SHADE;
    b.eye = fp::EYE;
    b.shirt = fp::TUNIC;
    b.shirt_light = fp::TUNIC_LIGHT;
    b.shirt_dark = fp::TUNIC_DARK;
    b.trousers = fp::TROUSERS;
    b.trousers_dark = fp::TROUSERS_DARK;
    b.shoes = fp::SHOES;
    b.belt = fp::BELT;
    b.buckle = fp::BUCKLE;
    b.blush = fp::BLUSH;
    return b;
}

FigureBuild make_goblin() {
    FigureBuild b = make_person();
    b.skin = hex("84b04e");
    b.skin_shade = hex("5f8a38");
    b.eye = hex("c0302a");
    b.shirt = hex("8a5a3a");
    b.shirt_light = hex("a87450");
    b.shirt_dark = hex("6a4028");
    b.trousers = hex("5a4a40");
    b.trousers_dark = hex("463a32");
    b.shoes = hex("3a2e28");
    b.belt = hex("3e3028");
    b.buckle = hex("b0a080");
    b.blush = Color::transparent();
    // This picture uses only 'e' and 'E', which take the skin colours, so the gear colours can
    // stay unset. Adding '+', '#' or '-' to it would mean setting them too.
    b.head_gear = GOBLIN_HEAD;
    return b;
}

FigureBuild make_golden_goblin() {
    FigureBuild b = make_goblin();
    b.shirt = fp::GOLD;
    b.shirt_light = fp::GOLD_LIGHT;
    b.shirt_dark = fp::GOLD_DARK;
    b.belt = hex("7a4a26");
    b.buckle = hex("c83a3a");
    // Replaces the goblin's picture instead of adding to it, which is why the helmet's rows draw
    // the ear and nose again.
    b.head_gear = GOLDEN_HEAD;
    b.gear_light = fp::GOLD_LIGHT;
    b.gear_base = fp::GOLD;
    b.gear_dark = fp::GOLD_DARK;
    return b;
}

FigureBuild make_skeleton() {
    FigureBuild b = make_person();
    b.skin = hex("d4cbae");
    b.skin_shade = hex("a59b80");
    b.eye = hex("2a1e22");
    b.shirt = hex("c9c0a4");
    b.shirt_light = hex("e2dac0");
    b.shirt_dark = hex("5e5648");
    b.trousers = hex("c9c0a4");
    b.trousers_dark = hex("a59b80");
    b.shoes = hex("4a4450");
    b.belt = hex("6a4a34");
    b.buckle = hex("9aa0a8");
    b.limb_radius = 0.6;
    // Must be cleared again because make_person() gives an opaque-cheek colour slot to whatever
    // starts from it.
    b.blush = Color::transparent();
    b.nose = false;
    b.ribs = true;
    b.head_gear = SKULL_HEAD;
    b.gear_light = hex("9aa2ac");
    b.gear_base = hex("6a727c");
    b.gear_dark = hex("454b54");
    return b;
}

}  // namespace

const FigureBuild& person() {
    static const FigureBuild b = make_person();
    return b;
}
const FigureBuild& goblin() {
    static const FigureBuild b = make_goblin();
    return b;
}
const FigureBuild& golden_goblin() {
    static const FigureBuild b = make_golden_goblin();
    return b;
}
const FigureBuild& skeleton() {
    static const FigureBuild b = make_skeleton();
    return b;
}

}  // namespace figure_builds
