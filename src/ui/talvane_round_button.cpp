/*
 * Sets the icon's tint just before the base class draws; disabled wins over held, and otherwise
 * the tint returns to white.
 */
#include "ui/talvane_round_button.h"

void TalvaneRoundButton::_engine_draw(Canvas& canvas) {
    if (Control* icon = child_control("Icon")) {
        Color tint = Color::white();
        if (is_disabled()) {
            tint = ICON_DISABLED;
        } else if (is_held()) {
            tint = ICON_HELD;
        }
        icon->set_self_modulate(tint);
    }
    Button::_engine_draw(canvas);
}
