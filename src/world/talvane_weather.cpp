/*
 * Runs the rain: each update decides whether it rains, fades a strength toward that, advances the
 * animation and scroll, and passes the strength on to the day cycle as its dimming. The child
 * sheet reads frame, scroll and strength straight from the layer when it draws. Whether it rains
 * follows from the clock's seconds alone unless forced overrides it, so no start time is stored.
 */
#include "world/talvane_weather.h"

#include <cmath>
#include <memory>

#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/cache_registry.h"
#include "world/talvane_day_cycle.h"

namespace {

// 432 x 65 = 28,080 and 0.3 x 28,080 = 104 x 81: the picture is the same
// after that much scroll, so wrapping there keeps the number small forever.
constexpr double SCROLL_WRAP = 28080.0;
// rain_dim and strength closer than this count as equal.
constexpr double SAME_DIM = 1e-6;

TextureCache& sheets() {
    static TextureCache cache;
    [[maybe_unused]] static const bool registered = CacheRegistry::add("weather", &TalvaneWeather::clear_textures);
    return cache;
}

// Tiles the current rain frame over the whole screen.
class RainSheet : public Node2D {
public:
    explicit RainSheet(const TalvaneWeather& weather) : Node2D("Pluie"), _weather(weather) {
        set_texture_nearest(true);
    }

protected:
    void _draw(Canvas& canvas) override {
        const TextureRef sheet = sheets().load(TalvaneWeather::SHEET);
        if (!sheet || !tree()) return;
        const Vec2 screen = tree()->viewport_size();
        const Vec2 tile = TalvaneWeather::TILE;
        const Rect2 source(_weather.frame * TalvaneWeather::SHEET_FRAME.x, 0, TalvaneWeather::SHEET_FRAME.x,
                           TalvaneWeather::SHEET_FRAME.y);
        const Color tint(1, 1, 1, static_cast<float>(TalvaneWeather::ALPHA * _weather.strength));
        // Both loops start at most one tile outside the screen and never inside it, so the left
        // and top edges stay covered while the pattern scrolls.
        const double first_x = -det::pos_mod(TalvaneWeather::DRIFT * _weather.scroll, tile.x);
        for (double y = -tile.y + det::pos_mod(_weather.scroll, tile.y); y < screen.y; y += tile.y) {
            for (double x = first_x; x < screen.x; x += tile.x) {
                canvas.draw_texture_rect_region(sheet, Rect2({x, y}, tile), source, tint);
            }
        }
    }

private:
    const TalvaneWeather& _weather;
};

}  // namespace

TalvaneWeather::TalvaneWeather() : CanvasLayer("Weather") {
    set_layer(1);
    set_visible(false);
    _sheet = add_child(std::make_unique<RainSheet>(*this));
}

// The first DURATION seconds of each period are wet; a non-negative remainder makes that hold
// before the epoch as well.
bool TalvaneWeather::rain_at(int64_t unix) {
    return det::pos_mod(unix, PERIOD) < DURATION;
}

void TalvaneWeather::clear_textures() {
    sheets().clear();
}

void TalvaneWeather::_enter_tree() {
    // Test mode stays dry, but a value forced before entering the tree is kept.
    if (TalvaneDayCycle::test_mode() && forced == -1) forced = 0;
}

TalvaneDayCycle* TalvaneWeather::world_day_cycle() const {
    if (TalvaneDayCycle* set = day_cycle.get()) return set;
    if (parent() == nullptr) return nullptr;
    const auto found = parent()->children_of_type<TalvaneDayCycle>();
    return found.empty() ? nullptr : found.front();
}

void TalvaneWeather::_process(double delta) {
    if (forced == -1) {
        raining = rain_at(tree()->clock().unix_seconds());
    } else {
        // Any forced value other than -1 and 1 means dry.
        raining = forced == 1;
    }

    const double goal = raining ? 1.0 : 0.0;
    const double step = FADE_SPEED * delta;
    // Snaps to the goal within one step, so a long delta cannot overshoot: from 0.95 with a step
    // of 0.1 it lands on 1.
    strength = std::fabs(goal - strength) <= step ? goal : strength + (goal > strength ? step : -step);

    _frame_clock += delta;
    if (_frame_clock >= FRAME_TIME) {
        _frame_clock = 0.0;
        frame = (frame + 1) % FRAMES;
    }
    scroll = det::pos_mod(scroll + FALL_SPEED * delta, SCROLL_WRAP);

    // The dimming is written even when no day cycle is found, and apply() runs only on updates
    // where the value changed.
    if (std::fabs(TalvaneDayCycle::rain_dim - strength) > SAME_DIM) {
        TalvaneDayCycle::rain_dim = strength;
        if (TalvaneDayCycle* day = world_day_cycle()) day->apply();
    }

    set_visible(strength > SHOWN_ABOVE);
    if (is_visible()) _sheet->queue_redraw();
}
