#pragma once

#include "engine/ui/container.h"

// A style box with its children inside the box's content margins.
class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer") : Container(std::move(name)) {}

protected:
    Vec2 _get_minimum_size() const override;
    void sort_children() override;
    void _engine_draw(Canvas& canvas) override;
};
