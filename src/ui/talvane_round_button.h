#pragma once

#include "engine/ui/button.h"

// A skinned round button: each time it is drawn the tint of its "Icon"
// follows its state (faded when disabled, grey while held).
class TalvaneRoundButton : public Button {
public:
    using Button::Button;

    static constexpr Color ICON_DISABLED{1.0f, 1.0f, 1.0f, 0.4f};
    static constexpr Color ICON_HELD{0.8f, 0.8f, 0.8f, 1.0f};

protected:
    void _engine_draw(Canvas& canvas) override;
};
