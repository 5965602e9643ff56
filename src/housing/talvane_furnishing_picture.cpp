// The picture of a furniture piece: which image, where and how turned.
#include <cmath>
#include <numbers>

#include "engine/canvas/canvas.h"
#include "housing/talvane_furnishing.h"

namespace {

constexpr double QUARTER = std::numbers::pi / 2.0;

// Stairs are drawn, not pictured: a dark frame with six treads that lighten
// toward the top and a rail on each side.
const Color STAIR_BASE = Color::hex("5d3e29");
const Color STAIR_TREAD = Color::hex("b07a4a");
const Color STAIR_LINE = Color::hex("4a3222");
constexpr int STAIR_TREADS = 6;

// Each channel covers `amount` of its remaining way to full, so 0.5 lightened by 0.2 becomes 0.6.
// Alpha is kept, and amounts from 0 to 1 keep the channels in range.
Color lightened(Color color, double amount) {
    const auto t = static_cast<float>(amount);
    return {color.r + (1.0f - color.r) * t, color.g + (1.0f - color.g) * t, color.b + (1.0f - color.b) * t, color.a};
}

}  // namespace

// `bottom` is the y of the picture's lower edge, so a texture 24 high with bottom 6 starts at y
// -18. `turns` plays no part: these pieces look the same at any rotation.
void TalvaneFurnishing::draw_standing(Canvas& canvas, std::string_view path, double bottom, Color tint) const {
    const TextureRef texture = picture(path);
    if (!texture) return;
    // Floored to a whole pixel, so an odd width does not start between pixels: 15 wide begins at
    // -8, not -7.5.
    const double left = std::floor(-texture->width / 2.0);
    canvas.draw_texture(texture, {left, bottom - texture->height}, tint);
}

void TalvaneFurnishing::draw_turned(Canvas& canvas, std::string_view path, std::optional<Vec2> corner) const {
    const TextureRef texture = picture(path);
    // Leaving before the transform is set means a missing texture cannot leave a rotation behind.
    if (!texture) return;
    canvas.draw_set_transform({0.0, 0.0}, turns * QUARTER);
    // The corner is measured in the rotated frame, so a fixed corner turns with the piece. Without
    // one the picture is centred on the origin.
    const Vec2 at = corner.value_or(Vec2{-texture->width / 2.0, -texture->height / 2.0});
    canvas.draw_texture(texture, at);
    // Undo the rotation so that later drawing on this canvas starts unturned.
    canvas.draw_set_transform({0.0, 0.0});
}

void TalvaneFurnishing::draw_stairs(Canvas& canvas) const {
    canvas.draw_set_transform({0.0, 0.0}, turns * QUARTER);
    canvas.draw_rect({-8, -16, 16, 32}, STAIR_BASE);
    for (int step = 0; step < STAIR_TREADS; ++step) {
        // Treads run upward from y 12 to y -13, five pixels apart and four high, which leaves a
        // one-pixel gap for the line. The last tread is lightened by 0.20.
        const double y = 12.0 - 5.0 * step;
        canvas.draw_rect({-7, y, 14, 4}, lightened(STAIR_TREAD, 0.04 * step));
        canvas.draw_line({-7, y + 4}, {7, y + 4}, STAIR_LINE);
    }
    // The rails come last because the treads reach one pixel under them on both sides.
    canvas.draw_rect({-8, -16, 2, 32}, STAIR_LINE);
    canvas.draw_rect({6, -16, 2, 32}, STAIR_LINE);
    canvas.draw_set_transform({0.0, 0.0});
}

void TalvaneFurnishing::_draw(Canvas& canvas) {
    if (kind == "stairs") return draw_stairs(canvas);
    if (kind == "rug") return draw_turned(canvas, RUG);
    if (kind == "bench") return draw_turned(canvas, BENCH);
    if (kind == "bed") return draw_turned(canvas, BED);
    if (kind == "trough") return draw_turned(canvas, TROUGH, Vec2{-15, -10});
    if (kind == "craft_table") return draw_standing(canvas, TABLE, 7);
    if (kind == "plant") return draw_standing(canvas, PLANT, 6);
    if (kind == "chest") return draw_standing(canvas, CHEST, 6);
    if (kind == "chair") return draw_standing(canvas, STOOL, 6);
    if (kind == "dresser") return draw_standing(canvas, DRESSER, 7);
    if (kind == "clock") return draw_standing(canvas, WARDROBE, 7);
    if (kind == "tree") {
        // The sway shows the living tree; only its stump is drawn here.
        if (_spent) draw_standing(canvas, STUMP, 6);
        return;
    }
    if (kind == "ore_rock") return draw_standing(canvas, _spent ? ORE_ROCK_SPENT : ORE_ROCK, 6);
    if (kind == "home_sawmill") return draw_standing(canvas, WOODPILE, 6);
    if (kind == "home_furnace") return draw_standing(canvas, FORGE, 7);
    if (kind == "stove") return draw_standing(canvas, STOVE, 6);
    if (kind == "beehive") return draw_standing(canvas, BEEHIVE, 6);
    if (kind == "torch") return draw_standing(canvas, FIREPIT, 4, lit ? Color::white() : UNLIT_TINT);
    if (kind == "alembic") {
        // The jars load independently, so one still shows when the other has no texture; the
        // second is drawn over the first.
        if (const TextureRef first = picture(JARS[0])) canvas.draw_texture(first, {-10, -10});
        if (const TextureRef second = picture(JARS[1])) canvas.draw_texture(second, {0, -11});
    }
    // Chickens and cows: the creature draws itself.
}
