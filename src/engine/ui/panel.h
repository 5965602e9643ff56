#pragma once

#include "engine/ui/control.h"

// A style box behind children placed by their anchors.
class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}

protected:
    void _engine_draw(Canvas& canvas) override;
};
