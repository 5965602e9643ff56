/*
 * Builds the list of picture families that the contact sheet lays out, in the order they are
 * appended. Most families come from files, which turns a folder and a list of file stems into
 * entries; those that need a hair overlay, a cropped frame or a stretched nine-patch fill the
 * entries by hand. Nothing is opened here, so a wrong name shows up only when the sheet loads the
 * path.
 */
#include "sheet_families.h"

#include <array>

namespace sheet_families {
namespace {

// The folders end in a slash because file names are appended to them directly. These strings are
// built at program start, so all() must not be called from another file's static initialiser.
const std::string HUMAN = "assets/licensed/sunnyside/human/";
const std::string ENEMIES = "assets/licensed/sunnyside/enemies/";
const std::string ANIMALS = "assets/licensed/sunnyside/animals/";
const std::string OBJECTS = "assets/licensed/sunnyside/hub/objects/";
const std::string FURNITURE = "assets/licensed/sunnyside/furniture/";
const std::string BUILDINGS = "assets/licensed/sunnyside/buildings/";
const std::string UI = "assets/licensed/sunnyside/ui/";
const std::string FRAMES = "assets/ui/dabrel/";

// Each name is part of two file names, as in "walk_body.png" and "walk_short.png", so a new
// animation needs both files. The array's length is deduced from the list.
constexpr std::array ANIMS{"idle",   "walk",    "run",     "axe",    "mining",   "attack", "hurt",
                           "roll",   "casting", "reeling", "caught", "watering", "death"};
// The family's title spells out the number of looks, so it has to be changed by hand along with
// this list.
constexpr std::array HAIRS{"short",      "short_blond", "short_noir", "long",        "long_roux",  "long_blond",
                           "curly",      "curly_noir",  "curly_roux", "bowl_blond",  "bowl_roux",  "mop",
                           "mop_rose",   "spikey_noir", "spikey_roux", "spikey_blond"};

// The stem serves as both label and file name: "duck" in the animals folder becomes that folder
// followed by "duck.png". The stretch fields keep their zero defaults, so the picture is shown
// whole.
Family files(std::string title, const std::string& folder, std::initializer_list<const char*> stems) {
    Family f{std::move(title), {}};
    for (const char* stem : stems) f.entries.push_back({stem, folder + stem + ".png", "", 0});
    return f;
}

}  // namespace

std::vector<Family> all() {
    std::vector<Family> out;

    Family people{"people: every animation (short brown hair)", {}};
    for (const char* anim : ANIMS) {
        // The body strip is the base and the hair strip its overlay; the 0 keeps all frames in
        // view.
        people.entries.push_back({anim, HUMAN + anim + "_body.png", HUMAN + anim + "_short.png", 0});
    }
    out.push_back(std::move(people));
    Family looks{"people: the sixteen looks (idle frame 0)", {}};
    for (const char* hair : HAIRS) {
        // Every look shares the same body, and 96 keeps only the first 96 pixels of the combined
        // strip.
        looks.entries.push_back({hair, HUMAN + "idle_body.png", HUMAN + "idle_" + hair + ".png", 96});
    }
    out.push_back(std::move(looks));

    Family enemies{"enemies", {}};
    for (const char* kind : {"goblin", "goblin_gold", "skeleton"}) {
        for (const char* anim : {"idle", "walk", "attack", "death"}) {
            // One operand has to be a std::string, since two plain character pointers cannot be
            // added. The three kinds and four animations give twelve entries, such as
            // "goblin_walk".
            const std::string stem = std::string(kind) + "_" + anim;
            enemies.entries.push_back({stem, ENEMIES + stem + ".png", "", 0});
        }
    }
    out.push_back(std::move(enemies));
    out.push_back(files("animals", ANIMALS, {"duck", "chicken", "cow", "sheep", "pig"}));

    out.push_back(files("village objects", OBJECTS,
                        {"spr_deco_tree_01", "spr_deco_tree_02", "spr_deco_ore_coal", "spr_deco_ore_gold", "stump",
                         "spr_deco_chest_02_closed", "spr_deco_chest_01_open", "spr_deco_cook_chinmney",
                         "spr_deco_fire_02", "spr_deco_plate_food", "spr_deco_jar_01", "spr_deco_jar_02",
                         "spr_deco_bucket", "wood", "spr_deco_campfire", "spr_deco_firepit", "spr_deco_trough",
                         "rock", "stele", "pedestal", "spr_deco_coracle", "spr_deco_coracle_land"}));
    out.push_back(files("furniture and farm", FURNITURE,
                        {"bed", "rug", "plant_sunflower", "bench", "table", "stool", "dresser", "wardrobe", "forge",
                         "crate", "bee", "nest_full", "nest_empty", "ore_rock", "ore_rock_spent", "sign",
                         "door_red"}));
    out.push_back(files("houses", BUILDINGS,
                        {"cabane", "maison_verte", "maison_rose", "maison_pignon", "maison_bleue",
                         "maison_bleue_haute", "maison_rouge", "maison_rouge_haute", "maison_verte_haute",
                         "maison_orange", "longere_rouge", "maison_violette"}));
    out.push_back(files("hub relief", "assets/original/hub/relief/",
                        {"maison_bleue", "maison_rouge", "auberge", "forge", "grange", "etal", "fontaine", "rocher",
                         "caillou", "buisson", "cloture_h", "cloture_v", "pilier", "muret", "caisses", "rondins"}));
    out.push_back(files("crops", "assets/licensed/sunnyside/crops/", {"crops", "soil_00", "soil_04"}));

    Family tiles = files("ground, sea and docks", "assets/licensed/sunnyside/tiles/",
                         {"terrain", "sea", "glint", "pier"});
    // These pictures live in other folders than the rest of the family, so they are added with
    // full paths and labels of their own. They must go in before the family is moved into the
    // list.
    tiles.entries.push_back({"island tiles", "assets/licensed/sunnyside/islands/tiles.png", "", 0});
    tiles.entries.push_back({"crypt tiles", "assets/licensed/sunnyside/crypt/tiles.png", "", 0});
    tiles.entries.push_back({"rain", "assets/licensed/sprout_lands/weather/rain.png", "", 52});
    out.push_back(std::move(tiles));

    Family frames = files("interface frames", FRAMES,
                          {"panel", "window", "button", "button_pressed", "button_disabled", "ring_gold", "ring_blue",
                           "slot", "slot_gold"});
    // The nine-patches once more, stretched the way the skin cuts them.
    struct Stretch {
        // Sizes are in the picture's own pixels, before the sheet enlarges everything.
        const char* stem;
        int width, height, margin;
    };
    // The panel at 160 x 56 with margin 16 keeps its corners and stretches a middle of 128 x 24.
    // On the sheet, at three times the size, it takes 480 x 168 pixels. Each stem here also
    // appears unstretched above, so the two can be compared.
    for (const Stretch& st : {Stretch{"panel", 160, 56, 16}, Stretch{"window", 200, 90, 20},
                              Stretch{"button", 120, 40, 16}, Stretch{"button_pressed", 120, 40, 16},
                              Stretch{"button_disabled", 120, 40, 16}, Stretch{"slot", 54, 54, 18},
                              Stretch{"slot_gold", 54, 54, 18}}) {
        // The added word keeps this label apart from the plain entry of the same file. The 0
        // before the sizes is first_frame, so the whole patch is used as the source.
        frames.entries.push_back({std::string(st.stem) + " stretched", FRAMES + st.stem + ".png", "", 0, st.width,
                                  st.height, st.margin});
    }
    out.push_back(std::move(frames));
    out.push_back(files("interface icons", UI,
                        {"sword", "look", "bag", "menu", "heart", "quest", "chat", "build", "map"}));
    // A single picture holds all the items, so the family is written out in place; the spaces
    // belong to the file name.
    out.push_back({"item icons",
                   {{"16x16 All Items v1", "assets/licensed/pixel_plains/premium/Items/16x16 All Items v1.png", "",
                     0}}});
    return out;
}

}  // namespace sheet_families
