/*
 * Builds the list of packaged files the checker expects, as plain data: nothing here opens a file.
 * Each function in the unnamed namespace returns one family, with its paths either written out or
 * taken from the game's own look and sound tables. all() gathers the families once into a static
 * list, and find() searches that list by name. Picture entries are filled by position (path, exact
 * width, exact height, minimum width, minimum height, frame width, allowed widths), so a new field
 * in the middle of that struct would shift the numbers below.
 */
#include "content_families.h"

#include "actors/player/talvane_looks.h"
#include "audio/talvane_sound_table.h"

namespace content_families {

namespace {

using P = Picture;

// The look tables drive this list, so a new animation or look is expected on disk as soon as it is
// added there. The final true makes main run check_people on top of the picture checks.
Family people() {
    Family f{"people", {}, {}, true};
    for (const TalvaneLooks::Anim& anim : TalvaneLooks::ANIMS) {
        // A strip is a single row of frames: its width grows with the frame count while its height
        // stays that of one frame.
        const int w = anim.frames * TalvaneLooks::FRAME.x, h = TalvaneLooks::FRAME.y;
        f.pictures.push_back(P{TalvaneLooks::body(anim.name), w, h});
        // Hair is a separate strip for each look, with the same size as the body strip it is laid
        // over.
        for (const TalvaneLooks::Look& look : TalvaneLooks::LOOKS)
            f.pictures.push_back(P{TalvaneLooks::hair(look.id, anim.name), w, h});
    }
    return f;
}

// Three kinds times four animations make twelve strips, and the file names must follow
// kind_anim.png.
Family enemies() {
    Family f{"enemies"};
    for (const char* kind : {"goblin", "goblin_gold", "skeleton"})
        for (const char* anim : {"idle", "walk", "attack", "death"}) {
            P p{std::string("assets/licensed/sunnyside/enemies/") + kind + "_" + anim + ".png"};
            // The exact width stays 0, so animations may differ in their number of frames without
            // a change here.
            p.height = 64;
            p.frame_width = 96;
            f.pictures.push_back(p);
        }
    return f;
}

Family animals() {
    const std::string dir = "assets/licensed/sunnyside/animals/";
    Family f{"animals"};
    // The two zeros leave the exact size free and the next two numbers are minimums: an 80 x 16
    // duck sheet passes, a 48 x 16 one does not.
    f.pictures.push_back(P{dir + "duck.png", 0, 0, 64, 16});
    for (const char* name : {"chicken", "cow", "sheep", "pig"})
        f.pictures.push_back(P{dir + name + ".png", 0, 0, 128, 32});
    return f;
}

Family objects() {
    const std::string dir = "assets/licensed/sunnyside/hub/objects/";
    Family f{"objects"};
    // An entry with a path alone may have any size, but the file must still be there and decode as
    // 8-bit RGBA. The fire's braces list allowed widths: 32 or 36 px, any height.
    f.pictures = {
        P{dir + "spr_deco_tree_01.png", 128, 34},
        P{dir + "spr_deco_tree_02.png", 112, 43},
        P{dir + "spr_deco_ore_coal.png", 10, 10},
        P{dir + "spr_deco_ore_gold.png", 10, 10},
        P{dir + "stump.png"},
        P{dir + "spr_deco_chest_02_closed.png"},
        P{dir + "spr_deco_chest_01_open.png"},
        P{dir + "spr_deco_cook_chinmney.png"},
        P{dir + "spr_deco_fire_02.png", 0, 0, 0, 0, 0, {32, 36}},
        P{dir + "spr_deco_plate_food.png"},
        P{dir + "spr_deco_jar_01.png"},
        P{dir + "spr_deco_jar_02.png"},
        P{dir + "spr_deco_bucket.png"},
        P{dir + "wood.png"},
        P{dir + "spr_deco_campfire.png"},
        P{dir + "spr_deco_firepit.png"},
        P{dir + "spr_deco_trough.png"},
        P{dir + "rock.png"},
        P{dir + "stele.png"},
        P{dir + "pedestal.png"},
        P{dir + "spr_deco_coracle.png", 192, 37},
        P{dir + "spr_deco_coracle_land.png"},
    };
    return f;
}

Family furniture() {
    const std::string dir = "assets/licensed/sunnyside/furniture/";
    Family f{"furniture"};
    for (const char* name : {"bed", "rug", "plant_sunflower", "bench", "table", "stool", "dresser", "wardrobe", "forge",
                             "crate", "nest_full", "nest_empty", "ore_rock", "ore_rock_spent", "sign"})
        f.pictures.push_back(P{dir + name + ".png"});
    // At least 128 x 16, where the door below must be exactly 16 px wide and may have any height.
    f.pictures.push_back(P{dir + "bee.png", 0, 0, 128, 16});
    f.pictures.push_back(P{dir + "door_red.png", 16});
    return f;
}

Family buildings() {
    struct House {
        const char* id;
        int w, h;
    };
    // Both sizes are exact, so a redrawn house of another size needs its row changed too.
    static constexpr House HOUSES[] = {
        {"cabane", 32, 43},         {"maison_verte", 48, 54},       {"maison_rose", 48, 54},
        {"maison_pignon", 48, 73},  {"maison_bleue", 64, 54},       {"maison_bleue_haute", 64, 64},
        {"maison_rouge", 64, 70},   {"maison_rouge_haute", 64, 80}, {"maison_verte_haute", 64, 80},
        {"maison_orange", 80, 70},  {"longere_rouge", 80, 54},      {"maison_violette", 80, 86},
    };
    Family f{"buildings"};
    for (const House& h : HOUSES)
        f.pictures.push_back(P{std::string("assets/licensed/sunnyside/buildings/") + h.id + ".png", h.w, h.h});
    return f;
}

Family crops() {
    const std::string dir = "assets/licensed/sunnyside/crops/";
    // The crop sheet may grow beyond 80 x 96, while the soil pictures are held to 16 px of width
    // only.
    return Family{"crops", {P{dir + "crops.png", 0, 0, 80, 96}, P{dir + "soil_00.png", 16}, P{dir + "soil_04.png", 16}}};
}

Family tiles() {
    const std::string dir = "assets/licensed/sunnyside/tiles/";
    // The minimum height of 128 also covers the opaque region below, which ends at row 112 + 16 =
    // 128. A shorter sheet fails on its size before its pixels are looked at.
    P terrain{dir + "terrain.png", 0, 0, 16, 128};
    terrain.opaque = {0, 112, 16, 16};  // the floor of every house interior
    // No size is given: the region to scan is taken from the decoded picture itself.
    P sea{dir + "sea.png"};
    sea.whole_opaque = true;  // open water under the wobble shader
    return Family{"tiles", {terrain, sea, P{dir + "glint.png", 64, 16}, P{dir + "pier.png"}}};
}

Family islands() {
    // A minimum, not an exact size, so the atlas can gain tiles, while tile 0 must stay in the top
    // left corner.
    P atlas{"assets/licensed/sunnyside/islands/tiles.png", 0, 0, 512, 64};
    atlas.opaque = {0, 0, 16, 16};  // tile 0, the sea copied under every cell
    return Family{"islands", {atlas}};
}

Family crypt() { return Family{"crypt", {P{"assets/licensed/sunnyside/crypt/tiles.png", 208, 16}}}; }

Family weather() { return Family{"weather", {P{"assets/licensed/sprout_lands/weather/rain.png", 780, 216}}}; }

Family ui_frames() {
    const std::string dir = "assets/ui/dabrel/";
    Family f{"ui_frames"};
    // These are all minimum sizes, so a larger frame picture passes.
    f.pictures = {P{dir + "panel.png", 0, 0, 33, 33},          P{dir + "window.png", 0, 0, 41, 41},
                  P{dir + "button.png", 0, 0, 33, 33},         P{dir + "button_pressed.png", 0, 0, 33, 33},
                  P{dir + "button_disabled.png", 0, 0, 33, 33}, P{dir + "slot.png", 0, 0, 37, 37},
                  P{dir + "slot_gold.png", 0, 0, 37, 37}};
    // The rings may have any size as long as width and height are equal.
    for (const char* ring : {"ring_gold.png", "ring_blue.png"}) {
        P p{dir + ring};
        p.square = true;
        f.pictures.push_back(p);
    }
    return f;
}

Family ui_icons() {
    Family f{"ui_icons"};
    for (const char* name : {"sword", "look", "bag", "menu", "heart", "quest", "chat", "build", "map"})
        f.pictures.push_back(P{std::string("assets/licensed/sunnyside/ui/") + name + ".png"});
    return f;
}

Family items() {
    // Sheets of at least 120 x 408 pass, so rows or columns can be added.
    return Family{"items", {P{"assets/licensed/pixel_plains/premium/Items/16x16 All Items v1.png", 0, 0, 120, 408}}};
}

Family sounds() {
    Family f{"sounds"};
    // Each variant becomes an entry of its own that carries the effect's name. check_sounds groups
    // entries by that name to find two variants with identical samples.
    for (const talvane_sound_table::Sound& s : talvane_sound_table::SOUNDS)
        for (int v = 0; v < s.variant_count; ++v)
            f.sounds.push_back(Sound{std::string(talvane_sound_table::SOUND_FOLDER) +
                                     std::string(s.variants[static_cast<std::size_t>(v)]) + ".ogg",
                                     false, false, std::string(s.name)});
    return f;
}

Family music() {
    Family f{"music"};
    for (const talvane_sound_table::MusicTrack& t : talvane_sound_table::MUSIC)
        f.sounds.push_back(Sound{std::string(t.path), true});
    f.sounds.push_back(Sound{std::string(talvane_sound_table::RAIN), true, true});
    return f;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the pointers that find()
// and main hold into it stay valid. Its order is also the order of the usage text and of a full
// run's problems.
const std::vector<Family>& all() {
    static const std::vector<Family> FAMILIES = {people(),    enemies(), animals(),   objects(), furniture(), buildings(),
                                                 crops(),     tiles(),   islands(),   crypt(),   weather(),   ui_frames(),
                                                 ui_icons(),  items(),   sounds(),    music()};
    return FAMILIES;
}

// The match is exact, case included, and the result points into the static list, so the caller
// must not free it.
const Family* find(std::string_view name) {
    for (const Family& f : all())
        if (f.name == name) return &f;
    // main takes null as a mistyped family name and stops before checking anything.
    return nullptr;
}

}  // namespace content_families
