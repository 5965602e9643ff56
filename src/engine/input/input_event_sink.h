#pragma once

#include <string_view>

#include "engine/input/input_event.h"

// Where the platform's input goes before the game's input map: the
// interface's event dispatcher implements it. Every event is offered here
// first; a key or pad button press the interface takes does not reach the
// game's actions, while releases and stick motion always do, so nothing
// stays held behind a text field.
class InputEventSink {
public:
    virtual ~InputEventSink() = default;

    // True when the interface took the event (a focused text field, a
    // control under the pointer, an open popup).
    virtual bool input_event(const InputEvent& event) = 0;
    // Text the input method is still composing, not yet typed: shown in the
    // focused field at `cursor` (code points), `selection` code points long.
    // Empty text when composing ends.
    virtual void text_composition(std::string_view /*text*/, int /*cursor*/, int /*selection*/) {}
};
