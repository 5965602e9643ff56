/*
 * Holds the hair as character pictures and stamps one over a head in a chosen colour ramp. A look
 * joins an output name, a cut's name and a ramp; paint() finds the cut by that name and draws it
 * relative to the head's corner. The looks and the cuts are tied together only by the style text,
 * so renaming a cut means changing its looks as well.
 */
#include "hair_styles.h"

#include "figure_layers.h"

namespace hair_styles {

namespace fp = figure_palette;

namespace {

// Drawn over a head facing right: its 10 x 9 block covers columns 2-11 and
// rows 2-10 of these pictures, the eyes sit at columns 7 and 10 of rows 6
// and 7 and must stay clear. '+' light, '#' base, '-' dark.
struct Cut {
    std::string_view style;
    // Rows run from the top down and their number varies by cut. The head ends at row 10, so the
    // 14 rows of "long" hang three rows below it, while "short" stops after 9.
    std::vector<std::string_view> rows;
};

const std::vector<Cut>& cuts() {
    static const std::vector<Cut> all = {
        {"short",
         {
             "..............",
             "....+++++.....",
             "..+++++++++#..",
             ".++#########-.",
             ".###########-.",
             ".####-##-##-..",
             ".###-.........",
             ".###..........",
             "..#-..........",
         }},
        {"long",
         {
             "..............",
             "....+++++.....",
             "..+++++++++#..",
             ".++#########-.",
             "+############.",
             "+#####-##-##-.",
             "####-.........",
             "####..........",
             "####-.........",
             "####-.........",
             "-###-.........",
             ".###-.........",
             ".-#-..........",
             "..-...........",
         }},
        {"curly",
         {
             "...+..+..+....",
             "..+++++++++...",
             ".++#+##+###+..",
             "+####+###+##-.",
             "#+##########-.",
             "###+##-#-##-..",
             "#+##-.........",
             "###-..........",
             "#+#-..........",
             ".#-...........",
         }},
        {"bowl",
         {
             "..............",
             "...++++++.....",
             "..++++++++#...",
             ".++########-..",
             "+###########-.",
             "#############.",
             "-###-.........",
             "-###-.........",
             ".---..........",
         }},
        {"mop",
         {
             ".+...+..+.....",
             "..++.++++.+...",
             ".+++++++++#+..",
             "+++##########.",
             ".###########--",
             "+####-#-##-#-.",
             ".###-...#..-..",
             "+##-..........",
             ".##-..........",
             "+-............",
         }},
        {"spikey",
         {
             "..+...+...+...",
             ".++..++..++...",
             "+++++++++++#..",
             "++##########-.",
             ".+##########-.",
             "++###-#-#-#...",
             ".+##-.........",
             "++#-..........",
             ".+-...........",
         }},
    };
    return all;
}

}  // namespace

// The order matters to callers that pair results with looks by index, as main does when it writes
// the hair strips. Stems must stay unique because they become part of the file name, whereas a
// style may repeat with another ramp.
const std::vector<Look>& looks() {
    static const std::vector<Look> all = {
        {"short", "short", &fp::HAIR_BRUN},        {"short_blond", "short", &fp::HAIR_BLOND},
        {"short_noir", "short", &fp::HAIR_NOIR},   {"long", "long", &fp::HAIR_BRUN},
        {"long_roux", "long", &fp::HAIR_ROUX},     {"long_blond", "long", &fp::HAIR_BLOND},
        {"curly", "curly", &fp::HAIR_BRUN},        {"curly_noir", "curly", &fp::HAIR_NOIR},
        {"curly_roux", "curly", &fp::HAIR_ROUX},   {"bowl_blond", "bowl", &fp::HAIR_BLOND},
        {"bowl_roux", "bowl", &fp::HAIR_ROUX},     {"mop", "mop", &fp::HAIR_BRUN},
        {"mop_rose", "mop", &fp::HAIR_ROSE},       {"spikey_noir", "spikey", &fp::HAIR_NOIR},
        {"spikey_roux", "spikey", &fp::HAIR_ROUX}, {"spikey_blond", "spikey", &fp::HAIR_BLOND},
    };
    return all;
}

bool paint(Image& layer, std::string_view style, const fp::Ramp& ramp, Vec2i head) {
    for (const Cut& cut : cuts()) {
        // An unknown style falls through the whole loop and leaves the layer untouched.
        if (cut.style != style) continue;
        // The pictures start 2 px left of and above the head, which leaves room for hair behind
        // and on top. With the head at rest at (43, 19) the picture starts at (41, 17), so the eye
        // at column 7, row 6 is at (48, 23). The characters and the colours are listed in the same
        // order and must be changed together.
        figure_layers::stamp(layer, {head.x - 2, head.y - 2}, cut.rows, "+#-", {ramp.light, ramp.base, ramp.dark});
        return true;
    }
    return false;
}

}  // namespace hair_styles
