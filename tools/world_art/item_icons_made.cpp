/*
 * Draws the icons of made items and materials and the two interface pictures, coin and
 * winged_boot, and holds the lookup over both icon tables. find searches GROWN, then MADE, and
 * hands back a function pointer; the caller runs it on a Sketch of the item's cell. bowl and balm
 * draw a finished icon, outline included, while plate, crate and rock_lump lay only a base: their
 * callers must add the details and then call outline. coin and winged_boot stand in neither table,
 * so find does not reach them and the sheet calls them by name.
 */
#include <cmath>

#include "item_icons.h"
#include "pen.h"
#include "world_palette.h"

namespace item_icons {
namespace {

namespace wp = world_palette;
const Color OUT = Color::hex("140f0c");

// A round bowl seen a little from above, filled with a soup or stew.
void bowl(Sketch& s, Color soup, Color bits) {
    s.fill_ellipse(8, 9, 7, 5.5, Color::hex("a86a3a"));
    // Squares off the upper part of the ellipse so the bowl's sides stand straight at rows 7 to 9;
    // the soup's ellipse then goes over it as the opening.
    s.fill_rect(1, 7, 14, 3, Color::hex("a86a3a"));
    s.fill_ellipse(8, 7, 6.5, 2.6, soup);
    s.put(5, 7, bits);
    s.put(9, 6, bits);
    s.put(11, 8, bits);
    s.hline(4, 11, 12, Color::hex("8a5430"));
    s.outline(OUT);
}

// A white plate with a dish on it; the dish painter draws after.
void plate(Sketch& s) {
    // No outline is drawn here: the dish painter calls it once at the end, so plate and food get
    // one rim together.
    s.fill_ellipse(8, 10, 7.5, 4.5, Color::hex("f2efe6"));
    s.fill_ellipse(8, 10, 5.5, 3, Color::hex("dcd8cc"));
}

// A stoppered bottle of balm; `big` is the rounder flask.
void balm(Sketch& s, Color liquid, bool big) {
    const Color glass = Color::hex("d8eef4");
    s.fill_rect(6, 1, 4, 2, wp::WOOD);
    s.fill_rect(7, 3, 2, 3, glass);
    const double r = big ? 5.5 : 4.5;
    // The centre moves with the radius so both flasks stand on the same line: 15 - r is 10.5 for
    // the small one and 9.5 for the big one, and adding r gives 15 each time.
    pen::disc(s, 8, 15 - r, r, glass);
    // The liquid sits one pixel lower than the glass and is smaller, 3.5 by 2.7 against a radius
    // of 4.5 in the small flask, so clear glass shows above it.
    s.fill_ellipse(8, 15 - r + 1, r - 1, r - 1.8, liquid);
    s.put(6, static_cast<int>(15 - r - 1), Color::hex("ffffff"));
    s.outline(OUT);
}

// A wooden crate with a picture burnt on its face.
void crate(Sketch& s) {
    s.fill_rect(1, 3, 14, 12, wp::WOOD);
    s.outline_rect(1, 3, 14, 12, wp::WOOD_DARK);
    s.hline(1, 14, 3, wp::WOOD_LIGHT);
    pen::line(s, 2, 4, 13, 13, wp::WOOD_DARK);
}

void carrot_soup(Sketch& s) { bowl(s, Color::hex("f08a2a"), Color::hex("f8c080")); }
void pumpkin_soup(Sketch& s) { bowl(s, Color::hex("f0a040"), Color::hex("fff0d0")); }
void fisher_stew(Sketch& s) { bowl(s, Color::hex("c8603a"), Color::hex("f0e0d0")); }
void garden_salad(Sketch& s) { bowl(s, Color::hex("7aba5a"), Color::hex("e0303a")); }

void roasted_potatoes(Sketch& s) {
    plate(s);
    for (const auto& [x, y] : {std::pair{5, 9}, {9, 8}, {7, 11}, {11, 10}}) {
        s.fill_ellipse(x, y, 2, 1.6, Color::hex("d8a050"));
        s.put(x, y - 1, Color::hex("f0c878"));
    }
    s.put(8, 10, wp::LEAF);
    s.outline(OUT);
}

void omelette(Sketch& s) {
    plate(s);
    s.fill_ellipse(8, 9.5, 5, 2.8, Color::hex("f8d848"));
    s.hline(5, 11, 10, Color::hex("e8b830"));
    s.put(7, 8, wp::LEAF);
    s.outline(OUT);
}

void grilled_fish(Sketch& s) {
    plate(s);
    s.fill_ellipse(8, 9, 5.5, 2.2, Color::hex("c8884a"));
    s.fill_rect(13, 7, 2, 4, Color::hex("c8884a"));
    for (const int x : {5, 7, 9}) s.vline(x, 8, 10, Color::hex("6a4020"));
    s.outline(OUT);
}

void smoked_fish(Sketch& s) {
    // Two fish hung from a cord.
    s.hline(2, 13, 2, wp::WOOD_DARK);
    for (const int x : {5, 10}) {
        s.vline(x, 2, 3, Color::hex("d8c08a"));
        s.fill_ellipse(x, 8.5, 2.2, 4.5, Color::hex("a86a32"));
        s.fill_rect(x - 1, 13, 3, 2, Color::hex("a86a32"));
        s.vline(x, 5, 11, Color::hex("c88a4a"));
    }
    s.outline(OUT);
}

void strawberry_tart(Sketch& s) {
    s.fill_ellipse(8, 10, 7, 4.5, Color::hex("d8a050"));
    s.fill_ellipse(8, 9, 5.5, 3, Color::hex("f8e8c8"));
    for (const auto& [x, y] : {std::pair{5, 8}, {8, 7}, {11, 8}, {7, 10}, {10, 10}}) {
        s.fill_rect(x, y, 2, 2, Color::hex("e0303a"));
    }
    s.outline(OUT);
}

void honey_cake(Sketch& s) {
    // A loaf of spiced cake with a drip of honey.
    s.fill_rect(2, 6, 12, 8, Color::hex("a8642a"));
    s.fill_rect(2, 5, 12, 2, Color::hex("c88040"));
    s.fill_rect(4, 6, 3, 3, Color::hex("f4c040"));
    s.fill_rect(9, 6, 2, 4, Color::hex("f4c040"));
    s.hline(2, 13, 11, Color::hex("8a4a1a"));
    s.outline(OUT);
}

void french_toast(Sketch& s) {
    plate(s);
    s.fill_rect(3, 5, 10, 6, Color::hex("e0a850"));
    s.fill_rect(4, 6, 8, 4, Color::hex("f0c870"));
    s.fill_rect(7, 7, 3, 2, Color::hex("fff4e0"));
    s.outline(OUT);
}

void bread(Sketch& s) {
    s.fill_ellipse(8, 9, 7, 4.5, Color::hex("c8843a"));
    s.fill_ellipse(8, 8, 6, 3.2, Color::hex("e0a858"));
    for (const int x : {5, 8, 11}) pen::line(s, x - 1, 9, x + 1, 6, Color::hex("f4d090"));
    s.outline(OUT);
}

void feast(Sketch& s) {
    // A roast on a platter with a drumstick.
    s.fill_ellipse(8, 11, 7.5, 4, Color::hex("f2efe6"));
    s.fill_ellipse(8, 8, 5.5, 4, Color::hex("b8642a"));
    s.fill_ellipse(7, 7, 3.5, 2.2, Color::hex("d8884a"));
    s.fill_rect(12, 3, 2, 4, Color::hex("f4ece0"));
    s.put(11, 11, wp::LEAF);
    s.put(4, 11, Color::hex("e0303a"));
    s.outline(OUT);
}

void strawberry_jam(Sketch& s) {
    s.fill_rect(3, 5, 10, 10, Color::hex("c02030"));
    s.fill_rect(4, 6, 8, 8, Color::hex("e0303a"));
    s.fill_rect(3, 2, 10, 3, Color::hex("f0f0f0"));
    for (int x = 3; x < 13; x += 2) s.put(x, 3, Color::hex("e0303a"));
    s.fill_rect(5, 8, 6, 4, Color::hex("f4ecd8"));
    s.put(7, 9, Color::hex("e0303a"));
    s.put(8, 10, Color::hex("e0303a"));
    s.outline(OUT);
}

void healing_balm(Sketch& s) { balm(s, Color::hex("e0404a"), false); }
void grand_balm(Sketch& s) { balm(s, Color::hex("a050d8"), true); }
void hunter_balm(Sketch& s) { balm(s, Color::hex("5aa84a"), false); }
void honey_balm(Sketch& s) { balm(s, Color::hex("f4b830"), false); }

void planks(Sketch& s) {
    for (int i = 0; i < 3; ++i) {
        // Boards start at rows 3, 7 and 11 and are three rows high, which leaves one empty row
        // between them. Each is also moved one column right, so the last spans columns 3 to 15 and
        // reaches the cell's edge.
        const int y = 3 + i * 4;
        s.fill_rect(1 + i, y, 13, 3, i % 2 ? wp::WOOD_LIGHT : Color::hex("d8a468"));
        s.hline(1 + i, 13 + i, y + 2, wp::WOOD_DARK);
        s.put(3 + i * 3, y + 1, wp::WOOD);
    }
    s.outline(OUT);
}

void rock_lump(Sketch& s, double r) {
    // The radius scales all three ellipses while their centres stay put: 5.5 gives the ore a body
    // 13 wide and 11 high, 6.5 gives the boulder 15 by 13.
    s.fill_ellipse(8, 9, r + 1, r, wp::STONE);
    s.fill_ellipse(6.5, 7.5, r * 0.6, r * 0.5, wp::STONE_LIGHT);
    s.fill_ellipse(9.5, 11, r * 0.6, r * 0.35, wp::STONE_DARK);
}

void iron_ore(Sketch& s) {
    rock_lump(s, 5.5);
    for (const auto& [x, y] : {std::pair{5, 8}, {9, 6}, {10, 10}}) {
        s.fill_rect(x, y, 2, 2, wp::RUST);
        s.put(x, y, Color::hex("f0b08a"));
    }
    s.outline(OUT);
}

void ore_boulder(Sketch& s) {
    rock_lump(s, 6.5);
    for (const auto& [x, y] : {std::pair{3, 9}, {7, 5}, {11, 8}, {8, 11}}) {
        s.fill_rect(x, y, 2, 2, wp::RUST);
        s.put(x, y, Color::hex("f0b08a"));
    }
    s.outline(OUT);
}

void iron_ingot(Sketch& s) {
    for (int y = 6; y < 13; ++y) {
        // The top two rows are drawn in to make the bevel: inset is 2 at y = 6 and 1 at y = 7, so
        // they run from 4 to 11 and 3 to 12, and the rest from 2 to 13.
        const int inset = y < 8 ? 8 - y : 0;
        s.hline(2 + inset, 13 - inset, y, y < 8 ? Color::hex("e0e6ec") : wp::IRON);
    }
    s.hline(2, 13, 12, wp::IRON_DARK);
    s.put(5, 7, Color::hex("ffffff"));
    s.outline(OUT);
}

void slime_gel(Sketch& s) {
    s.fill_ellipse(8, 10, 6, 4.5, Color::hex("6ad06a"));
    s.fill_ellipse(8, 6, 3, 3, Color::hex("6ad06a"));
    s.fill_ellipse(6, 8, 2, 1.5, Color::hex("b8f4b0"));
    s.put(9, 12, Color::hex("3a9a4a"));
    s.outline(OUT);
}

void golden_resin(Sketch& s) {
    // A drop of resin: pointed at the top, round below.
    for (int y = 1; y < 8; ++y) s.hline(8 - y / 2, 7 + y / 2, y, Color::hex("e8a830"));
    // The disc closes off the taper above, whose rows widen with y / 2: columns 7 to 8 at y = 2, 5
    // to 10 at y = 7, where the two shapes already overlap.
    pen::disc(s, 8, 10, 4.8, Color::hex("e8a830"));
    s.fill_rect(6, 8, 2, 3, Color::hex("fff0a0"));
    s.put(10, 12, Color::hex("b87820"));
    s.outline(OUT);
}

void rune_stone(Sketch& s) {
    s.fill_ellipse(8, 8.5, 6, 6.5, wp::STONE);
    s.fill_ellipse(7, 7, 4, 4, wp::STONE_LIGHT);
    const Color rune = Color::hex("7fd6e8");
    pen::line(s, 7, 4, 7, 12, rune);
    pen::line(s, 7, 4, 10, 7, rune);
    pen::line(s, 10, 7, 7, 9, rune);
    s.outline(OUT);
}

void abyss_shard(Sketch& s) {
    const Color violet = Color::hex("8a50d8");
    for (int y = 1; y < 15; ++y) {
        // Half the width: it grows 1, 1, 2, 2, 3 over rows 1 to 5, is widest at 4 on rows 6 to 8,
        // then loses one every three rows and ends at 2.
        const int half = y < 6 ? (y - 1) / 2 + 1 : std::max(1, 4 - (y - 6) / 3);
        s.hline(8 - half, 7 + half, y, violet);
    }
    s.vline(7, 2, 13, Color::hex("c8a0ff"));
    s.vline(9, 5, 12, Color::hex("5a2aa0"));
    s.outline(OUT);
}

void beehive_kit(Sketch& s) {
    crate(s);
    s.fill_rect(5, 6, 6, 6, Color::hex("e3b867"));
    s.hline(5, 10, 8, Color::hex("b8933f"));
    s.fill_ellipse(11, 5, 2, 1.5, Color::hex("f2c230"));
    s.outline(OUT);
}

void sawmill_kit(Sketch& s) {
    crate(s);
    s.fill_rect(4, 7, 8, 3, wp::IRON);
    // Teeth at columns 4, 6, 8 and 10, on row 10 just under the blade, which fills rows 7 to 9.
    for (int x = 4; x < 12; x += 2) s.put(x, 10, wp::IRON_DARK);
    s.fill_rect(11, 6, 3, 4, wp::WOOD_DEEP);
    s.outline(OUT);
}

void furnace_kit(Sketch& s) {
    crate(s);
    s.fill_rect(5, 6, 6, 7, wp::STONE_DARK);
    s.fill_rect(6, 9, 4, 3, wp::FIRE);
    s.put(7, 10, wp::FIRE_HOT);
    s.outline(OUT);
}

}  // namespace

// find returns the first entry with a given id and searches GROWN before this table, so an id that
// GROWN already has would never be reached here.
const Entry MADE[] = {
    {"carrot_soup", carrot_soup}, {"pumpkin_soup", pumpkin_soup}, {"fisher_stew", fisher_stew},
    {"garden_salad", garden_salad}, {"roasted_potatoes", roasted_potatoes}, {"omelette", omelette},
    {"grilled_fish", grilled_fish}, {"smoked_fish", smoked_fish}, {"strawberry_tart", strawberry_tart},
    {"honey_cake", honey_cake}, {"french_toast", french_toast}, {"bread", bread}, {"feast", feast},
    {"strawberry_jam", strawberry_jam}, {"healing_balm", healing_balm}, {"grand_balm", grand_balm},
    {"hunter_balm", hunter_balm}, {"honey_balm", honey_balm}, {"planks", planks}, {"iron_ore", iron_ore},
    {"ore_boulder", ore_boulder}, {"iron_ingot", iron_ingot}, {"slime_gel", slime_gel},
    {"golden_resin", golden_resin}, {"rune_stone", rune_stone}, {"abyss_shard", abyss_shard},
    {"beehive_kit", beehive_kit}, {"sawmill_kit", sawmill_kit}, {"furnace_kit", furnace_kit},
};
const int MADE_COUNT = static_cast<int>(std::size(MADE));

void coin(Sketch& s) {
    pen::disc(s, 8, 8, 6.5, wp::GOLD_DARK);
    // The face sits half a pixel above the edge disc, so more dark gold shows at the bottom than
    // at the top and gives the coin its thickness.
    pen::disc(s, 8, 7.5, 5.8, wp::GOLD_MID);
    pen::ring(s, 8, 7.5, 4.2, wp::GOLD_DARK);
    s.vline(8, 5, 10, wp::GOLD_DARK);
    s.put(6, 4, wp::GOLD);
    s.put(5, 5, wp::GOLD);
    s.outline(OUT);
}

void winged_boot(Sketch& s) {
    const Color boot = Color::hex("8a5a3a");
    s.fill_rect(6, 3, 5, 9, boot);
    s.fill_rect(6, 10, 9, 4, boot);
    s.hline(6, 14, 13, wp::WOOD_DEEP);
    s.hline(6, 10, 4, Color::hex("b07a50"));
    // The wing at the heel.
    s.fill_rect(2, 4, 4, 2, Color::hex("f4f4f8"));
    // Each block of the wing ends at column 5, right against the boot's shaft at column 6, so the
    // outline runs round boot and wing as one shape.
    s.fill_rect(1, 6, 5, 2, Color::hex("f4f4f8"));
    s.fill_rect(2, 8, 4, 2, Color::hex("dcdce8"));
    s.outline(OUT);
}

Painter find(std::string_view id) {
    for (int i = 0; i < GROWN_COUNT; ++i) {
        if (GROWN[i].id == id) return GROWN[i].paint;
    }
    for (int i = 0; i < MADE_COUNT; ++i) {
        if (MADE[i].id == id) return MADE[i].paint;
    }
    // The id is in neither table. The item sheet turns this into an error naming the item; a
    // caller has to test for it before calling the result.
    return nullptr;
}

}  // namespace item_icons
