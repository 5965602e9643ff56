#pragma once

#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/ui_test_kit.h"

// A text button named and titled `name` at `at` (logical pixels) in the
// kit's interface layer.
inline Button* add_button(UiTestKit& kit, const char* name, Rect2 at) {
    auto* b = kit.add(std::make_unique<Button>(name, name));
    b->set_offsets(at.position.x, at.position.y, at.end().x, at.end().y);
    return b;
}
