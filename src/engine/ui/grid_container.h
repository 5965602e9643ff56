#pragma once

#include "engine/ui/container.h"

// Children in rows of `columns` cells. A column is as wide as its widest
// child, a row as tall as its tallest; columns (rows) holding a child that
// expands share the room left over equally.
class GridContainer : public Container {
public:
    static constexpr double DEFAULT_SEPARATION = 4.0;

    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}

    int columns() const { return _columns; }
    void set_columns(int columns) { _columns = columns < 1 ? 1 : columns; }
    double h_separation() const { return theme().separation.value_or(DEFAULT_SEPARATION); }
    double v_separation() const { return _v_separation.value_or(h_separation()); }
    void set_separation(double h, double v) {
        theme().separation = h;
        _v_separation = v;
    }

protected:
    Vec2 _get_minimum_size() const override;
    void sort_children() override;

private:
    struct Tracks {
        std::vector<double> widths, heights;
        std::vector<bool> expand_cols, expand_rows;
    };
    Tracks measure(const std::vector<Control*>& kids) const;

    int _columns = 1;
    std::optional<double> _v_separation;
};
