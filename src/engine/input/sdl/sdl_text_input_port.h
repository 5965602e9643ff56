#pragma once

#include "engine/input/sdl/sdl_input_source.h"
#include "engine/ui/text_input_port.h"

// The interface's text input on SDL: the focused text field starts and stops
// the platform's text input (the on-screen keyboard on phones) through the
// input source.
class SdlTextInputPort final : public TextInputPort {
public:
    explicit SdlTextInputPort(SdlInputSource& source) : _source(source) {}

    void start_text_input(const Rect2& area) override { _source.start_text_input(area); }
    void stop_text_input() override { _source.stop_text_input(); }

private:
    SdlInputSource& _source;
};
