#pragma once

#include "engine/ui/container.h"

// Its children fill it, inset by four margins (the HUD's safe-area insets,
// changed at run time).
class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}

    double margin(Side side) const { return _margins[static_cast<int>(side)]; }
    void set_margin(Side side, double value) { _margins[static_cast<int>(side)] = value; }
    void set_margins(double left, double top, double right, double bottom);

protected:
    Vec2 _get_minimum_size() const override;
    void sort_children() override;

private:
    double _margins[4] = {0, 0, 0, 0};
};
