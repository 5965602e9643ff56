#pragma once

#include "engine/ui/container.h"

// Children left to right at their minimum sizes, starting a new row when the
// next one would pass the right edge; a row is as tall as its tallest child.
class HFlowContainer : public Container {
public:
    static constexpr double DEFAULT_SEPARATION = 4.0;

    explicit HFlowContainer(std::string name = "HFlowContainer") : Container(std::move(name)) {}

    double h_separation() const { return theme().separation.value_or(DEFAULT_SEPARATION); }
    double v_separation() const { return _v_separation.value_or(h_separation()); }
    void set_separation(double h, double v) {
        theme().separation = h;
        _v_separation = v;
    }

protected:
    // As wide as its widest child; as tall as the rows at its current width.
    Vec2 _get_minimum_size() const override;
    void sort_children() override;

private:
    // The rows' rectangles for a width; returns the total height.
    double flow(double width, std::vector<Rect2>* cells) const;
    std::optional<double> _v_separation;
};
