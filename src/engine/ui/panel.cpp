/*
 * Draws the normal style box, if any, over the whole control.
 */
#include "engine/ui/panel.h"

#include "engine/ui/style_box.h"

void Panel::_engine_draw(Canvas& canvas) {
    if (const StyleBox* box = style_box(ControlState::normal)) box->draw(canvas, {{}, size()});
}
