/*
 * Advances a day fraction, turns it into an hour, and sets the node's colour from that hour and
 * the rain. _process and sync both change `time` and then call apply, which updates the tint and
 * night_factor together. night_factor is shared by the whole class, so the last apply decides it.
 */
#include "world/talvane_day_cycle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/printf.h>

#include "engine/core/det.h"
#include "engine/core/user_options.h"

TalvaneDayCycle::TalvaneDayCycle(std::string name) : CanvasModulate(std::move(name)) {}

double TalvaneDayCycle::hour() const {
    return det::pos_mod(6.0 + 24.0 * time, 24.0);
}

bool TalvaneDayCycle::is_night() const {
    const double h = hour();
    // The night spans midnight, so either test is enough: 23 passes the first, 3 the second.
    return h >= NIGHT_FROM || h < NIGHT_UNTIL;
}

std::string TalvaneDayCycle::clock_text() const {
    double h = hour();
    // A clock written from outside as NaN still shows a time instead of
    // turning into an undefined conversion.
    if (!std::isfinite(h)) h = 0.0;
    const double whole = std::floor(h);
    const int hours = static_cast<int>(whole);
    const int minutes = static_cast<int>((h - whole) * 60.0);
    return fmt::sprintf("%02d:%02d · %s", hours, minutes, is_night() ? "Nuit" : "Jour");
}

void TalvaneDayCycle::sync(double value) {
    if (!std::isfinite(value)) return;
    const double target = det::pos_mod(value, 1.0);
    // Shifting by half a day wraps the gap into [-0.5, 0.5): from 0.998 to 0.002 it is 0.004, not
    // -0.996, and a fifth of it moves the clock to 0.9988.
    const double gap = det::pos_mod(target - time + 0.5, 1.0) - 0.5;
    if (std::fabs(gap) > SYNC_JUMP) {
        time = target;
    } else {
        time = det::pos_mod(time + SYNC_PULL * gap, 1.0);
    }
    apply();
}

Color TalvaneDayCycle::tint_at(double hour) {
    for (std::size_t i = 0; i + 1 < TINTS.size(); ++i) {
        const Tint& from = TINTS[i];
        const Tint& to = TINTS[i + 1];
        if (!(hour >= from.hour && hour <= to.hour)) continue;  // NaN is enclosed by nothing
        const double t = (hour - from.hour) / (to.hour - from.hour);
        return from.color.lerp(to.color, static_cast<float>(t));
    }
    return Color::white();
}

void TalvaneDayCycle::apply() {
    const float dim = static_cast<float>(std::clamp(rain_dim, 0.0, 1.0));
    const Color tint = tint_at(hour()) * Color::white().lerp(RAIN_TINT, dim);
    set_color(tint);
    const double brightest = std::max({tint.r, tint.g, tint.b});
    // A brightest channel of 0.64 gives 0.36 / 0.36 = 1. Full rain at noon leaves 0.94, which
    // raises the factor to about 0.17.
    night_factor = std::clamp((1.0 - brightest) / NIGHT_DEPTH, 0.0, 1.0);
}

void TalvaneDayCycle::read_options(const UserOptions& options) {
    _test_mode = options.exact_argument(TEST_MODE);
}

bool TalvaneDayCycle::test_mode() {
    return _test_mode;
}

void TalvaneDayCycle::reset_shared() {
    night_factor = 0.0;
    rain_dim = 0.0;
    _test_mode = false;
}

void TalvaneDayCycle::_enter_tree() {
    // Overwrites any earlier value of `running`, so read_options must come before the node enters
    // the tree.
    running = !_test_mode;
    apply();
}

void TalvaneDayCycle::_process(double delta) {
    if (!running) return;
    time = det::pos_mod(time + delta / DAY_LENGTH, 1.0);
    apply();
}
