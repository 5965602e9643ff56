#pragma once

#include "engine/ui/container.h"

// Children in a row (HBoxContainer) or a column (VBoxContainer), each at
// least its minimum size, `separation` apart. Room left over goes to the
// children that expand, by their stretch ratios; when none does, the
// alignment places the group at the start, centre or end.
class BoxContainer : public Container {
public:
    enum class Alignment : uint8_t { begin, center, end };
    static constexpr double DEFAULT_SEPARATION = 4.0;

    BoxContainer(std::string name, bool vertical) : Container(std::move(name)), _vertical(vertical) {}

    bool is_vertical() const { return _vertical; }
    Alignment alignment() const { return _alignment; }
    void set_alignment(Alignment alignment) { _alignment = alignment; }
    double separation() const { return theme().separation.value_or(DEFAULT_SEPARATION); }
    void set_separation(double px) { theme().separation = px; }

protected:
    Vec2 _get_minimum_size() const override;
    void sort_children() override;

private:
    bool _vertical;
    Alignment _alignment = Alignment::begin;
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(std::move(name), true) {}
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(std::move(name), false) {}
};
