#pragma once

#include "engine/core/rect2.h"

// The platform's text input, started while a text field has the focus (on
// phones this raises the on-screen keyboard). The program implements it with
// the SDL input source; tests count the calls.
class TextInputPort {
public:
    virtual ~TextInputPort() = default;
    // `area` is the field's rectangle in window pixels, for the input method's window.
    virtual void start_text_input(const Rect2& area) = 0;
    virtual void stop_text_input() = 0;
};
