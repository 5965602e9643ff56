#pragma once

#include <array>
#include <string>

#include "engine/core/color.h"
#include "engine/scene/canvas_modulate.h"

class UserOptions;

// The world's time of day: a 720 s day that tints the world's picture by the
// hour, says when it is night, and publishes how dark it is for the lamps.
// Every run starts at 08:00; in a shared world the server's clock pulls it
// gently along. The interface and other canvas layers are never tinted.
class TalvaneDayCycle : public CanvasModulate {
public:
    struct Tint {
        double hour;
        Color color;
    };

    static constexpr double DAY_LENGTH = 720.0;
    // 08:00: `time` 0 is 06:00.
    static constexpr double MORNING = 2.0 / 24.0;
    static constexpr std::array<Tint, 9> TINTS{{
        {0.0, {0.38f, 0.43f, 0.64f}},
        {5.0, {0.42f, 0.46f, 0.66f}},
        {6.5, {0.96f, 0.84f, 0.78f}},
        {8.0, {1.0f, 1.0f, 1.0f}},
        {17.5, {1.0f, 1.0f, 1.0f}},
        {19.0, {1.0f, 0.83f, 0.68f}},
        {20.5, {0.58f, 0.54f, 0.74f}},
        {22.0, {0.38f, 0.43f, 0.64f}},
        {24.0, {0.38f, 0.43f, 0.64f}},
    }};
    // What full rain multiplies the tint by.
    static constexpr Color RAIN_TINT{0.8f, 0.84f, 0.94f};
    // Night runs from NIGHT_FROM up to (not including) NIGHT_UNTIL.
    static constexpr double NIGHT_FROM = 20.5;
    static constexpr double NIGHT_UNTIL = 5.5;
    // How far below full brightness the darkest tint's brightest channel lies.
    static constexpr double NIGHT_DEPTH = 0.36;
    // A server clock farther than this (7.2 s of day) is jumped to; a nearer
    // one is closed by SYNC_PULL of the gap per snapshot.
    static constexpr double SYNC_JUMP = 0.01;
    static constexpr double SYNC_PULL = 0.2;
    // The world's night lights shine at NIGHT_LIGHT x night_factor and only
    // above NIGHT_LIGHT_FROM; placed lamps and fires scale their glow by
    // 1 + LAMP_BOOST x night_factor.
    static constexpr double NIGHT_LIGHT = 0.9;
    static constexpr double NIGHT_LIGHT_FROM = 0.02;
    static constexpr double LAMP_BOOST = 1.3;
    // The command-line switch that stops the clock and the rain.
    static constexpr const char* TEST_MODE = "--test-mode";

    // Class-wide, like the lamps that read them: how dark the current tint
    // is (0 day, 1 full night), and how much the rain dims it (the weather
    // writes it).
    static inline double night_factor = 0.0;
    static inline double rain_dim = 0.0;

    // The day fraction in [0, 1); the server reads and writes it directly,
    // then calls apply().
    double time = MORNING;
    // Whether the clock advances by itself.
    bool running = true;

    explicit TalvaneDayCycle(std::string name = "DayCycle");

    // 6 + 24 x time, in [0, 24).
    double hour() const;
    bool is_night() const;
    // "08:00 · Jour".
    std::string clock_text() const;
    // Takes a server's day fraction: a far one is jumped to, a near one pulls
    // the clock a fifth of the way (the short way round midnight). A value
    // that is not finite is ignored.
    void sync(double value);
    // The table's colour at an hour, blended between the rows around it;
    // white outside the table.
    static Color tint_at(double hour);
    // The tint and night_factor for `time` and rain_dim.
    void apply();

    static double night_light_energy() { return NIGHT_LIGHT * night_factor; }
    static bool night_light_shown() { return night_light_energy() > NIGHT_LIGHT_FROM; }
    static double lamp_glow() { return 1.0 + LAMP_BOOST * night_factor; }

    // Reads the switches of the command line that this node and the weather
    // follow; the program calls it once.
    static void read_options(const UserOptions& options);
    static bool test_mode();
    // Class-wide values back to a fresh start (a new world, a test).
    static void reset_shared();

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    static inline bool _test_mode = false;
};
