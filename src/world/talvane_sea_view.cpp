/*
 * Paints the sea as one rectangle whose pixels a shader computes from position and time. The
 * constructor attaches the effect by name only; entering the tree loads the pictures and declares
 * the shader under that name, and drawing just emits the rectangle. The static functions compute
 * the same picture on the CPU, without state: a wobbled tile lookup, then at most one glint per
 * cell over it.
 */
#include "world/talvane_sea_view.h"

#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/effect_list.h"
#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/cache_registry.h"
#include "world/talvane_sea.h"

namespace {

double fract(double x) {
    return x - std::floor(x);
}

TextureCache& pictures() {
    static TextureCache cache;
    [[maybe_unused]] static const bool registered =
        CacheRegistry::add("sea pictures", [] { pictures().clear(); });
    return cache;
}

}  // namespace

TalvaneSeaView::TalvaneSeaView() : Node2D("MerBourg") {
    set_z_index(-3);
    set_effect(std::string(EFFECT));
}

Vec2 TalvaneSeaView::wobble(Vec2 point, double t) {
    // y below bends with this already shifted x, as the shader does; point.x there would make the
    // two disagree.
    const double x = point.x + 1.5 * std::sin(0.09 * point.y + 1.4 * t);
    return {x, point.y + std::sin(0.07 * x + 1.1 * t)};
}

double TalvaneSeaView::cell_value(Vec2 point) {
    const double cx = std::floor(point.x / GLINT_CELL);
    const double cy = std::floor(point.y / GLINT_CELL);
    return fract(43758.5453 * std::sin(12.9898 * cx + 78.233 * cy));
}

TalvaneSeaView::Glint TalvaneSeaView::glint(Vec2 point, double t) {
    const double h = cell_value(point);
    // h offsets each cell's cycle, so cells sparkle at different moments. A cycle lasts 1 / 0.22,
    // about 4.5 s, of which the glint shows about 1.45 s.
    const double phase = fract(GLINT_RATE * t + h);
    Glint g;
    if (phase >= GLINT_SHOWN) return g;
    g.shown = true;
    g.frame = static_cast<int>(std::floor(phase / GLINT_FRAME));
    // The inset runs from 8 to 27, so a 16 px glint ends by 43, inside its 48 px cell, and a pixel
    // needs to test only its own cell.
    const double inset = 8.0 + std::floor(20.0 * h);
    g.corner = Vec2{std::floor(point.x / GLINT_CELL), std::floor(point.y / GLINT_CELL)} * GLINT_CELL +
               Vec2{inset, inset};
    return g;
}

Color TalvaneSeaView::pixel(const Image& sea, const Image& glints, Vec2 point, double t) {
    const Vec2 w = wobble(point, t);
    // Flooring first leaves whole 64ths, at most 63/64 after fract, so tx stays below the width;
    // w.x = -0.5 gives -1 and then 63/64.
    const int tx = static_cast<int>(std::floor(fract(std::floor(w.x) / TILE_SPAN) * sea.width()));
    const int ty = static_cast<int>(std::floor(fract(std::floor(w.y) / TILE_SPAN) * sea.height()));
    Color base = sea.get_pixel(tx, ty);
    const Glint g = glint(point, t);
    if (!g.shown) return base;
    const Vec2 local = point - g.corner;
    if (local.x < 0.0 || local.y < 0.0 || local.x >= GLINT_SIZE || local.y >= GLINT_SIZE) return base;
    const int gx = g.frame * static_cast<int>(GLINT_SIZE) + static_cast<int>(std::floor(local.x));
    const int gy = static_cast<int>(std::floor(local.y));
    if (gx >= glints.width() || gy >= glints.height()) return base;
    const Color over = glints.get_pixel(gx, gy);
    Color mixed = base.lerp(over, over.a);
    // The shader mixes rgb only, so the base's alpha is put back.
    mixed.a = base.a;
    return mixed;
}

// The numbers 64, 48, 16, 0.32, 0.08 and 0.22 are written out here, so a change to the header's
// constants must be made here too.
const char* TalvaneSeaView::glsl() {
    return R"(uniform sampler2D u_sea;
uniform sampler2D u_glint;
uniform vec2 u_sea_size;
uniform vec2 u_glint_size;
vec4 effect() {
    vec2 p = v_local;
    float t = u_time;
    float x = p.x + 1.5 * sin(0.09 * p.y + 1.4 * t);
    float y = p.y + sin(0.07 * x + 1.1 * t);
    vec2 uv = fract(floor(vec2(x, y)) / 64.0);
    vec4 base = texture(u_sea, (floor(uv * u_sea_size) + 0.5) / u_sea_size);
    vec2 cell = floor(p / 48.0);
    float h = fract(43758.5453 * sin(12.9898 * cell.x + 78.233 * cell.y));
    float phase = fract(0.22 * t + h);
    if (phase < 0.32) {
        vec2 local = p - (cell * 48.0 + vec2(8.0 + floor(20.0 * h)));
        if (all(greaterThanEqual(local, vec2(0.0))) && all(lessThan(local, vec2(16.0)))) {
            float frame = floor(phase / 0.08);
            vec2 texel = vec2(frame * 16.0, 0.0) + floor(local) + 0.5;
            vec4 g = texture(u_glint, texel / u_glint_size);
            base.rgb = mix(base.rgb, g.rgb, g.a);
        }
    }
    return base;
}
)";
}

void TalvaneSeaView::_enter_tree() {
    // Without a display nothing draws the sea: its pictures stay unread.
    if (!tree()->platform().display) return;
    const TextureRef sea = pictures().load(SEA_TILE);
    const TextureRef glints = pictures().load(GLINT_STRIP);
    // A picture that failed to load gets size 1, which keeps the shader's divisions by the size
    // away from zero.
    EffectList::declare(
        {std::string(EFFECT),
         glsl(),
         {{"u_sea", sea},
          {"u_glint", glints},
          {"u_sea_size", Vec2{sea ? double(sea->width) : 1.0, sea ? double(sea->height) : 1.0}},
          {"u_glint_size",
           Vec2{glints ? double(glints->width) : 1.0, glints ? double(glints->height) : 1.0}}}});
}

void TalvaneSeaView::_draw(Canvas& canvas) {
    canvas.draw_rect(TalvaneSea::AREA, Color::white());
}
