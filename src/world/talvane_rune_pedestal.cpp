/*
 * Keeps a symbol, a lit flag and two timers, and passes the resulting look to the child node
 * through refresh after every change. A running flash wins over the lit pulse, which wins over the
 * idle colour.
 */
#include "world/talvane_rune_pedestal.h"

#include <algorithm>
#include <cmath>

#include "world/rune_symbol.h"
#include "world/ruins_picture.h"

TalvaneRunePedestal::TalvaneRunePedestal() : StaticBody2D("Socle") {
    set_collision_layer(1);
    set_collision_mask(0);
    // A box 7 px high, centred 3.5 px up, has its lower edge on the pedestal's point.
    add_collision_shape(Shape2D::rectangle(BOX), {0.0, -BOX_LIFT});
    emplace_child<RuinsPicture>("Sprite", std::string(IMAGE), RuinsPicture::Anchor::bottom, PICTURE_DROP);
    // After the picture, so it is painted over it.
    _symbol_node = emplace_child<RuneSymbol>();
    _symbol_node->set_position({0.0, -SYMBOL_LIFT});
    refresh();
}

TalvaneRunePedestal* TalvaneRunePedestal::setup(std::string_view symbol) {
    _symbol = std::string(symbol);
    refresh();
    return this;
}

void TalvaneRunePedestal::set_lit(bool value) {
    _lit = value;
    refresh();
}

void TalvaneRunePedestal::flash(double seconds) {
    // A new call replaces the time left; negative or non-finite seconds end the flash.
    _glow = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    refresh();
}

Color TalvaneRunePedestal::symbol_color() const {
    if (_glow > 0.0) return CYAN;
    if (!_lit) return IDLE;
    // Brings the sine from -1..1 to 0..1, where 0 is gold and 1 is pale.
    const double mix = 0.5 + 0.5 * std::sin(PULSE_RATE * _time);
    return GOLD.lerp(PALE, static_cast<float>(mix));
}

void TalvaneRunePedestal::_process(double delta) {
    if (std::isfinite(delta) && delta > 0.0) {
        _time += delta;
        _glow = std::max(0.0, _glow - delta);
    }
    refresh();
}

void TalvaneRunePedestal::refresh() {
    _symbol_node->show(_symbol, symbol_color(), _lit || _glow > 0.0);
}
