#pragma once

#include "engine/ui/container.h"

// Each child at its minimum size, centred.
class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}

protected:
    Vec2 _get_minimum_size() const override;
    void sort_children() override;
};
