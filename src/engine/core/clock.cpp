#include "engine/core/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

std::chrono::steady_clock::time_point program_start() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}
// Starts the tick count when the program loads, not at the first reading.
[[maybe_unused]] const std::chrono::steady_clock::time_point start_at_load = program_start();

SystemClock& system_clock() {
    static SystemClock clock;
    return clock;
}

std::atomic<Clock*> installed_clock{nullptr};

}  // namespace

int64_t Clock::unix_seconds() const {
    const double t = std::floor(unix_time());
    // A fake clock may be set to anything; keep the conversion defined.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (std::isnan(t)) {
        return 0;
    }
    if (t >= limit) {
        return INT64_MAX;
    }
    if (t < -limit) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(t);
}

std::string Clock::utc_datetime_text() const {
    using namespace std::chrono;
    // Computed from the calendar, not the C library's time functions, so that
    // neither the locale nor the time zone can change it.
    constexpr int64_t seconds_per_day = 86'400;
    // Beyond the years 0 to 9999 the text would not keep its shape.
    const int64_t t = std::clamp<int64_t>(unix_seconds(), -62'167'219'200, 253'402'300'799);
    int64_t day_count = t / seconds_per_day;
    int64_t second_of_day = t % seconds_per_day;
    if (second_of_day < 0) {
        second_of_day += seconds_per_day;
        --day_count;
    }
    const year_month_day date{sys_days{days{day_count}}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(second_of_day / 3600), static_cast<int>(second_of_day / 60 % 60),
                  static_cast<int>(second_of_day % 60));
    return text;
}

Clock& Clock::current() {
    Clock* clock = installed_clock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : system_clock();
}

void Clock::install(Clock* clock) { installed_clock.store(clock, std::memory_order_release); }

Clock* Clock::installed() { return installed_clock.load(std::memory_order_acquire); }

double SystemClock::unix_time() const {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}

int64_t SystemClock::ticks_msec() const {
    const auto elapsed = std::chrono::steady_clock::now() - program_start();
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}
