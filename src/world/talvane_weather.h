#pragma once

#include <cstdint>

#include "engine/core/vec2.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_ref.h"

class Node2D;
class TalvaneDayCycle;

// Rain over the screen on a schedule every peer derives from the wall clock
// (nothing is sent): the first 240 s of every 1200 s. The rain fades in and
// out over 2.5 s and dims the day tint while it falls.
class TalvaneWeather : public CanvasLayer {
public:
    static constexpr int64_t PERIOD = 1200;
    static constexpr int64_t DURATION = 240;
    // Strength gained or lost per second: a full fade takes 2.5 s.
    static constexpr double FADE_SPEED = 0.4;
    // Below this strength the overlay is hidden.
    static constexpr double SHOWN_ABOVE = 0.01;
    static constexpr int FRAMES = 15;
    static constexpr double FRAME_TIME = 0.08;
    // Screen pixels per second the rain falls; it drifts left at DRIFT times that.
    static constexpr double FALL_SPEED = 40.0;
    static constexpr double DRIFT = 0.3;
    static constexpr const char* SHEET = "assets/licensed/sprout_lands/weather/rain.png";
    // One frame of the sheet; the frames lie side by side.
    static constexpr Vec2i SHEET_FRAME{52, 216};
    // A frame is drawn at twice its size.
    static constexpr Vec2 TILE{104.0, 432.0};
    static constexpr double ALPHA = 0.55;
    // Follows the clock text in the interface while it rains.
    static constexpr const char* RAIN_SUFFIX = " · Pluie";
    // Inside houses the rain is heard at this fraction of its strength.
    static constexpr double INDOOR_SOUND = 0.4;

    // -1 follows the schedule, 0 never rains, 1 always rains.
    int forced = -1;
    bool raining = false;
    double strength = 0.0;
    int frame = 0;
    // The pattern's offset in px. The drawing reads it modulo 432 down and,
    // scaled by DRIFT, modulo 104 across; it wraps where both repeat.
    double scroll = 0.0;
    // The world's day cycle. Unset, the weather looks for one beside itself.
    NodeRef<TalvaneDayCycle> day_cycle;

    TalvaneWeather();

    // Whether the schedule says it rains at a whole Unix second (the
    // remainder is taken non-negative, so second -1200 rains too).
    static bool rain_at(int64_t unix);

    // Forgets the rain sheet, so it is read again after the game data changed.
    static void clear_textures();

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    TalvaneDayCycle* world_day_cycle() const;

    double _frame_clock = 0.0;
    Node2D* _sheet = nullptr;
};
