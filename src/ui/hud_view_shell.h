#pragma once

#include <string>

#include "engine/scene/signal.h"
#include "engine/ui/control.h"

class Button;
class Label;
class PanelContainer;
class VBoxContainer;

// The frame of one of the HUD's modal views: a veil that dims the game and
// catches the pointer, and a window centred on it with a title, a body for
// the view's own contents and the button that asks to close it. Hidden at
// build; the HUD's openers and closers show and hide it.
class HudViewShell : public Control {
public:
    static constexpr double VEIL = 0.82;
    static constexpr double TITLE_FONT_SIZE = 22.0;

    HudViewShell(std::string name, std::string title, std::string close_text = "Fermer", double veil = VEIL);

    Label* title_label() const { return _title; }
    Button* close_button() const { return _close; }
    VBoxContainer* body() const { return _body; }
    PanelContainer* window() const { return _window; }
    // The line that reports the answer of the view's last request.
    Label* result_label() const { return _result; }

    // "Fermer" (or its equivalent) was pressed.
    Signal<> close_requested;

private:
    Label* _title = nullptr;
    Button* _close = nullptr;
    VBoxContainer* _body = nullptr;
    PanelContainer* _window = nullptr;
    Label* _result = nullptr;
};
