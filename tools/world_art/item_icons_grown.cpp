/*
 * Holds the painters of the grown, caught and gathered items and the GROWN table that ties each to
 * its item id. item_icons::find looks an id up there, and the item sheet calls the painter with a
 * Sketch of the item's own cell, so coordinates here count from that cell's corner. Seed packets
 * and fish share one drawing routine each, with the colours passed in. Painters keep no state;
 * they lay shapes over one another and then call outline, and what is drawn after that call gets
 * no dark rim.
 */
#include <cmath>

#include "item_icons.h"
#include "pen.h"
#include "world_palette.h"

namespace item_icons {
namespace {

namespace wp = world_palette;
const Color OUT = Color::hex("140f0c");

// A paper seed packet showing the crop's colour, seeds spilling below.
void packet(Sketch& s, Color crop, Color leaf) {
    s.fill_rect(3, 1, 10, 12, Color::hex("e8d8a8"));
    s.hline(3, 12, 1, Color::hex("c8b480"));
    s.hline(3, 12, 3, Color::hex("c8b480"));
    s.fill_ellipse(8, 8, 3, 3, crop);
    s.put(8, 4, leaf);
    s.put(9, 4, leaf);
    s.put(7, 5, leaf);
    s.outline(OUT);
    // Drawn after the outline, so the seeds stay bare dots. x % 2 sets the odd column lower: 4, 10
    // and 12 land on row 14, 7 on row 15, the last row of the cell.
    for (const int x : {4, 7, 10, 12}) s.put(x, 14 + x % 2, Color::hex("c8a060"));
}

// The table stores plain function pointers that take only a Sketch, so each packet's colours are
// fixed in a small function of its own.
void carrot_seeds(Sketch& s) { packet(s, Color::hex("f08a2a"), wp::LEAF); }
void potato_seeds(Sketch& s) { packet(s, Color::hex("c8a060"), wp::LEAF); }
void strawberry_seeds(Sketch& s) { packet(s, Color::hex("e0303a"), wp::LEAF); }
void pumpkin_seeds(Sketch& s) { packet(s, Color::hex("e8842a"), wp::LEAF_DARK); }
void cabbage_seeds(Sketch& s) { packet(s, Color::hex("a8d888"), wp::LEAF_DARK); }
void wheat_seeds(Sketch& s) { packet(s, wp::STRAW, wp::STRAW_DARK); }

void carrot(Sketch& s) {
    for (int i = 0; i < 9; ++i) {
        // The square shrinks every three steps as it slides down the diagonal: w is 3, 2, then 1,
        // for sides of 4, 3 and 2 pixels. The first starts at (3, 4), the last at (12, 13).
        const int w = 3 - i / 3;
        s.fill_rect(4 + i - w / 2, 5 + i - w / 2, w + 1, w + 1, Color::hex("f08a2a"));
    }
    s.put(6, 7, Color::hex("ffb060"));
    s.put(9, 10, Color::hex("c0641a"));
    pen::line(s, 4, 5, 1, 1, wp::LEAF);
    pen::line(s, 4, 5, 5, 0, wp::LEAF_LIGHT);
    pen::line(s, 4, 5, 0, 4, wp::LEAF_DARK);
    s.outline(OUT);
}

void potato(Sketch& s) {
    s.fill_ellipse(8, 9, 6.5, 5, Color::hex("c8a060"));
    s.fill_ellipse(7, 8, 4, 3, Color::hex("d8b878"));
    // The first pair spells out its type so that the braced list has one to deduce; with bare
    // braces throughout, the loop would not compile.
    for (const auto& [x, y] : {std::pair{5, 8}, {10, 7}, {9, 11}}) s.put(x, y, Color::hex("8a6a3a"));
    s.outline(OUT);
}

void strawberry(Sketch& s) {
    for (int y = 5; y < 15; ++y) {
        // Half the row's width: 5 down to y = 9, then narrowing to 1 at y = 14, where 30 / 7 takes
        // 4 away. The multiplication must come before the division, since 5 / 7 alone is 0 in
        // integers.
        const int half = y < 8 ? 5 : 5 - (y - 8) * 5 / 7;
        s.hline(8 - half, 7 + half, y, Color::hex("e0303a"));
    }
    for (int y = 7; y < 14; y += 2) {
        // y % 3 staggers the rows of seeds: they start at 6, 5, 7 and 6 for y = 7, 9, 11 and 13.
        // At y = 13 the seeds at 6 and 9 sit exactly on the ends of the red row.
        for (int x = 5 + y % 3; x < 12; x += 3) s.put(x, y, Color::hex("f8e070"));
    }
    s.fill_rect(4, 3, 8, 2, wp::LEAF);
    s.put(8, 1, wp::LEAF_DARK);
    s.put(8, 2, wp::LEAF_DARK);
    s.put(5, 6, Color::hex("ff9090"));
    s.outline(OUT);
}

void pumpkin(Sketch& s) {
    s.fill_ellipse(8, 9.5, 7.5, 5.5, Color::hex("e8842a"));
    for (const int x : {5, 8, 11}) s.vline(x, 5, 14, Color::hex("c8661a"));
    s.put(4, 7, Color::hex("ffb060"));
    s.fill_rect(7, 1, 2, 4, wp::LEAF_DARK);
    s.put(9, 2, wp::LEAF);
    s.outline(OUT);
}

void cabbage(Sketch& s) {
    pen::disc(s, 8, 9, 6.5, Color::hex("5a9a48"));
    pen::disc(s, 8, 8, 4.5, Color::hex("a8d888"));
    pen::line(s, 8, 4, 8, 12, Color::hex("7aba5a"));
    pen::line(s, 8, 9, 5, 6, Color::hex("7aba5a"));
    pen::line(s, 8, 9, 11, 6, Color::hex("7aba5a"));
    s.put(6, 5, Color::hex("d8f4c0"));
    s.outline(OUT);
}

void wheat(Sketch& s) {
    for (const int x : {5, 8, 11}) {
        pen::line(s, 8, 15, x, 6, wp::STRAW_DARK);
        s.fill_rect(x - 1, 1 + (x == 8 ? 0 : 1), 3, 5, wp::STRAW);
        s.put(x, 1 + (x == 8 ? 0 : 1), Color::hex("f8e8a0"));
    }
    s.hline(6, 10, 11, Color::hex("c0443a"));
    s.outline(OUT);
}

void fish(Sketch& s, Color body, Color belly, Color mark, bool spots) {
    s.fill_ellipse(7, 8, 6, 3.5, body);
    s.fill_ellipse(7, 9.5, 5, 1.6, belly);
    // The root of the tail widens with i / 2: column 13 gets rows 7 to 9, column 14 rows 6 to 10.
    // The two blocks below then add the fins and leave column 15 open at rows 7 to 9 as the fork.
    for (int i = 0; i < 4; ++i) s.vline(13 + i / 2, 6 - i / 2 + 1, 10 + i / 2 - 1, body);
    s.fill_rect(14, 4, 2, 3, body);
    s.fill_rect(14, 10, 2, 3, body);
    if (spots) {
        for (const auto& [x, y] : {std::pair{5, 7}, {8, 6}, {10, 8}, {7, 8}}) s.put(x, y, mark);
    } else {
        for (const int x : {6, 8, 10}) s.vline(x, 5, 8, mark);
    }
    s.put(3, 7, OUT);
    s.put(7, 4, Sketch::shade(body, 0.8f));
    s.outline(OUT);
}

void roach(Sketch& s) { fish(s, Color::hex("a8b8c0"), Color::hex("e8eef0"), Color::hex("d05040"), true); }
void perch(Sketch& s) { fish(s, Color::hex("8aa850"), Color::hex("e8e0a0"), Color::hex("3a5a2a"), false); }
void trout(Sketch& s) { fish(s, Color::hex("8a9aa8"), Color::hex("f0c8c0"), Color::hex("3a3a4a"), true); }

void chick(Sketch& s) {
    pen::disc(s, 8, 10, 5, Color::hex("f8d848"));
    pen::disc(s, 9, 5, 3.5, Color::hex("f8e060"));
    s.fill_rect(12, 5, 2, 1, Color::hex("f08a2a"));
    s.put(10, 4, OUT);
    s.fill_ellipse(6, 10, 2.5, 1.5, Color::hex("e8c030"));
    s.outline(OUT);
    s.fill_rect(6, 15, 1, 1, Color::hex("f08a2a"));
    s.fill_rect(10, 15, 1, 1, Color::hex("f08a2a"));
}

void calf(Sketch& s) {
    // A calf's head: brown patches, pink muzzle, ears.
    s.fill_ellipse(8, 8, 5, 5.5, Color::hex("f4ece0"));
    s.fill_ellipse(6, 6, 2.5, 2.5, Color::hex("8a5a3a"));
    s.fill_ellipse(8, 12, 4, 2.5, Color::hex("f0b0a8"));
    s.fill_rect(1, 5, 3, 2, Color::hex("8a5a3a"));
    s.fill_rect(12, 5, 3, 2, Color::hex("f4ece0"));
    s.put(6, 8, OUT);
    s.put(10, 8, OUT);
    s.put(7, 12, Color::hex("b06a60"));
    s.put(9, 12, Color::hex("b06a60"));
    s.outline(OUT);
}

void egg(Sketch& s) {
    s.fill_ellipse(8, 9, 4.5, 5.8, Color::hex("f7efe0"));
    s.fill_ellipse(10, 11, 2, 2.5, Color::hex("e0d4bc"));
    s.put(6, 6, Color::hex("ffffff"));
    s.put(6, 7, Color::hex("ffffff"));
    s.outline(OUT);
}

void milk(Sketch& s) {
    s.fill_rect(5, 5, 6, 10, Color::hex("f8f8f4"));
    s.fill_rect(6, 2, 4, 3, Color::hex("f8f8f4"));
    s.fill_rect(6, 1, 4, 1, Color::hex("4f8fd0"));
    s.fill_rect(5, 9, 6, 3, Color::hex("4f8fd0"));
    s.put(6, 6, Color::hex("ffffff"));
    s.outline(OUT);
}

void honey(Sketch& s) {
    s.fill_rect(3, 5, 10, 10, Color::hex("e8a830"));
    s.fill_rect(4, 6, 8, 8, Color::hex("f4c040"));
    s.fill_rect(3, 2, 10, 3, Color::hex("c8b480"));
    s.hline(2, 13, 4, Color::hex("a0503a"));
    s.put(5, 7, Color::hex("fff0a0"));
    s.put(5, 8, Color::hex("fff0a0"));
    s.outline(OUT);
}

void wood(Sketch& s) {
    // A log lying on its side, its cut end toward us.
    s.fill_rect(4, 5, 10, 8, wp::WOOD);
    s.hline(4, 13, 6, wp::WOOD_LIGHT);
    s.hline(4, 13, 11, wp::WOOD_DARK);
    s.hline(6, 11, 8, wp::WOOD_DARK);
    // The cut end has to follow the bark and grain, since it overlaps their left part; the three
    // ellipses share a centre and shrink to make the rings.
    s.fill_ellipse(4, 9, 3.5, 4, wp::WOOD_DARK);
    s.fill_ellipse(4, 9, 2.6, 3.1, Color::hex("d8b27a"));
    s.fill_ellipse(4, 9, 1.2, 1.5, Color::hex("b08050"));
    s.outline(OUT);
}

void sapling(Sketch& s) {
    s.fill_rect(5, 11, 6, 4, Color::hex("c0643c"));
    s.hline(4, 11, 11, Color::hex("d87a50"));
    s.vline(8, 5, 11, wp::WOOD_DARK);
    pen::disc(s, 6, 5, 2.8, wp::LEAF);
    pen::disc(s, 10, 5, 2.8, wp::LEAF_LIGHT);
    pen::disc(s, 8, 3, 2.6, wp::LEAF);
    s.outline(OUT);
}

void animal_feed(Sketch& s) {
    // A tied grain sack with grain at its foot.
    s.fill_ellipse(8, 10, 6, 5, Color::hex("d8c08a"));
    s.fill_rect(6, 2, 4, 4, Color::hex("d8c08a"));
    s.hline(5, 10, 5, wp::WOOD_DARK);
    s.fill_ellipse(6, 9, 2, 2, Color::hex("e8d4a4"));
    s.outline(OUT);
    for (const int x : {3, 6, 10, 13}) s.put(x, 15, wp::STRAW);
}

}  // namespace

// The ids must match the item records letter for letter, as find compares whole strings. A new
// painter is out of reach until it has an entry here.
const Entry GROWN[] = {
    {"carrot_seeds", carrot_seeds}, {"potato_seeds", potato_seeds}, {"strawberry_seeds", strawberry_seeds},
    {"pumpkin_seeds", pumpkin_seeds}, {"cabbage_seeds", cabbage_seeds}, {"wheat_seeds", wheat_seeds},
    {"carrot", carrot}, {"potato", potato}, {"strawberry", strawberry}, {"pumpkin", pumpkin},
    {"cabbage", cabbage}, {"wheat", wheat}, {"roach", roach}, {"perch", perch}, {"trout", trout},
    {"chick", chick}, {"calf", calf}, {"egg", egg}, {"milk", milk}, {"honey", honey}, {"wood", wood},
    {"sapling", sapling}, {"animal_feed", animal_feed},
};
// Taken from the array itself, because find sees GROWN only through the header, where its length
// is unknown.
const int GROWN_COUNT = static_cast<int>(std::size(GROWN));

}  // namespace item_icons
