#pragma once

#include <cstdint>
#include <string>

// Where every part of the game reads the time. The program uses the system
// clock; tests install a FakeClock and move it by hand, so hours of game time
// pass in milliseconds.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch, with a fractional part.
    virtual double unix_time() const = 0;
    // Milliseconds since the program started; never goes back.
    virtual int64_t ticks_msec() const = 0;

    // Unix seconds rounded down, the time base of the period rules.
    int64_t unix_seconds() const;
    // The UTC date and time as "YYYY-MM-DDTHH:MM:SS".
    std::string utc_datetime_text() const;

    // The clock the process reads. Never null: the system clock until one is
    // installed. Installing nullptr restores the system clock.
    static Clock& current();
    static void install(Clock* clock);
    // The installed clock, or null while the system clock is in use.
    static Clock* installed();
};

class SystemClock final : public Clock {
public:
    double unix_time() const override;
    int64_t ticks_msec() const override;
};

// A clock that moves only when told to.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double unix_time = 1'700'000'000.0, int64_t ticks_msec = 0)
        : _unix_time(unix_time), _ticks_msec(ticks_msec) {}

    double unix_time() const override { return _unix_time; }
    int64_t ticks_msec() const override { return _ticks_msec; }

    void set_unix_time(double t) { _unix_time = t; }
    void set_ticks_msec(int64_t t) { _ticks_msec = t; }
    // Moves both clocks forward by `seconds`.
    void advance(double seconds) {
        _unix_time += seconds;
        _ticks_msec += static_cast<int64_t>(seconds * 1000.0);
    }

private:
    double _unix_time;
    int64_t _ticks_msec;
};
