#pragma once

#include <string>

#include "engine/scene/signal.h"
#include "engine/ui/panel_container.h"

class Button;
class LineEdit;

// The chat bar at the bottom centre: the line to type in with "Envoyer" and
// "Fermer", and under it one button per emote and the hint about party
// messages. It only reports; the HUD opens, closes and sends.
class TalvaneChatBar final : public PanelContainer {
public:
    static constexpr double WIDTH = 600.0;
    static constexpr double BOTTOM = 96.0;
    static constexpr const char* PLACEHOLDER = "Message aux joueurs proches et lointains…";
    static constexpr const char* HINT = "« /g message » : votre groupe";

    TalvaneChatBar();

    // Enter in the line or "Envoyer", with the text as typed.
    Signal<std::string> submitted;
    Signal<> close_requested;
    // An emote's command word ("salut").
    Signal<std::string> emote_requested;

    LineEdit* line() const { return _line; }
    Button* send_button() const { return _send; }
    Button* close_button() const { return _close; }
    // The emote button of a command, or null.
    Button* emote_button(std::string_view command) const;

private:
    LineEdit* _line = nullptr;
    Button* _send = nullptr;
    Button* _close = nullptr;
};
