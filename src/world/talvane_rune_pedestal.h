#pragma once

#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/physics/static_body_2d.h"

class RuneSymbol;
class RuinsPicture;

// One rune pedestal of the ruins: a static obstacle that shows its symbol,
// lit while it is part of the sequence entered so far and flashing cyan
// after the puzzle is solved. The rules of the puzzle are not its business;
// the game controller tells it what to show.
class TalvaneRunePedestal : public StaticBody2D {
public:
    static constexpr std::string_view IMAGE = "pedestal.png";
    static constexpr Vec2 BOX{16, 7};
    static constexpr double BOX_LIFT = 3.5;
    // The picture's bottom edge lies this far below the pedestal's point.
    static constexpr double PICTURE_DROP = 2.0;
    static constexpr double SYMBOL_LIFT = 16.0;
    static constexpr double FLASH_TIME = 2.5;
    // Radians per second of the lit pulse.
    static constexpr double PULSE_RATE = 4.0;

    static constexpr Color IDLE = Color::from_rgba8(74, 53, 36);
    static constexpr Color GOLD = Color::from_rgba8(242, 184, 75);
    static constexpr Color PALE = Color::from_rgba8(255, 242, 168);
    static constexpr Color CYAN = Color::from_rgba8(159, 244, 255);

    TalvaneRunePedestal();

    // Sets the symbol ("sun", "moon", "star" or "wave"); the pedestal itself,
    // so that creation and setup chain.
    TalvaneRunePedestal* setup(std::string_view symbol);
    void set_lit(bool value);
    void flash(double seconds = FLASH_TIME);

    const std::string& symbol() const { return _symbol; }
    bool lit() const { return _lit; }
    double glow() const { return _glow; }
    double time() const { return _time; }
    // The symbol's colour now: cyan while the flash lasts, whatever `lit` says.
    Color symbol_color() const;

    RuneSymbol* symbol_node() const { return _symbol_node; }

protected:
    void _process(double delta) override;

private:
    void refresh();

    std::string _symbol = "sun";
    bool _lit = false;
    double _glow = 0.0;
    double _time = 0.0;
    RuneSymbol* _symbol_node = nullptr;
};
